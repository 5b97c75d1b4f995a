# SPDX-License-Identifier: MIT
# A window whose border may not be dragged to another size, resized all the same by a window
# manager that then drops the program's requests for its size back (as kwin and marco drop a
# size asked for while they hold the drag's grab; the test's tiny manager does so after its own
# drag): the program looks again at what the X server says and asks again, never for another
# size than its designed one, until the window has it.
import pytest

from harness import timing


@pytest.fixture
def wm_name() -> str:
    return "tinywm"


@pytest.mark.parametrize("drops", [1, 2])
def test_a_size_dropped_by_the_window_manager_is_asked_for_again(app, drops):
    main = app.main_window()
    designed = app.info(main.id).client.size
    assert designed[0] != designed[1], "a square window would not tell width from height"
    app.x.client_message(main.id, "_TINYWM_RESIZE", [designed[0] + 40, designed[1] + 90, drops])

    def log(kind: str) -> list[tuple[int, int]]:
        return [tuple(e["size"]) for e in app.wm.events()
                if e["event"] == kind and e.get("window") == main.id]

    def back(seen):
        size = app.info(main.id).client.size
        seen(f"client size {size}, designed {designed}; sizes dropped {log('dropped')}, "
             f"carried out {log('sized')}")
        return size == designed and len(log("dropped")) == drops

    timing.poll(3, "the main window's designed client size back after the drag", back)
    assert set(log("dropped") + log("sized")) == {designed}, (
        f"expected the program to ask for its designed size {designed} only\n"
        f"  saw: dropped {log('dropped')}, carried out {log('sized')}")
