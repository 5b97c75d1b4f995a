// SPDX-License-Identifier: MIT
// XDamage tells when and where the server drew, with the server's time stamp, so no change is
// missed and nothing is polled; copying only the changed rectangle keeps the copies short, since
// the server draws nothing for anyone while it copies.
#include "Observer.h"

#include "Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {
// Windows of other programs come and go while they are looked at; a request on one that has just
// gone is no reason to stop.
int ignoreErrors(Display*, XErrorEvent*) {
    // Xlib ignores this value. Callers see the failure in the status of their own request, as
    // viewable() and geometry() do.
    return 0;
}
} // namespace

// The smallest rectangle that covers both. An empty one is left out, or a default Rect would
// stretch the result to the corner at 0,0. For example, {10,10,5,5} and {20,12,10,10} give
// {10,10,20,12}.
Rect Rect::united(const Rect& o) const {
    if (empty())
        return o;
    if (o.empty())
        return *this;
    const int left = std::min(x, o.x), top = std::min(y, o.y);
    const int right = std::max(x + w, o.x + o.w), bottom = std::max(y + h, o.y + o.h);
    return {left, top, right - left, bottom - top};
}

Observer::Observer(const std::string& display) {
    dpy_ = XOpenDisplay(display.c_str());
    if (!dpy_)
        throw std::runtime_error("cannot connect to " + display);
    // This holds for the whole process, not just for this connection.
    XSetErrorHandler(ignoreErrors);
    root_ = DefaultRootWindow(dpy_);
    width_ = DisplayWidth(dpy_, DefaultScreen(dpy_));
    height_ = DisplayHeight(dpy_, DefaultScreen(dpy_));
    int damageError = 0, major = 0, minor = 0, event = 0, error = 0;
    // damageEvent_ receives the number at which the extension's events begin; handle() and
    // copyPending() recognise damage by adding XDamageNotify to it.
    if (!XDamageQueryExtension(dpy_, &damageEvent_, &damageError))
        throw std::runtime_error("the X server has no DAMAGE extension");
    if (!XShmQueryExtension(dpy_))
        throw std::runtime_error("the X server has no MIT-SHM extension");
    if (!XTestQueryExtension(dpy_, &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no XTEST extension");

    image_ = XShmCreateImage(dpy_, DefaultVisual(dpy_, DefaultScreen(dpy_)),
                             static_cast<unsigned>(DefaultDepth(dpy_, DefaultScreen(dpy_))),
                             ZPixmap, nullptr, &shm_, static_cast<unsigned>(width_),
                             static_cast<unsigned>(height_));
    // copy() reads the image as uint32_t, one per pixel, so other layouts are refused.
    if (!image_ || image_->bits_per_pixel != 32)
        throw std::runtime_error("the screen is not 32 bits per pixel");
    // The segment has room for the whole screen, so one segment serves copies of each size up to
    // that.
    shm_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * height_,
                        IPC_CREAT | 0600);
    if (shm_.shmid < 0)
        throw std::runtime_error("shmget failed");
    shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    shm_.readOnly = False;
    XShmAttach(dpy_, &shm_);
    // The server must have attached the segment before it is marked for removal. Once marked, the
    // kernel frees it when both sides have detached, even if this process dies without running its
    // destructor.
    XSync(dpy_, False);
    shmctl(shm_.shmid, IPC_RMID, nullptr);

    // Never mapped and placed off the screen, this window exists to carry the property that
    // syncClocks() changes.
    own_ = XCreateWindow(dpy_, root_, -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                         0, nullptr);
    XSelectInput(dpy_, own_, PropertyChangeMask);
    // Reports map and unmap of the root's children, which is where the window manager's frames
    // are.
    XSelectInput(dpy_, root_, SubstructureNotifyMask);
    // At this level each drawing sends its own event, and no damage has to be subtracted to get
    // the next one.
    damage_ = XDamageCreate(dpy_, root_, XDamageReportRawRectangles);
    // Comes after own_ has been created and its property events selected, since it waits for such
    // an event.
    syncClocks();
}

Observer::~Observer() {
    XDamageDestroy(dpy_, damage_);
    XShmDetach(dpy_, &shm_);
    XSync(dpy_, False);
    shmdt(shm_.shmaddr);
    // The pixels belonged to the shared segment, which is now detached, so the image must not keep
    // pointing at them.
    image_->data = nullptr;
    XDestroyImage(image_);
    XCloseDisplay(dpy_);
}

// Server time stamps are milliseconds on the server's clock; one property change, timed from
// here, ties them to this clock. The quickest of a few round trips gives the closest tie.
void Observer::syncClocks() {
    const Atom probe = XInternAtom(dpy_, "MENDORA_BENCH_CLOCK", False);
    long long best = -1;
    for (int i = 0; i < 7; ++i) {
        const long long before = nowUs();
        // Replacing the property with no data still sends the event, and the event carries the
        // server's time stamp.
        XChangeProperty(dpy_, own_, probe, XA_INTEGER, 32, PropModeReplace, nullptr, 0);
        XEvent e;
        // This takes events of own_ alone and leaves the others queued for pump().
        XWindowEvent(dpy_, own_, PropertyChangeMask, &e);
        const long long after = nowUs();
        if (best < 0 || after - before < best) {
            best = after - before;
            syncServerMs_ = e.xproperty.time;
            // The stamp is the whole millisecond the change fell in.
            syncLocalUs_ = (before + after) / 2 - 500;
        }
    }
}

// The difference is taken in 32 bits and read as signed, so it survives the wrap of the server's
// counter and also works for stamps before the tie. With a tie at 4294967290, a stamp of 4 is 10
// ms later. It holds for stamps within about 24 days of the tie.
long long Observer::localUs(unsigned long serverMs) const {
    const auto delta = static_cast<int32_t>(static_cast<uint32_t>(serverMs) -
                                            static_cast<uint32_t>(syncServerMs_));
    return syncLocalUs_ + delta * 1000LL;
}

void Observer::prepareDesktop() {
    XSetWindowBackground(dpy_, root_, kDesktopColour);
    // Setting a background repaints nothing by itself; clearing the window draws it.
    XClearWindow(dpy_, root_);
    pointerTo(width_ - 2, height_ - 2);
    XSync(dpy_, False);
}

// The rectangle must be non-empty and lie within the screen. The image header is narrowed for the
// request so that the rows arrive packed, then set back to full size: a 100 x 20 rectangle uses
// 400 bytes a row and gives 2000 pixels.
std::vector<uint32_t> Observer::copy(const Rect& r) {
    image_->width = r.w;
    image_->height = r.h;
    image_->bytes_per_line = r.w * 4;
    XShmGetImage(dpy_, root_, image_, r.x, r.y, AllPlanes);
    std::vector<uint32_t> out(static_cast<size_t>(r.w) * r.h);
    const auto* src = reinterpret_cast<const uint32_t*>(image_->data);
    // The top byte carries no colour at this depth; without it, pixels can be compared directly
    // with constants such as kDesktopColour.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = src[i] & 0xffffff;
    image_->width = width_;
    image_->height = height_;
    image_->bytes_per_line = width_ * 4;
    return out;
}

void Observer::record() {
    // Whatever was drawn before this moment is part of the base picture.
    pump(0);
    pending_ = {};
    frames_.clear();
    drawings_.clear();
    // Something drawn between the pump and this copy is in the base and also comes back as a
    // frame. That frame holds the pixels at its own copy, so replaying it still gives the right
    // picture.
    base_ = copy({0, 0, width_, height_});
    recording_ = true;
}

// Clips the gathered rectangle to the screen, because a drawing may reach past its edges. With x
// -5 and width 20 it becomes x 0 and width 15; on a screen 800 wide, x 790 and width 20 becomes
// width 10.
void Observer::copyPending() {
    const Rect r{std::max(0, pending_.x), std::max(0, pending_.y),
                 std::min(pending_.x + pending_.w, width_) - std::max(0, pending_.x),
                 std::min(pending_.y + pending_.h, height_) - std::max(0, pending_.y)};
    // Emptied before the copy, so that events passed to handle() below start the next frame's
    // rectangle.
    pending_ = {};
    if (r.empty())
        return;
    Frame f;
    f.rect = r;
    f.drawnUs = pendingDrawnUs_;
    f.pixels = copy(r);
    // Events that arrived during the copy were drawn before it: what they drew inside the copied
    // rectangle is in this picture already.
    for (int n = XEventsQueued(dpy_, QueuedAlready); n > 0; --n) {
        XEvent e;
        XNextEvent(dpy_, &e);
        if (e.type == damageEvent_ + XDamageNotify) {
            const auto* d = reinterpret_cast<XDamageNotifyEvent*>(&e);
            const Rect a{d->area.x, d->area.y, d->area.width, d->area.height};
            // A drawing wholly inside the copy just moves this frame's time forward. One that
            // reaches outside goes to handle() and is copied whole with the next frame.
            if (r.contains(a)) {
                const long long at = localUs(d->timestamp);
                f.drawnUs = std::max(f.drawnUs, at);
                drawings_.push_back(at);
                lastDrawUs_ = nowUs();
                continue;
            }
        }
        handle(e);
    }
    // Asked straight after the copy, so that the totals belong to the moment the picture was
    // taken.
    if (watchProgram)
        f.program = watchProgram();
    frames_.push_back(std::move(f));
}

void Observer::handle(XEvent& e) {
    if (e.type == damageEvent_ + XDamageNotify) {
        const auto* d = reinterpret_cast<XDamageNotifyEvent*>(&e);
        const long long at = localUs(d->timestamp);
        // This is the time of arrival on the local clock, not the server's stamp. It is kept up
        // even when not recording, because settle() relies on it.
        lastDrawUs_ = nowUs();
        if (!recording_)
            return;
        drawings_.push_back(at);
        const Rect a{d->area.x, d->area.y, d->area.width, d->area.height};
        // The first drawing of a new batch replaces the time left over from the frame before.
        if (pending_.empty())
            pendingDrawnUs_ = at;
        pendingDrawnUs_ = std::max(pendingDrawnUs_, at);
        pending_ = pending_.united(a);
    } else if (e.type == MapNotify) {
        // The event names the window that was mapped, not the one it was selected on, so frames
        // and watched windows are recorded alike.
        windowEvents_.push_back({e.xmap.window, true, nowUs()});
    } else if (e.type == UnmapNotify) {
        windowEvents_.push_back({e.xunmap.window, false, nowUs()});
    }
}

// Waits only when nothing is queued, and the wait ends with the first data, so the call may return
// well before ms has passed. With 0 it just handles what is there.
void Observer::pump(int ms) {
    if (!XPending(dpy_) && ms > 0) {
        pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
        poll(&p, 1, ms);
    }
    while (XPending(dpy_)) {
        // The queue is emptied first, so that a burst of drawings costs one copy of their joint
        // rectangle. The outer loop runs again because more may have arrived during that copy.
        while (XPending(dpy_)) {
            XEvent e;
            XNextEvent(dpy_, &e);
            handle(e);
        }
        if (recording_ && !pending_.empty())
            copyPending();
    }
}

bool Observer::settle(int quietMs, int timeoutMs) {
    const long long start = nowUs();
    lastDrawUs_ = std::max(lastDrawUs_, start - quietMs * 1000LL);
    for (;;) {
        const long long now = nowUs();
        // Quiet is counted from the call at the earliest, so drawings before it do not matter and
        // a true result means at least quietMs was spent here. With quietMs 100 and a last drawing
        // 40 ms after the start, it returns at about 140 ms.
        const long long quietFor = now - std::max(lastDrawUs_, start);
        if (quietFor >= quietMs * 1000LL)
            return true;
        if (now - start >= timeoutMs * 1000LL)
            return false;
        // Waits for the rest of the quiet time, but at least 1 ms, since pump(0) would not wait
        // and the loop would spin.
        pump(static_cast<int>(std::max(1LL, (quietMs * 1000LL - quietFor) / 1000)));
    }
}

// A client inside a frame is not a child of the root, so its own map and unmap must be selected on
// the window itself. The sync makes sure the selection is in force before the caller goes on.
void Observer::watch(Window w) {
    XSelectInput(dpy_, w, StructureNotifyMask);
    XSync(dpy_, False);
}

namespace {
std::string windowName(Display* dpy, Window w) {
    static Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    static Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    // A property that is not set also returns Success, with no data, and the older name is then
    // tried. The length counts units of four bytes, so titles are read up to 4096 bytes.
    if (XGetWindowProperty(dpy, w, netName, 0, 1024, False, utf8, &type, &format, &n, &after,
                           &data) == Success &&
        data) {
        name.assign(reinterpret_cast<char*>(data), n);
        XFree(data);
        return name;
    }
    char* plain = nullptr;
    if (XFetchName(dpy, w, &plain) && plain) {
        name = plain;
        XFree(plain);
    }
    return name;
}

// A property of the root that lists windows, such as the window manager's client list.
std::vector<Window> windowList(Display* dpy, Window root, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Window> out;
    if (XGetWindowProperty(dpy, root, property, 0, 1024, False, XA_WINDOW, &type, &format, &n,
                           &after, &data) == Success &&
        data) {
        // Xlib hands out 32-bit items as an array of long, eight bytes each on 64-bit Linux, so
        // reading them as uint32_t would be wrong.
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        out.assign(ids, ids + n);
        XFree(data);
    }
    return out;
}
} // namespace

// IsViewable requires the window and its ancestors to be mapped, so a client in an unmapped frame
// is not viewable. A window that no longer exists gives false.
bool Observer::viewable(Window w) {
    XWindowAttributes a{};
    return XGetWindowAttributes(dpy_, w, &a) && a.map_state == IsViewable;
}

// The title must match exactly; with several such windows, the first in the client list that is on
// screen is returned.
Window Observer::findClient(const std::string& title) {
    static Atom clients = XInternAtom(dpy_, "_NET_CLIENT_LIST", False);
    for (Window w : windowList(dpy_, root_, clients))
        if (windowName(dpy_, w) == title && viewable(w))
            return w;
    return 0;
}

// The search comes before the check of the time, so even a timeout of 0 looks once. Pumping in
// between keeps a running recording up to date.
Window Observer::waitClient(const std::string& title, int timeoutMs) {
    const long long deadline = nowUs() + timeoutMs * 1000LL;
    for (;;) {
        if (Window w = findClient(title))
            return w;
        if (nowUs() > deadline)
            return 0;
        pump(10);
    }
}

// A window that is merely hidden counts as gone, as does one that was destroyed.
bool Observer::waitGone(Window w, int timeoutMs) {
    const long long deadline = nowUs() + timeoutMs * 1000LL;
    while (viewable(w)) {
        if (nowUs() > deadline)
            return false;
        pump(10);
    }
    return true;
}

Rect Observer::geometry(Window w) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(dpy_, w, &a))
        return {};
    int x = 0, y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, which for a framed client is the
    // frame, so the window's own corner is translated to the root instead.
    XTranslateCoordinates(dpy_, w, root_, 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

Window Observer::topLevel(Window w) {
    for (;;) {
        Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(dpy_, w, &rootReturn, &parent, &children, &n))
            return 0;
        if (children)
            XFree(children);
        // A parent of 0 means that w is the root itself, which is returned as it is.
        if (parent == root_ || parent == 0)
            return w;
        w = parent;
    }
}

