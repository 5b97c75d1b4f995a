# SPDX-License-Identifier: MIT
# Past healing: "OK" turns the window into a black frameless full-screen display with yellow text,
# which hides itself about three seconds later; the main window stays.
import time

from harness import timing
from harness.desktop import PAST_TITLE


def test_full_screen_for_three_seconds_then_hidden(app):
    main = app.main_window()
    past = app.show(PAST_TITLE)
    app.check_first_show(past)

    app.press(past, "OK")
    pressed = time.monotonic()
    full = app.wait_fullscreen(1)
    app.wait_black_screen()

    app.wait_unmapped(full, 6)
    hidden_after = time.monotonic() - pressed
    print(f"the full-screen window hid {hidden_after:.3f} s after 'OK'")
    assert 2.5 <= hidden_after <= timing.scaled(4.5), (
        f"expected the full-screen window to hide 2.5 to 4.5 s after 'OK'\n"
        f"  saw: it hid after {hidden_after:.3f} s")

    assert app.mapped(main.id), "expected the main window to stay on the screen"
    assert app.fullscreen_window() is None, (
        f"expected no window of the program left covering the screen\n  saw: {app.describe()}")
    app.expect_running()
