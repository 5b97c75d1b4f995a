# SPDX-License-Identifier: MIT
# Two monitors side by side (RandR monitors, which Qt's xcb plugin takes for two screens): the
# main window opens centred on the primary one, and the full-screen look covers the monitor its
# window is on and nothing of the other, also for a window dragged onto the second monitor.
import pytest

from harness import timing
from harness.desktop import HEALING_TITLE, PAST_TITLE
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

