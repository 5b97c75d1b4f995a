# SPDX-License-Identifier: MIT
# One desktop test's world: its X server, window manager and program, with the ways a test looks
# at the program's windows and acts on them. Places of controls come from the windows'
# descriptions (forms/*.form).
from __future__ import annotations

from contextlib import contextmanager
from dataclasses import dataclass
from pathlib import Path
from typing import Callable

from . import forms, timing
from .geometry import Point, Rect
from .pixels import Image, mostly_black_with_yellow
from .program import Mendora, environment
from .wm import WINDOW_MANAGERS, WindowManager
from .xinput import Input
from .xserver import Screen, XServer
from .xwindows import Window, XDisplay

MAIN_TITLE = "Mendora 1.0"
HEALING_TITLE = "Healing..."
PAST_TITLE = "Past healing..."
CODING_TITLE = "Coding..."
ABOUT_TITLE = "About..."
HELP_TITLE = "Help..."
BOX_TITLE = "Mendora"

MAIN_FORM = forms.load("Unit1")


def text_area(title: str) -> Rect:
    """The part of a window's Panel1 above its buttons: the texts, in client coordinates."""
    form = forms.by_caption(title)
    panel = form.control("Panel1")
    top_button = min(c.rect_in_window().y for c in form.walk() if c.cls == "TButton")
    return Rect(panel.x, panel.y, panel.w, top_button - panel.y)


# How the main window opens each of the others: a button's caption, or a File menu letter.
OPENED_BY = {
    HEALING_TITLE: "Healing",
    PAST_TITLE: "Past healing",
    CODING_TITLE: "Coding",
    ABOUT_TITLE: "a",
    HELP_TITLE: "h",
}


class SoftChecks:
    """Facts (a size, a place) whose miss would not stop what follows: each miss is reported
    and the test goes on; it fails at its end."""

    def __init__(self, work: Path) -> None:
        self.work = work
        self.misses: list[str] = []

    def record(self, message: str, picture: Callable[[Path], object] | None = None) -> None:
        self.misses.append(message)
        print(f"FAIL (the test goes on): {message}")
        if picture is not None:
            try:
                picture(self.work / f"miss-{len(self.misses)}.png")
            except Exception as e:  # the picture is a help, not the point
                print(f"  (no picture: {e})")


@dataclass(frozen=True)
class MainWindow:
    id: int
    menu_h: int  # the menu bar's height, above the designed client area


