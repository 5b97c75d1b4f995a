# SPDX-License-Identifier: MIT
# Random input on the real program: bursts of xdotool events on its windows (clicks anywhere on
# them, their frames included; keys, Alt+F4 and Alt+F among them; minimising, moving, activating,
# close requests and close boxes; rapid double presses of "OK" and "Ok"). After each burst the
# program is alive, or ended with status 0 by a way of quitting that the burst took (then it is
# started again); no window is shown twice; a countdown on the screen goes on counting; its
# memory stays flat. At the end Alt+F, Q ends it with status 0 and leaves no window.
#
# MENDORA_RANDOM_SEED picks the sequence (a new one each run otherwise; the seed is printed and
# kept in the work directory), MENDORA_RANDOM_EVENTS how many events (300 by default; thousands
# for a long run by hand).
from __future__ import annotations

import os
import random

from harness import forms, timing
from harness.desktop import BOX_TITLE, HEALING_TITLE, MAIN_TITLE, PAST_TITLE, Desktop
from harness.geometry import Point, Rect
from harness.xwindows import Window

EVENTS = int(os.environ.get("MENDORA_RANDOM_EVENTS") or 300)
BURST = 25
# Keys and how often each comes; the ways of quitting rarer, so that a run gets deep enough.
KEYS = {"Return": 4, "space": 4, "Tab": 3, "shift+Tab": 2, "Up": 2, "Down": 2, "Left": 1,
        "Right": 1, "Escape": 2, "KP_Enter": 1, "alt+f": 2, "alt+F4": 1, "a": 1, "h": 1, "q": 1}
COUNTDOWNS = {HEALING_TITLE, PAST_TITLE}
# Found by this test and kept in test_minimise.py until it is mended: a minimised message box
# cannot be brought back, and the program takes no more input. Until then the random user does
# not minimise the box, so that the runs go on finding other things.
MINIMISED_BOX_IS_LOST = True
# Memory: showing every window once and the full-screen look's large text cost about 2.3 MB
# here; Qt's pixmap cache, where the style keeps what it drew, may grow to its 10 MB default
# limit. More than that above the level after the first bursts is growth that does not stop.
RSS_TOLERANCE_KB = 12 * 1024


def rss_kb(pid: int) -> int:
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError(f"no VmRSS for pid {pid}")


