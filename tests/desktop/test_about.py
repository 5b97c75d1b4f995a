# SPDX-License-Identifier: MIT
# About: File > About opens it; a click on a label leaves it open, a click on the bare panel
# between the labels closes it.
from harness import forms
from harness.desktop import ABOUT_TITLE

ABOUT = forms.by_caption(ABOUT_TITLE)


def test_a_label_click_keeps_it_the_panel_closes_it(app):
    main = app.main_window()
    about = app.show(ABOUT_TITLE)
    app.check_first_show(about)

    # Inside the text of the "Mendora 1.0" label.
    app.click_client(about, ABOUT.control("Label1").centre)
    app.hold_mapped(about, 0.7, "the about window to stay open after a click on its "
                    "'Mendora 1.0' label")

    app.click_client(about, ABOUT.find("Panel1").bare_point())
    app.wait_unmapped(about)
    assert app.mapped(main.id), "expected the main window to stay"
