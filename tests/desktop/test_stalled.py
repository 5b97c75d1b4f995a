# SPDX-License-Identifier: MIT
# A countdown held up for a while (the program stopped, as a debugger or heavy swapping would;
# the X server stopped) keeps to the clock: tick k comes k seconds after "OK", so the past
# healing hides three seconds after the press, or at once when the hold-up ends later than that.
import os
import signal
import time

import pytest

from harness import timing
from harness.desktop import PAST_TITLE

# How late the hide may be seen: the ticks themselves keep to a few milliseconds, the rest is the
# program catching up after the hold-up and the polling.
LATE = 0.5


def program(app) -> int:
    return app.mendora.pid


def x_server(app) -> int:
    return app.xserver.process.pid


@pytest.mark.parametrize("whose, stop_at, stalled",
                         [(program, 0.5, 2.2), (program, 0.5, 10.0), (x_server, 0.5, 3.0)],
                         ids=["program stopped 2.2 s", "program stopped 10 s",
                              "X server stopped 3 s"])
def test_stalled_countdown_hides_on_time(app, whose, stop_at, stalled):
    app.main_window()
    past = app.show(PAST_TITLE)
    app.wait_frame(past)
    # The program takes the click somewhere while xdotool runs.
    before = time.monotonic()
    app.press(past, "OK")
    pressed = time.monotonic()
    full = app.wait_fullscreen(2)

    pid = whose(app)
    time.sleep(max(0.0, pressed + stop_at - time.monotonic()))
    os.kill(pid, signal.SIGSTOP)
    stopped = time.monotonic()
    try:
        # The hold-up itself: a span of time, not a wait for something to happen.
        time.sleep(stalled)
    finally:
        os.kill(pid, signal.SIGCONT)
    resumed = time.monotonic()
    # Half a second in, as a rule; on a loaded machine the full-screen switch can take longer,
    # and what is checked below holds wherever the stop falls, as long as ticks fall due in it.
    assert stopped < before + 2.0, (
        f"the stop came {stopped - before:.3f} s after 'OK', after the second tick")

    app.wait_unmapped(full, 6)
    hidden = time.monotonic()
    earliest = max(before + 3.0, resumed)
    latest = max(pressed + 3.0, resumed) + timing.scaled(LATE)
    print(f"'OK' took {pressed - before:.3f} s; held up from {stopped - before:.3f} to "
          f"{resumed - before:.3f} s after it; hidden after {hidden - before:.3f} s")
    assert earliest <= hidden <= latest, (
        f"expected the countdown to hide {earliest - before:.2f} to {latest - before:.2f} s after "
        f"'OK' (held up from {stopped - before:.2f} to {resumed - before:.2f} s)\n"
        f"  saw: it hid after {hidden - before:.3f} s")
    app.expect_running()
