// SPDX-License-Identifier: MIT
// Xvfb picks a free display itself (-displayfd); openbox runs with a configuration and a theme of
// the benchmark's own, so that nothing of the user's changes what is measured.
#include "Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The mask keeps the low 24 bits, so the text is "#" and six digits, which with the closing NUL
// fills the eight bytes exactly: 0xb000b0 gives "#b000b0".
std::string hex(unsigned rgb) {
    char s[8];
    std::snprintf(s, sizeof s, "#%06x", rgb & 0xffffff);
    return s;
}

// The folders on the way are made first, because opening a stream creates a file but no folder.
// The stream is a temporary that is flushed and closed at the end of its statement, so the text is
// on disk before a program that reads it is started.
void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Flat, single-colour title bars whose colours appear nowhere else; no handle, no animation.
std::string theme() {
    // Taken from the constants in Desktop.h, so that the colours openbox paints are the ones a
    // picture is searched for.
    const std::string active = hex(kActiveTitleColour), inactive = hex(kInactiveTitleColour);
    return "border.width: 1\n"
           "padding.width: 2\n"
           "padding.height: 2\n"
           "window.handle.width: 0\n"
           "window.client.padding.width: 0\n"
           "window.active.border.color: #202020\n"
           "window.inactive.border.color: #202020\n"
           "window.active.title.bg: flat solid\n"
           "window.active.title.bg.color: " +
           active +
           "\n"
           "window.inactive.title.bg: flat solid\n"
           "window.inactive.title.bg.color: " +
           inactive +
           "\n"
           "window.*.label.bg: parentrelative\n"
           "window.active.label.text.color: #ffffff\n"
           "window.inactive.label.text.color: #dddddd\n"
           "window.*.button.*.bg: parentrelative\n"
           "window.*.button.*.image.color: #ffffff\n"
           "window.*.handle.bg: flat solid\n"
           "window.*.handle.bg.color: #202020\n"
           "window.*.grip.bg: flat solid\n"
           "window.*.grip.bg.color: #202020\n"
           "menu.items.bg: flat solid\n"
           "menu.items.bg.color: #ffffff\n"
           "menu.items.text.color: #000000\n"
           "menu.title.bg: flat solid\n"
           "menu.title.bg.color: #ffffff\n"
           "menu.items.active.bg: flat solid\n"
           "menu.items.active.bg.color: #000080\n"
           "menu.items.active.text.color: #ffffff\n"
           "osd.bg: flat solid\n"
           "osd.bg.color: #ffffff\n";
}

// Focus follows clicks and new windows, as on a desktop; one desktop; no animation.
const char* const kConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy><center>no</center></placement>
  <theme><name>bench</name><titleLayout>NLIMC</titleLayout><keepBorder>yes</keepBorder>
    <animateIconify>no</animateIconify></theme>
  <desktops><number>1</number></desktops>
  <mouse>
    <context name="Client">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
  </mouse>
</openbox_config>
)";

// A lookup path for the programs started here; the fallback serves when PATH is not set at all,
// while a PATH that is set but empty is passed on as it is.
std::string searchPath() {
    const char* path = std::getenv("PATH");
    return path ? path : "/usr/bin:/bin";
}

// Looks for the root property by which a window manager announces itself. Reading a property that
// does not exist also succeeds, with no items, so the count must be 1 as well. This is the first
// of two waits: openboxFramesWindows() does the second.
bool openboxReady(Display* dpy) {
    const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    const bool ok = XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, XA_WINDOW,
                                       &type, &format, &n, &after, &data) == Success &&
                    n == 1;
    if (data)
        XFree(data);
    return ok;
}

// The list of children is allocated by Xlib even though the parent alone is wanted, so it is freed
// here.
Window parentOf(Display* dpy, Window w) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy, w, &root, &parent, &children, &n))
        return 0;
    if (children)
        XFree(children);
    return parent;
}

// Xlib's default handler ends the process on a failed request. This one lets the request simply
// return its failure status.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// openbox announces itself before it has loaded its theme, and a window mapped meanwhile is
// never managed: it is ready once it has framed a window of ours. The window is mapped again
// now and then until it is framed, then destroyed, and its frame waited out.
bool openboxFramesWindows(Display* dpy, long long deadline) {
    const Window root = DefaultRootWindow(dpy);
    const Window w = XCreateSimpleWindow(dpy, root, 0, 0, 1, 1, 0, 0, 0);
    // A new window is a child of the root; it counts as framed once its parent is something else.
    Window frame = root;
    for (long long asked = 0; frame == root; usleep(10000)) {
        if (nowUs() > deadline)
            return false;
        // The parent is checked about every 10 ms, but the map request is repeated no more than
        // four times a second. With asked at 0 the first pass maps at once, given a clock that
        // reads above 250000.
        if (nowUs() - asked > 250000) {
            XMapWindow(dpy, w);
            asked = nowUs();
        }
        XSync(dpy, False);
        frame = parentOf(dpy, w);
    }
    XDestroyWindow(dpy, w);
    XSync(dpy, False);
    // Asking about the frame after it has gone raises an X error, and that error is the answer
    // waited for. The handler applies to the whole process, so the previous one is put back right
    // after the loop.
    XErrorHandler previous = XSetErrorHandler(ignoreErrors);
    XWindowAttributes attributes;
    bool gone = false;
    // The assignment inside the condition is intended: the attributes can no longer be read once
    // the frame is destroyed, and gone then becomes true. If the deadline comes first, gone stays
    // false and is returned as the failure.
    while (!(gone = !XGetWindowAttributes(dpy, frame, &attributes)) && nowUs() < deadline)
        usleep(10000);
    XSetErrorHandler(previous);
    return gone;
}

} // namespace

