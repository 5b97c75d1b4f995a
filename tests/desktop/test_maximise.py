# SPDX-License-Identifier: MIT
# The main window's maximise box works and dragging its frame does not resize it (a single border
# that cannot be dragged): maximised it covers the work area with its controls at their designed
# places and sizes below the menu bar and the rest plain; restored it has its designed size again.
# Under window managers that decide per window what they offer (icewm, fluxbox) the window offers
# no resizing at all. openbox offers maximising only to windows it may also resize: there a drag
# resizes the window for a moment and the program takes its size back once the drag rests.
import pytest

from harness import timing
from harness.desktop import MAIN_FORM
from harness.geometry import Point, Rect

DESIGNED = Rect(0, 0, *MAIN_FORM.client_size)


@pytest.mark.parametrize("wm_name, offers_resizing", [("openbox", True), ("icewm", False),
                                                      ("fluxbox", False)])
def test_maximise_restore_and_no_drag_resizing(app, wm_name, offers_resizing):
    main = app.main_window()
    app.wait_frame(main.id)
    designed_client = app.info(main.id).client.size
    area = DESIGNED.moved(0, main.menu_h)  # the designed client area, below the menu bar
    app.input.move(Point(app.screen.w - 1, app.screen.h - 1))  # no control drawn hovered
    designed = app.settled(lambda: app.client_rect(main.id, area), "the main window")

    def allowed(seen):
        actions = app.x.atoms(main.id, "_NET_WM_ALLOWED_ACTIONS")
        seen(" ".join(actions))
        return {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"} <= set(actions)

    app.check(1, "_NET_WM_ALLOWED_ACTIONS to offer maximising", allowed)
    resizing = "_NET_WM_ACTION_RESIZE" in app.x.atoms(main.id, "_NET_WM_ALLOWED_ACTIONS")
    assert resizing == offers_resizing, (
        f"expected {wm_name} {'to' if offers_resizing else 'not to'} offer resizing the main "
        f"window\n  saw: {' '.join(app.x.atoms(main.id, '_NET_WM_ALLOWED_ACTIONS'))}")

    app.request_maximised(main.id, True)
    work = app.x.workarea() or app.screen

    def covers_work_area(seen):
        seen(f"frame {app.frame(main.id)}, work area {work}, "
             f"_NET_WM_STATE {' '.join(app.net_wm_state(main.id))}")
        # icewm puts a maximised window's border just outside the work area.
        frame = app.frame(main.id)
        return frame.contains(work) and frame.w - work.w <= 8 and frame.h - work.h <= 8

    timing.poll(3, "the maximised main window with its frame to cover the work area",
                covers_work_area)
    client = app.info(main.id).client
    app.input.move(Point(client.right - 2, client.bottom - 2))  # over plain window colour
    shown = app.settled(lambda: app.client_rect(main.id, area), "the maximised main window")
    app.expect_same_picture(designed, shown, "the panel and its buttons at their designed "
                            "places and sizes", "maximised")
    below_menu = app.screenshot(app.client_rect(main.id, Rect(0, main.menu_h, client.w,
                                                              client.h - main.menu_h)))
    rest = [below_menu.crop(Rect(area.w, 0, client.w - area.w, below_menu.height)),
            below_menu.crop(Rect(0, area.h, area.w, below_menu.height - area.h))]
    colours = set().union(*(r.histogram for r in rest))
    assert len(colours) == 1, (f"expected the rest of the maximised client plain\n"
                               f"  saw: {len(colours)} colours")

    app.request_maximised(main.id, False)

    def designed_size(seen):
        c = app.info(main.id).client
        seen(f"client {c}")
        return c.size == designed_client

    timing.poll(3, "the restored main window back at its designed client size", designed_size)

    # A drag on the frame's bottom-right corner, where a resizable window would grow.
    frame = app.frame(main.id)
    corner = Point(frame.right - 1, frame.bottom - 1)
    app.input.drag(corner, Point(corner.x + 20, corner.y + 15), Point(corner.x + 60, corner.y + 40))
    if offers_resizing:
        timing.poll(2, "the main window's client size taken back after a drag on its frame's "
                    "corner", designed_size)
    timing.hold(0.7, "the main window's client size unchanged after a drag on its frame's corner",
                designed_size)
