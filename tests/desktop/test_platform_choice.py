# SPDX-License-Identifier: MIT
# A session that offers both X11 and Wayland (DISPLAY and WAYLAND_DISPLAY set, QT_QPA_PLATFORM
# not): the program takes X11, where it can centre its windows and keep them off the task bar.
# Its main window shows on the X server as an X client, not inside the compositor's output.
import pytest

from harness import program, timing
from harness.desktop import MAIN_TITLE
from harness.program import Mendora, environment
from harness.weston import Weston


@pytest.fixture
def weston(work, xserver, x):
    w = Weston(work, xserver).start(x)
    yield w
    w.stop()


def test_both_displays_set_takes_x11(work, x, xserver, weston):
    env = environment(work, xserver.display, weston.client_env())
    env.pop("QT_QPA_PLATFORM")
    mendora = Mendora(program.binary(), work, env)
    try:
        def on_x11(seen):
            seen(f"the program's X windows: {[str(w) for w in x.windows_of(mendora.pid)]}; "
                 f"running: {mendora.running()}")
            return any(w.title == MAIN_TITLE for w in x.windows_of(mendora.pid))

        timing.poll(timing.APPEAR, f"the main window {MAIN_TITLE!r} on the X server", on_x11)
    finally:
        mendora.stop()
