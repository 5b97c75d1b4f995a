# SPDX-License-Identifier: MIT
# The session's message bus. Every desktop session has one, and Qt looks for it as it starts
# (accessibility, the platform theme); without one, libdbus tries to start a bus of its own,
# fails, and leaves the memory of that attempt behind, which a sanitizer build reports as a leak
# of the program's. A private bus with no services to start: nothing else joins the test's
# desktop. Its socket is one of libdbus's own short names, since a test's work directory can be
# longer than a socket's name may be.
from __future__ import annotations

import os
from pathlib import Path

from . import timing
from .processes import Process, need

_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def _address_file(work: Path) -> Path:
    return work / "session-bus.address"


def address(work: Path) -> str | None:
    """The address of the test's session bus, None where the test has none."""
    path = _address_file(work)
    text = path.read_text() if path.exists() else ""
    # Written with its newline in one go: without the newline, not yet.
    return text.strip() if text.endswith("\n") else None


class SessionBus:
    def __init__(self, work: Path) -> None:
        config = work / "session-bus.conf"
        config.write_text(_CONFIG)
        fd = os.open(_address_file(work), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        try:
            self.process = Process(
                "session-bus",
                [need("dbus-daemon"), "--nofork", "--nopidfile", f"--config-file={config}",
                 f"--print-address={fd}"],
                work,
                pass_fds=(fd,),
            )
        finally:
            os.close(fd)

        def listening(seen):
            seen(f"bus {'running' if self.process.running() else 'ended'}")
            if not self.process.running():
                raise AssertionError(f"the session bus ended: {self.process.output()}")
            return address(work)

        self.address = timing.poll(timing.APPEAR, "the session bus to listen", listening)

    def stop(self) -> None:
        self.process.stop()
