# SPDX-License-Identifier: MIT
# Losing the display (the X server ends, or xkill cuts the program's connection) in each state
# the program can be in: it ends within a second with status 1, having said so in one line of its
# own that names the display, and leaves no core file (nor, in the sanitizer build, a report).
import pytest

from harness import program, timing
from harness.desktop import BOX_TITLE, CODING_TITLE, HEALING_TITLE
from harness.processes import run


def idle(app) -> int:
    return app.main.id


def counting(app) -> int:
    app.start_countdown("Healing", HEALING_TITLE)
    full = app.wait_fullscreen()
    app.wait_black_screen()
    return full


def menu_open(app) -> int:
    app.key_to(app.main.id, "alt+f")
    timing.poll(timing.APPEAR, "the File menu to open after Alt+F", app.menu_open)
    return next(w.id for w in app.windows() if w.override)


def message_box_open(app) -> int:
    coding = app.show(CODING_TITLE)
    app.press(coding, "Ok")
    return app.wait_window(BOX_TITLE)


def server_killed(app, wid: int) -> None:
    app.x.close()  # the test's own connection would only see the same end
    app.xserver.kill()


def connection_killed(app, wid: int) -> None:
    # XKillClient on a window of the program: the server closes the program's connection.
    r = run(["xkill", "-id", str(wid)], env={"DISPLAY": app.xserver.display, "PATH": "/usr/bin"})
    assert r.returncode == 0, f"expected xkill to succeed\n  saw: {r.stderr.strip()}"


@pytest.mark.parametrize("lose", [server_killed, connection_killed], ids=["Xvfb", "xkill"])
@pytest.mark.parametrize("reach", [idle, counting, menu_open, message_box_open],
                         ids=lambda f: f.__name__)
def test_ends_with_one_line_and_status_1(desktop, reach, lose):
    app = desktop
    app.start_mendora(core_dumps=True)
    app.main_window()
    wid = reach(app)
    display = app.xserver.display
    before = app.mendora.stderr()
    lose(app, wid)
    try:
        status = app.wait_exit(1)
    except timing.Miss:
        raise AssertionError(f"expected the program to end within "
                             f"{timing.scaled(1):g} s of losing {display}") from None
    said = app.mendora.stderr_lines()
    report = f"{program.describe_status(status)}, said:\n    " + "\n    ".join(said or ["nothing"])
    assert status == 1, f"expected exit status 1\n  saw: {report}"
    assert not before, f"expected nothing on stderr before the display was lost\n  saw: {before}"
    assert len(said) == 1 and said[0].startswith("mendora: ") and display in said[0], (
        f"expected one line of the program's own naming the display {display}\n  saw: {report}")
    assert not list(app.work.glob("core*")), "expected no core file"
