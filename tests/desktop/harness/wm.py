# SPDX-License-Identifier: MIT
# The window managers the desktop tests run the program under, each with a private, minimal
# configuration written into the test's work directory (and a private HOME), so that the user's
# own configuration cannot change what the tests see.
from __future__ import annotations

import json
import os
import shutil
import signal
import stat
import sys
from dataclasses import dataclass
from pathlib import Path

from . import timing
from .processes import Process, need, run
from .xwindows import XDisplay


@dataclass(frozen=True)
class Margins:
    """Space openbox keeps free at the screen's edges, as a panel would."""

    top: int = 0
    bottom: int = 0
    left: int = 0
    right: int = 0


def _openbox_rc(m: Margins) -> str:
    # One desktop, focus follows clicks and new windows, Alt+F4 closes, no animation. A window
    # that does not place itself goes to the top left, so that only the program can centre one.
    # The frame's corners and edges resize by dragging and its maximise button maximises, as in
    # openbox's own default bindings, so that a window that must not be resized can be tried.
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse><focusLast>yes</focusLast></focus>
  <placement><policy>Smart</policy><center>no</center></placement>
  <theme><name>Clearlooks</name><titleLayout>NLIMC</titleLayout><keepBorder>yes</keepBorder>
    <animateIconify>no</animateIconify></theme>
  <desktops><number>1</number></desktops>
  <margins><top>{m.top}</top><bottom>{m.bottom}</bottom>
    <left>{m.left}</left><right>{m.right}</right></margins>
  <keyboard>
    <keybind key="A-F4"><action name="Close"/></keybind>
    <keybind key="A-Tab"><action name="NextWindow"/></keybind>
  </keyboard>
  <mouse>
    <dragThreshold>1</dragThreshold>
    <doubleClickTime>500</doubleClickTime>
    <context name="Titlebar">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Left" action="Drag"><action name="Move"/></mousebind>
    </context>
    <context name="Client">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
    <context name="Close">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Left" action="Click"><action name="Close"/></mousebind>
    </context>
    <context name="Iconify">
      <mousebind button="Left" action="Click"><action name="Iconify"/></mousebind>
    </context>
    <context name="Maximize">
      <mousebind button="Left" action="Click"><action name="ToggleMaximize"/></mousebind>
    </context>
    <context name="Top Bottom Left Right TLCorner TRCorner BLCorner BRCorner">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Left" action="Drag"><action name="Resize"/></mousebind>
    </context>
  </mouse>
</openbox_config>
"""


def _executable(path: Path, text: str) -> Path:
    path.write_text(text)
    path.chmod(path.stat().st_mode | stat.S_IXUSR)
    return path


class WindowManager:
    """One window manager on the test's X server."""

    #: Sets _NET_SUPPORTING_WM_CHECK once it is ready (EWMH).
    ewmh = True
    #: Its own keys for closing the active window where it keeps Alt+F for itself.
    close_keys: tuple[str, ...] = ()
    name = ""
    binary = ""

    def __init__(self, work: Path, display: str, margins: Margins = Margins()) -> None:
        self.work = work
        self.display = display
        self.margins = margins
        self.home = work / "home"
        self.home.mkdir(exist_ok=True)
        self.process: Process | None = None

    def env(self) -> dict[str, str]:
        env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "WAYLAND"))}
        env.update(
            DISPLAY=self.display,
            HOME=str(self.home),
            XDG_CONFIG_HOME=str(self.home / ".config"),
            XDG_CACHE_HOME=str(self.home / ".cache"),
            XDG_DATA_HOME=str(self.home / ".local/share"),
            XDG_RUNTIME_DIR=str(self.work / "runtime"),
        )
        env.pop("XAUTHORITY", None)
        return env

    def argv(self) -> list[str]:
        return [self.binary]

    def start(self, x: XDisplay) -> WindowManager:
        (self.work / "runtime").mkdir(mode=0o700, exist_ok=True)
        if self.binary:
            need(self.binary)
        self.process = Process(f"wm-{self.name}", self.argv(), self.work, env=self.env())

        def ready(seen):
            if not self.process.running():
                seen(f"{self.name} ended: {self.process.output()[-400:]!r}")
                return False
            if not x.wm_running():
                seen(f"{self.name} has not taken the root window yet")
                return False
            if self.ewmh and not x.window_id(x.root.id, "_NET_SUPPORTING_WM_CHECK"):
                seen(f"{self.name} has not set _NET_SUPPORTING_WM_CHECK")
                return False
            return True

        timing.poll(timing.APPEAR, f"{self.name} to take over {self.display}", ready)
        return self

    def stop(self) -> None:
        if self.process:
            self.process.stop()

    def crash(self) -> None:
        """Ends at once, as a crash would: KILL to it and to whatever it started."""
        if self.process:
            self.process.kill_group()


