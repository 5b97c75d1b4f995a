# SPDX-License-Identifier: MIT
# Two monitors side by side (RandR monitors, which Qt's xcb plugin takes for two screens): the
# main window opens centred on the primary one, and the full-screen look covers the monitor its
# window is on and nothing of the other, also for a window dragged onto the second monitor; and
# with the primary monitor right of the other or below it, windows open centred on it still.
import pytest

from harness import timing
from harness.desktop import ABOUT_TITLE, HEALING_TITLE, PAST_TITLE
from harness.geometry import Point, Rect
from harness.pixels import mostly_black_with_yellow

LEFT, RIGHT = Rect(0, 0, 1024, 768), Rect(1024, 0, 1024, 768)


def covers_only(app, monitor: Rect, other: Rect):
    def probe(seen):
        on, off = app.screenshot(monitor), app.screenshot(other)
        seen(f"on {monitor}: {on.describe()}; on {other}: {off.describe()}")
        return mostly_black_with_yellow(on) and off.black * 2 < off.total and off.yellow == 0

    return probe


# A white root window, so that a monitor left uncovered cannot pass for a black one.
@pytest.mark.screen(2048, 768, 96, ("-wr",))
@pytest.mark.monitors(LEFT, RIGHT)
def test_centred_on_the_primary_and_full_screen_on_its_own_monitor(app):
    main = app.main_window()
    app.wait_frame(main.id)
    app.check_centred(main.id, on=LEFT)

    app.start_countdown("Healing", HEALING_TITLE)
    app.wait_fullscreen(area=LEFT)
    timing.poll(3, "the healing countdown black over the primary monitor only",
                covers_only(app, LEFT, RIGHT))
    full = app.fullscreen_window(LEFT)
    app.key_to(full.id, "alt+F4")
    app.wait_unmapped(full.id)

    # Dragged by its title bar onto the second monitor, the past healing window goes full
    # screen there.
    app.activate(main.id)
    past = app.show(PAST_TITLE)
    app.wait_frame(past)
    start = app.frame(past)
    grab = Point(start.x + 40, start.y + app.x.frame_extents(past).top // 2)
    app.input.drag(grab, Point(grab.x + 300, grab.y), Point(grab.x + RIGHT.x, grab.y))

    def on_right(seen):
        f = app.frame(past)
        seen(f"frame {f}")
        return RIGHT.contains(f)

    timing.poll(3, "the past healing window dragged onto the second monitor", on_right)
    app.press(past, "OK")
    app.wait_fullscreen(area=RIGHT)
    timing.poll(3, "the past healing countdown black over the second monitor only",
                covers_only(app, RIGHT, LEFT))



# The primary monitor to the right of the other, or below it: its left or top edge is not at 0.
@pytest.mark.parametrize("primary, other", [
    pytest.param(RIGHT, LEFT, marks=[pytest.mark.screen(2048, 768, 96, ("-wr",)),
                                     pytest.mark.monitors(RIGHT, LEFT)], id="right"),
    pytest.param(Rect(0, 768, 1024, 768), Rect(0, 0, 1024, 768),
                 marks=[pytest.mark.screen(1024, 1536, 96, ("-wr",)),
                        pytest.mark.monitors(Rect(0, 768, 1024, 768), Rect(0, 0, 1024, 768))],
                 id="below"),
])
def test_centred_on_a_primary_monitor_away_from_the_origin(app, primary, other):
    main = app.main_window()
    app.wait_frame(main.id)
    app.check_centred(main.id, on=primary)
    about = app.show(ABOUT_TITLE)
    app.wait_frame(about)
    app.check_centred(about, on=primary)
