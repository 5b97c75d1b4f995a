# SPDX-License-Identifier: MIT
# Fixtures of the desktop tests: a private Xvfb, a window manager on it (openbox unless a test
# asks for another), the real program, and on failure the logs and a picture of the screen kept
# in the artifacts folder (MENDORA_DESKTOP_ARTIFACTS) or where the work directory was made.
from __future__ import annotations

import os
import re
import shutil
import tempfile
from pathlib import Path

import pytest

from harness import program
from harness.desktop import Desktop, SoftChecks
from harness.processes import run
from harness.wm import ALL_WINDOW_MANAGERS, DESKTOPS, WINDOW_MANAGERS, Margins
from harness.xserver import Screen, XServer
from harness.xwindows import XDisplay


def pytest_addoption(parser):
    parser.addoption("--mendora", help="the program to test (default: MENDORA_BINARY, else "
                     "build/app/mendora)")
    parser.addoption("--wm", help="comma-separated window managers for the tests that run "
                     f"under each ({', '.join(WINDOW_MANAGERS)}; default: all)")


def pytest_configure(config):
    if config.getoption("--mendora"):
        os.environ["MENDORA_BINARY"] = str(Path(config.getoption("--mendora")).resolve())
    config.addinivalue_line("markers", "screen(width, height, dpi, extra): the X server's screen")
    config.addinivalue_line("markers", "margins(top, bottom, left, right): openbox's margins")
    config.addinivalue_line("markers", "monitors(rect, ...): RandR monitors, the first primary")
    config.addinivalue_line("markers", "every_wm: run once under each window manager")
    config.addinivalue_line("markers", "every_desktop: run once under each desktop's own window "
                            "manager")


def pytest_generate_tests(metafunc):
    every_wm = metafunc.definition.get_closest_marker("every_wm")
    every_desktop = metafunc.definition.get_closest_marker("every_desktop")
    if every_wm or every_desktop:
        chosen = metafunc.config.getoption("--wm")
        names = chosen.split(",") if chosen else list(WINDOW_MANAGERS)
        unknown = [n for n in names if n not in WINDOW_MANAGERS]
        if unknown:
            raise pytest.UsageError(f"unknown window manager(s): {', '.join(unknown)}")
        if every_desktop:
            names = [n for n in names if n in DESKTOPS]
        metafunc.parametrize("wm_name", names)


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_call(item):
    outcome = yield
    # The soft checks' misses fail the test itself (as an expected failure can be), at its end.
    soft = item.funcargs.get("checks")
    if outcome.excinfo is None and soft and soft.misses:
        raise AssertionError(f"{len(soft.misses)} check(s) failed along the way:\n"
                             + "\n".join(soft.misses))


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    outcome = yield
    rep = outcome.get_result()
    if not rep.failed:
        return
    item.mendora_failed = True
    # While the fixtures still stand: the screen and the window tree as the failure left them.
    work = item.funcargs.get("work")
    xserver = item.funcargs.get("xserver")
    if rep.when == "call" and work and xserver and xserver.running():
        x = item.funcargs.get("x")
        try:
            if x:
                x.image().save_png(work / "failure.png")
            tree = run(["xwininfo", "-root", "-tree"], env=dict(os.environ,
                                                                DISPLAY=xserver.display))
            (work / "failure-tree.txt").write_text(tree.stdout + tree.stderr)
        except Exception as e:
            rep.sections.append(("artifacts", f"no picture of the failure: {e}"))
    d = item.funcargs.get("desktop") or item.funcargs.get("app")
    for run_ in getattr(d, "runs", []):
        for what, text in (("stderr", run_.stderr()), ("stdout", run_.process.output())):
            if text.strip():
                tail = "\n".join(text.splitlines()[-40:])
                rep.sections.append((f"{run_.process.name} {what}", tail))


@pytest.fixture
def work(request):
    name = re.sub(r"[^\w.-]+", "_", request.node.name)
    path = Path(tempfile.mkdtemp(prefix=f"mendora-pytest.{name}."))
    yield path
    if not getattr(request.node, "mendora_failed", False):
        shutil.rmtree(path, ignore_errors=True)
        return
    keep = path
    if os.environ.get("MENDORA_DESKTOP_ARTIFACTS"):
        base = Path(os.environ["MENDORA_DESKTOP_ARTIFACTS"])
        base.mkdir(parents=True, exist_ok=True)
        keep = base / f"{request.module.__name__}.{name}"
        shutil.rmtree(keep, ignore_errors=True)
        try:
            shutil.copytree(path, keep, symlinks=True, ignore_dangling_symlinks=True)
        except shutil.Error:
            pass  # sockets (a session bus's) cannot be copied; the rest is
        shutil.rmtree(path, ignore_errors=True)
    print(f"logs and screenshots kept in {keep}")


@pytest.fixture
def screen(request) -> Screen:
    m = request.node.get_closest_marker("screen")
    return Screen(*m.args, **m.kwargs) if m else Screen()


@pytest.fixture
def xserver(work, screen):
    server = XServer(work, screen).start()
    yield server
    server.stop()


@pytest.fixture
def x(request, xserver):
    conn = XDisplay(xserver.display)
    m = request.node.get_closest_marker("monitors")
    if m:  # before any client looks at the screen; they last as long as this connection
        conn.set_monitors(list(m.args))
    yield conn
    conn.close()


@pytest.fixture
def wm_name() -> str:
    return "openbox"


@pytest.fixture
def wm(request, work, xserver, x, wm_name):
    m = request.node.get_closest_marker("margins")
    margins = Margins(*m.args, **m.kwargs) if m else Margins()
    manager = ALL_WINDOW_MANAGERS[wm_name](work, xserver.display, margins).start(x)
    yield manager
    manager.stop()


@pytest.fixture
def checks(work):
    return SoftChecks(work)


@pytest.fixture
def desktop(work, xserver, x, wm, checks):
    """The X server and window manager, the program not started yet."""
    d = Desktop(work, xserver, wm, x, program.binary(), checks)
    yield d
    for r in d.runs:
        r.stop()


@pytest.fixture
def app(desktop):
    """The desktop with the program started on it."""
    desktop.start_mendora()
    return desktop
