# SPDX-License-Identifier: MIT
# A window manager that crashes leaves its _NET_SUPPORTED on the root window. The program does
# not take the list for a window manager: with nobody left to make windows full screen, the
# countdown covers the screen by itself.
from harness import timing
from harness.desktop import HEALING_TITLE


def test_full_screen_after_the_window_manager_crashed(app):
    app.main_window()
    app.wm.process.kill()

    def gone(seen):
        seen(f"a window manager still holds the root: {app.x.wm_running()}")
        return not app.x.wm_running()

    timing.poll(timing.APPEAR, "openbox gone", gone)
    assert app.x.atoms(app.x.root.id, "_NET_SUPPORTED"), (
        "expected openbox to leave its _NET_SUPPORTED behind")
    app.start_countdown("Healing", HEALING_TITLE)
    app.wait_fullscreen()
    app.wait_black_screen()
