# SPDX-License-Identifier: MIT
# A window destroyed by another program (XDestroyWindow, as `xdotool windowclose` does) comes back
# on its next Show as it was: the idle healing window in its idle layout, the counting one in its
# full-screen look, still counting. The keyboard goes back to the window active before, also where
# no window manager hands it on. The main window destroyed ends the program as closing it does.
import os
import signal

import pytest

from harness import forms, timing
from harness.desktop import HEALING_TITLE, text_area

PANEL = forms.by_caption(HEALING_TITLE).control("Panel1")
SHOWN = 5  # s: far more than a show or an exit takes, less than the usual deadline


def destroy(app, wid: int) -> None:
    app.input.window("windowclose", wid, check=True)

    def gone(seen):
        seen(f"window {wid:#x} still there")
        return not app.x.exists(wid)

    timing.poll(timing.APPEAR, f"window {wid:#x} to be destroyed", gone)


def test_idle_window_comes_back(app):
    app.main_window()
    healing = app.show(HEALING_TITLE)
    idle = app.settled(lambda: app.client_rect(healing, text_area(HEALING_TITLE)),
                       "the healing window")
    destroy(app, healing)

    app.click_main_button("Healing")
    again = app.wait_window(HEALING_TITLE, SHOWN)
    app.wait_mapped(again)
    shown = app.settled(lambda: app.client_rect(again, text_area(HEALING_TITLE)),
                        "the healing window")
    app.expect_same_picture(idle, shown, "the idle layout as it was before", "idle")


@pytest.mark.parametrize("wm_name", ["none"])
def test_the_keyboard_goes_back_to_the_main_window(app, wm_name):
    main = app.main_window()
    healing = app.show(HEALING_TITLE)
    timing.poll(timing.APPEAR, "the healing window to have the keyboard",
                lambda seen: (seen(f"focus {app.x.focus():#x}"), app.x.focus() == healing)[1])
    destroy(app, healing)
    timing.poll(timing.APPEAR, "the main window to have the keyboard again",
                lambda seen: (seen(f"focus {app.x.focus():#x}"), app.x.focus() == main.id)[1])


def test_shown_again_before_the_program_has_noticed(app):
    # The destroy and the click reach the program together, as when it was busy while the user
    # clicked: the click must not find the window still counted as shown.
    app.main_window()
    healing = app.show(HEALING_TITLE)
    app.wait_mapped(healing)
    button = app.client_point(app.main.id, app.button(app.main.id, "Healing").centre)
    main_frame = app.x.top_ancestor(app.main.id)
    os.kill(app.mendora.pid, signal.SIGSTOP)
    try:
        app.input.xdotool("windowclose", healing, "mousemove", button.x, button.y)

        # The healing window lay over the button, and its frame outlives it until the window
        # manager has taken the loss in: a click before then goes to the frame, not the program.
        def uncovered(seen):
            under = app.x.pointer_window()
            seen(f"the pointer over {under:#x}, the main window's frame is {main_frame:#x}")
            return under == main_frame

        timing.poll(timing.APPEAR, "the main window under the pointer", uncovered)
        app.input.xdotool("click", 1)
    finally:
        os.kill(app.mendora.pid, signal.SIGCONT)
    again = app.wait_window(HEALING_TITLE, SHOWN)
    app.wait_mapped(again)
    assert again != healing, "expected a new window in place of the destroyed one"


def test_counting_window_comes_back_full_screen_and_counting(app):
    app.main_window()
    app.start_countdown("Healing", HEALING_TITLE)
    full = app.wait_fullscreen()
    app.wait_black_screen()
    destroy(app, full)

    app.click_main_button("Healing")
    again = app.wait_fullscreen(SHOWN)
    app.wait_black_screen()
    # The count near the top left changes at the next tick.
    first = app.screenshot(app.client_rect(again, PANEL))

    def ticked(seen):
        seen("the count unchanged")
        return app.screenshot(app.client_rect(again, PANEL)) != first

    timing.poll(1.5, "the count to go on", ticked)


def test_main_window_destroyed_ends_the_program(app):
    main = app.main_window()
    destroy(app, main.id)
    assert app.wait_exit(SHOWN) == 0, "expected exit status 0, as closing the main window gives"
