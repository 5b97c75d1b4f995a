#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# A tiny window manager for one test: it maps what asks to be mapped, keeps no frames, and answers
# every _NET_WM_STATE request by rewriting the state without _NET_WM_STATE_SKIP_TASKBAR, as some
# window managers do; it never resizes a window, so a window asking for full screen stays as it
# is; and it marks the window it maps focused, first in its state, and leaves the state as it is
# when the window is withdrawn. It logs each show, with the state the window asked to be mapped
# in, and each such request (one JSON object a line), so that a test can count how often a
# program asks again. Asked by a test (a _TINYWM_RESIZE message about a window, sent to the
# root: width, height, n), it resizes the window as a user's drag would, then drops the window's
# next n requests for a size, as window managers that hold a drag's grab do; it logs each request
# for a size that it carries out. With --hold-maps it holds each window's map until the window
# asks for the focus (_NET_ACTIVE_WINDOW) or 2 s have passed, and logs each such request with
# whether the window was still held then.
#   tinywm.py LOG [--no-skip-taskbar] [--hold-maps]
#   (--no-skip-taskbar: leave the atom out of _NET_SUPPORTED)
from __future__ import annotations

import json
import select
import sys
import time

from Xlib import X, Xatom, display, error

_REMOVE, _ADD, _TOGGLE = 0, 1, 2


def main() -> int:
    log = open(sys.argv[1], "a", buffering=1)
    lists_skip = "--no-skip-taskbar" not in sys.argv[2:]
    hold_maps = "--hold-maps" in sys.argv[2:]
    d = display.Display()
    root = d.screen().root
    atom = d.intern_atom
    name = d.get_atom_name

    def note(**what) -> None:
        log.write(json.dumps(what) + "\n")

    caught = error.CatchError(error.BadAccess)
    root.change_attributes(
        event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask, onerror=caught)
    d.sync()
    if caught.get_error():
        print("tinywm: another window manager is running", file=sys.stderr)
        return 1

    check = root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent)
    for w in (root, check):
        w.change_property(atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW, 32, [check.id])
    check.change_property(atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, b"tinywm")
    supported = ["_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK", "_NET_WM_STATE",
                 "_NET_ACTIVE_WINDOW", "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_FOCUSED"]
    if lists_skip:
        supported.append("_NET_WM_STATE_SKIP_TASKBAR")
    root.change_property(atom("_NET_SUPPORTED"), Xatom.ATOM, 32, [atom(a) for a in supported])
    d.sync()
    note(event="ready", supported=supported)

    net_wm_state, skip = atom("_NET_WM_STATE"), atom("_NET_WM_STATE_SKIP_TASKBAR")
    focused = atom("_NET_WM_STATE_FOCUSED")
    wm_state = atom("WM_STATE")

    def current_state(w) -> list[int]:
        try:
            p = w.get_full_property(net_wm_state, Xatom.ATOM)
        except error.XError:
            return []
        return list(p.value) if p else []

    managed: set[int] = set()
    resize = atom("_TINYWM_RESIZE")
    active = atom("_NET_ACTIVE_WINDOW")
    drop_size: dict[int, int] = {}  # how many of a window's next requests for a size to drop
    held: dict[int, tuple[object, float]] = {}  # window id: (window, when its hold ends)

    def map_window(w) -> None:
        asked = current_state(w)
        w.map()
        w.change_property(wm_state, wm_state, 32, [1, X.NONE])
        w.set_input_focus(X.RevertToPointerRoot, X.CurrentTime)
        # The focused window's state says so, as mutter and kwin write it; kept, with the rest of
        # the state, when the window is withdrawn.
        w.change_property(net_wm_state, Xatom.ATOM, 32,
                          [focused] + [s for s in asked if s != focused])
        root.change_property(active, Xatom.WINDOW, 32, [w.id])
        managed.add(w.id)
        note(event="map", window=w.id, state=[name(a) for a in asked])

    while True:
        if held and not d.pending_events():
            wait = max(0.0, min(until for _, until in held.values()) - time.monotonic())
            if not select.select([d.fileno()], [], [], wait)[0]:
                for wid, (w, until) in list(held.items()):
                    if until <= time.monotonic():
                        del held[wid]
                        try:
                            map_window(w)
                        except error.XError:
                            pass
                d.flush()
                continue
        e = d.next_event()
        try:
            if e.type == X.MapRequest and hold_maps:
                held[e.window.id] = (e.window, time.monotonic() + 2.0)
                note(event="held", window=e.window.id)
            elif e.type == X.MapRequest:
                map_window(e.window)
            elif e.type == X.ClientMessage and e.client_type == active:
                note(event="activate", window=e.window.id, held=e.window.id in held,
                     source=e.data[1][0], time=e.data[1][1])
                if e.window.id in held:
                    map_window(held.pop(e.window.id)[0])
            elif e.type == X.ClientMessage and e.client_type == resize:
                width, height, drops = e.data[1][:3]
                e.window.configure(width=width, height=height)
                drop_size[e.window.id] = drops
                note(event="resized", window=e.window.id, size=[width, height])
            elif e.type == X.ConfigureRequest and drop_size.get(e.window.id) and (
                    e.value_mask & (X.CWWidth | X.CWHeight)):
                drop_size[e.window.id] -= 1
                note(event="dropped", window=e.window.id, size=[e.width, e.height])
            elif e.type == X.ConfigureRequest:
                # Only what was asked: the event carries the window's geometry as it stood for
                # the rest, and a raise queued behind a resize would otherwise undo the resize.
                fields = {"x": X.CWX, "y": X.CWY, "width": X.CWWidth, "height": X.CWHeight,
                          "border_width": X.CWBorderWidth, "stack_mode": X.CWStackMode}
                asked = {k: getattr(e, k) for k, bit in fields.items() if e.value_mask & bit}
                if e.value_mask & X.CWSibling and "stack_mode" in asked:
                    asked["sibling"] = e.sibling
                if asked:
                    e.window.configure(**asked)
                if e.value_mask & (X.CWWidth | X.CWHeight):
                    note(event="sized", window=e.window.id, size=[e.width, e.height])
            elif e.type == X.UnmapNotify and e.event.id == root.id:
                managed.discard(e.window.id)
                note(event="unmap", window=e.window.id)
            elif e.type == X.ClientMessage and e.client_type == net_wm_state and (
                    e.window.id in managed):
                # A window it has not mapped (withdrawn) sets its state itself, as EWMH has it.
                action, first, second = e.data[1][:3]
                asked = [a for a in (first, second) if a]
                note(event="state", window=e.window.id, action=action,
                     atoms=[name(a) for a in asked])
                state = current_state(e.window)
                for a in asked:
                    on = a in state
                    if action == _REMOVE or (action == _TOGGLE and on):
                        state = [s for s in state if s != a]
                    elif not on:
                        state.append(a)
                # The state as this manager keeps it: never off the task bar.
                state = [s for s in state if s != skip]
                e.window.change_property(net_wm_state, Xatom.ATOM, 32, state)
            d.flush()
        except error.XError:
            pass  # the window went away meanwhile


if __name__ == "__main__":
    sys.exit(main())