class Openbox(WindowManager):
    name = binary = "openbox"

    def write_config(self) -> Path:
        rc = self.work / "rc.xml"
        rc.write_text(_openbox_rc(self.margins))
        return rc

    def argv(self) -> list[str]:
        return ["openbox", "--sm-disable", "--config-file", str(self.write_config())]

    def start(self, x: XDisplay) -> WindowManager:
        # openbox claims the screen and announces itself before it loads its theme (fonts
        # included: 0.3 s and more where the font cache is stale), and a window mapped meanwhile
        # is never managed, not even a bare Xlib one: it stays unmapped.
        super().start(x)
        x.wait_managing(timing.APPEAR, self.name)
        return self

    def reconfigure(self, x: XDisplay, margins: Margins) -> None:
        """openbox reads its configuration again, made anew with these margins; waits until the
        root's work area shows them."""
        self.margins = margins
        self.write_config()
        run(["openbox", "--reconfigure"], env=self.env())
        s = x.d.screen()
        want = (margins.left, margins.top, s.width_in_pixels - margins.left - margins.right,
                s.height_in_pixels - margins.top - margins.bottom)

        def applied(seen):
            area = x.workarea()
            seen(f"work area {area}")
            return area is not None and (area.x, area.y, area.w, area.h) == want

        timing.poll(timing.APPEAR, f"openbox's work area to leave the margins {margins}", applied)


class Dwm(WindowManager):
    # Its configuration is compiled in: Debian's has the bar on, at the top, and takes Alt with a
    # letter for itself (Alt+F picks its floating layout); Alt+Shift+C closes a window.
    name = binary = "dwm"
    close_keys = ("alt+shift+c",)


class Herbstluftwm(WindowManager):
    name = binary = "herbstluftwm"

    def argv(self) -> list[str]:
        # Title bars and borders as its own example configuration draws them.
        autostart = _executable(self.work / "herbstluftwm-autostart", """#!/bin/sh
herbstclient keybind Mod1-F4 close
herbstclient set focus_follows_mouse 0
herbstclient set frame_gap 4
herbstclient attr theme.title_height 15
herbstclient attr theme.title_when always
herbstclient attr theme.border_width 3
""")
        return ["herbstluftwm", "--autostart", str(autostart)]


class Fluxbox(WindowManager):
    name = binary = "fluxbox"

    def argv(self) -> list[str]:
        # In the private HOME, where it looks first (it does not take all of -rc's settings).
        conf = self.home / ".fluxbox"
        conf.mkdir(exist_ok=True)
        (conf / "keys").write_text("Mod1 F4 :Close\n")
        # No wallpaper: its styles' pictures need a viewer, and it would say so in a dialog.
        (conf / "overlay").write_text("background: none\n")
        # Its toolbar on, at the bottom, not hidden: it keeps a strut as a panel does.
        (conf / "init").write_text(f"""session.configVersion: 13
session.menuFile: {conf / "menu"}
session.keyFile: {conf / "keys"}
session.styleOverlay: {conf / "overlay"}
session.styleFile: /usr/share/fluxbox/styles/Emerge
session.screen0.toolbar.visible: true
session.screen0.toolbar.placement: BottomCenter
session.screen0.toolbar.autoHide: false
session.screen0.toolbar.maxOver: false
session.screen0.toolbar.widthPercent: 100
session.screen0.workspaces: 1
session.screen0.focusModel: ClickFocus
session.screen0.focusNewWindows: true
""")
        (conf / "menu").write_text("[begin] (fluxbox)\n[end]\n")
        return ["fluxbox", "-no-slit"]


class I3(WindowManager):
    name = binary = "i3"

    def argv(self) -> list[str]:
        config = self.work / "i3-config"
        config.write_text("""# i3 config file (v4)
font pango:DejaVu Sans 8
focus_follows_mouse no
bindsym Mod1+F4 kill
bar {
    position top
    status_command echo mendora
}
""")
        return ["i3", "-c", str(config), "--shmlog-size=0"]


