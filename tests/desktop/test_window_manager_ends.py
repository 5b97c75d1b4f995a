# SPDX-License-Identifier: MIT
# The window manager ends while a countdown shows its full-screen look (stopped and replaced by
# nothing, or crashed): the window goes on covering the screen, frameless, by the program's own
# doing; a window manager that comes afterwards takes it on full screen.
import pytest

from harness import timing
from harness.desktop import HEALING_TITLE


@pytest.mark.parametrize("wm_name, how", [("openbox", "stopped"), ("openbox", "crashed")])
def test_full_screen_look_outlives_the_window_manager(app, wm_name, how):
    app.main_window()
    healing = app.show(HEALING_TITLE)
    app.press(healing, "OK")
    full = app.wait_fullscreen(3)
    app.wait_black_screen()

    app.wm.crash() if how == "crashed" else app.wm.stop()
    timing.poll(timing.APPEAR, f"{wm_name} to have left the screen",
                lambda seen: not app.x.wm_running())

    def covers(seen):
        w = app.info(full)
        seen(f"{w}, with what frames it {w.outer}; visible windows: {app.describe()}")
        return app.covers_screen(w)

    timing.poll(3, "the healing window to go on covering the screen without a window manager",
                covers)
    timing.hold(1, "the healing window to stay over the whole screen", covers)
    app.wait_black_screen()

    app.wm.start(app.x)

    def full_screen_again(seen):
        state = app.net_wm_state(full)
        seen(f"_NET_WM_STATE {' '.join(state)}, {app.info(full)}")
        return "_NET_WM_STATE_FULLSCREEN" in state and covers(seen)

    timing.poll(timing.APPEAR, f"the new {wm_name} to keep the healing window full screen",
                full_screen_again)
    app.wait_black_screen()
