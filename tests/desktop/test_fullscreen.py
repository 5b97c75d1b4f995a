# SPDX-License-Identifier: MIT
# The running countdown: a frameless window over the whole screen, off the task bar, deaf to
# Return, Space and Esc; the window manager's close request hides it and hands the activation back
# to the main window, and "Healing" shows it again while it counts on. With a panel's worth of
# margin taken off the work area it still covers the whole screen, and when it hides at the end of
# its count the main window is active again. The frame goes only once the window covers the screen.
import pytest
from Xlib import X, display

from harness import timing
from harness.desktop import HEALING_TITLE, PAST_TITLE
from harness.wm import Margins


def test_full_screen_countdown(app):
    def check_skips(wid: int, what: str) -> None:
        app.check(2, f"{what} to carry _NET_WM_STATE_SKIP_TASKBAR", app.skips_taskbar(wid))

    def still_fullscreen(wid: int):
        def probe(seen):
            seen(f"visible windows: {app.describe()}")
            full = app.fullscreen_window()
            return full and full.id == wid and {w.id for w in app.windows()} == {main.id, wid}

        return probe

    main = app.main_window()
    app.start_countdown("Healing", HEALING_TITLE)
    full = app.wait_fullscreen()
    app.wait_black_screen()
    check_skips(full, "the full-screen countdown")

    app.wait_active(full)
    for k in ("Return", "space", "Escape"):
        app.key_to(full, k)
        timing.hold(0.7, f"the countdown to stay alone over the whole screen after {k}",
                    still_fullscreen(full))

    app.key_to(full, "alt+F4")
    app.wait_unmapped(full)
    app.wait_active(main.id)

    app.click_main_button("Healing")
    again = app.wait_fullscreen()
    assert again == full, "expected 'Healing' to show the running countdown window again"
    app.wait_black_screen()
    check_skips(full, "the countdown shown again")
    app.key_to(full, "alt+F4")
    app.wait_unmapped(full)
    app.wait_active(main.id)

    # A top panel's worth of margin: the countdown covers the screen, not the work area.
    app.wm.reconfigure(app.x, Margins(top=40))
    app.start_countdown("Past healing", PAST_TITLE)
    full = app.wait_fullscreen(2)
    app.wait_black_screen()
    check_skips(full, "the past healing countdown")
    app.wait_unmapped(full, 8)
    app.wait_active(main.id)


# Dropped sooner, the window manager would draw the window without its title bar at its old size,
# then move and grow it: the order is read from the X server's own notices of the window.
@pytest.mark.parametrize("wm_name", ["openbox", "dwm"])
def test_frameless_only_once_it_covers_the_screen(app, wm_name):
    app.main_window()
    healing = app.show(HEALING_TITLE)
    app.wait_placed(healing)
    watcher = display.Display(app.xserver.display)
    try:
        watcher.create_resource_object("window", healing).change_attributes(
            event_mask=X.StructureNotifyMask | X.PropertyChangeMask)
        watcher.sync()
        frame_hints = watcher.intern_atom("_MOTIF_WM_HINTS")
        app.press(healing, "OK")
        app.wait_fullscreen(3)
        app.wait_black_screen()
        notices = []
        while watcher.pending_events():
            e = watcher.next_event()
            if e.type == X.ConfigureNotify and e.window.id == healing:
                notices.append(f"{e.width}x{e.height}")
            elif e.type == X.PropertyNotify and e.atom == frame_hints:
                notices.append("frame hints")
    finally:
        watcher.close()
    screen = f"{app.screen.w}x{app.screen.h}"
    assert "frame hints" in notices and screen in notices and (
        notices.index(screen) < notices.index("frame hints")), (
        f"expected the window at the screen's size {screen} before its frame hints change\n"
        f"  saw, in order: {notices}")
