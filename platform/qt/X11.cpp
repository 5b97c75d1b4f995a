// SPDX-License-Identifier: MIT
// What the X11 window manager needs told that Qt does not tell it: the program has one task-bar
// button, the main window's, so every other window asks to be left off the task bar.
#include "Peer.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(MENDORA_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstring>
#include <memory>
#endif

namespace platform {

#if defined(MENDORA_HAVE_XCB)
namespace {

xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_connection_t* x11Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace
#endif

void keepOffTaskbar(QWidget* window) {
#if defined(MENDORA_HAVE_XCB)
    xcb_connection_t* c = x11Connection();
    if (!c || !window || !window->isWindow())
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    static const xcb_atom_t netWmState = internAtom(c, "_NET_WM_STATE");
    static const xcb_atom_t skipTaskbar = internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    if (netWmState == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;

    if (!window->isVisible()) {
        // Before mapping the state is the client's to set; the window manager drops it on every
        // unmap, and Qt keeps what it finds when it adds its own states at the next show.
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(c, 0, id, netWmState, XCB_ATOM_ATOM, 0, 64);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(c, cookie, nullptr), &std::free);
        if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
            const int n = xcb_get_property_value_length(reply.get()) / 4;
            for (int i = 0; i < n; ++i)
                if (atoms[i] == skipTaskbar)
                    return;
        }
        xcb_change_property(c, XCB_PROP_MODE_APPEND, id, netWmState, XCB_ATOM_ATOM, 32, 1,
                            &skipTaskbar);
    } else {
        // A mapped window asks the window manager instead (EWMH: add, from a normal program).
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = netWmState;
        event.data.data32[0] = 1;
        event.data.data32[1] = skipTaskbar;
        event.data.data32[3] = 1;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        xcb_send_event(c, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_flush(c);
#else
    (void)window;
#endif
}

} // namespace platform
