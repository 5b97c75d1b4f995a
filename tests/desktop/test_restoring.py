# SPDX-License-Identifier: MIT
# Restoring from the task bar gives the windows back as they were: with a healing counting on the
# screen, the main window brought to the front, minimised and restored comes back in front of the
# countdown and active, and its keys work.
from harness import timing
from harness.desktop import HEALING_TITLE


def test_restored_main_window_is_in_front_and_active(app):
    main = app.main_window()
    app.start_countdown("Healing", HEALING_TITLE)
    full = app.wait_fullscreen()
    app.wait_black_screen()

    # What a task bar does: its button brings the main window to the front, then minimises it,
    # then restores it.
    app.activate(main.id)
    app.input.window("windowminimize", main.id)
    app.wait_unmapped(main.id)
    app.input.window("windowactivate", main.id)
    app.wait_mapped(main.id)

    def in_front(seen):
        stack = app.x.stacking()
        seen(f"active {app.x.active():#x}, stacking bottom to top "
             f"{[f'{w:#x}' for w in stack]} (main {main.id:#x}, countdown {full:#x}, "
             f"{app.x.wm_state(full) or 'no WM_STATE'})")
        return (app.x.active() == main.id and main.id in stack and full in stack
                and stack.index(main.id) > stack.index(full))

    def countdown_back(seen):
        seen(f"the countdown's WM_STATE {app.x.wm_state(full) or 'unset'}")
        return app.x.wm_state(full) == "Normal" and app.mapped(full)

    # Restoring brings the countdown back with the main window, then settles: in front is the
    # main window, and stays so.
    timing.poll(timing.APPEAR, "the countdown restored with the main window", countdown_back)
    timing.poll(timing.APPEAR, "the main window active and in front of the countdown",
                in_front)
    timing.hold(0.7, "the main window to stay active and in front of the countdown", in_front)
    app.key("alt+f")
    timing.poll(timing.APPEAR, "Alt+F to open the main window's File menu", app.menu_open)
