// SPDX-License-Identifier: MIT
// What the X11 window manager needs told that Qt does not tell it: the program has one task-bar
// button, the main window's, so every other window asks to be left off the task bar.
#include "Peer.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(MENDORA_HAVE_XCB)
#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#endif

namespace platform {

#if defined(MENDORA_HAVE_XCB)
namespace {

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_connection_t* x11Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The window manager owns _NET_WM_STATE while a window is mapped and drops it on every unmap;
// Qt unmaps a window to change its frame (the countdown's switch to the full-screen look) and
// maps it again at once, so a state set before the map can be wiped by the window manager's
// late handling of the unmap. Each change of the state is therefore checked, and the skip asked
// for again whenever it is missing from a window that is on screen.
class TaskbarKeeper : public QAbstractNativeEventFilter {
public:
    explicit TaskbarKeeper(xcb_connection_t* c)
        : c_(c), netWmState_(internAtom(c, "_NET_WM_STATE")),
          skipTaskbar_(internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR")) {}

    bool usable() const { return netWmState_ != XCB_ATOM_NONE && skipTaskbar_ != XCB_ATOM_NONE; }

    void keep(QWidget* window) {
        const auto id = static_cast<xcb_window_t>(window->winId());
        windows_[id] = window;
        if (hasSkip(id))
            return;
        if (window->isVisible())
            askWindowManager(id);
        else
            // Before mapping the state is the client's to set, and Qt keeps what it finds when
            // it adds its own states at the next show.
            xcb_change_property(c_, XCB_PROP_MODE_APPEND, id, netWmState_, XCB_ATOM_ATOM, 32, 1,
                                &skipTaskbar_);
        xcb_flush(c_);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        if (change->atom != netWmState_)
            return false;
        const auto it = windows_.find(change->window);
        if (it == windows_.end())
            return false;
        if (!it->second) {
            windows_.erase(it);
            return false;
        }
        if (it->second->isVisible() && !hasSkip(change->window)) {
            askWindowManager(change->window);
            xcb_flush(c_);
        }
        return false;
    }

private:
    bool hasSkip(xcb_window_t id) const {
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(c_, 0, id, netWmState_, XCB_ATOM_ATOM, 0, 64);
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c_, cookie, nullptr),
                                              &std::free);
        if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
            return false;
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int n = xcb_get_property_value_length(reply.get()) / 4;
        for (int i = 0; i < n; ++i)
            if (atoms[i] == skipTaskbar_)
                return true;
        return false;
    }

    // A mapped window asks the window manager (EWMH: add the state, from a normal program).
    void askWindowManager(xcb_window_t id) const {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = netWmState_;
        event.data.data32[0] = 1;
        event.data.data32[1] = skipTaskbar_;
        event.data.data32[3] = 1;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        xcb_send_event(c_, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    }

    xcb_connection_t* c_;
    xcb_atom_t netWmState_;
    xcb_atom_t skipTaskbar_;
    std::map<xcb_window_t, QPointer<QWidget>> windows_;
};

TaskbarKeeper* taskbarKeeper() {
    static TaskbarKeeper* keeper = []() -> TaskbarKeeper* {
        xcb_connection_t* c = x11Connection();
        if (!c)
            return nullptr;
        auto* k = new TaskbarKeeper(c);
        if (!k->usable()) {
            delete k;
            return nullptr;
        }
        qGuiApp->installNativeEventFilter(k);
        return k;
    }();
    return keeper;
}

} // namespace
#endif

void keepOffTaskbar(QWidget* window) {
#if defined(MENDORA_HAVE_XCB)
    if (!window || !window->isWindow())
        return;
    if (TaskbarKeeper* keeper = taskbarKeeper())
        keeper->keep(window);
#else
    (void)window;
#endif
}

} // namespace platform
