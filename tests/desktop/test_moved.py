# SPDX-License-Identifier: MIT
# Centred on the first show only: a window the user drags elsewhere by its title bar and closes
# comes back where the user left it, not in the centre again.
import pytest

from harness import timing
from harness.desktop import ABOUT_TITLE, HELP_TITLE
from harness.geometry import Point


@pytest.mark.parametrize("title", [ABOUT_TITLE, HELP_TITLE])
def test_comes_back_where_it_was_dragged(app, title):
    main = app.main_window()
    app.activate(main.id)
    w = app.show(title)
    app.wait_frame(w)
    app.check_centred(w)
    start = app.frame(w)

    # Press on the title bar, away from its buttons, and drag up and to the left.
    grab = Point(start.x + 40, start.y + app.x.frame_extents(w).top // 2)
    app.input.drag(grab, Point(grab.x - 20, grab.y - 10), Point(grab.x - 60, grab.y - 40))

    def moved(seen):
        f = app.frame(w)
        seen(f"frame at +{f.x}+{f.y}")
        return (f.x, f.y) != (start.x, start.y)

    timing.poll(3, f"{title!r} to move with the drag", moved)
    left = app.frame(w)

    app.key_to(w, "alt+F4")
    app.wait_unmapped(w)
    app.activate(main.id)
    assert app.show(title) == w, f"expected {title!r} shown again, not a new window"
    app.wait_mapped(w)
    app.wait_frame(w)

    def where_left(seen):
        f = app.frame(w)
        seen(f"frame at +{f.x}+{f.y}")
        return (f.x, f.y) == (left.x, left.y)

    app.check(2, f"{title!r} to come back where it was dragged to (+{left.x}+{left.y})",
              where_left)
