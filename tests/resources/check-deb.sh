#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the .deb with CPack, checks its name, version, declared dependencies and contents, has
# lintian check it (no errors, no warnings), asks apt whether it would install here, unpacks it into
# a scratch root (no dpkg database is touched) and runs the unpacked binary: under Xvfb until its
# main window "Mendora 1.0" is on screen with its icon and the window class the desktop entry
# names, and under a headless weston until it has shown that window through Qt's Wayland plugin.
#   check-deb.sh CPACK BUILD_DIR
set -euo pipefail
self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# On weston: the program's Wayland messages show its main window given its title, configured by
# the compositor and its first picture committed. libwayland writes "interface@id" before 1.23
# and "interface#id" since.
if [ "${1:-}" = "--wayland" ]; then
    binary="$2"
    log="$3"
    export XDG_RUNTIME_DIR="$4"
    weston --backend=headless-backend.so --socket=mendora-check --idle-time=0 \
        --no-config >"$log.weston" 2>&1 &
    weston=$!
    pid=""
    trap 'kill $pid $weston 2>/dev/null || true; wait 2>/dev/null || true' EXIT
    for _ in $(seq 1 100); do
        [ -S "$XDG_RUNTIME_DIR/mendora-check" ] && break
        kill -0 "$weston" 2>/dev/null || fail "weston did not start: $(cat "$log.weston")"
        sleep 0.1
    done
    [ -S "$XDG_RUNTIME_DIR/mendora-check" ] || fail "weston made no socket within 10 s"
    env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=mendora-check WAYLAND_DEBUG=client \
        "$binary" >"$log" 2>&1 &
    pid=$!
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || fail "mendora exited early on weston: $(tail -n 5 "$log")"
        if sed -n '/xdg_toplevel[@#][0-9]*\.set_title("Mendora 1\.0")/,$p' "$log" |
            sed -n '/xdg_surface[@#][0-9]*\.ack_configure/,$p' | grep 'wl_surface[@#][0-9]*\.commit' >/dev/null; then
            echo "weston: the main window \"Mendora 1.0\" was configured and drawn"
            exit 0
        fi
        sleep 0.1
    done
    fail "no main window on weston within 10 s: $(grep -c . "$log") lines of Wayland messages"
fi

# Second stage, inside xvfb-run: start the program, wait for the window, look at it, end it.
if [ "${1:-}" = "--inside" ]; then
    binary="$2"
    unset QT_QPA_PLATFORM
    "$binary" >"$3" 2>&1 &
    pid=$!
    trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
    window=""
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || fail "mendora exited early: $(cat "$3")"
        window="$(xdotool search --onlyvisible --name '^Mendora 1\.0$' 2>/dev/null | head -n1 || true)"
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "no visible window named \"Mendora 1.0\" within 10 s"
    echo "window $window: $(xwininfo -id "$window" | grep -E 'geometry' | sed 's/^ *//')"
    # The icon the program embeds reaches the window manager as _NET_WM_ICON: the 32x32 one only,
    # as the larger sizes come from the installed hicolor icons.
    icons="$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')"
    echo "window icons: $icons"
    [ "$icons" = "Icon (32 x 32) " ] || fail "the main window's icon is not the 32x32 one alone: $icons"
    # Docks find the desktop entry of a window by its class: it must be the entry's StartupWMClass.
    class="$(xprop -id "$window" WM_CLASS | sed -n 's/.*= ".*", "\(.*\)"$/\1/p')"
    [ "$class" = "$4" ] || fail "window class is '$class', the desktop entry says '$4'"
    exit 0
fi

cpack="$1"
build="$(cd "$2" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >cpack.log 2>&1 ||
    fail "cpack failed: $(cat cpack.log)"
