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
# for a long run by hand). What the user does depends on what is on the screen, and that on time
# too, so a seed may not lead the same way twice: MENDORA_RANDOM_REPLAY=.../events.jsonl (kept
# with a failure's logs) does the very same events again.
from __future__ import annotations

import json
import os
import random
import time
from dataclasses import dataclass

from harness import forms, program, timing
from harness.desktop import BOX_TITLE, HEALING_TITLE, MAIN_TITLE, PAST_TITLE, Desktop
from harness.geometry import Point
from harness.xwindows import Window

EVENTS = int(os.environ.get("MENDORA_RANDOM_EVENTS") or 300)
BURST = 25
# Keys and how often each comes; the ways of quitting rarer, so that a run gets deep enough.
KEYS = {"Return": 4, "space": 4, "Tab": 3, "shift+Tab": 2, "Up": 2, "Down": 2, "Left": 1,
        "Right": 1, "Escape": 2, "KP_Enter": 1, "alt+f": 2, "alt+F4": 1, "a": 1, "h": 1, "q": 1}
COUNTDOWNS = {HEALING_TITLE, PAST_TITLE}
# Memory, measured here: after the first two bursts a run of the program grew by up to 7.5 MB
# more (windows shown for the first time, glyphs of the full-screen look's large text, the
# style's pixmap cache), then stayed within 0.2 MB over 2,000 further events. More than 12 MB
# above that early level is growth that does not stop.
RSS_TOLERANCE_KB = 12 * 1024
# Under AddressSanitizer freed memory waits in its quarantine (256 MB by default) and the shadow
# memory grows with it, so the resident size grows without a leak; LeakSanitizer looks for
# leaks at the end instead.
COUNT_MEMORY = not program.sanitized(program.binary())


def rss_kb(pid: int) -> int:
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError(f"no VmRSS for pid {pid}")


@dataclass(frozen=True)
class Step:
    """One event, as done and as logged (events.jsonl replays a run exactly)."""

    kind: str  # click, double, key, keys, minimise, move, activate, close
    args: tuple
    text: str
    may_quit: bool = False  # a way that can end the program (a menu's Quit, the main window's
    # close box or close request, Alt+F4, Q)

    def json(self) -> str:
        return json.dumps({"kind": self.kind, "args": self.args, "text": self.text,
                           "may_quit": self.may_quit})

    @staticmethod
    def load(line: str) -> Step:
        d = json.loads(line)
        return Step(d["kind"], tuple(d["args"]), d["text"], d["may_quit"])


