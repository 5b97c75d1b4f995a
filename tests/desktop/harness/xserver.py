# SPDX-License-Identifier: MIT
# A private Xvfb on a display number it picks itself (-displayfd), so that tests can run in
# parallel; a start that loses a race for a number is tried again.
from __future__ import annotations

import os
import select
import time
from dataclasses import dataclass, field
from pathlib import Path

from . import timing
from .geometry import Rect
from .processes import Process, need


@dataclass(frozen=True)
class Screen:
    width: int = 1024
    height: int = 768
    dpi: int = 96
    # Further Xvfb arguments, e.g. a second screen with +xinerama.
    extra: tuple[str, ...] = field(default=())

    @property
    def rect(self) -> Rect:
        return Rect(0, 0, self.width, self.height)


class XServer:
    def __init__(self, work: Path, screen: Screen) -> None:
        self.work = work
        self.screen = screen
        self.process: Process | None = None
        self.number = -1

    @property
    def display(self) -> str:
        return f":{self.number}"

    def _try_start(self) -> str | None:
        """One attempt; None once it accepts clients, else why not."""
        read_end, write_end = os.pipe()
        s = self.screen
        argv = [need("Xvfb"), "-displayfd", str(write_end), "-screen", "0",
                f"{s.width}x{s.height}x24", "-dpi", str(s.dpi), "-nolisten", "tcp", *s.extra]
        try:
            self.process = Process("xvfb", argv, self.work, pass_fds=(write_end,))
        finally:
            os.close(write_end)
        got = b""
        deadline = time.monotonic() + timing.scaled(10)
        try:
            # Xvfb writes the number once it accepts clients.
            while not got.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0:
                    self.process.stop()
                    return "Xvfb reported no display number in time"
                ready, _, _ = select.select([read_end], [], [], min(left, 0.1))
                if ready:
                    chunk = os.read(read_end, 64)
                    if not chunk:
                        break
                    got += chunk
                elif not self.process.running():
                    break
        finally:
            os.close(read_end)
        if got.strip().isdigit() and self.process.running():
            self.number = int(got)
            return None
        self.process.stop()
        return f"Xvfb ended: {self.process.output()[-300:]!r}"

    def start(self) -> XServer:
        why = ""
        for attempt in range(1, 4):
            why = self._try_start() or ""
            if not why:
                return self
            print(f"attempt {attempt} to start Xvfb failed: {why}")
        raise AssertionError(f"expected Xvfb to start\n  saw: {why}")

    def running(self) -> bool:
        return self.process is not None and self.process.running()

    def stop(self) -> None:
        if self.process:
            self.process.stop()

    def kill(self) -> None:
        if self.process:
            self.process.kill()
