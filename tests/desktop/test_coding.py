# SPDX-License-Identifier: MIT
# Coding: "Ok" hides the coding window, then the message box titled "Mendora" opens; Enter
# dismisses it and the coding window stays hidden. While the box is open, the main window activated
# from the task bar brings the box back in front of it.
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


def test_box_comes_back_in_front_of_the_main_window(app):
    main = app.main_window()
    app.press(app.show(CODING_TITLE), "Ok")
    box = app.wait_window(BOX_TITLE)
    app.wait_active(box)

    focus = app.x.watch_focus(main.id)
    app.input.window("windowactivate", main.id)  # a task bar's button

    # Until the window manager has carried the request out, the box is still in front from before.
    def main_focused(seen):
        seen(f"focus arrived in the main window {focus.arrivals()} times")
        return focus.arrivals() > 0

    timing.poll(timing.APPEAR, "the window manager to activate the main window", main_focused)
    focus.close()

    def box_in_front(seen):
        stack = app.x.stacking()
        seen(f"active {app.x.active():#x}, stacking bottom to top "
             f"{[f'{w:#x}' for w in stack]} (main {main.id:#x}, box {box:#x})")
        return (app.x.active() == box and main.id in stack and box in stack
                and stack.index(box) > stack.index(main.id))

    timing.poll(timing.APPEAR, "the message box active and in front of the main window",
                box_in_front)
    timing.hold(0.7, "the message box to stay active and in front", box_in_front)