class RandomUser:
    """Picks one event at a time from what is on the screen."""

    def __init__(self, app: Desktop, rng: random.Random) -> None:
        self.app = app
        self.rng = rng

    def windows(self) -> list[Window]:
        return self.app.windows()

    def managed(self) -> list[Window]:
        return [w for w in self.windows() if not w.override]

    def next(self) -> Step:
        kinds = [(self.click, 30), (self.key, 22), (self.press_button, 14), (self.double_ok, 6),
                 (self.menu, 6), (self.minimise, 4), (self.move, 4), (self.activate, 7),
                 (self.close, 7)]
        pick = self.rng.choices([k for k, _ in kinds], [w for _, w in kinds])[0]
        return pick()

    def _pick(self, windows: list[Window]) -> Window | None:
        return self.rng.choice(windows) if windows else None

    def click(self) -> Step:
        w = self._pick(self.windows())
        if w is None:
            return self.key()
        # Frames included, their buttons too.
        area = w.client if w.override else w.outer
        p = Point(area.x + self.rng.randrange(max(area.w, 1)),
                  area.y + self.rng.randrange(max(area.h, 1)))
        return Step("click", (p.x, p.y), f"click {p.x},{p.y} on {w}",
                    w.override or w.title == MAIN_TITLE)

    def key(self) -> Step:
        k = self.rng.choices(list(KEYS), list(KEYS.values()))[0]
        return Step("key", (k,), f"key {k}", k in ("alt+F4", "q"))

    def _buttons(self, captions=None) -> list[tuple[Window, str, Point]]:
        found = []
        for w in self.managed():
            try:
                form = forms.by_caption(w.title)
            except KeyError:
                continue  # the message box
            for c in form.walk():
                if c.cls == "TButton" and (captions is None or c.caption in captions):
                    centre = self.app.button(w.id, c.caption).centre
                    found.append((w, c.caption, self.app.client_point(w.id, centre)))
        return found

    def press_button(self) -> Step:
        choice = self._pick(self._buttons())
        if choice is None:
            return self.click()
        w, caption, p = choice
        return Step("click", (p.x, p.y), f"press {caption!r} in {w}")

    def double_ok(self) -> Step:
        choice = self._pick(self._buttons({"OK", "Ok"}))
        if choice is None:
            return self.press_button()
        w, caption, p = choice
        return Step("double", (p.x, p.y), f"double press {caption!r} in {w}")

    def menu(self) -> Step:
        letter = self.rng.choices(["a", "h", "q", "Escape"], [3, 3, 1, 2])[0]
        return Step("keys", ("alt+f", letter), f"Alt+F then {letter}", letter == "q")

    def minimise(self) -> Step:
        w = self._pick(self.managed())
        if w is None:
            return self.key()
        return Step("minimise", (w.id,), f"minimise {w}")

    def move(self) -> Step:
        w = self._pick(self.managed())
        if w is None:
            return self.key()
        s = self.app.screen
        x, y = self.rng.randrange(-40, s.w - 40), self.rng.randrange(0, s.h - 40)
        return Step("move", (w.id, x, y), f"move {w} to {x},{y}")

    def activate(self) -> Step:
        # The main window too when it is minimised: that is what its task-bar button does.
        ids = {w.id for w in self.managed()} | {self.app.main.id}
        wid = self.rng.choice(sorted(ids))
        return Step("activate", (wid,), f"activate {wid:#x}")

    def close(self) -> Step:
        w = self._pick(self.managed())
        if w is None:
            return self.key()
        # The main window's close ends the run: rarer than the others', so that a run of the
        # program lasts long enough for its memory to tell.
        if w.title == MAIN_TITLE and self.rng.random() < 0.8:
            return self.press_button()
        main = w.title == MAIN_TITLE
        e = self.app.x.frame_extents(w.id)
        if e.top and self.rng.random() < 0.5:
            f = self.app.frame(w.id)
            p = Point(f.right - e.right - 8, f.y + e.top // 2)
            return Step("click", (p.x, p.y), f"click the close box of {w} at {p.x},{p.y}", main)
        # As a task bar's or a pager's close does: the window manager asks the window.
        return Step("close", (w.id,), f"close request to {w}", main)


def do(app: Desktop, step: Step) -> None:
    a = step.args
    if step.kind == "click":
        app.input.click(Point(*a))
    elif step.kind == "double":
        app.input.xdotool("mousemove", a[0], a[1], "click", "--repeat", 2, "--delay", 5, 1)
    elif step.kind in ("key", "keys"):
        for k in a:
            app.key(k)
    elif step.kind == "minimise":
        app.input.window("windowminimize", a[0])
    elif step.kind == "move":
        app.input.xdotool("windowmove", *a, check=False)
    elif step.kind == "activate":
        app.input.window("windowactivate", a[0])
    elif step.kind == "close":
        app.x.client_message(a[0], "_NET_CLOSE_WINDOW", [0, 2])
    else:
        raise ValueError(f"no such event: {step.kind}")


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
    if not COUNT_MEMORY:
        return rss
    if len(rss_level) < 2:
        rss_level.append(rss)  # the level once the first bursts have shown most windows
    else:
        assert rss <= max(rss_level) + RSS_TOLERANCE_KB, (
            f"expected the memory to stay flat (at most {RSS_TOLERANCE_KB} kB over "
            f"{max(rss_level)} kB)\n  saw: {rss} kB")
    return rss


def ending(app: Desktop) -> bool:
    """Its main window destroyed while its process lives: it is on its way out, and its end counts
    for the burst that quit. A sanitizer build's leak check at the end takes a while (0.3 s here),
    long enough on a busy machine for the process to outlive the check of that burst."""
    if not app.mendora.running():
        return False
    return not any(w.title == MAIN_TITLE for w in
                   app.x.windows_of(app.mendora.pid, viewable_only=False))


def every_window(app: Desktop) -> str:
    """The program's windows, shown or not, with their ICCCM state: where a run got to."""
    return "; ".join(f"{w} {app.x.wm_state(w.id) or '-'}" for w in
                     app.x.windows_of(app.mendora.pid, viewable_only=False) if w.title)


def wind_down(app: Desktop) -> None:
    """Brings the main window back, dismisses a message box and a menu, then File > Quit."""
    for _ in range(3):
        # A box minimised with the program comes back on top of the main window.
        app.input.window("windowactivate", app.main.id)

        def settled(seen):
            iconic = [w for w in app.x.windows_of(app.mendora.pid, viewable_only=False)
                      if w.title == BOX_TITLE and app.x.wm_state(w.id) == "Iconic"]
            seen(f"active {app.x.active():#x}; the program's windows: {every_window(app)}")
            return app.find(BOX_TITLE) is not None or (not iconic and app.is_active(app.main.id))

        timing.poll(timing.APPEAR, "the main window active, or its message box back", settled)
        box = app.find(BOX_TITLE)
        if box:
            app.activate(box.id)  # Enter goes to whichever window has the focus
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


def test_random_input(app):
    replay = os.environ.get("MENDORA_RANDOM_REPLAY")
    seed = int(os.environ.get("MENDORA_RANDOM_SEED") or random.SystemRandom().randrange(2**32))
    steps = [Step.load(line) for line in open(replay)] if replay else None
    again = (f"MENDORA_RANDOM_REPLAY={replay}" if replay else
             f"MENDORA_RANDOM_SEED={seed} MENDORA_RANDOM_EVENTS={EVENTS}")
    print(f"random input: {again}")
    (app.work / "seed").write_text(again + "\n")
    user = RandomUser(app, random.Random(seed))
    log = open(app.work / "events.log", "w", buffering=1)
    logged = open(app.work / "events.jsonl", "w", buffering=1)
    app.main_window()
    rss_level: list[int] = []
    burst: list[Step] = []
    restarts = 0
    growth = 0  # the most memory above its level after the first bursts, over all runs (kB)
    count = len(steps) if steps is not None else EVENTS
    for n in range(count):
        step = steps[n] if steps is not None else user.next()
        burst.append(step)
        log.write(f"{n}: {step.text}\n")
        logged.write(step.json() + "\n")
        try:
            do(app, step)
        except AssertionError as e:
            log.write(f"   (could not be done: {e})\n")
        if len(burst) < BURST and n < count - 1:
            continue
        what = (f"after events {n + 1 - len(burst)} to {n} ({again}; events.jsonl in the work "
                "directory replays them):\n    " + "\n    ".join(s.text for s in burst))
        if app.mendora.running():
            log.write(f"-- {every_window(app)}\n")
            try:
                rss = check_burst(app, rss_level)
                growth = max(growth, rss - max(rss_level, default=rss))
                log.write(f"-- memory {rss} kB\n")
            except AssertionError as e:
                if app.mendora.running() and not ending(app):  # else it ended, as the burst asked
                    raise AssertionError(f"{e}\n  {what}") from None
        if ending(app):
            started = time.monotonic()
            app.wait_exit()
            gone = (f"its windows gone after event {n}; it ended "
                    f"{time.monotonic() - started:.1f} s later")
            log.write(f"-- {gone}\n")
            print(gone)
        if not app.mendora.running():
            status = app.mendora.process.returncode
            assert status == 0 and any(s.may_quit for s in burst), (
                f"expected the program alive, or ended by a way of quitting with status 0, "
                f"{what}\n  saw: status {status}")
            log.write("-- ended with status 0; started again\n")
            restarts += 1
            app.start_mendora()
            app.main_window()
            rss_level.clear()
        burst = []

    memory = (f"its memory grew at most {growth} kB above its level after the first bursts"
              if COUNT_MEMORY else "its memory not counted (a sanitizer build)")
    print(f"{count} events, the program ended and was started again {restarts} time(s); {memory}")
    if app.mendora.running():
        wind_down(app)
        pid = app.mendora.pid
        status = app.wait_exit()
        assert status == 0, f"expected exit status 0 after File > Quit at the end\n  saw: {status}"
        left = app.x.windows_of(pid, viewable_only=False)
        assert not left, f"expected no window left\n  saw: {', '.join(map(str, left))}"
