# SPDX-License-Identifier: MIT
# Deadlines for the desktop tests: every wait polls a condition until a deadline, nothing sleeps
# for "something happens". MENDORA_DESKTOP_SLOWDOWN (a number, default 1) stretches every
# deadline on a slow machine.
from __future__ import annotations

import os
import time
from typing import Callable, TypeVar

T = TypeVar("T")

SLOWDOWN = float(os.environ.get("MENDORA_DESKTOP_SLOWDOWN", "1") or "1")
POLL_INTERVAL = 0.05
# Generous on purpose: upper bounds for things that normally take milliseconds.
APPEAR = 10.0
EXIT = 10.0


class Miss(AssertionError):
    """A condition that did not come true in time, with what was seen last."""


def scaled(seconds: float) -> float:
    return seconds * SLOWDOWN


class Seen:
    """What a probe saw on its last look, for the message when it misses."""

    def __init__(self) -> None:
        self.text = ""

    def __call__(self, text: object) -> None:
        self.text = str(text)


def poll(timeout: float, what: str, probe: Callable[[Seen], T | None | bool]) -> T:
    """Runs probe until it returns something true (returned) or the stretched deadline passes
    (Miss with what was expected and what the probe saw last)."""
    seen = Seen()
    deadline = time.monotonic() + scaled(timeout)
    while True:
        seen.text = ""
        result = probe(seen)
        if result:
            return result  # type: ignore[return-value]
        if time.monotonic() >= deadline:
            raise Miss(f"expected {what} (within {scaled(timeout):g} s)\n  saw: {seen.text}")
        time.sleep(POLL_INTERVAL)


def hold(duration: float, what: str, probe: Callable[[Seen], object]) -> None:
    """probe must stay true for the whole stretched duration: a state that must not change, such
    as a window that has to stay open after a click that should do nothing."""
    seen = Seen()
    deadline = time.monotonic() + scaled(duration)
    while True:
        seen.text = ""
        if not probe(seen):
            raise Miss(f"expected {what}\n  saw: {seen.text}")
        if time.monotonic() >= deadline:
            return
        time.sleep(POLL_INTERVAL)
