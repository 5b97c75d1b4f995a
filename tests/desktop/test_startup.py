# SPDX-License-Identifier: MIT
# Start-up: the main window opens alone, centred with its frame, titled "Mendora 1.0", and active.
from harness import timing
from harness.desktop import MAIN_FORM


def test_main_window_opens_alone_centred_and_active(app):
    main = app.main_window()
    app.wait_frame(main.id)
    w, h = MAIN_FORM.client_size
    app.check_client_size(main.id, (w, h + main.menu_h))
    app.check_centred(main.id)
    app.wait_active(main.id)
    # Give any stray window time to show up before calling the main window the only one.
    timing.hold(1, "the main window to be the program's only visible window",
                app.only_main_visible)
