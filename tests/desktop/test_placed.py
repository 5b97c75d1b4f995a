# SPDX-License-Identifier: MIT
# A window opens where it stays: centred with its frame from the moment it appears, not moved
# there after the window manager has framed it, once a window with the same frame has been on
# the screen (a dialog's frame is not the main window's: openbox gives only the resizable main
# window a grip). The first window of each kind appears where its frame was guessed, from
# another window's, and is moved by any difference once it is framed.
import pytest

from harness import timing
from harness.desktop import ABOUT_TITLE, CODING_TITLE, HEALING_TITLE, HELP_TITLE


def expect_appeared_centred(app, watch, wid: int, title: str) -> None:
    app.wait_frame(wid)
    top = app.x.top_ancestor(wid)

    def appeared(seen):
        at = watch.mapped_at(top)
        seen(f"frame {top:#x} not mapped yet" if at is None else f"mapped at {at}")
        return at

    at = timing.poll(timing.APPEAR, f"the frame of {title!r} to be mapped", appeared)
    watch.close()
    area = app.screen
    ex, ey = area.x + (area.w - at.w) // 2, area.y + (area.h - at.h) // 2
    assert abs(at.x - ex) <= 1 and abs(at.y - ey) <= 1, (
        f"expected {title!r} to appear centred with its frame, at +{ex}+{ey}; it appeared at {at}")
    app.check_centred(wid, tolerance=1)


@pytest.mark.parametrize("first, then", [(ABOUT_TITLE, HELP_TITLE),
                                         (HEALING_TITLE, CODING_TITLE)])
def test_a_window_appears_centred(app, first, then):
    main = app.main_window()
    app.activate(main.id)
    app.check_first_show(app.show(first))
    app.activate(main.id)
    watch = app.x.watch_placement()
    expect_appeared_centred(app, watch, app.show(then), then)
