#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Takes a picture of every window of Mendora, each with its window-manager frame, on a private Xvfb
# with openbox, into docs/screenshots/. Usage: screenshots.py [path/to/mendora] (default:
# build/app/mendora, as scripts/setup.sh builds it).
from __future__ import annotations

import shutil
import sys
import tempfile
import time
from pathlib import Path

from harness import forms, timing
from harness.desktop import (ABOUT_TITLE, BOX_TITLE, CODING_TITLE, HEALING_TITLE, HELP_TITLE,
                             PAST_TITLE, Desktop, standing_desktop)
from harness.geometry import Point
from harness.program import binary

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "docs" / "screenshots"


def park_pointer(d: Desktop) -> None:
    """Out of the way, so that no control is drawn hovered."""
    d.input.move(Point(d.screen.w - 1, d.screen.h - 1))


def shot(d: Desktop, wid: int, name: str) -> None:
    """The window with its frame, drawn as the active window."""
    d.wait_frame(wid)
    d.wait_active(wid)
    park_pointer(d)
    img = d.settled(lambda: d.frame(wid), name)
    img.save_png(OUT / f"{name}.png")
    print(f"{name}.png: {img.width}x{img.height}")


def take(d: Desktop) -> None:
    main = d.main_window()
    shot(d, main.id, "main")

    for title, name in ((HEALING_TITLE, "healing"), (PAST_TITLE, "past-healing")):
        w = d.show(title)
        shot(d, w, name)
        d.press(w, "Cancle")
        d.wait_unmapped(w)

    coding = d.show(CODING_TITLE)
    shot(d, coding, "coding")
    d.press(coding, "Ok")
    box = d.wait_window(BOX_TITLE)
    shot(d, box, "coding-message")
    d.key_to(box, "Return")
    d.wait_unmapped(box)

    about = d.show(ABOUT_TITLE)
    shot(d, about, "about")
    d.click_client(about, forms.by_caption(ABOUT_TITLE).find("Panel1").bare_point())
    d.wait_unmapped(about)

    help_ = d.show(HELP_TITLE)
    shot(d, help_, "help")
    d.press(help_, "Ok.")
    d.wait_unmapped(help_)

    # The full-screen look once the first count is on the screen (the first tick comes a second
    # after "OK").
    d.start_countdown("Healing", HEALING_TITLE)
    pressed = time.monotonic()
    full = d.wait_fullscreen()
    park_pointer(d)

    def first_tick_due(seen):
        seen(f"{time.monotonic() - pressed:.2f} s after OK")
        return time.monotonic() - pressed >= 1.3

    timing.poll(5, "the first tick", first_tick_due)
    img = d.settled(lambda: d.info(full).client, "the full-screen countdown")
    img.save_png(OUT / "healing-fullscreen.png")
    print(f"healing-fullscreen.png: {img.width}x{img.height}")

    d.activate(main.id)
    d.key("alt+F4")
    status = d.wait_exit()
    if status != 0:
        raise AssertionError(f"expected the program to end with status 0, saw {status}")


def main() -> int:
    program = Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else binary()
    OUT.mkdir(parents=True, exist_ok=True)
    work = Path(tempfile.mkdtemp(prefix="mendora-screenshots."))
    try:
        with standing_desktop(work, program) as d:
            take(d)
    except AssertionError as e:
        print(f"FAIL: {e}\nlogs kept in {work}", file=sys.stderr)
        return 1
    shutil.rmtree(work, ignore_errors=True)
    print(f"pictures in {OUT}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
