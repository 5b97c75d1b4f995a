# SPDX-License-Identifier: MIT
# The program under each common X11 window manager, and with none: the main window shows, "OK"
# in the healing window gives the full-screen look (frameless, black, covering the whole screen
# whatever frame or parent the window manager adds), and Alt+F, Q ends the program with status 0.
# Under the desktops' own window managers also: minimising the main window takes the others down
# and restoring it brings them all back; the maximise box works; and a drag on the border that
# rests before the release leaves the window at its size.
import pytest

from harness import timing
from harness.desktop import HEALING_TITLE, HELP_TITLE, MAIN_FORM, MAIN_TITLE
from harness.geometry import Point

def give_keyboard(app, wid: int) -> None:
    """The pointer over the window, as a user reaches for it (managers whose focus follows the
    pointer need that), then waits until the window has the keyboard."""
    app.input.move(app.info(wid).client.centre)

    def focused(seen):
        f = app.x.focus()
        seen(f"input focus on {f:#x} {app.title(f) if f > 1 else ''!r}")
        if f == 1:  # PointerRoot: the window under the pointer gets the keys
            return app.x.pointer_window() == app.x.top_ancestor(wid)
        return f == wid or app.x.top_ancestor(f) == app.x.top_ancestor(wid)

    timing.poll(timing.APPEAR, f"{app.title(wid)!r} to have the keyboard", focused)


@pytest.mark.every_wm
def test_full_screen_look_covers_the_screen(desktop, wm_name):
    app = desktop
    app.start_mendora()
    app.main_window()
    healing = app.show(HEALING_TITLE)
    app.press(healing, "OK")
    full = app.wait_fullscreen(3)
    assert app.title(full) == HEALING_TITLE, (
        f"expected the healing window itself to take the full-screen look\n  saw: {app.describe()}")
    app.wait_black_screen()


@pytest.mark.every_wm
def test_main_window_shows_and_quits(desktop, wm_name):
    app = desktop
    app.start_mendora()
    main = app.wait_window(MAIN_TITLE)
    give_keyboard(app, main)
    if app.wm.close_keys:
        app.key(*app.wm.close_keys)
        what = f"closing the main window with {app.wm.name}'s {'+'.join(app.wm.close_keys)}"
    else:
        app.key("alt+f")
        timing.poll(timing.APPEAR, "the File menu to open after Alt+F", app.menu_open)
        app.key("q")
        what = "File > Quit"
    assert app.wait_exit() == 0, f"expected exit status 0 after {what}"


def wm_state_is(app, wid: int, state: str):
    def probe(seen):
        seen(f"WM_STATE of {app.title(wid)!r}: {app.x.wm_state(wid)}")
        return app.x.wm_state(wid) == state

    return probe


@pytest.mark.every_desktop
def test_minimise_with_others_and_restore(desktop, wm_name):
    app = desktop
    app.start_mendora()
    main = app.main_window()
    app.wait_frame(main.id)
    every = [main.id, app.show(HELP_TITLE)]
    app.activate(main.id)
    every.append(app.show(HEALING_TITLE))
    for w in every:
        app.wait_frame(w)

    # The main window minimised; the others minimised with it, or withdrawn where the window
    # manager minimises no window off the task bar (mutter, which also keeps a minimised window
    # mapped: WM_STATE tells).
    def all_down(seen):
        seen(f"WM_STATE {[app.x.wm_state(w) for w in every]}, visible: {app.describe()}")
        return (app.x.wm_state(main.id) == "Iconic"
                and all(app.x.wm_state(w) in ("Iconic", "Withdrawn") for w in every))

    app.input.window("windowminimize", main.id)
    timing.poll(timing.APPEAR, "every window to go down with the main window", all_down)

    timing.hold(1, "every window to stay minimised", all_down)

    app.activate(main.id)
    for w in every:
        timing.poll(timing.APPEAR, f"{app.title(w)!r} to come back with the main window",
                    wm_state_is(app, w, "Normal"))
        app.wait_mapped(w)
    app.wait_active(main.id)
    give_keyboard(app, main.id)
    app.key("alt+f")
    timing.poll(timing.APPEAR, "the File menu to open after Alt+F", app.menu_open)


def designed_size(app, wid: int, size: tuple[int, int]):
    def probe(seen):
        c = app.info(wid).client
        seen(f"client {c}")
        return c.size == size

    return probe


@pytest.mark.every_desktop
def test_maximise_and_restore(desktop, wm_name):
    app = desktop
    app.start_mendora()
    main = app.main_window()
    app.wait_frame(main.id)
    size = app.info(main.id).client.size
    app.request_maximised(main.id, True)
    work = app.x.workarea() or app.screen

    def covers_work_area(seen):
        frame = app.frame(main.id)
        seen(f"frame {frame}, work area {work}, _NET_WM_STATE "
             f"{' '.join(app.net_wm_state(main.id))}")
        return frame.contains(work) and frame.w - work.w <= 8 and frame.h - work.h <= 8

    timing.poll(3, "the maximised main window with its frame to cover the work area",
                covers_work_area)
    app.request_maximised(main.id, False)
    timing.poll(3, "the restored main window back at its designed client size",
                designed_size(app, main.id, size))


@pytest.mark.every_desktop
@pytest.mark.parametrize("grip", ["inside", "outside"])
def test_border_drag_that_rests_keeps_the_size(desktop, wm_name, grip):
    """The frame's bottom-right corner, on its last pixel or just outside it (where some window
    managers keep an invisible resize border), dragged out and held still a second before the
    release."""
    app = desktop
    app.start_mendora()
    main = app.main_window()
    app.wait_frame(main.id)
    size = app.info(main.id).client.size
    assert size[0] == MAIN_FORM.client_size[0]
    frame = app.frame(main.id)
    corner = (Point(frame.right - 1, frame.bottom - 1) if grip == "inside"
              else Point(frame.right + 2, frame.bottom + 2))
    app.input.drag(corner, Point(corner.x + 10, corner.y + 10),
                   Point(corner.x + 30, corner.y + 30), rest=1)
    timing.poll(3, "the main window's client size taken back after the drag",
                designed_size(app, main.id, size))
    timing.hold(1, "the main window's client size to stay as designed after the drag",
                designed_size(app, main.id, size))
