# SPDX-License-Identifier: MIT
# The window manager ends while a countdown shows its full-screen look (stopped and replaced by
# nothing, or crashed): the window goes on covering the screen, frameless and in front of the
# program's other windows, by the program's own doing; a window manager that comes afterwards
# takes it on full screen.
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
        # Bottom to top, the windows on the screen as the X server stacks them.
        stack = app.x.children(app.x.root.id)
        tops = [stack.index(app.x.top_ancestor(v.id)) for v in app.windows()]
        front = stack.index(app.x.top_ancestor(full)) == max(tops)
        seen(f"{w}, with what frames it {w.outer}; visible windows: {app.describe()}; "
             f"{'in front of' if front else 'behind'} another window of the program")
        return app.covers_screen(w) and front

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
