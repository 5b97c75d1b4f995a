# SPDX-License-Identifier: MIT
# Reads the windows' descriptions (forms/UnitN.form), so that the tests take each control's place
# from the same data the program is built from instead of numbers copied into them.
#
# The format: "object Name: TClass" opens a component, "Prop = value" sets a property (a whole
# number, a 'quoted text' with '' for a quote, an identifier, or a [set]), "end" closes it.
# Positions are relative to the parent's client area, which for a panel starts at its top-left.
from __future__ import annotations

import re
from dataclasses import dataclass, field
from functools import cache
from pathlib import Path

from .geometry import Point, Rect

FORMS_DIR = Path(__file__).resolve().parents[3] / "forms"

Value = int | str | tuple[str, ...]


class Ident(str):
    """An identifier value (clBtnFace, bsSingle, True), told apart from a quoted text."""


class FormError(ValueError):
    pass


@dataclass
class Component:
    name: str
    cls: str
    props: dict[str, Value] = field(default_factory=dict)
    children: list[Component] = field(default_factory=list)
    parent: Component | None = field(default=None, repr=False)

    @property
    def rect(self) -> Rect:
        """Place and size in the parent's client area."""
        p = self.props
        try:
            return Rect(int(p["Left"]), int(p["Top"]), int(p["Width"]), int(p["Height"]))
        except KeyError as missing:
            raise FormError(f"{self.name} has no {missing} in its description") from None

    @property
    def caption(self) -> str:
        return str(self.props.get("Caption", ""))

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    def find(self, name: str) -> Component:
        for c in self.walk():
            if c.name == name:
                return c
        raise KeyError(f"no control {name!r} in the description of {self.name}")

    def origin_in_window(self) -> Point:
        """Where this control's own client area starts, in the window's client area."""
        x = y = 0
        c: Component | None = self
        while c is not None and c.parent is not None:
            x += int(c.props.get("Left", 0))
            y += int(c.props.get("Top", 0))
            c = c.parent
        return Point(x, y)

    def bare_point(self) -> Point:
        """The point of this control's own area farthest from its edges and its children: where
        a click lands on the control itself and on none of its children. In window client
        coordinates."""
        own = self.rect
        best, far = Point(0, 0), -1
        for py in range(0, own.h, 2):
            for px in range(0, own.w, 2):
                d = min(px, py, own.w - px, own.h - py)
                for c in self.children:
                    r = c.rect
                    d = min(d, max(r.x - px, px - r.right, r.y - py, py - r.bottom))
                if d > far:
                    best, far = Point(px, py), d
        o = self.origin_in_window()
        return Point(o.x + best.x, o.y + best.y)

    def rect_in_window(self) -> Rect:
        assert self.parent is not None
        return self.rect.at(self.parent.origin_in_window())


@dataclass
class Form(Component):
    path: Path = field(default=Path(), repr=False)

    @property
    def client_size(self) -> tuple[int, int]:
        return (int(self.props["ClientWidth"]), int(self.props["ClientHeight"]))

    def control(self, name: str) -> Rect:
        """A control's rectangle in the window's client area (below any menu bar)."""
        return self.find(name).rect_in_window()

    def button(self, caption: str) -> Rect:
        for c in self.walk():
            if c.cls == "TButton" and c.caption == caption:
                return c.rect_in_window()
        raise KeyError(f"no button {caption!r} in the description of {self.name}")


_OBJECT = re.compile(r"object\s+(\w+)\s*:\s*(\w+)$")
_PROP = re.compile(r"([\w.]+)\s*=\s*(.+)$")
_TEXT = re.compile(r"'((?:[^']|'')*)'$")
_SET = re.compile(r"\[\s*(\w+(?:\s*,\s*\w+)*)?\s*\]$")


def _value(text: str) -> Value:
    if re.fullmatch(r"-?\d+", text):
        return int(text)
    if m := _TEXT.fullmatch(text):
        return m.group(1).replace("''", "'")
    if m := _SET.fullmatch(text):
        return tuple(w.strip() for w in (m.group(1) or "").split(",") if w.strip())
    if re.fullmatch(r"[A-Za-z_]\w*", text):
        return Ident(text)
    raise ValueError(text)


def parse(text: str, path: Path = Path("<text>")) -> Form:
    stack: list[Component] = []
    root: Form | None = None
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        where = f"{path}:{number}"
        if not line:
            continue
        if m := _OBJECT.match(line):
            name, cls = m.groups()
            if root is None:
                root = Form(name, cls, path=path)
                node: Component = root
            elif not stack:
                raise FormError(f"{where}: a second top-level object {name!r}")
            else:
                node = Component(name, cls, parent=stack[-1])
                stack[-1].children.append(node)
            stack.append(node)
        elif line == "end":
            if not stack:
                raise FormError(f"{where}: 'end' without an object")
            stack.pop()
        elif m := _PROP.match(line):
            if not stack:
                raise FormError(f"{where}: a property outside any object")
            prop, value = m.groups()
            try:
                stack[-1].props[prop] = _value(value.strip())
            except ValueError:
                raise FormError(f"{where}: cannot read the value {value!r} of {prop}") from None
        else:
            raise FormError(f"{where}: cannot read {line!r}")
    if root is None or stack:
        raise FormError(f"{path}: {'no object' if root is None else 'an object without end'}")
    return root


@cache
def load(unit: str) -> Form:
    """The description of one window, by its unit's name ("Unit2")."""
    path = FORMS_DIR / f"{unit}.form"
    return parse(path.read_text(encoding="utf-8"), path)


@cache
def by_caption(caption: str) -> Form:
    """The description of the window with that caption ("Healing...")."""
    for path in sorted(FORMS_DIR.glob("Unit*.form")):
        form = load(path.stem)
        if form.caption == caption:
            return form
    raise KeyError(f"no window captioned {caption!r} in {FORMS_DIR}")
