# SPDX-License-Identifier: MIT
# The error box that reports a failed handler, on a real display under openbox: titled with the
# application title, it has no task-bar entry of its own and not the program's icon, it shows the
# stop sign, and while it is open the program's windows take no input; "OK" closes it and gives
# the main window back. The program here is the real one with a failing "Coding" button.
import os
from pathlib import Path

from Xlib import Xatom

from harness import timing
from harness.desktop import BOX_TITLE, HEALING_TITLE


def test_the_error_box(desktop):
    desktop.binary = Path(os.environ.get("MENDORA_FAILING_HANDLER", "")).resolve()
    app = desktop
    app.start_mendora()
    main = app.main_window()
    app.click_main_button("Coding")
    box = app.wait_window(BOX_TITLE)
    app.wait_frame(box)

    app.check(2, "the error box to carry _NET_WM_STATE_SKIP_TASKBAR", app.skips_taskbar(box))
    icon = app.x.prop(box, "_NET_WM_ICON", Xatom.CARDINAL)
    main_icon = app.x.prop(main.id, "_NET_WM_ICON", Xatom.CARDINAL)
    assert icon != main_icon, "expected the error box not to carry the program's icon"

    def stop_sign(seen):
        img = app.screenshot(app.client_rect(box))
        red = img.count(lambda r, g, b: r >= 160 and g <= 90 and b <= 90)
        seen(f"{red} red pixels in the box")
        return red >= 50

    timing.poll(2, "the stop sign (red) in the error box", stop_sign)

    # The main window takes no click while the box is open.
    app.click_main_button("Healing")
    timing.hold(1, "no healing window while the error box is open",
                lambda seen: (seen(f"visible windows: {app.describe()}"),
                              app.find(HEALING_TITLE) is None)[1])

    app.key_to(box, "Return")
    app.wait_unmapped(box)
    app.wait_active(main.id)
    app.expect_running()
