# SPDX-License-Identifier: MIT
# Other resolutions: under Qt's scale factors, a forced font dpi, and a font dpi with Qt's own
# scaling switched off (where the program scales its layouts itself by 20/13), the main window and
# the help window grow by that factor from what they are at 1x, and their buttons stay where the
# scaled layout puts them, inside the windows. A large screen, so that Help fits at 2x.
from fractions import Fraction

import pytest

from harness import forms
from harness.desktop import HELP_TITLE, MAIN_FORM, MAIN_TITLE
from harness.geometry import Rect

HELP = forms.by_caption(HELP_TITLE)
MAIN_BUTTONS = [MAIN_FORM.button(c) for c in ("Healing", "Past healing", "Coding")]
# Bare panel: left of the main window's buttons, and left of Help's "Ok." below its text.
_first, _last = MAIN_BUTTONS[0], MAIN_BUTTONS[-1]
MAIN_BARE = Rect(10, _first.y + 3, 80, _last.bottom - _first.y - 6)
HELP_OK = HELP.button("Ok.")
HELP_BARE = Rect(HELP.control("Panel1").x + 12, HELP_OK.y + 3, 180, HELP_OK.h - 6)

CASES = [
    ("1x", Fraction(1), {}),
    ("scale-1.25", Fraction(5, 4), {"QT_SCALE_FACTOR": "1.25"}),
    ("scale-1.5", Fraction(3, 2), {"QT_SCALE_FACTOR": "1.5"}),
    ("scale-2", Fraction(2), {"QT_SCALE_FACTOR": "2"}),
    ("font-dpi-144", Fraction(3, 2), {"QT_FONT_DPI": "144"}),
    ("own-scaling", Fraction(20, 13), {"QT_ENABLE_HIGHDPI_SCALING": "0", "QT_FONT_DPI": "144"}),
]


def near(what: str, expected: int, actual: int, tolerance: int) -> None:
    assert abs(actual - expected) <= tolerance, (
        f"expected {what} to be {expected} (within {tolerance} px)\n  saw: {actual}")


@pytest.mark.screen(2048, 1536)
def test_layouts_scale_as_one(desktop):
    help_1x = None
    for name, factor, env in CASES:
        desktop.stop_mendora()
        desktop.start_mendora(env)
        print(f"{name}: {env or 'no extra environment'}")

        def sc(v: int) -> int:
            return int(v * factor + Fraction(1, 2))

        def has_text(img, what, r):
            n = img.crop(r).dark
            assert n >= 10, (f"expected {what} at {r} ({name}) to show its caption\n"
                             f"  saw: {n} dark pixels")

        def is_bare(img, what, r):
            n = img.crop(r).dark
            assert n == 0, (f"expected {what} at {r} ({name}) to be bare panel\n"
                            f"  saw: {n} dark pixels")

        main = desktop.wait_window(MAIN_TITLE)
        desktop.wait_frame(main)
        client = desktop.info(main).client
        near(f"the main window's client width at {name}", sc(MAIN_FORM.client_size[0]),
             client.w, 2)
        # The controls' area is the bottom of the client, under a menu bar whose height follows
        # the font.
        area_y = client.h - sc(MAIN_FORM.client_size[1])
        shot = desktop.settled(lambda: desktop.info(main).client, "the main window")
        shot.save_png(desktop.work / f"main-{name}.png")
        for b in MAIN_BUTTONS:
            has_text(shot, "a main window button", b.scaled(factor).inset(0.25).moved(0, area_y))
        is_bare(shot, "the main window's panel", MAIN_BARE.scaled(factor).moved(0, area_y))

        desktop.menu_command("h", main)
        help_ = desktop.wait_window(HELP_TITLE)
        desktop.wait_frame(help_)
        size = desktop.info(help_).client
        if help_1x is None:
            help_1x = size
            print(f"help at 1x: {size.w}x{size.h}")
        near(f"Help's client width at {name}", sc(help_1x.w), size.w, 3)
        near(f"Help's client height at {name}", sc(help_1x.h), size.h, 3)
        shot = desktop.settled(lambda: desktop.info(help_).client, "the help window")
        shot.save_png(desktop.work / f"help-{name}.png")
        has_text(shot, "Help's 'Ok.' button", HELP_OK.scaled(factor).inset(0.25))
        is_bare(shot, "Help's panel", HELP_BARE.scaled(factor))
