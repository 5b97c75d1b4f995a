# SPDX-License-Identifier: MIT
# A real Wayland compositor for the desktop tests: weston on its X11 backend, as one window over
# the whole of the test's Xvfb, so that xdotool's input reaches its clients and its output can be
# read back from the X server. Private runtime directory, socket and configuration.
from __future__ import annotations

import json
import os
import pwd
import shutil
import tempfile
from pathlib import Path

from . import timing
from .geometry import Point
from .processes import Process, need, run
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


def _owned_by(path: Path, uid: int, gid: int) -> Path:
    path.mkdir(mode=0o700, exist_ok=True)
    os.chown(path, uid, gid)
    return path


class Sway:
    """sway on its X11 backend inside the test's Xvfb, without XWayland. It refuses to run as
    root: run by root, it runs as nobody, with a HOME and runtime directory of that user's own;
    run by anyone else, as that user."""

    USER = "nobody"

    def __init__(self, work: Path, xserver: XServer) -> None:
        self.work = work
        self.xserver = xserver
        self.as_root = os.geteuid() == 0
        if self.as_root:
            pw = pwd.getpwnam(self.USER)
            self.uid, self.gid = pw.pw_uid, pw.pw_gid
        else:
            self.uid, self.gid = os.getuid(), os.getgid()
        # The work directory is the caller's: the user's own directories go beside it.
        self.base = _owned_by(Path(tempfile.mkdtemp(prefix="mendora-sway.")), os.getuid(),
                              os.getgid())
        self.base.chmod(0o755)
        self.home = _owned_by(self.base / "home", self.uid, self.gid)
        self.runtime = _owned_by(self.base / "runtime", self.uid, self.gid)
        self.process: Process | None = None
        self.socket = ""

    def env(self) -> dict[str, str]:
        env = {k: v for k, v in os.environ.items() if not k.startswith(("WAYLAND", "XDG_"))}
        env.pop("XAUTHORITY", None)
        env.update(DISPLAY=self.xserver.display, HOME=str(self.home),
                   XDG_RUNTIME_DIR=str(self.runtime), WLR_BACKENDS="x11",
                   WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1")
        return env

    def start(self, x: XDisplay) -> Sway:
        s = self.xserver.screen
        config = self.base / "config"
        config.write_text(f"output X11-1 mode {s.width}x{s.height} position 0 0\n"
                          "xwayland disable\n"
                          "default_border normal\n"
                          "focus_follows_mouse no\n")
        config.chmod(0o644)
        as_user = ([need("setpriv"), f"--reuid={self.uid}", f"--regid={self.gid}",
                    "--clear-groups"] if self.as_root else [])
        self.process = Process("sway", [*as_user, need("sway"), "-c", str(config)], self.work,
                               env=self.env())

        def ready(seen):
            if not self.process.running():
                seen(f"sway ended: {self.process.output()[-400:]!r}")
                return False
            sockets = sorted(p.name for p in self.runtime.glob("wayland-*")
                             if not p.name.endswith(".lock"))
            seen(f"sockets {sockets}")
            if sockets and self.msg("-t", "get_outputs", check=False) is not None:
                self.socket = sockets[0]
                return True
            return False

        timing.poll(timing.APPEAR, "sway to open its output", ready)
        return self

    def msg(self, *args: str, check: bool = True):
        """swaymsg's answer, as JSON."""
        sockets = list(self.runtime.glob("sway-ipc.*.sock"))
        if not sockets:
            if check:
                raise AssertionError("expected sway's IPC socket")
            return None
        r = run([need("swaymsg"), "-s", str(sockets[0]), "-r", *args])
        if r.returncode != 0:
            if check:
                raise AssertionError(f"swaymsg {' '.join(args)} failed: {r.stderr or r.stdout}")
            return None
        return json.loads(r.stdout) if r.stdout.strip() else None

    def window(self, title: str) -> dict | None:
        """The tree's node of the window titled so."""
        def walk(node):
            if node.get("name") == title and node.get("type") in ("con", "floating_con"):
                yield node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                yield from walk(child)

        return next(walk(self.msg("-t", "get_tree")), None)

    def maximise(self, title: str, keys, title_bar: Point) -> None:
        """sway has no maximising of its own: a window taken from floating into the tiles fills
        the output."""
        self.msg(f'[title="{title}"] floating disable')

    def client_env(self) -> dict[str, str]:
        return {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": self.socket,
                "XDG_RUNTIME_DIR": str(self.runtime)}

    def stop(self) -> None:
        if self.process:
            self.process.stop()
        shutil.rmtree(self.base, ignore_errors=True)


class KWinWayland:
    """kwin_wayland nested in the test's Xvfb. The installed binary carries a file capability
    that exec refuses here: a copy without it runs."""

    SOCKET = "mendora-kwin"

    def __init__(self, work: Path, xserver: XServer) -> None:
        self.work = work
        self.xserver = xserver
        self.runtime = work / "runtime"
        self.home = work / "kwin-home"
        self.process: Process | None = None

    def start(self, x: XDisplay) -> KWinWayland:
        self.runtime.mkdir(mode=0o700, exist_ok=True)
        self.home.mkdir(exist_ok=True)
        binary = self.work / "kwin_wayland"
        shutil.copyfile(need("kwin_wayland"), binary)
        binary.chmod(0o755)
        env = {k: v for k, v in os.environ.items() if not k.startswith(("WAYLAND", "XDG_"))}
        env.pop("XAUTHORITY", None)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        env.update(DISPLAY=self.xserver.display, HOME=str(self.home),
                   XDG_RUNTIME_DIR=str(self.runtime), XDG_CONFIG_HOME=str(self.home / ".config"),
                   KWIN_COMPOSE="Q", KDE_DEBUG="1", QT_QPA_PLATFORM="xcb")
        s = self.xserver.screen
        self.process = Process("kwin_wayland", [
            need("dbus-run-session"), "--", str(binary), "--x11-display", self.xserver.display,
            "--width", str(s.width), "--height", str(s.height), "--socket", self.SOCKET,
            "--no-lockscreen", "--no-global-shortcuts"], self.work, env=env)

        def ready(seen):
            if not self.process.running():
                seen(f"kwin_wayland ended: {self.process.output()[-400:]!r}")
                return False
            mapped = [w for w in x.all_windows() if (i := x.info(w)) and i.viewable
                      and i.client == s.rect]
            seen(f"socket {'there' if (self.runtime / self.SOCKET).exists() else 'missing'}, "
                 f"{len(mapped)} window(s) over the screen")
            return (self.runtime / self.SOCKET).exists() and mapped

        timing.poll(timing.APPEAR, "kwin_wayland to open its output over the screen", ready)
        return self

    def maximise(self, title: str, keys, title_bar: Point) -> None:
        """A double click on the title bar, as its Breeze decoration maximises."""
        keys.xdotool("mousemove", title_bar.x, title_bar.y, "click", "--repeat", 2, "--delay", 80,
                     1)

    def client_env(self) -> dict[str, str]:
        return {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": self.SOCKET,
                "XDG_RUNTIME_DIR": str(self.runtime)}

    def stop(self) -> None:
        if self.process:
            self.process.stop_group()
