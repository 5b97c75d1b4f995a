# SPDX-License-Identifier: MIT
# One task-bar entry for the whole program: every window but the main one asks the task bar to skip
# it, on each show (openbox drops the state when a window is hidden) and as the full-screen
# countdown, and only the main window carries the program's icon: the others carry a blank one,
# where a window manager would draw its default icon for a window with none.
from Xlib import Xatom

from harness.desktop import (ABOUT_TITLE, BOX_TITLE, CODING_TITLE, HEALING_TITLE, HELP_TITLE,
                             PAST_TITLE)


def icon_pixels(app, wid: int, size: int) -> list[int] | None:
    """The ARGB words of the size x size picture in the window's _NET_WM_ICON, if it has one."""
    words = app.x.prop(wid, "_NET_WM_ICON", Xatom.CARDINAL)
    if words is None:
        return None
    words, i = [int(v) for v in words], 0
    while i + 2 <= len(words):
        w, h = words[i], words[i + 1]
        if (w, h) == (size, size):
            return words[i + 2 : i + 2 + w * h]
        i += 2 + w * h
    return None


def test_one_entry_and_one_icon(app):
    def check_skips(wid: int, when: str) -> None:
        app.check(2, f"{app.title(wid)!r} to carry _NET_WM_STATE_SKIP_TASKBAR {when}",
                  app.skips_taskbar(wid))

    main = app.main_window()
    app.wait_frame(main.id)

    others = []
    for title in (HEALING_TITLE, PAST_TITLE, CODING_TITLE, ABOUT_TITLE, HELP_TITLE):
        app.activate(main.id)
        others.append(app.show(title))
    healing, _, coding, about, _ = others
    for w in others:
        app.wait_frame(w)
        check_skips(w, "once shown")
    assert "_NET_WM_STATE_SKIP_TASKBAR" not in app.net_wm_state(main.id), (
        f"expected the main window to keep its task-bar entry\n  saw: {app.net_wm_state(main.id)}")
    # The entry is the program's: where a task bar names it by the icon name, it reads the title.
    icon_name = app.x.prop(main.id, "_NET_WM_ICON_NAME", app.x.atom("UTF8_STRING"))
    assert icon_name == b"Mendora", (
        f'expected the main window\'s icon name to be the application title "Mendora"\n'
        f"  saw: {icon_name!r}")

    app.activate(about)
    app.key("alt+F4")
    app.wait_unmapped(about)
    app.activate(main.id)
    about = app.show(ABOUT_TITLE)
    app.wait_frame(about)
    check_skips(about, "when shown again after Alt+F4")

    app.activate(coding)
    app.press(coding, "Ok")
    box = app.wait_window(BOX_TITLE)
    app.wait_frame(box)
    check_skips(box, "(the message box)")

    main_icon = icon_pixels(app, main.id, 32)
    assert main_icon, "expected the main window's _NET_WM_ICON to hold a 32x32 picture"
    # A picture with no opaque pixel would be no icon at all.
    assert any(p >> 24 for p in main_icon), (
        "expected the main window's 32x32 icon to have visible pixels\n  saw: all transparent")
    for w in others + [box]:
        icon = icon_pixels(app, w, 32)
        assert icon is not None and not any(p >> 24 for p in icon), (
            f"expected {app.title(w)!r} to carry a blank 32x32 icon, not the program's or none\n"
            f"  saw: {'none' if icon is None else 'visible pixels'}")

    # "OK" turns the healing window into the full-screen countdown: still no entry of its own.
    app.key_to(box, "Return")
    app.wait_unmapped(box)
    app.activate(healing)
    app.press(healing, "OK")
    full = app.wait_fullscreen()
    check_skips(full, "as the full-screen countdown")
    assert "_NET_WM_STATE_SKIP_TASKBAR" not in app.net_wm_state(main.id), (
        "expected the main window to keep its task-bar entry to the end")