shopt -s nullglob
debs=("$work"/out/*.deb)
[ "${#debs[@]}" -eq 1 ] || fail "expected one .deb, got ${#debs[@]}: $(cat cpack.log)"
deb="${debs[0]}"
echo "package: $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = mendora ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = 1.0.0.0 ] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture '$(field Architecture)'"

depends="$(field Depends)"
echo "Depends: $depends"
# Package names only, one a line, from "a (>= 1), b | c, d".
names="$(tr ',|' '\n\n' <<<"$depends" | sed -e 's/(.*)//' -e 's/^ *//' -e 's/ *$//')"
# The Qt libraries are asked of dpkg, since their packages' names change between releases
# (libqt6core6 became libqt6core6t64). Qt's xcb plugin is in Qt Gui's package; qt6-qpa-plugins
# holds only the VNC and TUIO plugins.
for library in libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6; do
    owner="$(dpkg-query -S "*/$library" 2>/dev/null | sed -n '1s/[:,].*//p')"
    [ -n "$owner" ] || fail "no installed package holds $library"
    grep -qx "$owner" <<<"$names" || fail "Depends lacks $owner, which holds $library"
done
grep -qx fonts-liberation <<<"$names" || fail "Depends lacks fonts-liberation"
! grep -qx qt6-qpa-plugins <<<"$names" || fail "Depends names qt6-qpa-plugins, which has no plugin Mendora uses"
recommends="$(field Recommends)"
echo "Recommends: $recommends"
[ "$recommends" = qt6-wayland ] || fail "Recommends is '$recommends', not Qt's Wayland plugin qt6-wayland"

# Debian's checks: errors and warnings fail, informational tags are shown.
# Newer lintian runs appstreamcli on the metainfo and fails it for AppStream 1.0's warning of a
# missing homepage, which the project has none to give; install.tree validates the metainfo
# itself and lets through that warning only.
lintian_out="$(lintian -I --pedantic --tag-display-limit 0 \
    --suppress-tags appstream-metadata-validation-failed "$deb" 2>&1 |
    grep -v 'running with root privileges' || true)"
[ -z "$lintian_out" ] || echo "lintian: $lintian_out"
! grep -qE '^[EW]: ' <<<"$lintian_out" || fail "lintian reports errors or warnings"

# apt would install it here with what it declares (a simulation: nothing is installed).
apt-get install --simulate --no-install-recommends "$deb" >apt.log 2>&1 ||
    fail "apt cannot install the package: $(cat apt.log)"

contents="$(dpkg-deb -c "$deb" | awk '{print $NF}')"
for path in ./usr/bin/mendora \
    ./usr/share/applications/org.example.Mendora.desktop \
    ./usr/share/metainfo/org.example.Mendora.metainfo.xml \
    ./usr/share/icons/hicolor/16x16/apps/org.example.Mendora.png \
    ./usr/share/icons/hicolor/32x32/apps/org.example.Mendora.png \
    ./usr/share/icons/hicolor/48x48/apps/org.example.Mendora.png \
    ./usr/share/icons/hicolor/64x64/apps/org.example.Mendora.png \
    ./usr/share/icons/hicolor/128x128/apps/org.example.Mendora.png \
    ./usr/share/icons/hicolor/256x256/apps/org.example.Mendora.png \
    ./usr/share/icons/hicolor/scalable/apps/org.example.Mendora.svg \
    ./usr/share/doc/mendora/copyright \
    ./usr/share/doc/mendora/changelog.gz \
    ./usr/share/man/man1/mendora.1.gz; do
    grep -qx "$path" <<<"$contents" || fail "package lacks $path"
done
# Everything lives under /usr; nothing of the build tree or the tests comes along.
stray="$(grep -v -e '^\./$' -e '^\./usr/' <<<"$contents" || true)"
[ -z "$stray" ] || fail "files outside /usr: $stray"

dpkg-deb -x "$deb" "$work/root"
[ -x "$work/root/usr/bin/mendora" ] || fail "unpacked binary missing"
# Debian's programs find their libraries where the system keeps them, with no search path of
# their own.
! readelf -d -W "$work/root/usr/bin/mendora" | grep -qE '\((RPATH|RUNPATH)\)' ||
    fail "the packaged binary carries a library search path"
wm_class="$(sed -n 's/^StartupWMClass=//p' "$work/root/usr/share/applications/org.example.Mendora.desktop")"
xvfb-run -a -s "-screen 0 1024x768x24" \
    bash "$self" --inside "$work/root/usr/bin/mendora" "$work/mendora.log" "$wm_class"
mkdir -m 700 "$work/runtime"
bash "$self" --wayland "$work/root/usr/bin/mendora" "$work/mendora-wayland.log" "$work/runtime"
echo "PASS"
