# SPDX-License-Identifier: MIT
# A window the user opens asks the window manager for the focus right behind its map request,
# once, as a normal program, at the time of the key or click that opened it; not only once the
# window manager has mapped it. A window manager that frames and draws a new window before it
# maps it (openbox) then gives it the focus as it maps it, instead of showing it unfocused for a
# while. The test's own tiny window manager holds each map until the window asks for the focus,
# or for 2 s, and logs each request with whether the window was still held.
import pytest

from harness import timing
from harness.desktop import HEALING_TITLE, HELP_TITLE


@pytest.fixture
def wm_name() -> str:
    return "tinywm-holding"


# One opened by its button, one by the File menu's command.
@pytest.mark.parametrize("title", [HEALING_TITLE, HELP_TITLE])
def test_asks_for_the_focus_with_its_map(app, title):
    app.main_window()
    wid = app.show(title)

    def asks(seen=None):
        found = [e for e in app.wm.events() if e["event"] == "activate" and e["window"] == wid]
        if seen:
            seen(f"requests for its focus: {found or 'none'}")
        return found

    timing.poll(timing.APPEAR, f"the {title!r} window to ask for the focus", asks)
    first = asks()[0]
    assert first["held"], (f"expected {title!r} to ask for the focus before the window manager "
                           f"mapped it\n  saw: only after its map, {first}")
    assert first["source"] == 1 and first["time"] != 0, (
        f"expected the request of a normal program, with the time of the user's input\n"
        f"  saw: {first}")
    # Asked again once mapped, it would have the window manager hand the focus over twice.
    timing.hold(0.5, f"one request for the focus of {title!r}",
                lambda seen: len(asks(seen)) == 1)
    app.wait_active(wid)
