# SPDX-License-Identifier: MIT
# The desktop test harness: a private X server, a window manager and the real program, driven with
# real input and read back through the X protocol.
