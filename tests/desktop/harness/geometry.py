# SPDX-License-Identifier: MIT
# Rectangles and frame extents in screen (root window) pixels, as the desktop tests compare them.
from __future__ import annotations

from dataclasses import dataclass


@dataclass(frozen=True)
class Point:
    x: int
    y: int


@dataclass(frozen=True)
class Rect:
    x: int
    y: int
    w: int
    h: int

    def __str__(self) -> str:
        return f"{self.w}x{self.h}+{self.x}+{self.y}"

    @property
    def right(self) -> int:
        return self.x + self.w

    @property
    def bottom(self) -> int:
        return self.y + self.h

    @property
    def size(self) -> tuple[int, int]:
        return (self.w, self.h)

    @property
    def centre(self) -> Point:
        return Point(self.x + self.w // 2, self.y + self.h // 2)

    def moved(self, dx: int, dy: int) -> Rect:
        return Rect(self.x + dx, self.y + dy, self.w, self.h)

    def at(self, origin: Point | Rect) -> Rect:
        """This rectangle, given relative to origin, in origin's coordinates' parent."""
        return self.moved(origin.x, origin.y)

    def inset(self, fraction: float) -> Rect:
        """Each side moved in by that fraction of the size, so that a layout off by a pixel or
        two still has its middle inside."""
        dx, dy = int(self.w * fraction), int(self.h * fraction)
        return Rect(self.x + dx, self.y + dy, self.w - 2 * dx, self.h - 2 * dy)

    def contains(self, other: Rect) -> bool:
        return (
            self.x <= other.x
            and self.y <= other.y
            and other.right <= self.right
            and other.bottom <= self.bottom
        )

    def intersection(self, other: Rect) -> Rect:
        x, y = max(self.x, other.x), max(self.y, other.y)
        right, bottom = min(self.right, other.right), min(self.bottom, other.bottom)
        return Rect(x, y, max(0, right - x), max(0, bottom - y))

    def scaled(self, factor: float) -> Rect:
        def r(v: int) -> int:
            return int(v * factor + 0.5)

        return Rect(r(self.x), r(self.y), r(self.w), r(self.h))


@dataclass(frozen=True)
class Extents:
    """The window manager's frame around a client (_NET_FRAME_EXTENTS): left, right, top,
    bottom."""

    left: int = 0
    right: int = 0
    top: int = 0
    bottom: int = 0

    def __str__(self) -> str:
        return f"{self.left},{self.right},{self.top},{self.bottom}"

    def around(self, client: Rect) -> Rect:
        return Rect(
            client.x - self.left,
            client.y - self.top,
            client.w + self.left + self.right,
            client.h + self.top + self.bottom,
        )
