#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages Mendora needs, then configures and builds a build tree.
#   setup.sh run|test [BUILD_DIR [CMAKE_OPTION...]]
# "run" installs what building and running need and builds the program; "test" adds the tools the
# tests call and builds everything. BUILD_DIR defaults to ./build; the options go to cmake as they
# are, after this script's own, so they win. Says which packages are missing and why before it
# installs them; safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

profile="${1:-}"
case "$profile" in
run | test) shift ;;
*)
    echo "usage: setup.sh run|test [BUILD_DIR [CMAKE_OPTION...]]" >&2
    exit 2
    ;;
esac
build="${1:-build}"
[ "$#" -gt 0 ] && shift

# One package, or a small group that serves one purpose, a line: "packages | why".
run_packages="
build-essential         | the C++ compiler, and dpkg-buildflags for the hardening flags
cmake                   | configures the build (3.25 or newer)
ninja-build             | builds it
qt6-base-dev            | Qt 6 Core, Gui and Widgets (6.4 or newer) and their build tools
libxkbcommon-dev        | Qt Gui looks for it while the build is configured
pkg-config libxcb1-dev  | the task-bar and frame hints go to the X11 window manager directly
fonts-liberation        | Liberation Sans stands in for the fonts the windows were designed with
qt6-wayland             | Qt's Wayland plugin, for Wayland sessions without XWayland
file                    | CPack's Debian packager tells the binaries by it (cpack -G DEB)
"
test_packages="
xvfb xauth              | private X servers for the desktop and package tests
xdotool                 | the desktop tests type and click as a user does
x11-utils               | xkill cuts the program's connection; xwininfo records the window tree of a failure
x11-xserver-utils       | xrandr, xset and xrdb, for the desktop tests' screen settings
python3 python3-pytest python3-xlib | the desktop test harness
openbox                 | the window manager most desktop tests run under
dwm fluxbox herbstluftwm i3-wm icewm twm bspwm evilwm spectrwm | the desktop tests run the program under each of these window managers too
fonts-urw-base35        | Nimbus Sans, for the test of the layouts on a machine without Liberation Sans
dbus-daemon             | dbus-run-session, the session bus the desktops' window managers expect
mutter                  | GNOME's window manager, which the desktop tests run on X11
kwin-x11 kwin-style-breeze | KDE's window manager and its Breeze decoration, without which it draws no frame
xfwm4                   | Xfce's window manager
marco mate-settings-daemon-common | MATE's window manager and the settings schemas without which it aborts
metacity                | the GNOME Flashback window manager
picom                   | a compositor, run beside openbox
xfonts-base             | the core "fixed" font, which twm and evilwm draw their frames with
weston                  | a headless Wayland compositor for the Wayland tests
sway kwin-wayland       | the Wayland tests run under these compositors too
imagemagick             | renders the icon from its SVG and reads screen pictures
binutils-mingw-w64-x86-64 | windres compiles the Windows resource script
desktop-file-utils      | desktop-file-validate checks the desktop entry
appstream               | appstreamcli checks the AppStream metainfo
dpkg-dev                | dpkg-shlibdeps works out the .deb's dependencies; dpkg-parsechangelog reads its changelog
lintian                 | checks the .deb as Debian would
man-db                  | man checks the manual page
clang-format            | formats the C++ sources
libxext-dev libxdamage-dev libxtst-dev | the benchmark's smoke run watches the screen (XDamage, MIT-SHM) and types (XTEST)
"

list="$run_packages"
[ "$profile" = test ] && list+="$test_packages"

missing=()
while IFS='|' read -r names why; do
    [ -n "${names// /}" ] || continue
    absent=()
    for p in $names; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || absent+=("$p")
    done
    if [ "${#absent[@]}" -gt 0 ]; then
        [ "${#missing[@]}" -gt 0 ] || echo "setup.sh: missing Debian packages:"
        why="${why#"${why%%[![:space:]]*}"}"
        printf '  %s: %s\n' "${absent[*]}" "$why"
        missing+=("${absent[@]}")
    fi
done <<<"$list"

