# SPDX-License-Identifier: MIT
# Starting and stopping the helper processes of a desktop test (X server, window manager,
# compositor, the program), each with its output in a log file of the test's work directory.
from __future__ import annotations

import os
import resource
import shutil
import signal
import subprocess
from pathlib import Path


def _allow_core_dumps() -> None:
    soft, hard = resource.getrlimit(resource.RLIMIT_CORE)
    resource.setrlimit(resource.RLIMIT_CORE, (hard, hard))


class Process:
    """A child process whose stdout and stderr go to files in the work directory."""

    def __init__(
        self,
        name: str,
        argv: list[str],
        work: Path,
        env: dict[str, str] | None = None,
        cwd: Path | None = None,
        pass_fds: tuple[int, ...] = (),
        separate_stderr: bool = False,
        core_dumps: bool = False,
    ) -> None:
        self.name = name
        self.argv = argv
        self.out_path = work / f"{name}.log"
        self.err_path = work / f"{name}.err" if separate_stderr else self.out_path
        out = open(self.out_path, "ab")
        err = open(self.err_path, "ab") if separate_stderr else subprocess.STDOUT
        try:
            self.popen = subprocess.Popen(
                argv,
                stdin=subprocess.DEVNULL,
                stdout=out,
                stderr=err,
                env=env,
                cwd=cwd,
                pass_fds=pass_fds,
                # Its own process group, so that a stop reaches what it starts itself.
                start_new_session=True,
                # Where a crash must show, let it leave its core file.
                preexec_fn=_allow_core_dumps if core_dumps else None,
            )
        finally:
            out.close()
            if separate_stderr:
                err.close()  # type: ignore[union-attr]

    @property
    def pid(self) -> int:
        return self.popen.pid

    def running(self) -> bool:
        return self.popen.poll() is None

    @property
    def returncode(self) -> int | None:
        return self.popen.poll()

    def stop(self, grace: float = 2.0) -> None:
        """TERM, a short grace, then KILL; reaps it."""
        if self.popen.poll() is not None:
            return
        try:
            self.popen.send_signal(signal.SIGTERM)
            self.popen.wait(grace)
        except subprocess.TimeoutExpired:
            self.popen.kill()
            self.popen.wait()
        except ProcessLookupError:
            pass

    def kill(self) -> None:
        if self.popen.poll() is None:
            self.popen.kill()
            self.popen.wait()

    def signal_group(self, sig: signal.Signals) -> None:
        """`sig` to the process's group: it and what it started itself (a session's bus, a
        window manager's helpers), unless the whole group has gone."""
        try:
            os.killpg(self.popen.pid, sig)
        except ProcessLookupError:
            pass

    def stop_group(self, grace: float = 2.0) -> None:
        """TERM to the whole group while the process runs, then as stop() does."""
        if self.running():
            self.signal_group(signal.SIGTERM)
            self.stop(grace)

    def kill_group(self) -> None:
        """KILL to the whole group while the process runs, as a crash would end it; reaps it."""
        if self.running():
            self.signal_group(signal.SIGKILL)
            self.kill()

    def output(self) -> str:
        return self.out_path.read_text(errors="replace") if self.out_path.exists() else ""

    def errors(self) -> str:
        return self.err_path.read_text(errors="replace") if self.err_path.exists() else ""


def run(argv: list[str], env: dict[str, str] | None = None, timeout: float = 10.0, check=False):
    """An X client or another short tool, with a time limit so that a wedged server cannot hang
    a test past its own deadlines."""
    try:
        return subprocess.run(
            argv, env=env, capture_output=True, text=True, timeout=timeout, check=check
        )
    except subprocess.TimeoutExpired as e:
        raise AssertionError(f"{' '.join(argv)!r} did not finish within {timeout} s") from e


def need(tool: str) -> str:
    """The tool's path; a clear failure where it is not installed."""
    path = shutil.which(tool)
    if path is None:
        raise AssertionError(f"expected the tool {tool!r} to be installed (scripts/setup.sh "
                             "installs it)")
    return path
