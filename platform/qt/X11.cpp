// SPDX-License-Identifier: MIT
// What the X11 window manager needs told that Qt does not tell it: the program has one task-bar
// button, the main window's, so every other window asks to be left off the task bar; a window
// shown full screen names that state first; and a window another program destroys is noticed,
// so that it can come back. Also tells whether the display connection has broken.
#include "Native.h"
#include "Widgets.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(MENDORA_HAVE_XCB)
#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>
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

// How many times a window asks the window manager again, per show, for a state it dropped. A
// window manager that rewrites the state on every request would otherwise keep both busy.
constexpr int kAsksPerShow = 3;

class X11Windowing : public NativeWindowing, public QAbstractNativeEventFilter {
public:
    explicit X11Windowing(xcb_connection_t* c)
        : c_(c), root_(xcb_setup_roots_iterator(xcb_get_setup(c)).data->root),
          netSupported_(internAtom(c, "_NET_SUPPORTED")),
          supportingWmCheck_(internAtom(c, "_NET_SUPPORTING_WM_CHECK")),
          netWmState_(internAtom(c, "_NET_WM_STATE")),
          skipTaskbar_(internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR")),
          fullScreen_(internAtom(c, "_NET_WM_STATE_FULLSCREEN")),
          allowedActions_(internAtom(c, "_NET_WM_ALLOWED_ACTIONS")),
          maximizeHorz_(internAtom(c, "_NET_WM_ACTION_MAXIMIZE_HORZ")),
          motifHints_(internAtom(c, "_MOTIF_WM_HINTS")) {
        qGuiApp->installNativeEventFilter(this);
    }
    ~X11Windowing() override {
        if (qGuiApp)
            qGuiApp->removeNativeEventFilter(this);
    }

    bool windowManagerDoesFullScreen() const override { return windowManagerSupports(fullScreen_); }

    bool canForbidDragResize() const override { return windowManagerSupports(maximizeHorz_); }

    void forbidDragResize(QWidget* window) override {
        if (motifHints_ == XCB_ATOM_NONE)
            return;
        const auto id = static_cast<xcb_window_t>(window->winId());
        Watched& entry = watched_[id];
        entry.window = window;
        entry.singleBorder = true;
        writeMotifHints(id, entry.resizable);
    }

    bool connectionBroken() const override { return xcb_connection_has_error(c_) != 0; }

    std::string displayName() const override {
        const QByteArray name = qgetenv("DISPLAY");
        return name.isEmpty() ? std::string(":0") : name.toStdString();
    }

    void keepOffTaskbar(QWidget* window, bool fullScreen) override {
        if (netWmState_ == XCB_ATOM_NONE || skipTaskbar_ == XCB_ATOM_NONE)
            return;
        const auto id = static_cast<xcb_window_t>(window->winId());
        Watched& entry = watched_[id];
        entry.window = window;
        entry.keepOffTaskbar = true;
        // A show is a map: a window on the screen changing its state in place (the switch to
        // full screen) gets no new tries.
        if (!window->isVisible())
            entry.asksLeft = windowManagerSupports(skipTaskbar_) ? kAsksPerShow : 0;
        else if (!windowManagerSupports(skipTaskbar_))
            entry.asksLeft = 0;
        std::vector<xcb_atom_t> states = stateOf(id);
        if (contains(states, skipTaskbar_))
            return;
        if (window->isVisible()) {
            ask(entry, id);
        } else {
            // Before mapping, the state is the client's to set, and Qt keeps what it finds when
            // it adds its own states at the show. Some window managers read only the first
            // atom, so the full-screen state goes first, also before states left from the last
            // show.
            if (fullScreen) {
                std::erase(states, fullScreen_);
                states.insert(states.begin(), fullScreen_);
            }
            states.push_back(skipTaskbar_);
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id, netWmState_, XCB_ATOM_ATOM, 32,
                                static_cast<uint32_t>(states.size()), states.data());
        }
        xcb_flush(c_);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto& change = *static_cast<const xcb_property_notify_event_t*>(message);
            if (change.atom == netWmState_)
                stateChanged(change);
            else if (change.atom == allowedActions_)
                actionsChanged(change.window);
            break;
        }
        case XCB_DESTROY_NOTIFY:
            destroyed(static_cast<const xcb_destroy_notify_event_t*>(message)->window);
            break;
        default:
            break;
        }
        return false;
    }

    void watch(QWidget* window, std::function<void()> lost) override {
        Watched& entry = watched_[static_cast<xcb_window_t>(window->winId())];
        entry.window = window;
        entry.lost = std::move(lost);
    }

    void noticeLoss(QWidget* window) override {
        const auto it = std::find_if(lost_.begin(), lost_.end(),
                                     [window](const auto& l) { return l.second.window == window; });
        if (it != lost_.end())
            deliverLoss(it->first);
    }

    void fillWhenResized(QWidget* window, std::optional<QColor> fill) override {
        const auto id = static_cast<xcb_window_t>(window->internalWinId());
        if (!id)
            return;
        if (fill) {
            // Forgetting the contents on a resize makes the server paint the background.
            const uint32_t values[] = {fill->rgb() & 0xffffffu, XCB_GRAVITY_BIT_FORGET};
            xcb_change_window_attributes(c_, id, XCB_CW_BACK_PIXEL | XCB_CW_BIT_GRAVITY, values);
        } else {
            // What Qt gives its windows: the program paints everything, and keeps its picture.
            const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, XCB_GRAVITY_NORTH_WEST};
            xcb_change_window_attributes(c_, id, XCB_CW_BACK_PIXMAP | XCB_CW_BIT_GRAVITY, values);
        }
        xcb_flush(c_);
    }

