# SPDX-License-Identifier: MIT
# Started where no window can be opened, the program says what is wrong in one line of its own
# and exits with status 1, instead of aborting with a core dump or passing on Qt's advice; Qt's
# own lines appear only when the user asks for them. Needs no X server.
import subprocess
from dataclasses import dataclass

import pytest

from harness import program



@dataclass
class Run:
    status: int
    lines: list[str]

    def __str__(self) -> str:
        said = "\n    ".join(self.lines) or "nothing"
        return f"{program.describe_status(self.status)}, said:\n    {said}"


def run_mendora(tmp_path, env: dict[str, str]) -> Run:
    r = subprocess.run(
        [str(program.binary())],
        env=program.environment(tmp_path, None, env),
        cwd=tmp_path,
        stdin=subprocess.DEVNULL,
        capture_output=True,
        text=True,
        timeout=20,
    )
    return Run(r.returncode, r.stderr.splitlines())


@dataclass(frozen=True)
class Case:
    env: dict[str, str]
    names: str = ""  # what the line must name
    mentions: str = ""  # and say
    # "one": the program's line alone; "more": Qt's own lines (asked for) before it; "any": the
    # program's line last, whatever Qt said before.
    lines: str = "one"


CASES = {
    "no display at all": Case({}, mentions="graphical desktop"),
    "an unreachable display": Case({"DISPLAY": ":65000"}, names=":65000",
                                   mentions="cannot reach the X display"),
    "a platform that does not exist": Case({"QT_QPA_PLATFORM": "nonsense"}, names="nonsense",
                                           mentions="has no platform plugin"),
    "no screen": Case({"QT_QPA_PLATFORM": "linuxfb:fb=/dev/nonexistent-fb"}, lines="any"),
    "Qt's plugin lines asked for": Case(
        {"QT_QPA_PLATFORM": "nonsense", "QT_DEBUG_PLUGINS": "1"}, names="nonsense",
        lines="more"),
    "Qt's logging asked for": Case(
        {"DISPLAY": ":65000", "QT_LOGGING_RULES": "qt.qpa.*=true"}, names=":65000",
        lines="more"),
}


@pytest.mark.parametrize("case", list(CASES.values()), ids=list(CASES))
def test_one_line_of_its_own_and_status_1(tmp_path, case):
    r = run_mendora(tmp_path, case.env)
    assert r.status == 1, f"expected exit status 1\n  saw: {r}"
    assert r.lines, f"expected a line saying what is wrong\n  saw: {r}"
    if case.lines == "one":
        assert len(r.lines) == 1, f"expected exactly one line\n  saw: {r}"
    elif case.lines == "more":
        assert len(r.lines) > 1, f"expected Qt's own lines before the program's\n  saw: {r}"
    last = r.lines[-1]
    assert last.startswith("mendora: "), f"expected the program's own last line\n  saw: {r}"
    assert case.names in last and case.mentions in last, (
        f"expected the line to name {case.names or case.mentions!r}\n  saw: {r}")
    assert "Reinstalling" not in last, f"expected no advice to reinstall\n  saw: {r}"
    assert not list(tmp_path.glob("core*")), "expected no core file"

