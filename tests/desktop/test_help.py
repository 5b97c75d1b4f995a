# SPDX-License-Identifier: MIT
# Help: File > Help opens it, "Ok." closes it, and opening it again shows the same text.
from harness.desktop import HELP_TITLE, text_area

# All fifteen lines of text.
TEXT_AREA = text_area(HELP_TITLE)


def test_ok_closes_and_the_text_comes_back_the_same(app):
    main = app.main_window()
    help_ = app.show(HELP_TITLE)
    app.check_first_show(help_)
    first = app.settled(lambda: app.client_rect(help_, TEXT_AREA), "the help window")

    app.press(help_, "Ok.")
    app.wait_unmapped(help_)
    assert app.mapped(main.id), "expected the main window to stay"

    help_ = app.show(HELP_TITLE)
    again = app.settled(lambda: app.client_rect(help_, TEXT_AREA), "the help window")
    app.expect_same_picture(first, again, "the same help text when opened again", "help")
    app.press(help_, "Ok.")
    app.wait_unmapped(help_)