private:
    struct Watched {
        QPointer<QWidget> window;
        bool singleBorder = false;
        bool resizable = false;
        bool keepOffTaskbar = false;
        int asksLeft = 0;
        std::function<void()> lost;
    };
    // Windows destroyed by others whose notice the program has yet to act on.
    struct Lost {
        QPointer<QWidget> window;
        std::function<void()> lost;
    };

    // Qt destroys native windows of its own when it changes a window's flags or deletes it; it
    // has let go of them by the time the notice arrives. A window Qt still holds was destroyed
    // by another program (xkill -frame, a window manager's forced close, a test tool).
    void destroyed(xcb_window_t id) {
        const auto it = watched_.find(id);
        if (it == watched_.end())
            return;
        const QPointer<QWidget> window = it->second.window;
        std::function<void()> lost = std::move(it->second.lost);
        watched_.erase(it);
        if (!window || !lost || window->internalWinId() != id)
            return;
        // Not while Qt goes through the events it has read; input read with the notice is
        // handled first, so a show it asks for catches up with the notice (noticeLoss).
        lost_[id] = {window, std::move(lost)};
        QTimer::singleShot(0, window, [this, id] { deliverLoss(id); });
    }

    void deliverLoss(xcb_window_t id) {
        const auto it = lost_.find(id);
        if (it == lost_.end())
            return;
        Lost loss = std::move(it->second);
        lost_.erase(it);
        if (loss.window)
            loss.lost();
    }

    static bool contains(const std::vector<xcb_atom_t>& atoms, xcb_atom_t atom) {
        return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
    }

    std::vector<xcb_atom_t> atomList(xcb_window_t id, xcb_atom_t property) const {
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(c_, 0, id, property, XCB_ATOM_ATOM, 0, 1024);
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c_, cookie, nullptr),
                                              &std::free);
        if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
            return {};
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int n = xcb_get_property_value_length(reply.get()) / 4;
        return {atoms, atoms + n};
    }

    std::vector<xcb_atom_t> stateOf(xcb_window_t id) const { return atomList(id, netWmState_); }

    // A window manager that has left (or crashed) can leave its _NET_SUPPORTED behind; only
    // one whose check window still exists is asked.
    bool windowManagerSupports(xcb_atom_t atom) const {
        if (netSupported_ == XCB_ATOM_NONE || supportingWmCheck_ == XCB_ATOM_NONE)
            return false;
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(c_, 0, root_, supportingWmCheck_, XCB_ATOM_WINDOW, 0, 1);
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c_, cookie, nullptr),
                                              &std::free);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4)
            return false;
        const xcb_window_t check =
            *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
        Reply<xcb_get_geometry_reply_t> alive(
            xcb_get_geometry_reply(c_, xcb_get_geometry(c_, check), nullptr), &std::free);
        return alive && contains(atomList(root_, netSupported_), atom);
    }

    // The frame functions and decorations in the Motif hints: Qt always offers resizing for a
    // framed window.
    void writeMotifHints(xcb_window_t id, bool resizable) {
        constexpr uint32_t functions = 1, decorations = 2;
        constexpr uint32_t funcResize = 2, funcMove = 4, funcMinimize = 8, funcMaximize = 16,
                           funcClose = 32;
        constexpr uint32_t decorBorder = 2, decorTitle = 8, decorMenu = 16, decorMinimize = 32,
                           decorMaximize = 64;
        const uint32_t hints[5] = {
            functions | decorations,
            funcMove | funcMinimize | funcMaximize | funcClose | (resizable ? funcResize : 0),
            decorBorder | decorTitle | decorMenu | decorMinimize | decorMaximize, 0, 0};
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id, motifHints_, motifHints_, 32, 5, hints);
        xcb_flush(c_);
    }

    // Some window managers (openbox) offer maximising only to windows they may also resize,
    // and draw the maximise box all the same. There the window lets them resize it, so that
    // the box works, and takes back any size but its own while it is not maximised.
    void actionsChanged(xcb_window_t id) {
        const auto it = watched_.find(id);
        if (it == watched_.end() || !it->second.singleBorder || !it->second.window ||
            it->second.resizable)
            return;
        const std::vector<xcb_atom_t> actions = atomList(id, allowedActions_);
        if (actions.empty() || contains(actions, maximizeHorz_))
            return;
        it->second.resizable = true;
        writeMotifHints(id, true);
    }

    void stateChanged(const xcb_property_notify_event_t& change) {
        const auto it = watched_.find(change.window);
        if (it == watched_.end())
            return;
        if (!it->second.window) {
            watched_.erase(it);
            return;
        }
        Watched& entry = it->second;
        if (entry.keepOffTaskbar && entry.window->isVisible() &&
            !contains(stateOf(change.window), skipTaskbar_)) {
            ask(entry, change.window);
            xcb_flush(c_);
        }
    }

    // A mapped window asks the window manager (EWMH: add the state, from a normal program),
    // only where the window manager says it knows the state, and only a few times per show.
    void ask(Watched& entry, xcb_window_t id) {
        if (entry.asksLeft <= 0)
            return;
        --entry.asksLeft;
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = netWmState_;
        event.data.data32[0] = 1;
        event.data.data32[1] = skipTaskbar_;
        event.data.data32[3] = 1;
        xcb_send_event(c_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    }

    xcb_connection_t* c_;
    xcb_window_t root_;
    xcb_atom_t netSupported_;
    xcb_atom_t supportingWmCheck_;
    xcb_atom_t netWmState_;
    xcb_atom_t skipTaskbar_;
    xcb_atom_t fullScreen_;
    xcb_atom_t allowedActions_;
    xcb_atom_t maximizeHorz_;
    xcb_atom_t motifHints_;
    std::map<xcb_window_t, Watched> watched_;
    std::map<xcb_window_t, Lost> lost_;
};

} // namespace
#endif

bool NativeWindowing::windowManagerDoesFullScreen() const {
    static const QStringList alone{QStringLiteral("offscreen"), QStringLiteral("minimal"),
                                   QStringLiteral("linuxfb"),   QStringLiteral("eglfs"),
                                   QStringLiteral("vnc"),       QStringLiteral("vkkhrdisplay")};
    return !alone.contains(QGuiApplication::platformName());
}

std::unique_ptr<NativeWindowing> makeNativeWindowing() {
#if defined(MENDORA_HAVE_XCB)
    if (xcb_connection_t* c = x11Connection())
        return std::make_unique<X11Windowing>(c);
#endif
    return std::make_unique<NativeWindowing>();
}

void keepOffTaskbar(QWidget* window, bool fullScreen) {
    if (!window || !window->isWindow())
        return;
    if (NativeWindowing* native = nativeWindowing())
        native->keepOffTaskbar(window, fullScreen);
}

} // namespace platform
