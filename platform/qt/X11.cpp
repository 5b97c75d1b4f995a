// SPDX-License-Identifier: MIT
// What the X11 window manager needs told that Qt does not tell it: the program has one task-bar
// button, the main window's, so every other window asks to be left off the task bar; a window
// shown full screen names that state first; and a window another program destroys is noticed,
// so that it can come back. Also tells whether the display connection has broken.
#include "Native.h"
#include "Widgets.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if defined(MENDORA_HAVE_XCB)
#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>
#endif

namespace platform {

#if defined(MENDORA_HAVE_XCB)
namespace {

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The atoms the backend uses, interned together: all requests first, then all replies, one
// round trip.
enum Atom : std::size_t {
    NetSupported,
    SupportingWmCheck,
    NetWmState,
    SkipTaskbar,
    FullScreen,
    AllowedActions,
    MaximizeHorz,
    ActionMinimize,
    MotifHints,
    ActiveWindow,
    AtomCount
};
constexpr const char* kAtomNames[AtomCount] = {"_NET_SUPPORTED",
                                               "_NET_SUPPORTING_WM_CHECK",
                                               "_NET_WM_STATE",
                                               "_NET_WM_STATE_SKIP_TASKBAR",
                                               "_NET_WM_STATE_FULLSCREEN",
                                               "_NET_WM_ALLOWED_ACTIONS",
                                               "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                               "_NET_WM_ACTION_MINIMIZE",
                                               "_MOTIF_WM_HINTS",
                                               "_NET_ACTIVE_WINDOW"};
// Every atom has its name.
static_assert(kAtomNames[AtomCount - 1] != nullptr);

std::array<xcb_atom_t, AtomCount> internAtoms(xcb_connection_t* c) {
    std::array<xcb_intern_atom_cookie_t, AtomCount> cookies{};
    for (std::size_t i = 0; i < AtomCount; ++i)
        cookies[i] =
            xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(kAtomNames[i])), kAtomNames[i]);
    std::array<xcb_atom_t, AtomCount> atoms{};
    for (std::size_t i = 0; i < AtomCount; ++i) {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr),
                                             &std::free);
        atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    return atoms;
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
          atoms_(internAtoms(c)) {
        // Qt takes keys as core events and buttons through XInput 2, whose events are told apart
        // by its opcode: asked now, its reply read with the first such event.
        xinputQuery_ = xcb_query_extension(c_, 15, "XInputExtension");
        // A window manager that comes or goes changes the root's supporting-WM check.
        addEvents(root_, XCB_EVENT_MASK_PROPERTY_CHANGE);
        qGuiApp->installNativeEventFilter(this);
    }
    ~X11Windowing() override {
        if (qGuiApp)
            qGuiApp->removeNativeEventFilter(this);
    }

    WindowManagerProfile profile() const override { return learnt().does; }

    void tellFrame(QWidget* window, TFormBorderStyle style) override {
        if (atoms_[MotifHints] == XCB_ATOM_NONE)
            return;
        const auto id = static_cast<xcb_window_t>(window->winId());
        Watched& entry = watched_[id];
        entry.window = window;
        entry.style = style;
        writeMotifHints(id, style, entry.resizable);
    }

    bool connectionBroken() const override { return xcb_connection_has_error(c_) != 0; }

    std::string displayName() const override {
        const QByteArray name = qgetenv("DISPLAY");
        return name.isEmpty() ? std::string(":0") : name.toStdString();
    }

    void keepOffTaskbar(QWidget* window, bool fullScreen) override {
        if (atoms_[NetWmState] == XCB_ATOM_NONE || atoms_[SkipTaskbar] == XCB_ATOM_NONE)
            return;
        const auto id = static_cast<xcb_window_t>(window->winId());
        Watched& entry = watched_[id];
        entry.window = window;
        entry.keepOffTaskbar = true;
        const bool listed = windowManagerSupports(atoms_[SkipTaskbar]);
        // A show is a map: a window on the screen changing its state in place (the switch to
        // full screen) gets no new tries.
        if (!window->isVisible())
            entry.asksLeft = listed ? kAsksPerShow : 0;
        else if (!listed)
            entry.asksLeft = 0;
        std::vector<xcb_atom_t> states = stateOf(id);
        if (contains(states, atoms_[SkipTaskbar]))
            return;
        if (window->isVisible()) {
            ask(entry, id);
        } else {
            // Before mapping, the state is the client's to set, and Qt keeps what it finds when
            // it adds its own states at the show. Some window managers read only the first
            // atom, so the full-screen state goes first, also before states left from the last
            // show.
            if (fullScreen) {
                std::erase(states, atoms_[FullScreen]);
                states.insert(states.begin(), atoms_[FullScreen]);
            }
            states.push_back(atoms_[SkipTaskbar]);
            writeState(id, states);
        }
        xcb_flush(c_);
    }

    bool mayMinimise(QWidget* window) const override {
        const auto id = static_cast<xcb_window_t>(window->internalWinId());
        if (!id || !windowManagerSupports(atoms_[AllowedActions]))
            return true;
        const std::vector<xcb_atom_t> actions = atomList(id, atoms_[AllowedActions]);
        return actions.empty() || contains(actions, atoms_[ActionMinimize]);
    }

    bool pointerButtonHeld() const override {
        Reply<xcb_query_pointer_reply_t> reply(
            xcb_query_pointer_reply(c_, xcb_query_pointer(c_, root_), nullptr), &std::free);
        constexpr uint16_t buttons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
        return reply && (reply->mask & buttons) != 0;
    }

    std::optional<QSize> serverSize(QWidget* window) const override {
        const auto id = static_cast<xcb_window_t>(window->internalWinId());
        if (!id)
            return std::nullopt;
        Reply<xcb_get_geometry_reply_t> reply(
            xcb_get_geometry_reply(c_, xcb_get_geometry(c_, id), nullptr), &std::free);
        if (!reply)
            return std::nullopt;
        return QSize(reply->width, reply->height);
    }

    void askSize(QWidget* window, QSize size) override {
        const auto id = static_cast<xcb_window_t>(window->internalWinId());
        if (!id)
            return;
        const uint32_t values[] = {static_cast<uint32_t>(size.width()),
                                   static_cast<uint32_t>(size.height())};
        xcb_configure_window(c_, id, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        xcb_flush(c_);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
            userTime_ = static_cast<const xcb_key_press_event_t*>(message)->time;
            break;
        case XCB_GE_GENERIC:
            userInputDevice(*static_cast<const xcb_ge_generic_event_t*>(message));
            break;
        case XCB_PROPERTY_NOTIFY: {
            const auto& change = *static_cast<const xcb_property_notify_event_t*>(message);
            if (change.window == root_ &&
                (change.atom == atoms_[SupportingWmCheck] || change.atom == atoms_[NetSupported]))
                windowManagerChanged();
            else if (change.atom == atoms_[NetWmState])
                stateChanged(change);
            else if (change.atom == atoms_[AllowedActions])
                actionsChanged(change.window);
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const xcb_window_t gone =
                static_cast<const xcb_destroy_notify_event_t*>(message)->window;
            if (profile_.learnt && gone == profile_.check)
                windowManagerChanged();
            else
                destroyed(gone);
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            const auto& moved = *static_cast<const xcb_reparent_notify_event_t*>(message);
            // A window manager that leaves gives its windows back to the root.
            if (moved.parent == root_ && learnt().check == XCB_WINDOW_NONE)
                coverScreenIfFullScreen(moved.window);
            break;
        }
        default:
            break;
        }
        return false;
    }

    bool askFocusWithMap(QWidget* window) override {
        const auto id = static_cast<xcb_window_t>(window->internalWinId());
        if (!id || userTime_ == XCB_CURRENT_TIME || !windowManagerSupports(atoms_[ActiveWindow]))
            return false;
        // EWMH: from a normal program, at the time of the input that asked for the window,
        // naming the window that has the focus now.
        const QWindow* focus = QGuiApplication::focusWindow();
        const auto focused = focus && focus->handle() ? static_cast<uint32_t>(focus->winId()) : 0;
        askWindowManager(id, atoms_[ActiveWindow], {1, userTime_, focused});
        xcb_flush(c_);
        return true;
    }

    void watch(QWidget* window, std::function<void()> lost) override {
        Watched& entry = watched_[static_cast<xcb_window_t>(window->winId())];
        entry.window = window;
        entry.lost = std::move(lost);
    }

    void deliverLosses() override {
        // Each is taken out before it is reported, and a report may deliver the others.
        while (!lost_.empty())
            deliverLoss(lost_.begin()->first);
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
        std::optional<TFormBorderStyle> style;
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
    // What the running window manager says of itself: its supporting-WM check window (none
    // where no window manager runs, or one that does not say so) and the states and actions it
    // knows. Learnt once, and again whenever a window manager comes or goes.
    struct Profile {
        bool learnt = false;
        xcb_window_t check = XCB_WINDOW_NONE;
        std::vector<xcb_atom_t> supported;
        WindowManagerProfile does;
    };

    // Adds to the events the program already takes from a window (Qt's selection stays).
    void addEvents(xcb_window_t id, uint32_t mask) {
        Reply<xcb_get_window_attributes_reply_t> now(
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, id), nullptr),
            &std::free);
        const uint32_t events = (now ? now->your_event_mask : 0) | mask;
        xcb_change_window_attributes(c_, id, XCB_CW_EVENT_MASK, &events);
    }

    const Profile& learnt() const {
        if (!profile_.learnt)
            learnProfile();
        return profile_;
    }

    // A window manager that has left (or crashed) can leave its _NET_SUPPORTED and its check
    // property behind: only a check window that still exists counts, and its destruction is
    // watched.
    void learnProfile() const {
        profile_ = {};
        profile_.learnt = true;
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(c_, 0, root_, atoms_[SupportingWmCheck], XCB_ATOM_WINDOW, 0, 1);
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c_, cookie, nullptr),
                                              &std::free);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4)
            return;
        const xcb_window_t check =
            *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
        // The root's events are Qt's to choose: a check that names it is none.
        if (check == root_ || check == XCB_WINDOW_NONE)
            return;
        // Another client's window: the program's own selection on it is only this.
        const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        const xcb_void_cookie_t selected =
            xcb_change_window_attributes_checked(c_, check, XCB_CW_EVENT_MASK, &events);
        if (xcb_generic_error_t* error = xcb_request_check(c_, selected)) {
            std::free(error);
            return;
        }
        profile_.check = check;
        profile_.supported = atomList(root_, atoms_[NetSupported]);
        profile_.does.doesFullScreen = windowManagerSupports(atoms_[FullScreen]);
        profile_.does.framesOfferPerWindow = windowManagerSupports(atoms_[MaximizeHorz]);
    }

    bool windowManagerSupports(xcb_atom_t atom) const {
        return atom != XCB_ATOM_NONE && learnt().check != XCB_WINDOW_NONE &&
               contains(profile_.supported, atom);
    }

    // With no window manager nobody makes a window full screen but the program; a new one is
    // asked as the first one was.
    void windowManagerChanged() {
        const xcb_window_t before =
            profile_.learnt ? profile_.check : xcb_window_t{XCB_WINDOW_NONE};
        learnProfile();
        if (profile_.check == before)
            return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || !w->isFullScreen() || !w->internalWinId())
                continue;
            const auto id = static_cast<xcb_window_t>(w->internalWinId());
            if (profile_.check == XCB_WINDOW_NONE)
                coverScreenIfFullScreen(id);
            else
                askFullScreen(id);
        }
        xcb_flush(c_);
    }

    void coverScreenIfFullScreen(xcb_window_t id) {
        QWidget* w = widgetWithId(id);
        if (!w || !w->isVisible() || !w->isFullScreen())
            return;
        const QRect screen = screenRectOf(w);
        const uint32_t values[] = {static_cast<uint32_t>(screen.x()),
                                   static_cast<uint32_t>(screen.y()),
                                   static_cast<uint32_t>(screen.width()),
                                   static_cast<uint32_t>(screen.height()), XCB_STACK_MODE_ABOVE};
        xcb_configure_window(c_, id,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_STACK_MODE,
                             values);
        // The next window manager reads the state when it takes the window on.
        std::vector<xcb_atom_t> states = stateOf(id);
        states.erase(std::remove(states.begin(), states.end(), atoms_[FullScreen]), states.end());
        states.insert(states.begin(), atoms_[FullScreen]);
        writeState(id, states);
        xcb_flush(c_);
    }

    void askFullScreen(xcb_window_t id) { sendState(id, atoms_[FullScreen]); }

    static QWidget* widgetWithId(xcb_window_t id) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (static_cast<xcb_window_t>(w->internalWinId()) == id)
                return w;
        return nullptr;
    }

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
        // handled first, and its handler catches up with the notice (deliverLosses).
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

    std::vector<xcb_atom_t> stateOf(xcb_window_t id) const {
        return atomList(id, atoms_[NetWmState]);
    }

    void writeState(xcb_window_t id, const std::vector<xcb_atom_t>& states) {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id, atoms_[NetWmState], XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(states.size()), states.data());
    }

    // The frame functions and decorations in the Motif hints, which Qt derives from the window
    // flags alone. A single border offers resizing only where the window manager ties
    // maximising to it (see actionsChanged). A dialog frame can be moved and closed, and
    // shows no box but the close box.
    void writeMotifHints(xcb_window_t id, TFormBorderStyle style, bool resizable) {
        constexpr uint32_t functions = 1, decorations = 2;
        constexpr uint32_t funcResize = 2, funcMove = 4, funcMinimize = 8, funcMaximize = 16,
                           funcClose = 32;
        constexpr uint32_t decorBorder = 2, decorTitle = 8, decorMenu = 16, decorMinimize = 32,
                           decorMaximize = 64;
        uint32_t hints[5] = {functions | decorations, 0, 0, 0, 0};
        switch (style) {
        case bsSingle:
            hints[1] =
                funcMove | funcMinimize | funcMaximize | funcClose | (resizable ? funcResize : 0);
            hints[2] = decorBorder | decorTitle | decorMenu | decorMinimize | decorMaximize;
            break;
        case bsDialog:
            hints[1] = funcMove | funcClose;
            hints[2] = decorBorder | decorTitle;
            break;
        case bsNone:
        case bsSizeable:
            return;
        }
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id, atoms_[MotifHints], atoms_[MotifHints],
                            32, 5, hints);
        xcb_flush(c_);
    }

    // Some window managers (openbox) offer maximising only to windows they may also resize,
    // and draw the maximise box all the same. There the window lets them resize it, so that
    // the box works, and takes back any size but its own while it is not maximised.
    void actionsChanged(xcb_window_t id) {
        const auto it = watched_.find(id);
        if (it == watched_.end() || it->second.style != bsSingle || !it->second.window ||
            it->second.resizable)
            return;
        const std::vector<xcb_atom_t> actions = atomList(id, atoms_[AllowedActions]);
        if (actions.empty() || contains(actions, atoms_[MaximizeHorz]))
            return;
        it->second.resizable = true;
        writeMotifHints(id, bsSingle, true);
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
            !contains(stateOf(change.window), atoms_[SkipTaskbar])) {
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
        sendState(id, atoms_[SkipTaskbar]);
    }

    // Adds the state, from a normal program.
    void sendState(xcb_window_t id, xcb_atom_t state) {
        askWindowManager(id, atoms_[NetWmState], {1, state, 0, 1});
    }

    // An EWMH client message about the window, to the root, where the window manager takes it.
    void askWindowManager(xcb_window_t id, xcb_atom_t type, std::array<uint32_t, 5> data) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = type;
        std::copy(data.begin(), data.end(), event.data.data32);
        xcb_send_event(c_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    }

    // XInput 2's key and button events (2 to 5) carry their time after the device's id.
    void userInputDevice(const xcb_ge_generic_event_t& event) {
        if (xinputQuery_.sequence) {
            Reply<xcb_query_extension_reply_t> xi(
                xcb_query_extension_reply(c_, xinputQuery_, nullptr), &std::free);
            xinputQuery_.sequence = 0;
            xinput_ = xi && xi->present ? xi->major_opcode : 0;
        }
        if (!xinput_ || event.extension != xinput_ || event.event_type < 2 || event.event_type > 5)
            return;
        uint32_t time = 0;
        std::memcpy(&time, reinterpret_cast<const char*>(&event) + 12, sizeof time);
        userTime_ = time;
    }

    xcb_connection_t* c_;
    // The time of the user's last key or button, for the requests that it asks for.
    xcb_timestamp_t userTime_ = XCB_CURRENT_TIME;
    uint8_t xinput_ = 0;
    xcb_query_extension_cookie_t xinputQuery_{};
    xcb_window_t root_;
    std::array<xcb_atom_t, AtomCount> atoms_;
    mutable Profile profile_;
    std::map<xcb_window_t, Watched> watched_;
    std::map<xcb_window_t, Lost> lost_;
};

} // namespace
#endif

namespace {
bool onWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
} // namespace

WindowManagerProfile NativeWindowing::profile() const {
    static const QStringList alone{QStringLiteral("offscreen"), QStringLiteral("minimal"),
                                   QStringLiteral("linuxfb"),   QStringLiteral("eglfs"),
                                   QStringLiteral("vnc"),       QStringLiteral("vkkhrdisplay")};
    WindowManagerProfile does;
    does.doesFullScreen = !alone.contains(QGuiApplication::platformName());
    does.compositor = onWayland();
    return does;
}

WindowManagerProfile windowManager() {
    if (const NativeWindowing* native = nativeWindowing())
        return native->profile();
    WindowManagerProfile none;
    none.compositor = onWayland();
    return none;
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