bool Observer::activate(Window w, int timeoutMs) {
    static Atom active = XInternAtom(dpy_, "_NET_ACTIVE_WINDOW", False);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = active;
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2; // as a pager would: the window manager does not second-guess it
    e.xclient.data.l[1] = CurrentTime;
    const long long deadline = nowUs() + timeoutMs * 1000LL;
    // A program may still be handing activation to another of its windows: ask again until it
    // sticks.
    for (long long asked = 0;;) {
        if (nowUs() - asked > 300000) {
            // The request goes to the root with these masks because that is where the window
            // manager listens for it.
            XSendEvent(dpy_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
            XSync(dpy_, False);
            asked = nowUs();
        }
        const std::vector<Window> now = windowList(dpy_, root_, active);
        // Success is read from the property the window manager keeps on the root, not assumed from
        // having sent the request.
        if (now.size() == 1 && now[0] == w)
            return true;
        if (nowUs() > deadline)
            return false;
        pump(10);
    }
}

void Observer::pointerTo(int x, int y) {
    XTestFakeMotionEvent(dpy_, DefaultScreen(dpy_), x, y, CurrentTime);
    XSync(dpy_, False);
}

void Observer::press() {
    XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
    XSync(dpy_, False);
}

long long Observer::release() {
    // Taken before the event is sent, so a delay measured from it includes the server's handling
    // of the release.
    const long long at = nowUs();
    XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
    XSync(dpy_, False);
    return at;
}

// Both arguments are X keysym names, such as "Control_L". The modifier goes down first and up
// last, so the key is pressed and released while it is held.
void Observer::key(const std::string& keysym, const std::string& modifier) {
    const auto code = [this](const std::string& name) {
        return XKeysymToKeycode(dpy_, XStringToKeysym(name.c_str()));
    };
    if (!modifier.empty())
        XTestFakeKeyEvent(dpy_, code(modifier), True, CurrentTime);
    XTestFakeKeyEvent(dpy_, code(keysym), True, CurrentTime);
    XTestFakeKeyEvent(dpy_, code(keysym), False, CurrentTime);
    if (!modifier.empty())
        XTestFakeKeyEvent(dpy_, code(modifier), False, CurrentTime);
    XSync(dpy_, False);
}

// The picture must cover the whole screen, since the header gives the screen's size. The file is
// left unwritten if it cannot be opened.
void Observer::save(const std::string& path, const std::vector<uint32_t>& picture) const {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    std::fprintf(f, "P6\n%d %d\n255\n", width_, height_);
    for (uint32_t c : picture) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(c >> 16),
                                      static_cast<unsigned char>(c >> 8),
                                      static_cast<unsigned char>(c)};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
}

// Frames have to be applied in the order they were recorded, on top of the base picture. On a
// screen 800 wide, a frame at x 10, y 2 starts at pixel 2 x 800 + 10 = 1610, and its next row 800
// further on. The rectangle fits the picture because copyPending() has clipped it.
void Replay::apply(const Frame& f) {
    for (int row = 0; row < f.rect.h; ++row)
        std::memcpy(&picture_[static_cast<size_t>(f.rect.y + row) * width_ + f.rect.x],
                    &f.pixels[static_cast<size_t>(row) * f.rect.w],
                    static_cast<size_t>(f.rect.w) * sizeof(uint32_t));
}
