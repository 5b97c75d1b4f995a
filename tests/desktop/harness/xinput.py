# SPDX-License-Identifier: MIT
# Real input through XTEST with xdotool, as a user's mouse and keyboard give it: the pointer moved
# to a place on the screen and pressed there, keys pressed on whatever has the focus.
from __future__ import annotations

import os
import time

from .geometry import Point, Rect
from .processes import need, run


class Input:
    def __init__(self, display: str) -> None:
        need("xdotool")
        self.env = dict(os.environ, DISPLAY=display)
        self.env.pop("XAUTHORITY", None)

    def xdotool(self, *args: str | int, check: bool = True) -> str:
        r = run(["xdotool", *map(str, args)], env=self.env)
        if check and r.returncode != 0:
            raise AssertionError(f"xdotool {' '.join(map(str, args))} failed: {r.stderr.strip()}")
        return r.stdout

    def move(self, p: Point) -> None:
        self.xdotool("mousemove", p.x, p.y)

    def click(self, p: Point, button: int = 1) -> None:
        # XTEST input is handled in order: the press lands where the pointer was moved to.
        self.xdotool("mousemove", p.x, p.y, "click", button)

    def click_rect(self, r: Rect) -> None:
        self.click(r.centre)

    def drag(self, start: Point, *path: Point, rest: float = 0) -> None:
        """Pressed at start, moved along the path, and held still there for `rest` seconds (as a
        hand that pauses before letting go) before the release."""
        self.xdotool("mousemove", start.x, start.y, "mousedown", 1)
        for p in path:
            self.xdotool("mousemove", p.x, p.y)
        if rest:
            time.sleep(rest)
        self.xdotool("mouseup", 1)

    def key(self, *keys: str) -> None:
        """Keys by xdotool's names (alt+f, Return, KP_Enter), pressed as typing does."""
        self.xdotool("key", "--delay", 30, *keys)

    def window(self, command: str, wid: int, check: bool = False) -> None:
        """windowactivate, windowminimize, windowclose (XDestroyWindow), windowkill, ..."""
        self.xdotool(command, wid, check=check)