// The order is fixed by what each part needs: the files before openbox reads them, the display
// number and the bus before environment() can name them. If a step throws, the destructor does not
// run. The programs started so far are then released by their members, and the folder stays, so
// the log named in the message can still be read.
Desktop::Desktop(int width, int height) {
    // mkdtemp() writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/mendora-bench.XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("cannot make a temporary folder");
    dir_ = pattern;
    // openbox looks for a theme under .themes in the home folder. The folder name "bench" must
    // match the theme name in kConfig, and the home folder must match the one environment()
    // passes.
    write(fs::path(dir_) / "home/.themes/bench/openbox-3/themerc", theme());
    write(fs::path(dir_) / "rc.xml", kConfig);
    fs::create_directories(fs::path(dir_) / "run");
    // This replaces the mode whatever the umask left: the owner has full access, group and others
    // none.
    fs::permissions(fs::path(dir_) / "run", fs::perms::owner_all);

    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe");
    // The read end stays with this process. The write end must remain inheritable, since Xvfb gets
    // its number on the command line and writes the display number to it.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
    xvfb_ = std::make_unique<Program>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", size,
                                 "-dpi", "96", "-nolisten", "tcp", "-nocursor", "-noreset"},
        std::vector<std::string>{"PATH=" + searchPath()}, log("xvfb"));
    // With this copy closed, Xvfb holds the write end, so its early exit shows as end of file
    // instead of a wait of the full 20 seconds.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const long long deadline = nowUs() + 20000000;
    // poll() waits in slices of 200 ms so that the deadline is looked at again even when nothing
    // arrives.
    while (nowUs() < deadline && poll(&p, 1, 200) >= 0) {
        char c = 0;
        if ((p.revents & (POLLIN | POLLHUP)) == 0)
            continue;
        // Reads byte by byte up to the newline: "1", "2", newline gives the number 12 and the
        // display ":12". End of file or a read error ends the loop too, and an empty number is
        // then reported as a failed start.
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start (see " + log("xvfb") + ")");
    display_ = ":" + number;

    // A session bus of the desktop's own, as a desktop session has one: a program that finds
    // none has libdbus start dbus-launch for it, which is timed with the program and outlives
    // it. The programs taking turns here share it, as they would share a session's.
    bus_ = std::make_unique<Program>(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                 "--address=unix:path=" + busPath()},
        std::vector<std::string>{"PATH=" + searchPath(), "HOME=" + dir_ + "/home"}, log("dbus"));
    // The socket file appearing is the sign that the bus listens. The loop gives up early if the
    // daemon has exited.
    const long long busDeadline = nowUs() + 20000000;
    while (!fs::exists(busPath())) {
        if (nowUs() > busDeadline || !bus_->running())
            throw std::runtime_error("dbus-daemon did not start (see " + log("dbus") + ")");
        usleep(10000);
    }

    wm_ = std::make_unique<Program>(
        std::vector<std::string>{"openbox", "--config-file", dir_ + "/rc.xml"}, environment(),
        log("openbox"));
    Display* dpy = XOpenDisplay(display_.c_str());
    if (!dpy)
        throw std::runtime_error("cannot connect to " + display_);
    // One deadline covers both waits, for the announcement and for the framed window.
    const long long wmDeadline = nowUs() + 20000000;
    while (!openboxReady(dpy)) {
        if (nowUs() > wmDeadline || !wm_->running()) {
            // The connection is a plain pointer with no owner, so it is closed by hand before each
            // throw from here on.
            XCloseDisplay(dpy);
            throw std::runtime_error("openbox did not start (see " + log("openbox") + ")");
        }
        usleep(10000);
    }
    if (!openboxFramesWindows(dpy, wmDeadline)) {
        XCloseDisplay(dpy);
        throw std::runtime_error("openbox framed no window (see " + log("openbox") + ")");
    }
    XCloseDisplay(dpy);
}

// The window manager and the bus are stopped before the X server, so that openbox does not lose
// its display while it still runs. The folder goes last, as the programs write their logs there.
Desktop::~Desktop() {
    wm_.reset();
    bus_.reset();
    xvfb_.reset();
    // The overload with an error code is used so that a failed removal cannot throw out of the
    // destructor.
    std::error_code ignored;
    // Setting the variable to anything, even an empty text, keeps the folder with its logs.
    if (!std::getenv("MENDORA_BENCH_KEEP"))
        fs::remove_all(dir_, ignored);
}

// The bus address must be the one dbus-daemon was given in the constructor, and display_ must be
// set before this is called.
std::vector<std::string> Desktop::environment() const {
    std::vector<std::string> env = cleanEnvironment(display_, dir_ + "/home", dir_ + "/run");
    env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + busPath());
    return env;
}
