# SPDX-License-Identifier: MIT
# The real program under test: started with an environment that keeps nothing of the caller's
# desktop (scaling, platform, style, session bus) that could change what it shows.
from __future__ import annotations

import os
from pathlib import Path

from . import timing
from .processes import Process

# What the caller's desktop may have set that changes how the program looks or where it goes.
_DROPPED = (
    "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
    "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "QT_STYLE_OVERRIDE", "QT_QPA_PLATFORMTHEME",
    "QT_QPA_PLATFORM", "QT_DEBUG_PLUGINS", "QT_LOGGING_RULES", "XDG_CURRENT_DESKTOP",
    "DESKTOP_SESSION", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER", "DISPLAY",
    "WAYLAND_DISPLAY", "XAUTHORITY",
)


def binary() -> Path:
    """The program's path: MENDORA_BINARY (ctest sets it), else the set-up's build."""
    path = os.environ.get("MENDORA_BINARY") or str(
        Path(__file__).resolve().parents[3] / "build" / "app" / "mendora"
    )
    return Path(path)


def sanitized(path: Path) -> bool:
    """True for a build with AddressSanitizer (MENDORA_SANITIZE), whose runtime it calls."""
    return b"__asan_init" in path.read_bytes()


def environment(work: Path, display: str | None, extra: dict[str, str] | None = None):
    env = {k: v for k, v in os.environ.items() if k not in _DROPPED}
    runtime = work / "runtime"
    runtime.mkdir(mode=0o700, exist_ok=True)
    env.update(
        XDG_RUNTIME_DIR=str(runtime),
        XDG_CONFIG_HOME=str(work / "config"),
        XDG_CACHE_HOME=str(work / "cache"),
        XDG_DATA_HOME=str(work / "data"),
    )
    if display is not None:
        env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb")
    env.update(extra or {})
    return {k: v for k, v in env.items() if v is not None}


class Mendora:
    """One run of the program; its stdout in mendora.log, its stderr in mendora.err."""

    def __init__(self, path: Path, work: Path, env: dict[str, str], name: str = "mendora",
                 core_dumps: bool = False) -> None:
        if not (path.is_file() and os.access(path, os.X_OK)):
            raise AssertionError(f"expected the mendora program at {path} (--mendora or "
                                 "MENDORA_BINARY)")
        self.path = path
        # The work directory is its current one, where a core file would land.
        self.process = Process(name, [str(path)], work, env=env, cwd=work, separate_stderr=True,
                               core_dumps=core_dumps)

    @property
    def pid(self) -> int:
        return self.process.pid

    def running(self) -> bool:
        return self.process.running()

    def wait_exit(self, timeout: float = timing.EXIT) -> int:
        """Waits for the program to end; its exit status (negative: the signal that ended it)."""

        def ended(seen):
            seen(f"pid {self.pid} still running")
            return self.process.returncode is not None

        timing.poll(timeout, "the program to end", ended)
        return self.process.returncode  # type: ignore[return-value]

    def stderr(self) -> str:
        return self.process.errors()

    def stderr_lines(self) -> list[str]:
        return self.stderr().splitlines()

    def stop(self) -> None:
        self.process.stop()


def describe_status(status: int | None) -> str:
    if status is None:
        return "still running"
    if status < 0:
        return f"killed by signal {-status}"
    return f"exit status {status}"
