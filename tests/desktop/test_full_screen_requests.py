# SPDX-License-Identifier: MIT
# What the full-screen look asks of a window manager, under the test's own tiny one, which lists
# the full-screen state but never makes a window full screen (and never resizes one): the switch
# does not wait for it for ever, the countdown is drawn all the same; and a window shown again in
# its full-screen look asks to be mapped in that state with the state first, also before states
# the window manager left from its last show, since some window managers read only the first atom.
import pytest

from harness import timing
from harness.desktop import PAST_TITLE
from harness.pixels import mostly_black_with_yellow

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
