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
pkg-config libxcb1-dev libx11-dev | the task-bar and frame hints go to the X11 window manager directly
fonts-liberation        | Liberation Sans stands in for the fonts the windows were designed with
qt6-wayland             | Qt's Wayland plugin, for Wayland sessions without XWayland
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
# library version: ask ImageMagick, and if it cannot, ask apt which package it recommends.
svg_missing=false
if [ "$profile" = test ] && ! { command -v convert >/dev/null &&
    convert -list format 2>/dev/null | grep -qE '^ *SVG +SVG +r'; }; then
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
    export DEBIAN_FRONTEND=noninteractive
    echo "setup.sh: apt-get update${sudo:+ (through sudo)}"
    $sudo apt-get update -q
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
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# An existing tree keeps the generator it was made with (CMake refuses to switch it), and the
# build type and options it was given; a new one gets Ninja unless CMAKE_GENERATOR says otherwise.
options=()
if [ ! -f "$build/CMakeCache.txt" ]; then
    [ -n "${CMAKE_GENERATOR:-}" ] || options+=(-G Ninja)
    options+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
[ -n "${CI:-}" ] && options+=(-DMENDORA_WERROR=ON)
cmake -S . -B "$build" "${options[@]}" "$@"

if [ "$profile" = run ]; then
    cmake --build "$build" --parallel --target mendora
else
    cmake --build "$build" --parallel
fi