class Desktop:
    def __init__(
        self,
        work: Path,
        xserver: XServer,
        wm: WindowManager,
        x: XDisplay,
        binary: Path,
        checks: SoftChecks,
    ) -> None:
        self.work = work
        self.xserver = xserver
        self.wm = wm
        self.x = x
        self.binary = binary
        self.checks = checks
        self.input = Input(xserver.display)
        self.mendora: Mendora | None = None
        self.runs: list[Mendora] = []
        self.main: MainWindow | None = None

    # --- the program ----------------------------------------------------------------------------

    @property
    def screen(self) -> Rect:
        return self.xserver.screen.rect

    def start_mendora(self, extra_env: dict[str, str] | None = None,
                      core_dumps: bool = False) -> Mendora:
        env = environment(self.work, self.xserver.display, extra_env)
        name = "mendora" if not self.runs else f"mendora-{len(self.runs) + 1}"
        self.mendora = Mendora(self.binary, self.work, env, name, core_dumps)
        self.runs.append(self.mendora)
        self.main = None
        return self.mendora

    def stop_mendora(self) -> None:
        if self.mendora:
            self.mendora.stop()

    def wait_exit(self, timeout: float = timing.EXIT) -> int:
        assert self.mendora
        return self.mendora.wait_exit(timeout)

    def expect_running(self) -> None:
        assert self.mendora and self.mendora.running(), "expected the program to keep running"

    # --- its windows ----------------------------------------------------------------------------

    def windows(self) -> list[Window]:
        assert self.mendora
        return self.x.windows_of(self.mendora.pid)

    def describe(self) -> str:
        return "; ".join(str(w) for w in self.windows()) or "none"

    def find(self, title: str) -> Window | None:
        return next((w for w in self.windows() if w.title == title and not w.override), None)

    def wait_window(self, title: str, timeout: float = timing.APPEAR) -> int:
        def shown(seen):
            w = self.find(title)
            seen(f"visible windows: {self.describe()}")
            return w.id if w else None

        return timing.poll(timeout, f"a visible window titled {title!r}", shown)

    def info(self, wid: int) -> Window:
        w = self.x.info(wid)
        if w is None:
            raise AssertionError(f"expected window {wid:#x} to exist")
        return w

    def title(self, wid: int) -> str:
        return self.x.title(wid)

    def mapped(self, wid: int) -> bool:
        w = self.x.info(wid)
        return bool(w and w.viewable)

    def _map_probe(self, wid: int, want: bool):
        def probe(seen):
            w = self.x.info(wid)
            seen(f"window {wid:#x}: {'destroyed' if w is None else w}")
            return bool(w and w.viewable) == want

        return probe

    def wait_mapped(self, wid: int, timeout: float = timing.APPEAR) -> None:
        timing.poll(timeout, f"window {wid:#x} to be mapped", self._map_probe(wid, True))

    def wait_unmapped(self, wid: int, timeout: float = timing.APPEAR) -> None:
        timing.poll(timeout, f"window {wid:#x} to be unmapped", self._map_probe(wid, False))

    def hold_mapped(self, wid: int, duration: float, what: str) -> None:
        timing.hold(duration, what, self._map_probe(wid, True))

    def frame(self, wid: int) -> Rect:
        """The window with its frame on the screen (_NET_FRAME_EXTENTS around the client)."""
        r = self.x.frame(wid)
        if r is None:
            raise AssertionError(f"expected window {wid:#x} to exist")
        return r

    def wait_frame(self, wid: int, timeout: float = timing.APPEAR) -> None:
        """The window manager decorates a window shortly after it maps."""

        def framed(seen):
            e = self.x.frame_extents(wid)
            seen(f"_NET_FRAME_EXTENTS {e}")
            return e.top > 0

        timing.poll(timeout, f"window {wid:#x} to get a frame with a title bar", framed)

    def check(self, timeout: float, what: str, probe) -> bool:
        try:
            timing.poll(timeout, what, probe)
            return True
        except timing.Miss as miss:
            self.checks.record(str(miss), self.save_screenshot)
            return False

    def check_centred(self, wid: int, tolerance: int = 3, on: Rect | None = None) -> None:
        area = on or self.screen

        def centred(seen):
            f = self.frame(wid)
            ex, ey = area.x + (area.w - f.w) // 2, area.y + (area.h - f.h) // 2
            seen(f"frame {f}, centred would be +{ex}+{ey}")
            return abs(f.x - ex) <= tolerance and abs(f.y - ey) <= tolerance

        self.check(2, f"{self.title(wid)!r} with its frame centred on {area}", centred)

    def check_client_size(self, wid: int, size: tuple[int, int]) -> None:
        def sized(seen):
            c = self.info(wid).client
            seen(f"{c.w}x{c.h}")
            return c.size == size

        self.check(1, f"the client area of {self.title(wid)!r} to be {size[0]}x{size[1]}", sized)

    def is_active(self, wid: int) -> bool:
        return self.x.active() == wid

    def wait_active(self, wid: int, timeout: float = timing.APPEAR) -> None:
        def active(seen):
            a = self.x.active()
            seen(f"active window {a:#x} {self.title(a) if a else ''!r}")
            return a == wid

        timing.poll(timeout, f"window {wid:#x} {self.title(wid)!r} to be active", active)

    def activate(self, wid: int) -> None:
        """What a task bar does when its button is pressed: a _NET_ACTIVE_WINDOW request."""
        self.input.window("windowactivate", wid)
        self.wait_active(wid)

    def request_maximised(self, wid: int, on: bool) -> None:
        """What a task bar or the maximise box asks of the window manager (EWMH, from a pager)."""
        vert, horz = (self.x.atom(f"_NET_WM_STATE_MAXIMIZED_{d}") for d in ("VERT", "HORZ"))
        self.x.client_message(wid, "_NET_WM_STATE", [1 if on else 0, vert, horz, 2])

    def net_wm_state(self, wid: int) -> list[str]:
        return self.x.net_wm_state(wid)

    def skips_taskbar(self, wid: int):
        def probe(seen):
            state = self.net_wm_state(wid)
            seen(f"_NET_WM_STATE of {self.title(wid)!r}: {' '.join(state)}")
            return "_NET_WM_STATE_SKIP_TASKBAR" in state

        return probe

    def only_main_visible(self, seen) -> bool:
        seen(f"visible windows: {self.describe()}")
        assert self.main
        return [w.id for w in self.windows()] == [self.main.id]

    # --- input ----------------------------------------------------------------------------------

    def key(self, *keys: str) -> None:
        self.input.key(*keys)

    def key_to(self, wid: int, *keys: str) -> None:
        """Makes sure wid is the active window, then presses the keys."""
        self.wait_active(wid)
        self.key(*keys)

    def client_point(self, wid: int, p: Point) -> Point:
        c = self.info(wid).client
        return Point(c.x + p.x, c.y + p.y)

    def click_client(self, wid: int, p: Point) -> None:
        """A left click at a point given in the window's client coordinates."""
        self.wait_placed(wid)
        self.wait_seen(wid, p)
        self.input.click(self.client_point(wid, p))

    def wait_seen(self, wid: int, p: Point) -> None:
        """A person clicks what the screen shows. A compositing manager can show a window some
        time after the X server has it in its place: mutter 48 shows a window just mapped
        0.4 to 0.9 s later under Xvfb, and a click its click-to-focus grab catches before then
        finds no window of mutter's under the pointer and is dropped, not passed on. Seen:
        around the point, the screen shows the window's own picture. (A point that another
        window covers shows that window: nothing to wait for.)"""

        def shown(seen):
            c = self.info(wid).client
            at = Point(c.x + p.x, c.y + p.y)
            if self.x.top_window_at(at) != self.x.top_ancestor(wid):
                return True
            around = Rect(at.x - 8, at.y - 8, 17, 17).intersection(c).intersection(self.screen)
            if around.w == 0 or around.h == 0:
                return True
            own = self.x.window_image(wid, around.moved(-c.x, -c.y))
            shows = self.screenshot(around)
            differing = own.differing(shows) if own else shows.total
            seen(f"the screen at {around}: {differing} of {shows.total} pixels not the "
                 "window's own")
            return differing == 0

        timing.poll(timing.APPEAR, f"the screen to show window {wid:#x} around {p}", shown)

    def wait_placed(self, wid: int) -> None:
        """A window just shown can still be on its way to its place: the program centres it by
        its frame once the window manager has framed it, a move within milliseconds of the map
        that no person's click can race, but a test's can, and its click then lands beside the
        button. Placed: centred with its frame on the screen, or, where the window manager or
        the test put it elsewhere, in the same place for half a second (a loaded machine can
        take that long between the framing and the move)."""
        looks: list[Rect] = []

        def placed(seen):
            f = self.frame(wid)
            area = self.screen
            ex, ey = area.x + (area.w - f.w) // 2, area.y + (area.h - f.h) // 2
            seen(f"frame {f}, centred would be +{ex}+{ey}, before: {looks}")
            if abs(f.x - ex) <= 3 and abs(f.y - ey) <= 3:
                return True
            looks.append(f)
            steady = round(0.5 / timing.POLL_INTERVAL)
            return len(looks) > steady and all(f == looks[-1] for f in looks[-steady - 1:])

        timing.poll(timing.APPEAR, f"window {wid:#x} to be in its place", placed)

    def click_rect(self, wid: int, r: Rect) -> None:
        """A click in the middle of a rectangle given in client coordinates."""
        self.click_client(wid, r.centre)

    def design_origin(self, wid: int) -> Point:
        """Where the designed client area starts in the window's client area: below the main
        window's menu bar, at the top left of any other."""
        if self.main and wid == self.main.id:
            return Point(0, self.main.menu_h)
        return Point(0, 0)

    def control(self, wid: int, name: str) -> Rect:
        """A control's rectangle, by its name in the window's description, in client
        coordinates."""
        form = forms.by_caption(self.title(wid))
        return form.control(name).at(self.design_origin(wid))

    def button(self, wid: int, caption: str) -> Rect:
        form = forms.by_caption(self.title(wid))
        return form.button(caption).at(self.design_origin(wid))

    def press(self, wid: int, caption: str) -> None:
        """Clicks the button with that caption in the window wid."""
        self.click_rect(wid, self.button(wid, caption))

    # --- pixels ---------------------------------------------------------------------------------

    def screenshot(self, r: Rect | None = None) -> Image:
        return self.x.image(r)

    def save_screenshot(self, path: Path) -> Path:
        return self.screenshot().save_png(path)

    def client_rect(self, wid: int, part: Rect | None = None) -> Rect:
        c = self.info(wid).client
        return part.at(c) if part else c

    def settled(self, where: Callable[[], Rect], what: str = "the window") -> Image:
        """A picture of a part of the screen once it has finished drawing: the same picture twice
        in a row."""
        last: list[Image] = []

        def same(seen):
            img = self.screenshot(where())
            if last and img == last[0]:
                return img
            seen(f"the picture still changing ({last[0].differing(img) if last else 'first'})")
            last[:] = [img]
            return None

        return timing.poll(5, f"{what} to finish drawing", same)

    def black_screen(self, seen) -> bool:
        img = self.screenshot()
        seen(img.describe())
        return mostly_black_with_yellow(img)

    def wait_black_screen(self, timeout: float = 3) -> None:
        timing.poll(timeout, "the screen mostly (90 %) black with some yellow text",
                    self.black_screen)

    # --- the program's windows ------------------------------------------------------------------

    def main_window(self) -> MainWindow:
        """Waits for the main window; it and its menu bar's height (above the designed area)."""
        wid = self.wait_window(MAIN_TITLE)
        # Just mapped, the window can still be on its way to its size (a window manager's first
        # configure, the menu bar laid out): the menu bar's height is the one seen on three looks
        # in a row, or every click below it would land that far off.
        looks: list[int | None] = []

        def steady(seen):
            looks.append(self._menu_height(wid, seen))
            seen(f"menu bar heights seen: {looks}")
            return looks[-1] if len(looks) >= 3 and looks[-3] == looks[-2] == looks[-1] else None

        self.main = MainWindow(wid, timing.poll(timing.APPEAR, "a menu bar above the main "
                                                "window's designed client area", steady))
        return self.main

    def _menu_height(self, wid: int, seen) -> int | None:
        c = self.info(wid).client
        w, h = MAIN_FORM.client_size
        seen(f"client {c}")
        if c.w == w:
            menu_h = c.h - h
        else:
            # A window manager that tiles it made it larger; the panel keeps its designed place
            # below the menu bar and size, on plain window colour: its bottom edge is the first
            # row from the bottom that is not that colour.
            img = self.screenshot(c)
            plain = img.pixel(c.w - 1, c.h - 1)
            bottom = next((y for y in range(c.h - 1, -1, -1) if img.pixel(w // 2, y) != plain), 0)
            menu_h = bottom - (h - 1)
            seen(f"client {c}, the panel's bottom edge at {bottom}")
        return menu_h if 0 < menu_h < 80 else None

    def click_main_button(self, caption: str) -> None:
        """One of the main window's three buttons, where its description puts them."""
        assert self.main
        self.wait_mapped(self.main.id)
        self.press(self.main.id, caption)

    def menu_open(self, seen) -> bool:
        # A menu is a popup: override-redirect, outside the window manager's care. (Qt does not
        # always mark it with a menu window type.)
        seen(f"no menu window; visible: {self.describe()}")
        return any(w.override for w in self.windows())

    def menu_command(self, letter: str, main: int | None = None) -> None:
        """The File menu by Alt+F, then the command's letter once the menu is open."""
        if main is None:
            assert self.main
            main = self.main.id
        self.key_to(main, "alt+f")
        timing.poll(timing.APPEAR, "the File menu to open after Alt+F", self.menu_open)
        self.key(letter)

    def covers_screen(self, w: Window, area: Rect | None = None) -> bool:
        """Frameless over the whole area: the client exactly the area, and nothing of what the
        window manager put around it on the screen (a frame pushed off the screen's edges
        cannot be seen)."""
        area = area or self.screen
        return w.client == area and w.outer.intersection(self.screen) == area

    def fullscreen_window(self, area: Rect | None = None) -> Window | None:
        return next((w for w in self.windows() if self.covers_screen(w, area)), None)

    def wait_fullscreen(self, timeout: float = timing.APPEAR, area: Rect | None = None) -> int:
        """The program's window that covers the whole screen (or area) without a frame."""
        area = area or self.screen

        def found(seen):
            w = self.fullscreen_window(area)
            seen(f"visible windows: {self.describe()} (with what frames them: "
                 f"{'; '.join(str(w.outer) for w in self.windows())})")
            return w.id if w else None

        what = f"a window of the program covering {area} without a frame"
        return timing.poll(timeout, what, found)

    def show(self, title: str) -> int:
        """Opens the window titled so from the main window, by its button or its menu command;
        its id once it is visible."""
        how = OPENED_BY[title]
        if len(how) == 1:
            self.menu_command(how)
        else:
            self.click_main_button(how)
        return self.wait_window(title)

    def check_first_show(self, wid: int) -> None:
        """A window shown for the first time: framed, centred with its frame, at its designed
        client size."""
        self.wait_frame(wid)
        self.check_centred(wid)
        self.check_client_size(wid, forms.by_caption(self.title(wid)).client_size)

    def expect_same_picture(self, first: Image, again: Image, what: str, name: str) -> None:
        """Both pictures kept in the work directory when they differ."""
        if again == first:
            return
        first.save_png(self.work / f"{name}-first.png")
        again.save_png(self.work / f"{name}-again.png")
        raise AssertionError(f"expected {what}\n  saw: {first.differing(again)} pixels differ "
                             f"({name}-first.png, {name}-again.png)")

    def start_countdown(self, button: str, title: str) -> int:
        """From the main window: the button opens the countdown window, its "OK" starts it; the
        id of the window."""
        self.click_main_button(button)
        wid = self.wait_window(title)
        self.press(wid, "OK")
        return wid


@contextmanager
def standing_desktop(work: Path, binary: Path, screen: Screen = Screen(), wm_name="openbox"):
    """The X server, window manager and program outside pytest (the documentation's pictures,
    long runs by hand): the same set-up as the tests' fixtures."""
    server = XServer(work, screen).start()
    x = XDisplay(server.display)
    manager = WINDOW_MANAGERS[wm_name](work, server.display).start(x)
    d = Desktop(work, server, manager, x, binary, SoftChecks(work))
    try:
        d.start_mendora()
        yield d
    finally:
        for r in d.runs:
            r.stop()
        manager.stop()
        x.close()
        server.stop()
