# SPDX-License-Identifier: MIT
# The keyboard alone: Return, Space and keypad Enter press the focused button; Tab and Shift+Tab
# walk the buttons both ways; the arrow keys walk them too, the banner panel included; a window
# remembers its focused control; Esc does not close an idle countdown window; Alt+F4 hands the
# activation back to the main window; a held Return presses once. Each step opens a window, or
# must not, to show where the focus was.
from harness import timing
from harness.desktop import CODING_TITLE, HEALING_TITLE, PAST_TITLE


def test_keys_walk_and_press_the_buttons(app):
    main = app.main_window()
    app.wait_active(main.id)

    def opens(title: str, what: str, *keys: str) -> int:
        """The keys, pressed on the active main window, open the window titled so."""
        app.key_to(main.id, *keys)

        def shown(seen):
            w = app.find(title)
            seen(f"visible windows: {app.describe()}")
            return w.id if w else None

        wid = timing.poll(timing.APPEAR, f"{title!r} to open after {what}", shown)
        app.wait_active(wid)
        return wid

    def hides(wid: int, what: str, *keys: str) -> None:
        """The keys, pressed on the active window wid, hide it without starting a countdown;
        then the main window is active again."""
        title = app.title(wid)
        app.key_to(wid, *keys)

        def hidden(seen):
            seen(f"visible windows: {app.describe()}")
            return not app.mapped(wid)

        timing.poll(timing.APPEAR, f"{title!r} to hide after {what}", hidden)
        assert app.fullscreen_window() is None, (
            f"expected no full-screen countdown after {what}\n  saw: {app.describe()}")
        app.wait_active(main.id)

    healing = opens(HEALING_TITLE, "Return on the main window at start (focus on 'Healing')",
                    "Return")
    hides(healing, "Tab to 'Cancle' and Space", "Tab", "space")

    opens(HEALING_TITLE, "Return on the main window again", "Return")
    # Its focus was left on "Cancle": Return presses that, not "OK".
    hides(healing, "Return in the healing window shown again (focus back on 'Cancle')", "Return")

    opens(HEALING_TITLE, "keypad Enter on 'Healing'", "KP_Enter")
    app.key_to(healing, "Escape")
    app.hold_mapped(healing, 0.7, "the idle healing window to stay open after Esc")
    hides(healing, "Return on its 'Cancle'", "Return")

    past = opens(PAST_TITLE, "Down from 'Healing' to 'Past healing', then Return", "Down",
                 "Return")
    hides(past, "Alt+F4 on the past healing window", "alt+F4")

    opens(HEALING_TITLE, "Up from 'Past healing' to 'Healing', then Return", "Up", "Return")
    hides(healing, "Alt+F4 on the healing window", "alt+F4")

    # Up from "Healing" reaches the banner panel, which has nothing to press.
    app.key_to(main.id, "Up", "Return", "space")
    timing.hold(0.7, "no window to open after Up to the banner panel, then Return and Space",
                app.only_main_visible)
    coding = opens(CODING_TITLE, "Up from the banner panel, round to 'Coding', then Space", "Up",
                   "space")
    hides(coding, "Alt+F4 on the coding window", "alt+F4")

    # Backwards from "Coding"; forwards would reach "Healing" instead.
    opens(PAST_TITLE, "Shift+Tab from 'Coding' to 'Past healing', then Return", "shift+Tab",
          "Return")
    hides(past, "Alt+F4 on the past healing window", "alt+F4")
    opens(CODING_TITLE, "Shift+Tab twice from 'Past healing', round to 'Coding', then Return",
          "shift+Tab", "shift+Tab", "Return")


def test_a_held_return_presses_once(app):
    """Held down, Return repeats (the X server's auto-repeat): the repeats press nothing. On
    'Healing' they would go on to the healing window's focused 'OK' and start its countdown."""
    main = app.main_window()
    app.wait_active(main.id)
    app.input.xdotool("keydown", "Return")
    try:
        healing = app.wait_window(HEALING_TITLE)
        app.wait_active(healing)

        def idle(seen):
            seen(f"visible windows: {app.describe()}")
            return app.fullscreen_window() is None and app.find(HEALING_TITLE) is not None

        # Auto-repeat starts after about half a second, then repeats many times a second.
        timing.hold(1.5, "the healing window framed and idle while Return is held", idle)
    finally:
        app.input.xdotool("keyup", "Return")
    timing.hold(0.5, "the healing window framed and idle once Return is let go", idle)