class RandomUser:
    """Picks and does one event at a time, writing each into the log."""

    def __init__(self, app: Desktop, rng: random.Random, log) -> None:
        self.app = app
        self.rng = rng
        self.log = log
        self.may_have_quit = False  # the burst took a way that can end the program

    def windows(self) -> list[Window]:
        return self.app.windows()

    def managed(self) -> list[Window]:
        return [w for w in self.windows() if not w.override]

    def event(self) -> str:
        kinds = [(self.click, 30), (self.key, 22), (self.press_button, 14), (self.double_ok, 6),
                 (self.menu, 6), (self.minimise, 4), (self.move, 4), (self.activate, 7),
                 (self.close, 7)]
        do = self.rng.choices([k for k, _ in kinds], [w for _, w in kinds])[0]
        return do()

    def _pick(self, windows: list[Window]) -> Window | None:
        return self.rng.choice(windows) if windows else None

    def click(self) -> str:
        w = self._pick(self.windows())
        if w is None:
            return self.key()
        area = w.outer if not w.override else w.client
        p = Point(area.x + self.rng.randrange(max(area.w, 1)),
                  area.y + self.rng.randrange(max(area.h, 1)))
        if w.override or w.title == MAIN_TITLE:
            self.may_have_quit = True  # a menu's Quit, the main window's close box
        self.app.input.click(p)
        return f"click {p.x},{p.y} on {w}"

    def key(self) -> str:
        k = self.rng.choices(list(KEYS), list(KEYS.values()))[0]
        if k in ("alt+F4", "q"):
            self.may_have_quit = True
        self.app.key(k)
        return f"key {k}"

    def _buttons(self, captions=None) -> list[tuple[Window, str, Rect]]:
        found = []
        for w in self.managed():
            try:
                form = forms.by_caption(w.title)
            except KeyError:
                continue  # the message box
            for c in form.walk():
                if c.cls == "TButton" and (captions is None or c.caption in captions):
                    found.append((w, c.caption, self.app.button(w.id, c.caption)))
        return found

    def press_button(self) -> str:
        choice = self._pick(self._buttons())
        if choice is None:
            return self.click()
        w, caption, r = choice
        self.app.click_rect(w.id, r)
        return f"press {caption!r} in {w}"

    def double_ok(self) -> str:
        choice = self._pick(self._buttons({"OK", "Ok"}))
        if choice is None:
            return self.press_button()
        w, caption, r = choice
        p = self.app.client_point(w.id, r.centre)
        self.app.input.xdotool("mousemove", p.x, p.y, "click", "--repeat", 2, "--delay", 5, 1)
        return f"double press {caption!r} in {w}"

    def menu(self) -> str:
        letter = self.rng.choices(["a", "h", "q", "Escape"], [3, 3, 1, 2])[0]
        self.may_have_quit |= letter == "q"
        self.app.key("alt+f")
        self.app.key(letter)
        return f"Alt+F then {letter}"

    def minimise(self) -> str:
        w = self._pick([w for w in self.managed()
                        if not (MINIMISED_BOX_IS_LOST and w.title == BOX_TITLE)])
        if w is None:
            return self.key()
        self.app.input.window("windowminimize", w.id)
        return f"minimise {w}"

    def move(self) -> str:
        w = self._pick(self.managed())
        if w is None:
            return self.key()
        s = self.app.screen
        x, y = self.rng.randrange(-40, s.w - 40), self.rng.randrange(0, s.h - 40)
        self.app.input.xdotool("windowmove", w.id, x, y, check=False)
        return f"move {w} to {x},{y}"

    def activate(self) -> str:
        # The main window too when it is minimised: that is what its task-bar button does.
        ids = {w.id for w in self.managed()} | {self.app.main.id}
        wid = self.rng.choice(sorted(ids))
        self.app.input.window("windowactivate", wid)
        return f"activate {wid:#x}"

    def close(self) -> str:
        # The main window's close ends the run: rarer than the others', so that a run of the
        # program lasts long enough for its memory to tell.
        w = self._pick(self.managed())
        if w is None:
            return self.key()
        if w.title == MAIN_TITLE and self.rng.random() < 0.8:
            return self.press_button()
        self.may_have_quit |= w.title == MAIN_TITLE
        e = self.app.x.frame_extents(w.id)
        if e.top and self.rng.random() < 0.5:
            f = self.app.frame(w.id)
            p = Point(f.right - e.right - 8, f.y + e.top // 2)
            self.app.input.click(p)
            return f"click the close box of {w} at {p.x},{p.y}"
        # As a task bar's or a pager's close does: the window manager asks the window.
        self.app.x.client_message(w.id, "_NET_CLOSE_WINDOW", [0, 2])
        return f"close request to {w}"


def check_burst(app: Desktop, rss_level: list[int]) -> int:
    """What must hold after a burst, for a program that is still running; its memory (kB)."""
    shown = [w for w in app.windows() if not w.override]
    titles = [w.title for w in shown]
    twice = {t for t in titles if titles.count(t) > 1}
    assert not twice, f"expected no window shown twice\n  saw: {app.describe()}"

    # A countdown on top of everything, with no menu over it, goes on at its next tick (or hides
    # at its end).
    stack = app.x.stacking()
    full = app.fullscreen_window()
    popups = [w for w in app.windows() if w.override]
    if (full and full.title in COUNTDOWNS and stack and stack[-1] == full.id and not popups
            and BOX_TITLE not in titles):
        panel = forms.by_caption(full.title).control("Panel1")
        before = app.screenshot(panel)

        def goes_on(seen):
            seen(f"the count unchanged on {full}")
            return not app.mapped(full.id) or app.screenshot(panel) != before

        timing.poll(1.5, f"the countdown {full.title!r} to go on counting", goes_on)

    rss = rss_kb(app.mendora.pid)
    if len(rss_level) < 2:
        rss_level.append(rss)  # the level once the first bursts have shown most windows
    else:
        assert rss <= max(rss_level) + RSS_TOLERANCE_KB, (
            f"expected the memory to stay flat (at most {RSS_TOLERANCE_KB} kB over "
            f"{max(rss_level)} kB)\n  saw: {rss} kB")
    return rss


def every_window(app: Desktop) -> str:
    """The program's windows, shown or not, with their ICCCM state: where a run got to."""
    return "; ".join(f"{w} {app.x.wm_state(w.id) or '-'}" for w in
                     app.x.windows_of(app.mendora.pid, viewable_only=False) if w.title)


def wind_down(app: Desktop) -> None:
    """Dismisses a message box and a menu, brings the main window back, then File > Quit."""
    for _ in range(3):
        box = app.find(BOX_TITLE)
        if box:
            app.input.window("windowactivate", box.id)
            app.key("Return")
            app.wait_unmapped(box.id)
        if any(w.override for w in app.windows()):
            app.key("Escape")
            timing.poll(timing.APPEAR, "the menu to close", lambda seen: not any(
                w.override for w in app.windows()))
    app.activate(app.main.id)
    try:
        app.menu_command("q")
    except timing.Miss as e:
        raise AssertionError(f"{e}\n  the program's windows: {every_window(app)}") from None


def test_random_input(app, request):
    seed = int(os.environ.get("MENDORA_RANDOM_SEED") or random.SystemRandom().randrange(2**32))
    again = f"MENDORA_RANDOM_SEED={seed} MENDORA_RANDOM_EVENTS={EVENTS}"
    print(f"random input: {again}")
    (app.work / "seed").write_text(again + "\n")
    rng = random.Random(seed)
    log = open(app.work / "events.log", "w", buffering=1)
    user = RandomUser(app, rng, log)
    app.main_window()
    rss_level: list[int] = []
    burst: list[str] = []
    restarts = 0
    growth = 0  # the most memory above its level after the first bursts, over all runs (kB)
    for n in range(EVENTS):
        try:
            burst.append(user.event())
        except AssertionError as e:
            burst.append(f"(an event could not be done: {e})")
        log.write(f"{n}: {burst[-1]}\n")
        if len(burst) < BURST and n < EVENTS - 1:
            continue
        what = f"after events {n + 1 - len(burst)} to {n} ({again}):\n    " + "\n    ".join(burst)
        if app.mendora.running():
            log.write(f"-- {every_window(app)}\n")
            try:
                rss = check_burst(app, rss_level)
                growth = max(growth, rss - max(rss_level))
                log.write(f"-- memory {rss} kB\n")
            except AssertionError as e:
                if app.mendora.running():  # else it ended meanwhile, as the burst asked
                    raise AssertionError(f"{e}\n  {what}") from None
        if not app.mendora.running():
            status = app.mendora.process.returncode
            assert status == 0 and user.may_have_quit, (
                f"expected the program alive, or ended by a way of quitting with status 0, "
                f"{what}\n  saw: status {status}")
            log.write("-- ended with status 0; started again\n")
            restarts += 1
            app.start_mendora()
            app.main_window()
            rss_level.clear()
        user.may_have_quit = False
        burst = []

    print(f"{EVENTS} events, the program ended and was started again {restarts} time(s); "
          f"its memory grew at most {growth} kB above its level after the first bursts")
    if app.mendora.running():
        wind_down(app)
        pid = app.mendora.pid
        status = app.wait_exit()
        assert status == 0, f"expected exit status 0 after File > Quit at the end\n  saw: {status}"
        left = app.x.windows_of(pid, viewable_only=False)
        assert not left, f"expected no window left\n  saw: {', '.join(map(str, left))}"
