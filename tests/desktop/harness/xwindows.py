# SPDX-License-Identifier: MIT
# Window state read straight from the X server with python3-xlib: the program's windows, where
# they are, how the window manager has framed, stacked and activated them, and the screen's
# pixels.
from __future__ import annotations

import time
from dataclasses import dataclass

from Xlib import X, Xatom, display, error
from Xlib.ext import randr
from Xlib.protocol import event, rq

from . import timing
from .geometry import Extents, Point, Rect
from .pixels import Image

_GONE = (error.BadWindow, error.BadDrawable, error.BadMatch, error.BadValue)


class _SetMonitor(rq.Request):
    # RRSetMonitor as the RandR 1.5 protocol has it (python3-xlib's own cannot pack it).
    _request = rq.Struct(
        rq.Card8("opcode"), rq.Opcode(43), rq.RequestLength(), rq.Window("window"),
        rq.Card32("name"), rq.Bool("primary"), rq.Bool("automatic"), rq.LengthOf("outputs", 2),
        rq.Int16("x"), rq.Int16("y"), rq.Card16("width"), rq.Card16("height"),
        rq.Card32("mwidth"), rq.Card32("mheight"), rq.List("outputs", rq.Card32Obj))


@dataclass(frozen=True)
class Window:
    """One top-level window as the server sees it at one moment."""

    id: int
    title: str
    client: Rect  # the client area, in root coordinates
    outer: Rect  # the window with whatever the window manager put around it, border included
    viewable: bool
    override: bool  # a popup outside the window manager's care (a menu)

    def __str__(self) -> str:
        state = "" if self.viewable else " unmapped"
        return f"{self.id:#x} {self.title!r} {self.client}{state}"


class FocusWatch:
    """Every time the keyboard focus arrives in one window, queued by the server so that none is
    missed however soon the focus moves on: proof that a request to activate it was carried out,
    where reading the active window afterwards can see the state from before or after it."""

    def __init__(self, name: str, wid: int) -> None:
        self._d = display.Display(name)  # its own, so that nobody else's reads take its events
        self._wid = wid
        self._arrivals = 0
        self._d.create_resource_object("window", wid).change_attributes(
            event_mask=X.FocusChangeMask)
        self._d.sync()  # selected before whatever follows is asked for

    def arrivals(self) -> int:
        while self._d.pending_events():
            e = self._d.next_event()
            if (e.type == X.FocusIn and e.window.id == self._wid
                    and e.detail not in (X.NotifyPointer, X.NotifyPointerRoot, X.NotifyDetailNone)):
                self._arrivals += 1
        return self._arrivals

    def close(self) -> None:
        try:
            self._d.close()
        except Exception:
            pass


class PlacementWatch:
    """Where each new child of the root (a frame, or a window the window manager left unframed)
    is when it is mapped, read from the server's notices, which it queues from the moment this
    watch starts: the place a window first appears at, which a later look cannot tell."""

    def __init__(self, name: str) -> None:
        self._d = display.Display(name)  # its own, so that nobody else's reads take its events
        self._d.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self._d.sync()  # selected before whatever follows is asked for
        self._now: dict[int, Rect] = {}
        self._mapped_at: dict[int, Rect] = {}

    def mapped_at(self, top: int) -> Rect | None:
        """Where the window `top` (a child of the root) was when it was first mapped since the
        watch started, border included; None if it has not been."""
        while self._d.pending_events():
            e = self._d.next_event()
            if e.type in (X.CreateNotify, X.ConfigureNotify):
                bw = e.border_width
                self._now[e.window.id] = Rect(e.x, e.y, e.width + 2 * bw, e.height + 2 * bw)
            elif e.type == X.MapNotify and e.window.id in self._now:
                self._mapped_at.setdefault(e.window.id, self._now[e.window.id])
        return self._mapped_at.get(top)

    def close(self) -> None:
        try:
            self._d.close()
        except Exception:
            pass


