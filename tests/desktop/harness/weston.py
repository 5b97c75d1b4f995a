# SPDX-License-Identifier: MIT
# A real Wayland compositor for the desktop tests: weston on its X11 backend, as one window over
# the whole of the test's Xvfb, so that xdotool's input reaches its clients and its output can be
# read back from the X server. Private runtime directory, socket and configuration.
from __future__ import annotations

import os
from pathlib import Path

from . import timing
from .processes import Process, need
from .xserver import XServer
from .xwindows import XDisplay

SOCKET = "mendora-wayland"

# No panel, no lock, no animations: the screen shows only what the clients draw, at once.
_CONFIG = """[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff204060
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
"""


class Weston:
    def __init__(self, work: Path, xserver: XServer) -> None:
        self.work = work
        self.xserver = xserver
        self.runtime = work / "runtime"
        self.process: Process | None = None

    def start(self, x: XDisplay) -> Weston:
        self.runtime.mkdir(mode=0o700, exist_ok=True)
        config = self.work / "weston.ini"
        config.write_text(_CONFIG)
        env = {k: v for k, v in os.environ.items() if not k.startswith(("WAYLAND", "XDG_"))}
        env.update(DISPLAY=self.xserver.display, XDG_RUNTIME_DIR=str(self.runtime),
                   HOME=str(self.work))
        s = self.xserver.screen
        self.process = Process("weston", [
            need("weston"), "--backend=x11-backend.so", f"--socket={SOCKET}", f"--config={config}",
            f"--width={s.width}", f"--height={s.height}", "--use-pixman", "--idle-time=0",
        ], self.work, env=env)

        def ready(seen):
            if not self.process.running():
                seen(f"weston ended: {self.process.output()[-400:]!r}")
                return False
            mapped = [w for w in x.all_windows() if (i := x.info(w)) and i.viewable
                      and i.client == s.rect]
            seen(f"socket {'there' if (self.runtime / SOCKET).exists() else 'missing'}, "
                 f"{len(mapped)} window(s) over the screen")
            return (self.runtime / SOCKET).exists() and mapped

        timing.poll(timing.APPEAR, "weston to open its output over the screen", ready)
        return self

    def client_env(self) -> dict[str, str]:
        """What the program needs to be weston's client, natively."""
        return {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": SOCKET,
                "XDG_RUNTIME_DIR": str(self.runtime)}

    def stop(self) -> None:
        if self.process:
            self.process.stop()