class Icewm(WindowManager):
    name = binary = "icewm"

    def env(self) -> dict[str, str]:
        env = super().env()
        env["ICEWM_PRIVCFG"] = str(self.work / "icewm")
        return env

    def argv(self) -> list[str]:
        cfg = self.work / "icewm"
        cfg.mkdir(exist_ok=True)
        # Its task bar on, at the bottom, as it comes.
        (cfg / "preferences").write_text("ShowTaskBar=1\nTaskBarAtTop=0\nTaskBarShowClock=0\n"
                                         "ClickToFocus=1\nFocusOnAppRaise=1\n")
        return ["icewm", "--no-notify"]


class Twm(WindowManager):
    ewmh = False
    name = binary = "twm"

    def argv(self) -> list[str]:
        rc = self.work / "twmrc"
        # Windows go where they ask or are placed at once, not dragged into place by hand; the
        # core font every X server has (xfonts-base), not twm's default "variable".
        fonts = "".join(f'{f}Font "fixed"\n' for f in ("Title", "Menu", "Icon", "Resize",
                                                        "IconManager"))
        rc.write_text('RandomPlacement\nUsePPosition "on"\nNoGrabServer\nDecorateTransients\n'
                      + fonts)
        return ["twm", "-f", str(rc)]


class Bspwm(WindowManager):
    name = binary = "bspwm"

    def env(self) -> dict[str, str]:
        env = super().env()
        env["BSPWM_SOCKET"] = str(self.work / "bspwm.socket")
        return env

    def argv(self) -> list[str]:
        rc = _executable(self.work / "bspwmrc", """#!/bin/sh
bspc monitor -d one
bspc config border_width 2
bspc config window_gap 12
""")
        return ["bspwm", "-c", str(rc)]


class Evilwm(WindowManager):
    name = binary = "evilwm"

    def argv(self) -> list[str]:
        return ["evilwm", "-fn", "fixed"]


class Spectrwm(WindowManager):
    # Alt+F searches its windows; Alt+X closes one.
    name = binary = "spectrwm"
    close_keys = ("alt+x",)

    def argv(self) -> list[str]:
        # Its bar on, at the top.
        (self.home / ".spectrwm.conf").write_text(
            "bar_enabled = 1\nbar_at_bottom = 0\nworkspace_limit = 1\nfocus_mode = default\n"
        )
        return ["spectrwm"]


class SessionWindowManager(WindowManager):
    """A desktop's own window manager, which expects a session bus (its settings, its helpers):
    started under dbus-run-session, and stopped with all that the session started."""

    def argv(self) -> list[str]:
        return [need("dbus-run-session"), "--", *self.command()]

    def command(self) -> list[str]:
        return [self.binary, "--replace"]

    def env(self) -> dict[str, str]:
        env = super().env()
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        # Settings in memory: nothing written to, or read from, a settings database.
        env["GSETTINGS_BACKEND"] = "memory"
        return env

    def stop(self) -> None:
        if self.process:
            self.process.stop_group()
            # Whatever of the session outlived the bus (a window manager busy ending) ends now.
            self.process.signal_group(signal.SIGKILL)


class Mutter(SessionWindowManager):
    # GNOME's, on X11.
    name = binary = "mutter"

    def command(self) -> list[str]:
        return ["mutter", "--x11", "--replace", "--sm-disable"]


class KWinX11(SessionWindowManager):
    # KDE's, with its Breeze decoration (kwin-style-breeze).
    name = binary = "kwin_x11"

    def env(self) -> dict[str, str]:
        env = super().env()
        # Its OpenGL compositing on Xvfb's software renderer crashed it now and then: compositing
        # is picom's part of the table.
        env.update(QT_QPA_PLATFORM="xcb", KDE_SESSION_VERSION="5", KDE_FULL_SESSION="true",
                   KWIN_COMPOSE="N")
        return env

    def command(self) -> list[str]:
        # A copy, removed when the test ends: after a crash kwin starts itself anew a second
        # later, out of reach of the test's stop, and the new one, which takes over whatever
        # window manager it finds, took a later test's X server of the same number.
        binary = self.work / "kwin_x11"
        shutil.copyfile(need("kwin_x11"), binary)
        binary.chmod(0o755)
        return [str(binary), "--replace"]

    def stop(self) -> None:
        super().stop()
        (self.work / "kwin_x11").unlink(missing_ok=True)


