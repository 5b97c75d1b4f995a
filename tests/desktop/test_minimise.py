# SPDX-License-Identifier: MIT
# The program minimises as one: the other windows have no task-bar entry, so minimising the main
# window takes every visible one down with it, and restoring the main window from the task bar
# brings them back where they were. A window hidden before stays hidden. Twice, so that the second
# round does not depend on what the first left behind.
import pytest

from harness import timing
from harness.desktop import (ABOUT_TITLE, BOX_TITLE, CODING_TITLE, HEALING_TITLE, HELP_TITLE,
                             PAST_TITLE)


def test_minimise_and_restore_together(app):
    def wm_state_is(wid: int, state: str):
        def probe(seen):
            seen(f"WM_STATE of {app.title(wid)!r}: {app.x.wm_state(wid)}")
            return app.x.wm_state(wid) == state

        return probe

    def healing_hidden(seen):
        seen(f"visible windows: {app.describe()}")
        return app.find(HEALING_TITLE) is None

    main = app.main_window()
    app.wait_frame(main.id)

    # Shown and hidden again before anything is minimised.
    healing = app.show(HEALING_TITLE)
    app.press(healing, "Cancle")
    app.wait_unmapped(healing)

    every = [main.id]
    for title in (ABOUT_TITLE, HELP_TITLE, PAST_TITLE):
        app.activate(main.id)
        every.append(app.show(title))
    place = {}
    for w in every:
        app.wait_frame(w)
        place[w] = app.frame(w)

    for round_ in (1, 2):
        app.input.window("windowminimize", main.id)
        for w in every:
            timing.poll(timing.APPEAR, f"{app.title(w)!r} to be minimised with the main window "
                        f"(round {round_})", wm_state_is(w, "Iconic"))
            app.wait_unmapped(w)

        app.activate(main.id)
        for w in every:
            timing.poll(timing.APPEAR, f"{app.title(w)!r} to come back with the main window "
                        f"(round {round_})", wm_state_is(w, "Normal"))
            app.wait_mapped(w)
            assert app.frame(w) == place[w], (
                f"expected {app.title(w)!r} back where it was (round {round_})\n"
                f"  saw: {app.frame(w)} instead of {place[w]}")
        app.wait_active(main.id)
        timing.hold(0.5, f"the healing window, hidden before minimising, to stay hidden "
                    f"(round {round_})", healing_hidden)


def test_minimised_message_box_comes_back_with_the_main_window(app):
    main = app.main_window()
    coding = app.show(CODING_TITLE)
    app.press(coding, "Ok")
    box = app.wait_window(BOX_TITLE)
    app.wait_frame(box)

    # As openbox's minimise button on its frame does. The box has no task-bar entry of its own:
    # the main window's is the way back to it.
    app.input.window("windowminimize", box)

    def program_down(seen):
        seen(f"the main window {app.x.wm_state(main.id) or 'without WM_STATE'}")
        return app.x.wm_state(main.id) == "Iconic"

    # The program goes down with its box; the task bar is clicked once it has.
    timing.poll(3, "the main window minimised with the box", program_down)
    app.input.window("windowactivate", main.id)

    def box_back(seen):
        seen(f"the message box {app.x.wm_state(box) or 'without WM_STATE'}, visible windows: "
             f"{app.describe()}")
        return app.mapped(box) and app.x.wm_state(box) == "Normal"

    timing.poll(3, "the message box back on the screen with the main window", box_back)
    app.key_to(box, "Return")
    app.wait_unmapped(box)
    app.menu_command("q")
    assert app.wait_exit() == 0, "expected exit status 0 after File > Quit"
