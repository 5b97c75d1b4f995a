# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Harness for the desktop tests: each test script sources this file, calls desktop_start "$@" and then
# drives the real program on a private Xvfb with openbox, the way a user would: the pointer at a
# control's place on the screen, real key presses through XTEST, and what is on the screen read back
# with xwininfo, xprop and ImageMagick.
#
# Every wait polls a condition against a deadline; nothing sleeps for a fixed long time. Set
# MENDORA_DESKTOP_SLOWDOWN to a whole number (default 1) to stretch every deadline on a slow machine.
# On failure the work directory (logs, screenshots) is kept: under MENDORA_DESKTOP_ARTIFACTS if that
# is set, otherwise where it was made, and its place is printed.

set -Eeuo pipefail

SCREEN_W=${SCREEN_W:-1024} # a test may set these before sourcing this file, for a larger screen
SCREEN_H=${SCREEN_H:-768}
SCREEN_DPI=${SCREEN_DPI:-96} # a test may set it before sourcing this file
SLOWDOWN=${MENDORA_DESKTOP_SLOWDOWN:-1}
POLL_INTERVAL=0.05
# Generous on purpose: these are upper bounds for things that normally take milliseconds.
APPEAR_MS=10000
EXIT_MS=10000

TEST_NAME=$(basename "${BASH_SOURCE[1]:-$0}" .sh)
MENDORA=""
MENDORA_PID=""
XVFB_PID=""
WM_PID=""
WORK=""
SEEN=""
# A test may fill these in before desktop_start (or a later start_mendora): NAME=VALUE words put into
# the program's environment after the clean-up, e.g. a scaling to try; and openbox margins, which
# take that much off the screen's work area as a panel would.
MENDORA_EXTRA_ENV=()
OPENBOX_MARGIN_TOP=0 OPENBOX_MARGIN_BOTTOM=0 OPENBOX_MARGIN_LEFT=0 OPENBOX_MARGIN_RIGHT=0

# ---------------------------------------------------------------------------------------------------
# Reporting

# fail WHAT [SAW]: ends the test; WHAT says what was expected, SAW what was there instead.
fail() {
    echo "FAIL [$TEST_NAME]: expected $1" >&2
    [ -n "${2:-}" ] && echo "  saw: $2" >&2
    exit 1
}

note() { echo "[$TEST_NAME] $*" >&2; }

# expect_eq WHAT EXPECTED ACTUAL
expect_eq() {
    [ "$2" = "$3" ] || fail "$1 to be '$2'" "'$3'"
}

# ---------------------------------------------------------------------------------------------------
# Time

