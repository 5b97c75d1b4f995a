# SPDX-License-Identifier: MIT
# The task-bar keeper asks for _NET_WM_STATE_SKIP_TASKBAR only where the window manager says it
# knows the state (_NET_SUPPORTED), asks again when the window manager drops it, and gives up after
# three tries per show against one that drops it on every request, instead of asking without end
# or giving up at the first drop. Counts the requests a tiny window manager of the test's own
# receives.
import pytest

from harness import timing
from harness.desktop import HEALING_TITLE
from harness.wm import TinyWm

SKIP = "_NET_WM_STATE_SKIP_TASKBAR"
FULL = "_NET_WM_STATE_FULLSCREEN"


def asks_per_show(wm: TinyWm) -> dict[tuple[int, int], int]:
    """How many times each window asked for SKIP_TASKBAR, by (window, its nth show)."""
    shows: dict[int, int] = {}
    asks: dict[tuple[int, int], int] = {}
    for e in wm.events():
        w = e.get("window")
        if e["event"] == "map":
            shows[w] = shows.get(w, 0) + 1
        elif e["event"] == "state" and SKIP in e["atoms"] and e["action"] != 0:
            key = (w, shows.get(w, 0))
            asks[key] = asks.get(key, 0) + 1
    return asks


@pytest.mark.parametrize("wm_name, least, most", [("tinywm", 3, 3), ("tinywm-unlisted", 0, 0)])
def test_asks_again_a_few_times_per_show(app, wm_name, least, most):
    app.main_window()
    healing = app.show(HEALING_TITLE)
    app.press(healing, "OK")

    # The switch to full screen is a state request, which this manager answers by dropping the
    # state: where the manager knows the state, the window asks for it again after that.
    def asked_again(seen):
        events = [e for e in app.wm.events() if e.get("window") == healing
                  and e["event"] == "state" and e["action"] != 0]
        full = next((i for i, e in enumerate(events) if FULL in e["atoms"]), None)
        asks = 0 if full is None else sum(SKIP in e["atoms"] for e in events[full:])
        seen(f"requests of the healing window for {SKIP} after its full-screen request: "
             f"{'none yet' if full is None else asks}")
        return full is not None and asks >= least

    timing.poll(timing.APPEAR, f"at least {least} request(s) for {SKIP} by the healing window "
                "after its full-screen request", asked_again)

    def within_limit(seen):
        asks = asks_per_show(app.wm)
        seen("requests per (window, show): " + (", ".join(
            f"{w:#x} show {n}: {k}" for (w, n), k in asks.items()) or "none"))
        return all(k <= most for k in asks.values())

    # While the countdown is on the screen a keeper that spins asks hundreds of times.
    timing.hold(1.5, f"at most {most} requests for {SKIP} per show of a window", within_limit)
    assert any(e["event"] == "map" for e in app.wm.events()), "expected the windows shown"
