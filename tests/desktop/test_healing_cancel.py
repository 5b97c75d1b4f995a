# SPDX-License-Identifier: MIT
# Healing, "Cancle", and "Healing" again: the window comes back where it was with the same idle
# layout, and "OK" still starts the countdown.
from harness import forms
from harness.desktop import HEALING_TITLE, text_area

# The three labels, which "Cancle" must leave as they were.
TEXT_AREA = text_area(HEALING_TITLE)


def test_cancle_and_show_again(app):
    main = app.main_window()
    healing = app.show(HEALING_TITLE)
    app.check_first_show(healing)
    first_place = app.frame(healing)

    idle = app.settled(lambda: app.client_rect(healing, TEXT_AREA), "the healing window")
    assert idle.black * 10 < idle.total and idle.yellow == 0, (
        f"expected the idle layout (not black, no yellow)\n  saw: {idle.describe()}")

    app.press(healing, "Cancle")
    app.wait_unmapped(healing)
    assert app.mapped(main.id), "expected the main window to stay after 'Cancle'"

    healing = app.show(HEALING_TITLE)
    app.wait_frame(healing)
    app.check_client_size(healing, forms.by_caption(HEALING_TITLE).client_size)
    assert app.frame(healing) == first_place, (
        f"expected the healing window to come back where it was ({first_place})\n"
        f"  saw: {app.frame(healing)}")
    again = app.settled(lambda: app.client_rect(healing, TEXT_AREA), "the healing window")
    app.expect_same_picture(idle, again, "the same idle texts as at the first show", "idle")

    app.press(healing, "OK")
    app.wait_fullscreen(1)
    app.wait_black_screen()