# Microseconds since the epoch into NOW_US (no subshell, no external program).
_now_us() {
    local t=$EPOCHREALTIME
    NOW_US=$((10#${t/./}))
}

# Milliseconds elapsed since a value of NOW_US taken earlier.
elapsed_ms() {
    _now_us
    echo $(((NOW_US - $1) / 1000))
}

# _poll TIMEOUT_MS CHECK [ARG...]: runs CHECK until it succeeds (true) or the deadline has passed
# (false); CHECK leaves what it last saw in SEEN.
_poll() {
    local timeout=$1 deadline
    shift
    _now_us
    deadline=$((NOW_US + timeout * 1000 * SLOWDOWN))
    while :; do
        SEEN=""
        if "$@"; then
            return 0
        fi
        _now_us
        ((NOW_US < deadline)) || return 1
        sleep "$POLL_INTERVAL"
    done
}

# poll TIMEOUT_MS WHAT CHECK [ARG...]: waits for CHECK to succeed; fails the test with WHAT and what
# CHECK last saw once the deadline has passed.
poll() {
    local timeout=$1 what=$2
    shift 2
    _poll "$timeout" "$@" || fail "$what (within $((timeout * SLOWDOWN)) ms)" "$SEEN"
}

# check TIMEOUT_MS WHAT CHECK [ARG...]: like poll, but a miss is reported and the journey goes on;
# the test fails at its end. For facts (a size, a place) whose fault would not stop what follows.
SOFT_FAILS=0
check() {
    local timeout=$1 what=$2
    shift 2
    _poll "$timeout" "$@" && return 0
    echo "FAIL [$TEST_NAME]: expected $what (within $((timeout * SLOWDOWN)) ms)" >&2
    [ -n "$SEEN" ] && echo "  saw: $SEEN" >&2
    SOFT_FAILS=$((SOFT_FAILS + 1))
}

# hold MS WHAT CHECK [ARG...]: CHECK must keep succeeding for MS milliseconds (a state that must not
# change, such as a window that must stay open after a click that should do nothing).
hold() {
    local ms=$1 what=$2 deadline
    shift 2
    _now_us
    deadline=$((NOW_US + ms * 1000 * SLOWDOWN))
    while :; do
        SEEN=""
        "$@" || fail "$what" "$SEEN"
        _now_us
        ((NOW_US < deadline)) || return 0
        sleep "$POLL_INTERVAL"
    done
}

# ---------------------------------------------------------------------------------------------------
# Set-up and clean-up

# X clients get a time limit so that a wedged server cannot hang a test past its own deadlines.
x() {
    local status=0
    timeout 10 "$@" || status=$?
    ((status != 124)) || echo "[$TEST_NAME] '$*' did not finish within 10 s" >&2
    return "$status"
}

_need() {
    local t
    for t in "$@"; do
        command -v "$t" >/dev/null 2>&1 || fail "the tool '$t' to be installed (scripts/setup.sh installs it)"
    done
}

_stop() { # _stop PID: TERM, a short grace, then KILL; reaps it.
    local pid=$1 i
    [ -n "$pid" ] || return 0
    kill -TERM "$pid" 2>/dev/null || true
    for ((i = 0; i < 40; i++)); do
        _gone "$pid" && break
        sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# True once PID has exited (a zombie counts as exited; bash may also have reaped it already).
_gone() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    stat=${stat##*) }
    [ "${stat%% *}" = Z ]
}

_on_exit() {
    local status=$?
    if [ "$status" -eq 0 ] && [ "$SOFT_FAILS" -gt 0 ]; then
        echo "[$TEST_NAME] $SOFT_FAILS check(s) failed along the way" >&2
        status=1
    fi
    trap - EXIT ERR INT TERM HUP
    set +e
    if [ "$status" -ne 0 ] && [ -n "$WORK" ]; then
        if [ -n "$XVFB_PID" ] && ! _gone "$XVFB_PID"; then
            x import -window root "$WORK/failure.png" 2>/dev/null
            x xwininfo -root -tree >"$WORK/failure-tree.txt" 2>&1
        fi
    fi
    [ -n "$MENDORA_PID" ] && _stop "$MENDORA_PID"
    _stop "$WM_PID"
    _stop "$XVFB_PID"
    if [ -n "$WORK" ]; then
        if [ "$status" -eq 0 ]; then
            rm -rf "$WORK"
        else
            if [ -s "$WORK/mendora.log" ]; then
                echo "--- mendora output:" >&2
                tail -n 40 "$WORK/mendora.log" >&2
            fi
            local keep=$WORK
            if [ -n "${MENDORA_DESKTOP_ARTIFACTS:-}" ]; then
                mkdir -p "$MENDORA_DESKTOP_ARTIFACTS"
                keep="$MENDORA_DESKTOP_ARTIFACTS/$TEST_NAME"
                rm -rf "$keep"
                cp -r "$WORK" "$keep" && rm -rf "$WORK"
            fi
            echo "[$TEST_NAME] logs and screenshots kept in $keep" >&2
        fi
    fi
    exit "$status"
}

_openbox_config() {
    # A private, minimal configuration so that the user's own does not change what the tests see:
    # one desktop, focus follows clicks and new windows, Alt+F4 closes, no animation. A window that
    # does not place itself goes to the top left corner, so that only the program can centre one.
    cat >"$WORK/rc.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse><focusLast>yes</focusLast></focus>
  <placement><policy>Smart</policy><center>no</center></placement>
  <theme><name>Clearlooks</name><titleLayout>NLIMC</titleLayout><keepBorder>yes</keepBorder>
    <animateIconify>no</animateIconify></theme>
  <desktops><number>1</number></desktops>
  <margins><top>$OPENBOX_MARGIN_TOP</top><bottom>$OPENBOX_MARGIN_BOTTOM</bottom>
    <left>$OPENBOX_MARGIN_LEFT</left><right>$OPENBOX_MARGIN_RIGHT</right></margins>
  <keyboard>
    <keybind key="A-F4"><action name="Close"/></keybind>
    <keybind key="A-Tab"><action name="NextWindow"/></keybind>
  </keyboard>
  <mouse>
    <dragThreshold>1</dragThreshold>
    <doubleClickTime>500</doubleClickTime>
    <context name="Titlebar">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Left" action="Drag"><action name="Move"/></mousebind>
    </context>
    <context name="Client">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
    <context name="Close">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Left" action="Click"><action name="Close"/></mousebind>
    </context>
    <context name="Iconify">
      <mousebind button="Left" action="Click"><action name="Iconify"/></mousebind>
    </context>
  </mouse>
</openbox_config>
EOF
}

_wm_ready() {
    SEEN=$(x xprop -root _NET_SUPPORTING_WM_CHECK 2>&1) || return 1
    [[ $SEEN == *"window id"* ]]
}

# _try_start_x: one attempt at a private Xvfb with openbox on it; false (both stopped, the reason in
# SEEN) when either did not come up.
_try_start_x() {
    local i display=""
    # Xvfb picks a free display itself and writes its number to fd 3 once it accepts clients.
    : >"$WORK/display"
    Xvfb -displayfd 3 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -dpi "$SCREEN_DPI" -nolisten tcp \
        3>"$WORK/display" >>"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for ((i = 0; i < 200 * SLOWDOWN; i++)); do
        display=$(head -n 1 "$WORK/display" 2>/dev/null || true)
        [[ $display =~ ^[0-9]+$ ]] && [ "$(wc -l <"$WORK/display")" -ge 1 ] && break
        display=""
        if _gone "$XVFB_PID"; then
            SEEN="Xvfb ended: $(tail -n 3 "$WORK/xvfb.log")"
            return 1
        fi
        sleep "$POLL_INTERVAL"
    done
    if [ -z "$display" ]; then
        SEEN="Xvfb reported no display after $((200 * SLOWDOWN / 20)) s"
        _stop "$XVFB_PID"
        return 1
    fi
    export DISPLAY=":$display"
    unset XAUTHORITY WAYLAND_DISPLAY

    _openbox_config
    XDG_CONFIG_HOME="$WORK/config" XDG_CACHE_HOME="$WORK/cache" XDG_DATA_HOME="$WORK/data" \
        openbox --sm-disable --config-file "$WORK/rc.xml" >>"$WORK/openbox.log" 2>&1 &
    WM_PID=$!
    _poll "$APPEAR_MS" _wm_ready && return 0
    SEEN="openbox did not take over $DISPLAY: $(tail -n 3 "$WORK/openbox.log")"
    _stop "$WM_PID"
    _stop "$XVFB_PID"
    WM_PID="" XVFB_PID=""
    return 1
}

# start_x: a private Xvfb on a free display, with openbox managing it; exports DISPLAY. Many tests
# starting servers at once can race for a display number, so a failed start is tried again.
start_x() {
    local attempt
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/mendora-desktop.$TEST_NAME.XXXXXX")
    mkdir -m 700 "$WORK/runtime"
    for attempt in 1 2 3; do
        _try_start_x && return 0
        note "attempt $attempt to start the X server and openbox failed: $SEEN"
    done
    fail "Xvfb with openbox to start" "$SEEN"
}

_workarea_is() { # X Y W H
    SEEN=$(x xprop -root _NET_WORKAREA 2>/dev/null) || true
    [[ ${SEEN#*= } == "$1, $2, $3, $4"* ]]
}

# reconfigure_openbox: openbox reloads its configuration, made anew from the OPENBOX_MARGIN_*
# variables; waits until the work area on the root window shows the new margins.
reconfigure_openbox() {
    _openbox_config
    x openbox --reconfigure
    poll "$APPEAR_MS" "openbox's work area to leave margins $OPENBOX_MARGIN_TOP (top) $OPENBOX_MARGIN_BOTTOM (bottom) $OPENBOX_MARGIN_LEFT (left) $OPENBOX_MARGIN_RIGHT (right)" \
        _workarea_is "$OPENBOX_MARGIN_LEFT" "$OPENBOX_MARGIN_TOP" \
        $((SCREEN_W - OPENBOX_MARGIN_LEFT - OPENBOX_MARGIN_RIGHT)) $((SCREEN_H - OPENBOX_MARGIN_TOP - OPENBOX_MARGIN_BOTTOM))
}

# start_mendora: starts the program on our display, with an environment that leaves nothing of the
# caller's desktop (scaling, platform, style, session bus) to change what it shows.
start_mendora() {
    env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR \
        -u QT_ENABLE_HIGHDPI_SCALING -u QT_FONT_DPI -u QT_STYLE_OVERRIDE -u QT_QPA_PLATFORMTHEME \
        -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u DBUS_SESSION_BUS_ADDRESS -u SESSION_MANAGER \
        QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$WORK/runtime" XDG_CONFIG_HOME="$WORK/config" \
        XDG_CACHE_HOME="$WORK/cache" XDG_DATA_HOME="$WORK/data" "${MENDORA_EXTRA_ENV[@]}" \
        "$MENDORA" >>"$WORK/mendora.log" 2>&1 &
    MENDORA_PID=$!
}

# stop_mendora: ends the program (TERM, then KILL), so that a test can start it again differently.
# Only once a window of it is up: until the forked shell has become the program, a TERM would run
# this script's own exit handler in that shell.
stop_mendora() {
    _stop "$MENDORA_PID"
    MENDORA_PID=""
}

# desktop_start MENDORA_BINARY: what every test calls first.
desktop_start() {
    MENDORA=${1:-}
    if [ -z "$MENDORA" ] || [ ! -x "$MENDORA" ]; then
        fail "the path of the mendora program as the first argument" "'$MENDORA'"
    fi
    _need Xvfb openbox xdotool xwininfo xprop import convert compare timeout
    trap _on_exit EXIT
    trap 'echo "[$TEST_NAME] stopped at line $LINENO: $BASH_COMMAND" >&2' ERR
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 129' HUP
    start_x
    start_mendora
}

# wait_exit [TIMEOUT_MS]: waits for the program to end and puts its exit status into EXIT_STATUS.
_mendora_gone() {
    SEEN="pid $MENDORA_PID still running"
    _gone "$MENDORA_PID"
}
wait_exit() {
    poll "${1:-$EXIT_MS}" "the program to end" _mendora_gone
    EXIT_STATUS=0
    wait "$MENDORA_PID" || EXIT_STATUS=$?
    MENDORA_PID=""
}

# ---------------------------------------------------------------------------------------------------
# Windows

# Quotes a text for use as an exact, anchored xdotool name pattern.
_exact() {
    printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\.*^$+?(){}|\\]/\\&/g')"
}

# program_windows: ids of the program's visible top-level windows, one a line.
program_windows() {
    x xdotool search --all --onlyvisible --pid "$MENDORA_PID" --name '' 2>/dev/null || true
}

_find_window() { # TITLE
    FOUND=$(x xdotool search --all --onlyvisible --pid "$MENDORA_PID" --name "$(_exact "$1")" 2>/dev/null | head -n 1) || true
    [ -n "$FOUND" ] && return 0
    SEEN="visible windows: $(describe_windows)"
    return 1
}

# find_window TITLE: prints the id of the program's visible window with exactly this title, or
# nothing.
find_window() {
    _find_window "$1" || true
    echo "$FOUND"
}

# wait_window TITLE [TIMEOUT_MS]: prints the id of the program's visible window with exactly this
# title once it is there.
wait_window() {
    poll "${2:-$APPEAR_MS}" "a visible window titled '$1'" _find_window "$1"
    echo "$FOUND"
}

# window_title ID
window_title() {
    x xdotool getwindowname "$1" 2>/dev/null || true
}

# describe_windows: the program's visible windows with their titles and client geometry, for messages.
describe_windows() {
    local w out=""
    for w in $(program_windows); do
        win_info "$w" || continue
        out+="$w '$(window_title "$w")' ${WW}x${WH}+${WX}+${WY}; "
    done
    echo "${out:-none}"
}

# win_info ID: client area on the screen into WX WY WW WH, map state into WMAP (IsViewable,
# IsUnMapped, IsUnviewable), yes or no into WOVERRIDE (a popup outside the window manager's care);
# false when there is no such window.
win_info() {
    local out
    out=$(x xwininfo -id "$1" 2>/dev/null) || {
        WMAP=Destroyed
        return 1
    }
    read -r WX WY WW WH WMAP WOVERRIDE < <(awk -F': *' '
        /Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
        /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 }
        /Map State/ { m = $2 } /Override Redirect State/ { o = $2 }
        END { print x + 0, y + 0, w + 0, h + 0, m, o }' <<<"$out")
}

is_mapped() {
    win_info "$1" || true
    SEEN="window $1: $WMAP"
    [ "$WMAP" = IsViewable ]
}
is_unmapped() { ! is_mapped "$1"; }

# wait_mapped ID / wait_unmapped ID [TIMEOUT_MS]
wait_mapped() { poll "${2:-$APPEAR_MS}" "window $1 to be mapped" is_mapped "$1"; }
wait_unmapped() { poll "${2:-$APPEAR_MS}" "window $1 to be unmapped" is_unmapped "$1"; }

# frame_extents ID: the window manager's frame around the client into FL FR FT FB (all 0 when the
# property is absent: no frame).
frame_extents() {
    local out
    FL=0 FR=0 FT=0 FB=0
    out=$(x xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null) || return 0
    [[ $out =~ =\ *([0-9]+),\ *([0-9]+),\ *([0-9]+),\ *([0-9]+) ]] || return 0
    FL=${BASH_REMATCH[1]} FR=${BASH_REMATCH[2]} FT=${BASH_REMATCH[3]} FB=${BASH_REMATCH[4]}
}

_has_frame() {
    frame_extents "$1"
    SEEN="_NET_FRAME_EXTENTS $FL,$FR,$FT,$FB"
    ((FT > 0))
}
# wait_frame ID: the window manager decorates a window shortly after it maps.
wait_frame() { poll "${2:-$APPEAR_MS}" "window $1 to get a frame with a title bar" _has_frame "$1"; }

# frame_rect ID: the window with its frame on the screen into FX FY FW FH.
frame_rect() {
    win_info "$1" || fail "window $1 to exist" "$WMAP"
    frame_extents "$1"
    FX=$((WX - FL)) FY=$((WY - FT)) FW=$((WW + FL + FR)) FH=$((WH + FT + FB))
}

_centred() { # ID TOLERANCE
    frame_rect "$1"
    local ex=$(((SCREEN_W - FW) / 2)) ey=$(((SCREEN_H - FH) / 2)) dx dy
    dx=$((FX - ex)) dy=$((FY - ey))
    SEEN="frame ${FW}x${FH}+${FX}+${FY}, centred would be +${ex}+${ey}"
    ((${dx#-} <= $2 && ${dy#-} <= $2))
}
# check_centred ID [TOLERANCE]: the window with its frame sits in the middle of the screen.
check_centred() {
    check 2000 "'$(window_title "$1")' with its frame centred on the ${SCREEN_W}x${SCREEN_H} screen" \
        _centred "$1" "${2:-3}"
}

_client_size() { # ID W H
    win_info "$1" || true
    SEEN="${WW}x${WH}"
    [ "$SEEN" = "$2x$3" ]
}
# check_client_size ID W H
check_client_size() {
    check 1000 "the client area of '$(window_title "$1")' to be $2x$3" _client_size "$@"
}

# active_window: the window the window manager calls active (_NET_ACTIVE_WINDOW).
active_window() {
    local out
    out=$(x xprop -root _NET_ACTIVE_WINDOW 2>/dev/null) || true
    [[ $out =~ (0x[0-9a-fA-F]+) ]] && echo $((BASH_REMATCH[1])) || echo 0
}
_is_active() {
    local a
    a=$(active_window)
    SEEN="active window $a '$(window_title "$a")'"
    [ "$a" = "$1" ]
}
wait_active() { poll "${2:-$APPEAR_MS}" "window $1 '$(window_title "$1")' to be active" _is_active "$1"; }

# activate ID: what a task bar does when its button is pressed (_NET_ACTIVE_WINDOW request to the
# window manager).
activate() {
    x xdotool windowactivate "$1" 2>/dev/null || true
    wait_active "$1"
}

# net_wm_state ID: the window's _NET_WM_STATE atoms, space separated.
net_wm_state() {
    local out
    out=$(x xprop -id "$1" _NET_WM_STATE 2>/dev/null) || true
    if [[ $out == *=* ]]; then
        echo "${out#*= }" | tr -d ','
    fi
}

# skips_taskbar ID: true when the window asks the task bar to leave it out.
skips_taskbar() {
    SEEN="_NET_WM_STATE of '$(window_title "$1")': $(net_wm_state "$1")"
    [[ " $(net_wm_state "$1") " == *" _NET_WM_STATE_SKIP_TASKBAR "* ]]
}

# only_main_visible: true when the main window is the program's only visible window.
only_main_visible() {
    local windows
    windows=$(program_windows | tr '\n' ' ')
    SEEN="visible windows: $(describe_windows)"
    [ "${windows% }" = "$MAIN" ]
}

# wm_state ID: Normal, Iconic or Withdrawn (ICCCM WM_STATE), empty when not set.
wm_state() {
    x xprop -id "$1" WM_STATE 2>/dev/null | awk -F': *' '/window state/ {print $2}' || true
}

# ---------------------------------------------------------------------------------------------------
# Input

# click_client ID X Y: a left click at a point given in the window's client coordinates.
click_client() {
    win_info "$1" || fail "window $1 to exist for a click" "$WMAP"
    click_screen $((WX + $2)) $((WY + $3))
}

# click_screen X Y
click_screen() {
    # XTEST input is handled in order, so the press lands where the pointer was moved to.
    x xdotool mousemove "$1" "$2" click 1
}

# click_rect ID X Y W H: a click in the middle of a control given by its client rectangle.
click_rect() {
    click_client "$1" $(($2 + $4 / 2)) $(($3 + $5 / 2))
}

# key KEY...: presses keys (xdotool names, e.g. alt+f, Return) on whatever has the keyboard focus,
# as typing does.
key() {
    x xdotool key --delay 30 "$@"
}

# key_to ID KEY...: makes sure ID is the active window, then presses the keys.
key_to() {
    local w=$1
    shift
    wait_active "$w"
    key "$@"
}

# ---------------------------------------------------------------------------------------------------
# Pixels

# screenshot FILE: the whole screen.
screenshot() {
    x import -window root "$1"
}

# screenshot_frame ID FILE: the window with its frame, cut out of the screen.
screenshot_frame() {
    local tmp="$WORK/.root.png"
    frame_rect "$1"
    screenshot "$tmp"
    convert "$tmp" -crop "${FW}x${FH}+${FX}+${FY}" +repage "$2"
}

# screenshot_client ID FILE [X Y W H]: the client area, or a rectangle of it in client coordinates.
screenshot_client() {
    local tmp="$WORK/.root.png"
    win_info "$1" || fail "window $1 to exist for a screenshot" "$WMAP"
    local x=$((WX + ${3:-0})) y=$((WY + ${4:-0})) w=${5:-$WW} h=${6:-$WH}
    screenshot "$tmp"
    convert "$tmp" -crop "${w}x${h}+${x}+${y}" +repage "$2"
}

_shot_settled() { # SHOOTER ID FILE [ARG...]: two shots in a row alike
    local shooter=$1 id=$2 file=$3
    shift 3
    "$shooter" "$id" "$file" "$@"
    if [ -f "$file.last" ] && same_image "$file" "$file.last"; then
        rm -f "$file.last"
        return 0
    fi
    SEEN="the picture still changing (${DIFF_PIXELS:-no earlier picture})"
    mv "$file" "$file.last"
    return 1
}
# settled SHOOTER ID FILE [ARG...]: a screenshot (screenshot_frame or screenshot_client and its
# arguments) once the window has finished drawing: the same picture twice in a row.
settled() {
    rm -f "$3.last"
    DIFF_PIXELS=""
    poll 5000 "window $2 to finish drawing" _shot_settled "$@"
}

# colours FILE [GEOMETRY]: pixel counts into PX_TOTAL, PX_BLACK (every channel <= 24) and PX_YELLOW
# (red and green >= 200, blue <= 80), optionally of a WxH+X+Y part only.
colours() {
    local crop=()
    [ -n "${2:-}" ] && crop=(-crop "$2" +repage)
    read -r PX_TOTAL PX_BLACK PX_YELLOW < <(
        convert "$1" "${crop[@]}" -depth 8 -format %c histogram:info:- | awk '
            {
                n = $1; sub(":", "", n)
                s = $0; sub(/^[^(]*\(/, "", s); sub(/\).*$/, "", s)
                split(s, c, ",")
                r = c[1] + 0; g = c[2] + 0; b = c[3] + 0
                total += n
                if (r <= 24 && g <= 24 && b <= 24) black += n
                if (r >= 200 && g >= 200 && b <= 80) yellow += n
            }
            END { printf "%d %d %d\n", total, black, yellow }'
    )
}

# same_image A B: true when the two pictures have no differing pixel; DIFF_PIXELS says how many do.
same_image() {
    DIFF_PIXELS=$(compare -metric AE "$1" "$2" null: 2>&1) || true
    [ "$DIFF_PIXELS" = 0 ]
}

# ---------------------------------------------------------------------------------------------------
# The program's windows, in client coordinates as the layouts give them.

MAIN_TITLE="Mendora 1.0"
MAIN_CLIENT_H=241 # below the menu bar

# main_window: waits for the main window; sets MAIN and MENU_H (the menu bar's height, above the
# 289x241 area that holds the controls).
main_window() {
    MAIN=$(wait_window "$MAIN_TITLE")
    win_info "$MAIN"
    MENU_H=$((WH - MAIN_CLIENT_H))
    ((MENU_H > 0 && MENU_H < 80)) || fail "a menu bar above the main window's 289x241 client area" "client ${WW}x${WH}"
}

# click_main_button NAME: one of the main window's three buttons (on Panel1 at 0,0).
click_main_button() {
    local y
    case $1 in
    Healing) y=109 ;;
    "Past healing") y=149 ;;
    Coding) y=189 ;;
    *) fail "a main window button name" "$1" ;;
    esac
    wait_mapped "$MAIN"
    click_rect "$MAIN" 104 $((MENU_H + y)) 75 25
}

# menu_command LETTER: File menu by Alt+F, then the command's letter once the menu is open.
_menu_open() {
    local w
    for w in $(program_windows); do
        # A menu is a popup: override-redirect, outside the window manager's care. (Qt does not
        # always mark it with a menu window type.)
        win_info "$w" && [ "$WOVERRIDE" = yes ] && return 0
    done
    SEEN="no menu window; visible: $(describe_windows)"
    return 1
}
menu_command() {
    key_to "$MAIN" alt+f
    poll "$APPEAR_MS" "the File menu to open after Alt+F" _menu_open
    key "$1"
}

# Countdown windows: Panel1 at 8,8; OK and Cancle 75x25 at these panel positions.
HEALING_TITLE="Healing..."
PAST_TITLE="Past healing..."
countdown_buttons() { # TITLE: sets OK_X OK_Y CANCLE_X CANCLE_Y in client coordinates
    case $1 in
    "$HEALING_TITLE") OK_Y=122 ;;
    "$PAST_TITLE") OK_Y=114 ;;
    esac
    OK_X=$((8 + 50)) CANCLE_X=$((8 + 162)) OK_Y=$((8 + OK_Y)) CANCLE_Y=$OK_Y
}

_fullscreen_window() {
    local w
    FOUND=""
    for w in $(program_windows); do
        win_info "$w" || continue
        frame_extents "$w"
        if [ "$WX,$WY,$WW,$WH" = "0,0,$SCREEN_W,$SCREEN_H" ] && ((FL + FR + FT + FB == 0)); then
            FOUND=$w
            return 0
        fi
    done
    SEEN="visible windows: $(describe_windows)"
    return 1
}

# wait_fullscreen [TIMEOUT_MS]: prints the id of the program's window that covers the whole screen
# without a frame.
wait_fullscreen() {
    poll "${1:-$APPEAR_MS}" "a window of the program covering the whole ${SCREEN_W}x${SCREEN_H} screen at 0,0 without a frame" _fullscreen_window
    echo "$FOUND"
}

_black_with_yellow() { # FILE-PREFIX
    screenshot "$WORK/$1.png"
    colours "$WORK/$1.png"
    SEEN="$PX_BLACK black and $PX_YELLOW yellow of $PX_TOTAL pixels"
    ((PX_BLACK * 100 >= PX_TOTAL * 90 && PX_YELLOW >= 50))
}
# wait_black_screen NAME: the screen turns mostly black with some yellow text on it.
wait_black_screen() {
    poll "${2:-3000}" "the screen mostly (90 %) black with some yellow text" _black_with_yellow "$1"
}