# ImageMagick reads SVG only with its extra coders, whose package name carries the release's
# library version: ask ImageMagick (7 marks the format "SVG*"), and if it cannot, ask apt which
# package it recommends. The list is read whole: grep -q leaving early would cut ImageMagick off
# with a broken pipe, and the pipe would fail.
svg_missing=false
formats=""
if [ "$profile" = test ] && command -v convert >/dev/null; then
    formats="$(convert -list format 2>/dev/null || true)"
fi
if [ "$profile" = test ] && ! grep -qE '^ *SVG\*? +SVG +r' <<<"$formats"; then
    svg_missing=true
    [ "${#missing[@]}" -gt 0 ] || echo "setup.sh: missing Debian packages:"
    echo "  ImageMagick's SVG reader (its name is asked of apt below): the icon check renders the SVG"
fi

if [ "${#missing[@]}" -gt 0 ] || $svg_missing; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || {
            echo "setup.sh: run this as root, or install sudo, to install the packages above" >&2
            exit 1
        }
        sudo="sudo"
    fi
    # sudo drops the caller's environment, so the frontend goes on its command line. The daily
    # apt jobs of a freshly booted desktop hold the package locks for minutes: wait for them.
    # apt waits for dpkg's lock by itself; the package lists' lock it does not wait for.
    lock_wait=600
    apt_get() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=$lock_wait "$@"; }
    echo "setup.sh: apt-get update${sudo:+ (through sudo)}"
    errors="$(mktemp)"
    trap 'rm -f "$errors"' EXIT
    waited=0
    until apt_get update -q 2>"$errors"; do
        cat "$errors" >&2
        if ! grep -q "Could not get lock" "$errors" || [ "$waited" -ge "$lock_wait" ]; then
            exit 1
        fi
        [ "$waited" -gt 0 ] || echo "setup.sh: another package manager is at work; waiting" \
            "up to $((lock_wait / 60)) minutes for it to finish"
        sleep 5
        waited=$((waited + 5))
    done
    cat "$errors" >&2
    if $svg_missing; then
        coders="$(apt-cache depends --recurse --no-suggests --no-conflicts --no-breaks \
            --no-replaces --no-enhances imagemagick 2>/dev/null |
            sed -n 's/^ *Recommends: \(libmagickcore-.*-extra\)$/\1/p' | head -n1 || true)"
        [ -n "$coders" ] || {
            echo "setup.sh: cannot tell which package gives ImageMagick its SVG reader" >&2
            exit 1
        }
        echo "setup.sh: ImageMagick's SVG reader is in $coders"
        missing+=("$coders")
    fi
    echo "setup.sh: apt-get install ${missing[*]}"
    apt_get install -y -q --no-install-recommends "${missing[@]}"

    # In one apt run fontconfig's trigger can rebuild the font cache before the last font
    # folders are written (the X11 ones of xfonts-base), and leave it stale: every program that
    # opens fonts then reads those folders anew until it has a cache of its own, and the desktop
    # tests give each program a private one.
    if command -v fc-cache >/dev/null; then
        echo "setup.sh: bringing the font cache up to date (fc-cache)"
        $sudo fc-cache
    fi
fi

# An existing tree keeps the generator it was made with (CMake refuses to switch it), and the
# build type and options it was given; a new one gets Ninja unless CMAKE_GENERATOR says otherwise.
options=()
if [ ! -f "$build/CMakeCache.txt" ]; then
    [ -n "${CMAKE_GENERATOR:-}" ] || options+=(-G Ninja)
    options+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
# A tree set up for running leaves the tests out, so that it does not look for their tools;
# the test set-up turns them on in whichever tree it is given.
if [ "$profile" = test ]; then
    options+=(-DMENDORA_BUILD_TESTS=ON)
elif [ ! -f "$build/CMakeCache.txt" ]; then
    options+=(-DMENDORA_BUILD_TESTS=OFF)
fi
[ -n "${CI:-}" ] && options+=(-DMENDORA_WERROR=ON)
cmake -S . -B "$build" "${options[@]}" "$@"

if [ "$profile" = run ]; then
    cmake --build "$build" --parallel --target mendora
else
    cmake --build "$build" --parallel
fi
