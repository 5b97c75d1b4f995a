# SPDX-License-Identifier: MIT
# What the window manager is told of each window's frame (the Motif hints): the main window's
# single border can be moved, minimised, maximised and closed but not dragged to another size, and
# shows all three boxes; a dialog frame can be moved and closed and shows only the close box; the
# message box can be neither minimised nor maximised (Qt derives the rest of its hints); the
# full-screen look has no frame at all. Under mutter, which lists maximising on its own.
import pytest

from harness import timing
from harness.desktop import BOX_TITLE, CODING_TITLE, HEALING_TITLE

FUNCTIONS, DECORATIONS = 1, 2
FUNC = {"resize": 2, "move": 4, "minimise": 8, "maximise": 16, "close": 32}
DECOR = {"border": 2, "resize handles": 4, "title": 8, "menu": 16, "minimise box": 32,
         "maximise box": 64}


def names(bits: int, table: dict[str, int]) -> set[str]:
    return {n for n, b in table.items() if bits & b}


NO_BOXES = {"minimise", "maximise", "minimise box", "maximise box"}


# functions and decorations: what the hints must say exactly (None: anything); absent: what
# neither may hold.
@pytest.mark.parametrize("wm_name, window, functions, decorations, absent", [
    ("mutter", "main", {"move", "minimise", "maximise", "close"},
     {"border", "title", "menu", "minimise box", "maximise box"}, set()),
    ("mutter", "dialog", {"move", "close"}, {"border", "title"}, set()),
    ("mutter", "message box", None, None, NO_BOXES),
    ("mutter", "full-screen look", None, set(), set()),
])
def test_motif_hints_per_border_style(app, wm_name, window, functions, decorations, absent):
    main = app.main_window()
    wid = main.id
    if window == "message box":
        app.press(app.show(CODING_TITLE), "Ok")
        wid = app.wait_window(BOX_TITLE)
    elif window != "main":
        wid = app.show(HEALING_TITLE)
    if window == "full-screen look":
        app.press(wid, "OK")
        app.wait_fullscreen(3)
    else:
        app.wait_frame(wid)

    def told(seen):
        hints = app.x.prop(wid, "_MOTIF_WM_HINTS")
        seen(f"_MOTIF_WM_HINTS {list(hints) if hints else None}")
        if not hints or len(hints) < 3:
            return None
        flags, funcs, decors = hints[0], hints[1], hints[2]
        got_funcs = names(funcs, FUNC) if flags & FUNCTIONS else None
        got_decors = names(decors, DECOR) if flags & DECORATIONS else None
        seen(f"functions {got_funcs}, decorations {got_decors}")
        return ((functions is None or got_funcs == functions) and
                (decorations is None or got_decors == decorations) and
                not absent & ((got_funcs or set()) | (got_decors or set())))

    timing.poll(2, f"the {window}'s frame hints to offer {functions or 'any functions'} and "
                f"show {'any decorations' if decorations is None else decorations or 'none'}"
                f"{f', none of {sorted(absent)}' if absent else ''}", told)
