# SPDX-License-Identifier: MIT
# Pictures of the screen read back from the X server (GetImage), what colours they hold, and a
# small PNG writer for the artifacts and the documentation's pictures.
from __future__ import annotations

import struct
import zlib
from collections import Counter
from dataclasses import dataclass
from functools import cached_property
from pathlib import Path

from .geometry import Rect


@dataclass(frozen=True)
class Image:
    """Pixels as the server sends them for a 24-bit visual: 4 bytes each, blue, green, red, pad."""

    width: int
    height: int
    data: bytes

    def __eq__(self, other: object) -> bool:
        return isinstance(other, Image) and (self.width, self.height, self.data) == (
            other.width,
            other.height,
            other.data,
        )

    def __hash__(self) -> int:
        return hash((self.width, self.height, self.data))

    def crop(self, r: Rect) -> Image:
        r = Rect(max(r.x, 0), max(r.y, 0), r.w, r.h)
        w = max(0, min(r.w, self.width - r.x))
        h = max(0, min(r.h, self.height - r.y))
        stride = self.width * 4
        rows = [self.data[(r.y + y) * stride + r.x * 4 :][: w * 4] for y in range(h)]
        return Image(w, h, b"".join(rows))

    def pixel(self, x: int, y: int) -> tuple[int, int, int]:
        at = (y * self.width + x) * 4
        b, g, r = self.data[at : at + 3]
        return (r, g, b)

    @cached_property
    def histogram(self) -> Counter[tuple[int, int, int]]:
        """How many pixels of each colour (red, green, blue)."""
        words = Counter(memoryview(self.data).cast("I"))
        out: Counter[tuple[int, int, int]] = Counter()
        for v, n in words.items():
            out[((v >> 16) & 255, (v >> 8) & 255, v & 255)] += n
        return out

    @property
    def total(self) -> int:
        return self.width * self.height

    def count(self, test) -> int:
        return sum(n for c, n in self.histogram.items() if test(*c))

    @property
    def black(self) -> int:
        return self.count(is_black)

    @property
    def yellow(self) -> int:
        return self.count(is_yellow)

    @property
    def dark(self) -> int:
        """Pixels of text and borders: luma at most 40 % of white."""
        return self.count(is_dark)

    @property
    def colours(self) -> int:
        return len(self.histogram)

    def describe(self) -> str:
        return f"{self.black} black and {self.yellow} yellow of {self.total} pixels"

    def bounds(self, colour: tuple[int, int, int]) -> Rect | None:
        """The smallest rectangle that holds every pixel of that colour, or None."""
        r, g, b = colour
        pattern = bytes((b, g, r))
        stride = self.width * 4
        left, right, top, bottom = self.width, -1, -1, -1
        for y in range(self.height):
            row = self.data[y * stride : (y + 1) * stride]
            first = _aligned(row, pattern, row.find)
            if first is None:
                continue
            last = _aligned(row, pattern, row.rfind)
            left, right = min(left, first), max(right, last)
            top = y if top < 0 else top
            bottom = y
        if top < 0:
            return None
        return Rect(left, top, right - left + 1, bottom - top + 1)

    def rgb(self) -> bytes:
        out = bytearray(self.width * self.height * 3)
        out[0::3] = self.data[2::4]
        out[1::3] = self.data[1::4]
        out[2::3] = self.data[0::4]
        return bytes(out)

    def save_png(self, path: Path) -> Path:
        rgb = self.rgb()
        stride = self.width * 3
        raw = b"".join(b"\0" + rgb[y * stride : (y + 1) * stride] for y in range(self.height))

        def chunk(kind: bytes, body: bytes) -> bytes:
            return (
                struct.pack(">I", len(body))
                + kind
                + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
            )

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        png = (
            b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b"")
        )
        path.write_bytes(png)
        return path

    def differing(self, other: Image) -> int:
        """How many pixels differ (all of them when the sizes differ)."""
        if (self.width, self.height) != (other.width, other.height):
            return max(self.total, other.total)
        a, b = memoryview(self.data).cast("I"), memoryview(other.data).cast("I")
        return sum(1 for x, y in zip(a, b) if (x ^ y) & 0xFFFFFF)


def _aligned(row: bytes, pattern: bytes, find) -> int | None:
    """The pixel where find (row.find or row.rfind) meets pattern at a pixel's start."""
    forwards = find == row.find
    at = find(pattern)
    while at >= 0 and at % 4:
        at = row.find(pattern, at + 1) if forwards else row.rfind(pattern, 0, at + 2)
    return at // 4 if at >= 0 else None


def is_black(r: int, g: int, b: int) -> bool:
    return r <= 24 and g <= 24 and b <= 24


def is_yellow(r: int, g: int, b: int) -> bool:
    return r >= 200 and g >= 200 and b <= 80


def is_dark(r: int, g: int, b: int) -> bool:
    return 0.2126 * r + 0.7152 * g + 0.0722 * b <= 0.4 * 255


def mostly_black_with_yellow(img: Image) -> bool:
    """The full-screen look: at least 90 % black, and some yellow text on it."""
    return img.black * 100 >= img.total * 90 and img.yellow >= 50
