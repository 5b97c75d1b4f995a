# SPDX-License-Identifier: MIT
# The ways the program ends: File > Quit from the keyboard, the window manager's close (Alt+F4)
# on the main window, and that close while the healing countdown covers the screen; each ends it
# with status 0, and says nothing.
from harness.desktop import HEALING_TITLE


def check_ends_quietly(app, after: str) -> None:
    status = app.wait_exit()
    said = app.mendora.stderr().strip()
    assert status == 0 and not said, (
        f"expected exit status 0 and nothing said after {after}\n"
        f"  saw: status {status}, said: {said or 'nothing'}")


def test_file_quit_from_the_keyboard(app):
    app.main_window()
    app.menu_command("q")
    check_ends_quietly(app, "File > Quit")


def test_closing_the_main_window(app):
    main = app.main_window()
    app.key_to(main.id, "alt+F4")
    check_ends_quietly(app, "closing the main window")


def test_closing_the_main_window_while_counting(app):
    main = app.main_window()
    app.start_countdown("Healing", HEALING_TITLE)
    full = app.wait_fullscreen()
    app.wait_black_screen()

    # The full-screen window covers the main window; reach it the way a task bar does.
    app.activate(main.id)
    assert app.mapped(full), "expected the healing countdown to be still on the screen"
    app.key("alt+F4")
    check_ends_quietly(app, "closing the main window during a countdown")
