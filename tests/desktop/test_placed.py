# SPDX-License-Identifier: MIT
# A window opens where it stays: once a window with the same frame has been on the screen, the
# next one appears centred with its frame at once, and is not moved after it has appeared (a
# dialog's frame is not the main window's: openbox gives only the resizable main window a grip).
import pytest

from harness import timing
from harness.desktop import ABOUT_TITLE, CODING_TITLE, HEALING_TITLE, HELP_TITLE


@pytest.mark.parametrize("first, then", [(ABOUT_TITLE, HELP_TITLE),
                                         (HEALING_TITLE, CODING_TITLE)])
def test_appears_centred_once_its_frame_is_known(app, first, then):
    main = app.main_window()
    app.activate(main.id)
    app.check_first_show(app.show(first))

    app.activate(main.id)
    watch = app.x.watch_placement()
    w = app.show(then)
    app.wait_frame(w)
    top = app.x.top_ancestor(w)

    def appeared(seen):
        at = watch.mapped_at(top)
        seen(f"frame {top:#x} not mapped yet" if at is None else f"mapped at {at}")
        return at

    at = timing.poll(timing.APPEAR, f"the frame of {then!r} to be mapped", appeared)
    watch.close()
    area = app.screen
    ex, ey = area.x + (area.w - at.w) // 2, area.y + (area.h - at.h) // 2
    assert abs(at.x - ex) <= 1 and abs(at.y - ey) <= 1, (
        f"expected {then!r} to appear centred with its frame, at +{ex}+{ey}; it appeared at "
        f"{at}")
    app.check_centred(w, tolerance=1)