class XDisplay:
    """A connection of the test's own to the private server."""

    def __init__(self, name: str) -> None:
        self.name = name
        self.d = display.Display(name)
        self.root = self.d.screen().root
        self._atoms: dict[str, int] = {}
        self._names: dict[int, str] = {}

    def close(self) -> None:
        try:
            self.d.close()
        except Exception:
            pass

    # --- atoms and properties -------------------------------------------------------------------

    def atom(self, name: str) -> int:
        if name not in self._atoms:
            self._atoms[name] = self.d.intern_atom(name)
            self._names[self._atoms[name]] = name
        return self._atoms[name]

    def atom_name(self, atom: int) -> str:
        if atom not in self._names:
            self._names[atom] = self.d.get_atom_name(atom)
        return self._names[atom]

    def _win(self, wid: int):
        return self.d.create_resource_object("window", wid)

    def prop(self, wid: int, name: str, kind: int = X.AnyPropertyType):
        """A property's values (a list of numbers, or bytes for a text), None when unset or the
        window is gone."""
        try:
            p = self._win(wid).get_full_property(self.atom(name), kind)
        except _GONE:
            return None
        if p is None:
            return None
        return p.value

    def text(self, wid: int, name: str) -> str | None:
        v = self.prop(wid, name)
        if v is None:
            return None
        return v.decode("utf-8", "replace") if isinstance(v, bytes) else str(v)

    def atoms(self, wid: int, name: str) -> list[str]:
        v = self.prop(wid, name, Xatom.ATOM)
        return [self.atom_name(a) for a in v] if v is not None else []

    def window_id(self, wid: int, name: str) -> int:
        v = self.prop(wid, name, Xatom.WINDOW)
        return int(v[0]) if v is not None and len(v) else 0

    # --- windows --------------------------------------------------------------------------------

    def children(self, wid: int) -> list[int]:
        try:
            return [c.id for c in self._win(wid).query_tree().children]
        except _GONE:
            return []

    def all_windows(self) -> list[int]:
        out, todo = [], [self.root.id]
        while todo:
            w = todo.pop()
            kids = self.children(w)
            out.extend(kids)
            todo.extend(kids)
        return out

    def windows_of(self, pid: int, viewable_only: bool = True) -> list[Window]:
        """The windows that carry the program's process id (_NET_WM_PID), in stacking order."""
        found = []
        for w in self.all_windows():
            v = self.prop(w, "_NET_WM_PID", Xatom.CARDINAL)
            if v is None or len(v) == 0 or int(v[0]) != pid:
                continue
            info = self.info(w)
            if info is not None and (info.viewable or not viewable_only):
                found.append(info)
        return found

    def title(self, wid: int) -> str:
        t = self.text(wid, "_NET_WM_NAME")
        return t if t is not None else (self.text(wid, "WM_NAME") or "")

    def top_ancestor(self, wid: int) -> int:
        """The window's ancestor that is a child of the root: the frame a reparenting window
        manager put around it, or the window itself."""
        w = wid
        while True:
            try:
                parent = self._win(w).query_tree().parent.id
            except _GONE:
                return w
            if parent in (0, self.root.id):
                return w
            w = parent

    def info(self, wid: int) -> Window | None:
        try:
            win = self._win(wid)
            attrs = win.get_attributes()
            geo = win.get_geometry()
            pos = self.root.translate_coords(win, 0, 0)
            top = self._win(self.top_ancestor(wid))
            tgeo = top.get_geometry()
        except _GONE:
            return None
        bw = tgeo.border_width
        return Window(
            id=wid,
            title=self.title(wid),
            client=Rect(pos.x, pos.y, geo.width, geo.height),
            outer=Rect(tgeo.x, tgeo.y, tgeo.width + 2 * bw, tgeo.height + 2 * bw),
            viewable=attrs.map_state == X.IsViewable,
            override=bool(attrs.override_redirect),
        )

    def top_window_at(self, p: Point) -> int:
        """The highest mapped child of the root over a point of the screen (0 for none): what
        the X server shows there, a frame or a window of the program's or another's."""
        for w in reversed(self.children(self.root.id)):
            try:
                win = self._win(w)
                if win.get_attributes().map_state != X.IsViewable:
                    continue
                g = win.get_geometry()
            except _GONE:
                continue
            outer = Rect(g.x, g.y, g.width + 2 * g.border_width, g.height + 2 * g.border_width)
            if outer.x <= p.x < outer.right and outer.y <= p.y < outer.bottom:
                return w
        return 0

    def exists(self, wid: int) -> bool:
        try:
            self._win(wid).get_attributes()
            return True
        except _GONE:
            return False

    def frame_extents(self, wid: int) -> Extents:
        v = self.prop(wid, "_NET_FRAME_EXTENTS", Xatom.CARDINAL)
        if v is None or len(v) != 4:
            return Extents()
        return Extents(*(int(n) for n in v))

    def frame(self, wid: int) -> Rect | None:
        """The window with its frame on the screen: the client grown by _NET_FRAME_EXTENTS."""
        info = self.info(wid)
        return self.frame_extents(wid).around(info.client) if info else None

    def net_wm_state(self, wid: int) -> list[str]:
        return self.atoms(wid, "_NET_WM_STATE")

    def wm_state(self, wid: int) -> str:
        """ICCCM WM_STATE: Normal, Iconic, Withdrawn, or '' when unset."""
        v = self.prop(wid, "WM_STATE")
        if v is None or len(v) == 0:
            return ""
        return {0: "Withdrawn", 1: "Normal", 3: "Iconic"}.get(int(v[0]), str(v[0]))

    def active(self) -> int:
        """The window the window manager calls active (_NET_ACTIVE_WINDOW), 0 if none."""
        return self.window_id(self.root.id, "_NET_ACTIVE_WINDOW")

    def focus(self) -> int:
        f = self.d.get_input_focus().focus
        return f if isinstance(f, int) else f.id

    def pointer_window(self) -> int:
        """The child of the root under the pointer."""
        child = self.root.query_pointer().child
        return child if isinstance(child, int) else child.id

    def watch_focus(self, wid: int) -> FocusWatch:
        return FocusWatch(self.name, wid)

    def watch_placement(self) -> PlacementWatch:
        return PlacementWatch(self.name)

    def stacking(self) -> list[int]:
        """Managed windows bottom to top (_NET_CLIENT_LIST_STACKING)."""
        v = self.prop(self.root.id, "_NET_CLIENT_LIST_STACKING", Xatom.WINDOW)
        return [int(w) for w in v] if v is not None else []

    def workarea(self) -> Rect | None:
        v = self.prop(self.root.id, "_NET_WORKAREA", Xatom.CARDINAL)
        return Rect(*(int(n) for n in v[:4])) if v is not None and len(v) >= 4 else None

    def wm_running(self) -> bool:
        """True when some client has the root's substructure redirect: a window manager. (Only
        looked at: trying to take it would make a manager starting meanwhile give up.)"""
        masks = self.root.get_attributes().all_event_masks
        return bool(masks & X.SubstructureRedirectMask)

    def wait_managing(self, timeout: float, name: str) -> None:
        """Waits until the window manager frames a window: maps one of the test's own until it is
        framed (a map the manager did not take in is asked again), then destroys it and waits
        until the frame has gone too."""
        w = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        w.set_wm_name("mendora-tests wm probe")
        asked = [0.0]

        def framed(seen):
            now = time.monotonic()
            if now - asked[0] > 0.25:
                w.map()
                self.d.sync()
                asked[0] = now
            seen(f"{name} has not framed a window of the tests' own")
            frame = self.top_ancestor(w.id)
            return frame if frame != w.id else None

        frame = timing.poll(timeout, f"{name} to manage windows", framed)
        w.destroy()
        self.d.sync()

        def gone(seen):
            seen(f"the frame {frame:#x} of the tests' window still there")
            try:
                self._win(frame).get_attributes()
                return False
            except _GONE:
                return True

        timing.poll(timeout, f"{name} to drop the tests' window", gone)

    def client_message(self, wid: int, kind: str, data: list[int]) -> None:
        """An EWMH request about window wid, sent to the root as a pager or task bar does."""
        ev = event.ClientMessage(
            window=self._win(wid),
            client_type=self.atom(kind),
            data=(32, (data + [0] * 5)[:5]),
        )
        mask = X.SubstructureRedirectMask | X.SubstructureNotifyMask
        self.root.send_event(ev, event_mask=mask)
        self.d.flush()

    # --- monitors -------------------------------------------------------------------------------

    def set_monitors(self, monitors: list[Rect]) -> None:
        """Splits the screen into RandR monitors, the first one primary and holding the screen's
        output. The server forgets them when this connection closes."""
        op = self.d.display.get_extension_major("RANDR")
        outputs = list(randr.get_screen_resources(self.root).outputs)
        caught = error.CatchError()
        for n, m in enumerate(monitors):
            _SetMonitor(display=self.d.display, opcode=op, window=self.root,
                        name=self.atom(f"MENDORA-{n + 1}"), primary=n == 0, automatic=0,
                        x=m.x, y=m.y, width=m.w, height=m.h, mwidth=m.w * 254 // 960,
                        mheight=m.h * 254 // 960, outputs=outputs if n == 0 else [],
                        onerror=caught)
        self.d.sync()
        if caught.get_error():
            raise AssertionError(f"expected RandR to take the monitors: {caught.get_error()}")

    def monitors(self) -> list[Rect]:
        reply = randr.get_monitors(self.root, is_active=True)
        return [Rect(m.x, m.y, m.width_in_pixels, m.height_in_pixels) for m in reply.monitors]

    # --- pixels ---------------------------------------------------------------------------------

    def image(self, r: Rect | None = None) -> Image:
        """A part of the screen as it is shown, a compositing manager's painting included."""
        s = self.d.screen()
        r = r or Rect(0, 0, s.width_in_pixels, s.height_in_pixels)
        return self._image(self.root, r)

    def window_image(self, wid: int, r: Rect) -> Image | None:
        """What the window itself holds in r (its own coordinates): under a compositing
        manager its own picture, whatever the screen shows of it; None once it is gone."""
        try:
            return self._image(self._win(wid), r)
        except _GONE:
            return None

    @staticmethod
    def _image(drawable, r: Rect) -> Image:
        reply = drawable.get_image(r.x, r.y, r.w, r.h, X.ZPixmap, 0xFFFFFFFF)
        if reply.depth != 24 or len(reply.data) != r.w * r.h * 4:
            raise AssertionError(f"expected a 24-bit picture in 32-bit pixels, got {reply.depth}")
        return Image(r.w, r.h, bytes(reply.data))
