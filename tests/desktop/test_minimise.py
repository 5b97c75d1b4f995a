# SPDX-License-Identifier: MIT
# The program minimises as one: the other windows have no task-bar entry, so minimising the main
# window takes every visible one down with it, and restoring the main window from the task bar
# brings them back where they were. A window hidden before stays hidden. Twice, so that the second
# round does not depend on what the first left behind.
from harness import timing
from harness.desktop import ABOUT_TITLE, HEALING_TITLE, HELP_TITLE, PAST_TITLE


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
