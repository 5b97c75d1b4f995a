# SPDX-License-Identifier: MIT
# Native Wayland under real compositors (weston, sway and kwin_wayland, each showing its output
# in the test's Xvfb, where it is read back and where xdotool's input reaches it): the main
# window shows; Tab, Space, Space (to "Past healing", which opens its window, whose focused "OK"
# starts it) turn the output black with the yellow count; it hides at the end of the 3-second
# count; Alt+F, Q ends the program with status 0.
import time

import pytest

from harness import program, timing
from harness.desktop import MAIN_FORM, MAIN_TITLE
from harness.geometry import Point
from harness.pixels import mostly_black_with_yellow
from harness.program import Mendora, environment
from harness.weston import KWinWayland, Sway, Weston
from harness.xinput import Input

FACE = (239, 239, 239)  # the windows' face colour, which weston's background is not


COMPOSITORS = {"weston": Weston, "sway": Sway, "kwin_wayland": KWinWayland}


@pytest.fixture(params=list(COMPOSITORS))
def compositor(request, work, xserver, x):
    c = COMPOSITORS[request.param](work, xserver).start(x)
    yield c
    c.stop()


def settled_output(x):
    """The output once two pictures in a row are alike: whatever was drawing has finished."""
    last = [x.image()]

    def settled(seen):
        now = x.image()
        same = now == last[0]
        last[0] = now
        seen("the output still changing")
        return same

    timing.poll(timing.APPEAR, "the compositor's output to settle", settled)
    return last[0]


def test_main_window_countdown_and_quit(work, x, xserver, compositor):
    mendora = Mendora(program.binary(), work, environment(work, None, compositor.client_env()))
    keys = Input(xserver.display)
    try:
        w, h = MAIN_FORM.client_size

        def main_shown(seen):
            img = x.image()
            box = img.bounds(FACE)
            seen(f"the window face over {box}, {img.describe()}")
            return (box is not None and box.w >= w and box.h >= h
                    and img.histogram[FACE] >= w * h // 2)

        timing.poll(timing.APPEAR, f"the main window (at least {w}x{h}, mostly window face) on "
                    "the compositor's output", main_shown)

        # Tab to "Past healing" and Space open the past healing window; its "OK" has the focus
        # once the window is on the output, and the next Space presses it.
        keys.key("Tab")
        after_tab = settled_output(x)
        keys.key("space")
        timing.poll(timing.APPEAR, "the past healing window on the compositor's output",
                    lambda seen: x.image() != after_tab)
        settled_output(x)
        keys.key("space")
        pressed = time.monotonic()

        def black(seen):
            img = x.image()
            seen(img.describe())
            return mostly_black_with_yellow(img)

        timing.poll(3, "the compositor's output mostly black with the yellow count", black)

        # Taking a picture of the output is slow on a loaded machine, so the moment of hiding is
        # bounded by the pictures on either side of it: it came after the last black picture was
        # begun and before the first picture without it was done.
        last_black = [time.monotonic()]

        def hidden(seen):
            begun = time.monotonic()
            if black(seen):
                last_black[0] = begun
                return False
            return main_shown(seen)

        timing.poll(6, "the countdown to hide at the end of its count, the main window back",
                    hidden)
        seen_hidden = time.monotonic() - pressed
        black_until = last_black[0] - pressed
        print(f"the countdown hid between {black_until:.2f} s and {seen_hidden:.2f} s after the keys")
        assert seen_hidden >= 2.5 and black_until <= timing.scaled(4.5), (
            "expected the countdown to hide about 3 s after 'OK'\n"
            f"  saw: still black at {black_until:.2f} s, hidden at {seen_hidden:.2f} s")

        # The main window is active again once the countdown has gone; its title bar, which Qt
        # draws under Wayland, changes with that. The menu is told by a change after that.
        before = settled_output(x)
        keys.key("alt+f")
        timing.poll(timing.APPEAR, "the File menu to open after Alt+F",
                    lambda seen: x.image() != before)
        keys.key("q")
        status = mendora.wait_exit()
        assert status == 0, (f"expected exit status 0 after File > Quit\n  saw: "
                             f"{program.describe_status(status)}")
    finally:
        mendora.stop()


@pytest.mark.parametrize("kind", ["sway", "kwin_wayland"])
def test_main_window_maximises(work, x, xserver, kind):
    """The main window maximised (sway: taken into its tiles) fills the output with its face."""
    compositor = COMPOSITORS[kind](work, xserver).start(x)
    mendora = Mendora(program.binary(), work, environment(work, None, compositor.client_env()))
    keys = Input(xserver.display)
    try:
        w, h = MAIN_FORM.client_size

        def main_shown(seen):
            box = x.image().bounds(FACE)
            seen(f"the window face over {box}")
            return box if box is not None and box.w >= w and box.h >= h else None

        box = timing.poll(timing.APPEAR, "the main window on the output", main_shown)
        settled_output(x)
        compositor.maximise(MAIN_TITLE, keys, Point(box.x + box.w // 2, box.y - 12))
        screen = xserver.screen.rect

        def fills(seen):
            img = x.image()
            seen(f"the window face over {img.bounds(FACE)}, {img.histogram[FACE]} pixels")
            return img.histogram[FACE] >= 0.85 * screen.w * screen.h

        timing.poll(3, "the maximised main window's face to fill the output", fills)
    finally:
        mendora.stop()
        compositor.stop()