class Xfwm4(SessionWindowManager):
    # Xfce's.
    name = binary = "xfwm4"

    def command(self) -> list[str]:
        return ["xfwm4", "--replace", "--compositor=off", "--sm-client-disable"]


class Marco(SessionWindowManager):
    # MATE's (it needs mate-settings-daemon-common's schemas).
    name = binary = "marco"

    def command(self) -> list[str]:
        return ["marco", "--replace", "--sm-disable", "--no-composite"]


class Metacity(SessionWindowManager):
    name = binary = "metacity"

    def command(self) -> list[str]:
        return ["metacity", "--replace", "--sm-disable", "--no-composite"]


class OpenboxPicom(Openbox):
    """openbox with picom compositing the screen beside it."""

    name = "openbox-picom"
    binary = "openbox"

    def __init__(self, work: Path, display: str, margins: Margins = Margins()) -> None:
        super().__init__(work, display, margins)
        self.picom: Process | None = None

    def start(self, x: XDisplay) -> WindowManager:
        super().start(x)
        self.picom = Process("picom", [need("picom"), "--backend", "xrender", "--config",
                                       "/dev/null"], self.work, env=self.env())
        selection = f"_NET_WM_CM_S{x.d.get_default_screen()}"

        def composited(seen):
            if not self.picom.running():
                seen(f"picom ended: {self.picom.output()[-400:]!r}")
                return False
            owner = getattr(x.d.get_selection_owner(x.atom(selection)), "id", 0)
            seen(f"{selection} owned by {owner:#x}")
            return owner != 0

        timing.poll(timing.APPEAR, "picom to take over compositing", composited)
        return self

    def stop(self) -> None:
        if self.picom:
            self.picom.stop()
        super().stop()


class NoWindowManager(WindowManager):
    ewmh = False
    name = "none"

    def start(self, x: XDisplay) -> WindowManager:
        return self

    def stop(self) -> None:
        pass


class TinyWm(WindowManager):
    """The test's own (tinywm.py): drops _NET_WM_STATE_SKIP_TASKBAR on every state request and
    logs the requests in tinywm.jsonl."""

    name = "tinywm"
    lists_skip_taskbar = True
    holds_maps = False

    def __init__(self, work: Path, display: str, margins: Margins = Margins()) -> None:
        super().__init__(work, display, margins)
        self.log = work / "tinywm.jsonl"

    def argv(self) -> list[str]:
        flags = ([] if self.lists_skip_taskbar else ["--no-skip-taskbar"]) + (
            ["--hold-maps"] if self.holds_maps else [])
        return [sys.executable, str(Path(__file__).with_name("tinywm.py")), str(self.log), *flags]

    def events(self) -> list[dict]:
        lines = self.log.read_text().splitlines() if self.log.exists() else []
        return [json.loads(line) for line in lines if line.endswith("}")]


class TinyWmUnlisted(TinyWm):
    """The same, with _NET_WM_STATE_SKIP_TASKBAR left out of _NET_SUPPORTED."""

    name = "tinywm-unlisted"
    lists_skip_taskbar = False


class TinyWmHolding(TinyWm):
    """The same, holding each map until the window asks for the focus, or for 2 s."""

    name = "tinywm-holding"
    holds_maps = True


#: The common window managers, which the tests that run under each take in turn.
WINDOW_MANAGERS: dict[str, type[WindowManager]] = {
    cls.name: cls
    for cls in (Openbox, Dwm, Herbstluftwm, Fluxbox, I3, Icewm, Twm, Bspwm, Evilwm, Spectrwm,
                Mutter, KWinX11, Xfwm4, Marco, Metacity, OpenboxPicom, NoWindowManager)
}
#: The desktops' own window managers, which also take the checks of a full desktop: minimising
#: with other windows open, maximising, a slow drag on the border.
DESKTOPS = (Mutter.name, KWinX11.name, Xfwm4.name, Marco.name, Metacity.name, OpenboxPicom.name)
#: And the test's own, for the tests that name them.
ALL_WINDOW_MANAGERS = {**WINDOW_MANAGERS, TinyWm.name: TinyWm, TinyWmUnlisted.name: TinyWmUnlisted,
                       TinyWmHolding.name: TinyWmHolding}
