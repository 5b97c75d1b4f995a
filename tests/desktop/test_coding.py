# SPDX-License-Identifier: MIT
# Coding: "Ok" hides the coding window, then the message box titled "Mendora" opens; Enter
# dismisses it and the coding window stays hidden.
from harness import timing
from harness.desktop import BOX_TITLE, CODING_TITLE


def test_ok_then_the_message_box(app):
    main = app.main_window()
    coding = app.show(CODING_TITLE)
    app.check_first_show(coding)

    app.press(coding, "Ok")
    box = app.wait_window(BOX_TITLE)
    assert not app.mapped(coding), "expected the coding window to be gone once the box is open"
    app.check_centred(box)

    app.key_to(box, "Return")
    app.wait_unmapped(box)

    def coding_hidden(seen):
        seen(f"visible windows: {app.describe()}")
        return app.find(CODING_TITLE) is None

    timing.hold(0.7, "the coding window to stay hidden after the message box is dismissed",
                coding_hidden)
    assert app.mapped(main.id), "expected the main window to stay"
    app.expect_running()
