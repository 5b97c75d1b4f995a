# SPDX-License-Identifier: MIT
# What the full-screen look asks of a window manager, under the test's own tiny one, which lists
# the full-screen state but never makes a window full screen (and never resizes one): the switch
# does not wait for it for ever, the countdown is drawn all the same; and a window shown again in
# its full-screen look asks to be mapped in that state with the state first, also before states
# the window manager left from its last show, since some window managers read only the first atom;
# shown again so, it covers the screen all the same, given the screen before it is mapped.
# While the program waits for the full screen, a window grown to it shows the window's colour at
# once.
import os
import select
import signal
import time

import pytest
from Xlib import X

from harness import timing
from harness.desktop import HEALING_TITLE, PAST_TITLE
from harness.pixels import is_black, mostly_black_with_yellow
from harness.xwindows import XDisplay

FULL = "_NET_WM_STATE_FULLSCREEN"


@pytest.fixture
def wm_name() -> str:
    return "tinywm"


def drawn_black_with_yellow(app, wid: int):
    def probe(seen):
        img = app.screenshot(app.client_rect(wid))
        seen(f"its client area: {img.describe()}")
        return mostly_black_with_yellow(img)

    return probe


def maps_of(app, wid: int) -> list[list[str]]:
    """The state the window asked for at each of its maps, in order."""
    return [e["state"] for e in app.wm.events() if e["event"] == "map" and e["window"] == wid]


def test_a_full_screen_that_never_comes_still_shows_the_count(app):
    app.main_window()
    past = app.start_countdown("Past healing", PAST_TITLE)
    timing.poll(2, "the past healing countdown drawn black with its yellow text although the "
                "window manager leaves the window as it was", drawn_black_with_yellow(app, past))


def test_shown_again_in_the_full_screen_look_asks_for_that_state_first(app):
    app.main_window()
    past = app.start_countdown("Past healing", PAST_TITLE)
    app.wait_unmapped(past, timeout=6)  # its count of 3 seconds ends
    app.click_main_button("Past healing")
    app.wait_mapped(past)

    def mapped_twice(seen):
        maps = maps_of(app, past)
        seen(f"states asked for at its maps: {maps}")
        return len(maps) >= 2 and maps

    maps = timing.poll(timing.APPEAR, "the window mapped a second time", mapped_twice)
    assert maps[1][:1] == [FULL], (
        f"expected the window shown again in its full-screen look to ask for {FULL} first\n"
        f"  saw: {maps[1]}")
    assert app.wait_fullscreen(2) == past, "expected the window shown again to cover the screen"


# What the X server shows before the program has drawn the window at its new size: the window
# manager grows the window (asked by the test, the program held still meanwhile, so that it cannot
# draw). Neither the old dialog's picture nor what lay beneath may show.
def test_grown_to_full_screen_it_shows_its_colour_before_it_is_drawn(app):
    app.main_window()
    healing = app.show(HEALING_TITLE)
    app.wait_placed(healing)
    watcher = XDisplay(app.xserver.display)
    screen = app.screen
    try:
        window = watcher._win(healing)
        window.change_attributes(event_mask=X.PropertyChangeMask)
        watcher.d.sync()
        state, full = watcher.atom("_NET_WM_STATE"), watcher.atom(FULL)
        app.press(healing, "OK")
        # The window manager's answer to the full-screen request: the program made its
        # request after it had prepared the window for growing.
        deadline, answered = time.monotonic() + timing.scaled(5), False
        while not answered and time.monotonic() < deadline:
            select.select([watcher.d.fileno()], [], [], 0.05)
            while not answered and watcher.d.pending_events():
                e = watcher.d.next_event()
                answered = (e.type == X.PropertyNotify and e.atom == state
                            and full in (watcher.prop(healing, "_NET_WM_STATE") or []))
        assert answered, f"expected the window manager to be asked for {FULL}"
        os.kill(app.mendora.pid, signal.SIGSTOP)
        try:
            window.configure(x=0, y=0, width=screen.w, height=screen.h)

            def grown(seen):
                g = window.get_geometry()
                seen(f"the window {g.width}x{g.height}+{g.x}+{g.y}")
                return (g.x, g.y, g.width, g.height) == (0, 0, screen.w, screen.h)

            timing.poll(timing.APPEAR, "the window grown to the screen", grown)
            img = watcher.image()
        finally:
            os.kill(app.mendora.pid, signal.SIGCONT)
    finally:
        watcher.close()
    img.save_png(app.work / "grown.png")
    assert img.count(is_black) * 100 >= img.total * 99, (
        f"expected the screen black (the window's colour) as soon as the window covers it\n"
        f"  saw: {img.describe()}")
