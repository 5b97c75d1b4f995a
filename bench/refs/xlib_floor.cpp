// SPDX-License-Identifier: MIT
// The machine's floor for the start-up figures: a raw Xlib window of the main window's size,
// filled and given one button-like rectangle, with no toolkit at all.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

int main() {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "xlib_floor: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(dpy);
    const Window root = RootWindow(dpy, screen);
    const unsigned long face = 0xd4d0c8, dark = 0x404040;
    const Window w = XCreateSimpleWindow(dpy, root, 0, 0, 289, 261, 0, dark, face);
    XStoreName(dpy, w, "Reference Xlib");
    Atom del = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(dpy, w, &del, 1);
    XSelectInput(dpy, w, ExposureMask);
    GC gc = XCreateGC(dpy, w, 0, nullptr);
    XMapWindow(dpy, w);
    for (;;) {
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == Expose && e.xexpose.count == 0) {
            XSetForeground(dpy, gc, dark);
            XDrawRectangle(dpy, w, gc, 104, 129, 75, 25);
            XFlush(dpy);
        } else if (e.type == ClientMessage && static_cast<Atom>(e.xclient.data.l[0]) == del) {
            break;
        }
    }
    XCloseDisplay(dpy);
    return 0;
}
