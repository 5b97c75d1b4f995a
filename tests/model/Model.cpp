// SPDX-License-Identifier: MIT
// The reference model's rules, one function per thing that can happen.
#include "Model.h"

#include <algorithm>
#include <stdexcept>

namespace model {

namespace {

using K = Control::Kind;

// Panel2 has no tab order in the layout; as the first control on its panel it stands before
// the buttons, whose tab orders start at 1.
const std::vector<Control> kMain{{K::Panel, "Panel1", "", 0},
                                 {K::Panel, "Panel2", "Panel1", 0},
                                 {K::Button, "Healing", "Panel1", 1},
                                 {K::Button, "Button2", "Panel1", 2},
                                 {K::Button, "Button3", "Panel1", 3}};
const std::vector<Control> kCountdown{
    {K::Panel, "Panel1", "", 0},         {K::Label, "Label1", "Panel1", 0},
    {K::Label, "Label2", "Panel1", 0},   {K::Label, "Label3", "Panel1", 0},
    {K::Button, "Button1", "Panel1", 0}, {K::Button, "Button2", "Panel1", 1}};
const std::vector<Control> kAbout{{K::Panel, "Panel1", "", 0},
                                  {K::Label, "Label1", "Panel1", 0},
                                  {K::Label, "Label2", "Panel1", 0},
                                  {K::Label, "Label3", "Panel1", 0},
                                  {K::Label, "Label4", "Panel1", 0}};
const std::vector<Control> kHelp = [] {
    std::vector<Control> c{{K::Panel, "Panel1", "", 0}};
    for (int i = 1; i <= 15; ++i)
        c.push_back({K::Label, "Label" + std::to_string(i), "Panel1", 0});
    c.push_back({K::Button, "Button1", "Panel1", 0});
    return c;
}();
const std::vector<Control> kCoding{
    {K::Panel, "Panel1", "", 0},         {K::Label, "Label1", "Panel1", 0},
    {K::Label, "Label2", "Panel1", 0},   {K::Label, "Label3", "Panel1", 0},
    {K::Button, "Button1", "Panel1", 0}, {K::Button, "Button2", "Panel1", 1}};

struct CountdownTexts {
    int length;
    const char* label1;
    const char* label2;
    const char* label3;
    const char* started;
};
const CountdownTexts kTexts[2] = {
    {50, "Press OK to start the healing.", "There have to be 3 days between healings.",
     "The healing will last for 5o seconds", "Healing in progress..."},
    {3, "Press OK to start the healing.", "This healing can only be done once!",
     "The healing will last for 3 seconds", "Past healing in progress..."},
};

} // namespace

const char* windowName(int w) {
    static const char* const names[] = {"main",  "healing", "past healing",
                                        "about", "help",    "coding"};
    if (w == kNone)
        return "none";
    if (w == kBox)
        return "the box";
    return names[w];
}

const char* keyName(Key k) {
    static const char* const names[] = {
        "Tab",          "Backtab", "Left", "Right", "Up", "Down", "Enter",
        "keypad Enter", "Space",   "Esc",  "A",     "H",  "Q",    "X"};
    return names[static_cast<int>(k)];
}

const char* commandName(Command c) {
    static const char* const names[] = {"&About", "&Help", "&Quit", "(none, closed again)"};
    return names[static_cast<int>(c)];
}

const std::vector<Control>& controlsOf(Window w) {
    switch (w) {
    case Main:
        return kMain;
    case Healing:
    case PastHealing:
        return kCountdown;
    case About:
        return kAbout;
    case Help:
        return kHelp;
    case Coding:
    case kWindows:
        break;
    }
    return kCoding;
}

const Control* findControl(Window w, const std::string& name) {
    for (const Control& c : controlsOf(w))
        if (c.name == name)
            return &c;
    return nullptr;
}

Model::Model() {
    for (int i = 0; i < 2; ++i) {
        Countdown& c = countdowns[i];
        c.length = kTexts[i].length;
        c.count = c.length;
        c.label1 = kTexts[i].label1;
        c.label2 = kTexts[i].label2;
        c.label3 = kTexts[i].label3;
    }
    // A window's first button in tab order has the focus when it is first activated; a window
    // without buttons keeps it itself.
    focus = {"Healing", "Button1", "Button1", "", "Button1", "Button1"};
    // Running: the main window is shown and active.
    show(Main);
}

bool Model::buttonShown(Window w, const std::string& name) const {
    const int c = countdownIndex(w);
    return c < 0 || !countdowns[c].started || (name != "Button1" && name != "Button2");
}

std::size_t Model::countdownOf(Window w) {
    const int c = countdownIndex(w);
    if (c < 0)
        throw std::logic_error("the model asked for the countdown of a window that has none");
    return static_cast<std::size_t>(c);
}

long long Model::nextZero(Window w) const {
    const Countdown& c = countdowns[countdownOf(w)];
    return c.nextTick + (c.count - 1) * 1000LL;
}

// --- windows ----------------------------------------------------------------------------------

void Model::makeActive(int w) {
    active = w;
    if (w >= 0 && w < kWindows) {
        std::erase(recency_, w);
        recency_.insert(recency_.begin(), w);
    }
}

void Model::show(Window w) {
    const int c = countdownIndex(w);
    if (c >= 0 && countdowns[c].started && !visible[w])
        ++showsWhileCountingHidden;
    visible[w] = true;
    makeActive(w);
}

// The program's next visible window, the most recently active one, takes over from a window
// that hides while active.
void Model::hide(Window w) {
    if (!visible[w])
        return;
    visible[w] = false;
    if (active != w)
        return;
    active = kNone;
    for (int next : recency_)
        if (visible[next]) {
            makeActive(next);
            return;
        }
}

void Model::close(Window w) {
    if (w == Main)
        ended = true;
    else
        hide(w);
}

void Model::openBox(Box b) {
    box = b;
    active = kBox;
}

// The windows take input again; the window that was active before the box is again, or the
// most recent of those still shown if a countdown hid it meanwhile.
void Model::dismissBox() {
    box = Box::None;
    active = kNone;
    for (int next : recency_)
        if (visible[next]) {
            makeActive(next);
            return;
        }
}

// --- handlers ---------------------------------------------------------------------------------

void Model::press(Window w, const std::string& button) {
    switch (w) {
    case Main:
        if (button == "Healing")
            show(Healing);
        else if (button == "Button2")
            show(PastHealing);
        else if (button == "Button3")
            show(Coding);
        return;
    case Healing:
    case PastHealing:
        if (button == "Button1")
            start(w);
        else if (button == "Button2")
            close(w);
        return;
    case Help:
        close(Help);
        return;
    case Coding:
        // The window leaves the screen first, then the confirmation opens.
        close(Coding);
        if (button == "Button1")
            openBox(Box::Message);
        return;
    case About:
    case kWindows:
        return;
    }
}

void Model::start(Window w) {
    if (timersOut) {
        // No timer: the error box reports it and the window stays as it was.
        timersOut = false;
        openBox(Box::Error);
        return;
    }
    const std::size_t i = countdownOf(w);
    Countdown& c = countdowns[i];
    c.started = true;
    c.startOrder = ++starts_;
    c.nextTick = now + 1000;
    c.label1 = "";
    c.label2 = kTexts[i].started;
    c.label3 = "";
    // The focused "OK" is hidden: the window itself holds the focus from now on.
    focus[w] = "";
}

void Model::tick(Window w) {
    const std::size_t i = countdownOf(w);
    Countdown& c = countdowns[i];
    c.count -= 1;
    c.label1 = std::to_string(c.count);
    if (c.count == 0) {
        ++zeros[i];
        close(w);
        c.count = c.length;
    }
}

// --- keyboard ---------------------------------------------------------------------------------

void Model::moveTab(Window w, bool forward) {
    std::vector<const Control*> buttons;
    for (const Control& c : controlsOf(w))
        if (c.kind == K::Button && buttonShown(w, c.name))
            buttons.push_back(&c);
    if (buttons.empty())
        return;
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const Control* a, const Control* b) { return a->tabOrder < b->tabOrder; });
    const Control* at = findControl(w, focus[w]);
    const auto n = static_cast<int>(buttons.size());
    int next;
    const auto here = std::find(buttons.begin(), buttons.end(), at);
    if (here != buttons.end()) {
        const int i = static_cast<int>(here - buttons.begin());
        next = forward ? (i + 1) % n : (i + n - 1) % n;
    } else if (at && at->kind == K::Panel) {
        // From a panel, Tab goes on to the first button after it in tab order.
        next = forward ? 0 : n - 1;
        for (int i = 0; i < n; ++i)
            if (forward ? buttons[i]->tabOrder > at->tabOrder
                        : buttons[n - 1 - i]->tabOrder < at->tabOrder) {
                next = forward ? i : n - 1 - i;
                break;
            }
    } else {
        next = forward ? 0 : n - 1;
    }
    focus[w] = buttons[next]->name;
}

void Model::moveArrow(Window w, bool forward) {
    const Control* at = findControl(w, focus[w]);
    if (!at || at->kind == K::Label)
        return;
    std::vector<const Control*> ring;
    for (const Control& c : controlsOf(w))
        if (c.kind != K::Label && c.parent == at->parent && buttonShown(w, c.name))
            ring.push_back(&c);
    std::stable_sort(ring.begin(), ring.end(),
                     [](const Control* a, const Control* b) { return a->tabOrder < b->tabOrder; });
    const auto here = std::find(ring.begin(), ring.end(), at);
    if (ring.size() < 2 || here == ring.end())
        return;
    const auto n = static_cast<int>(ring.size());
    const int i = static_cast<int>(here - ring.begin());
    focus[w] = ring[forward ? (i + 1) % n : (i + n - 1) % n]->name;
}

void Model::key(Key k) {
    if (ended)
        return;
    if (box != Box::None) {
        // The box's only button has the focus and is its default; Esc cancels it.
        if (k == Key::Enter || k == Key::KeypadEnter || k == Key::Space || k == Key::Escape)
            dismissBox();
        return;
    }
    if (active < 0 || active >= kWindows)
        return;
    const auto w = static_cast<Window>(active);
    switch (k) {
    case Key::Tab:
    case Key::Backtab:
        moveTab(w, k == Key::Tab);
        return;
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
        moveArrow(w, k == Key::Right || k == Key::Down);
        return;
    case Key::Enter:
    case Key::KeypadEnter:
    case Key::Space: {
        const Control* at = findControl(w, focus[w]);
        if (at && at->kind == K::Button && buttonShown(w, at->name))
            press(w, at->name);
        return;
    }
    case Key::Escape: // no button is a cancel button
    case Key::LetterA:
    case Key::LetterH:
    case Key::LetterQ:
    case Key::LetterX: // with no menu open, a letter picks nothing
        return;
    }
}

// --- mouse and window manager -----------------------------------------------------------------

void Model::click(Window w, const std::string& name) {
    if (ended || !visible[w] || box != Box::None)
        return;
    makeActive(w);
    const Control* c = findControl(w, name);
    if (!c)
        return;
    switch (c->kind) {
    case K::Button:
        // A hidden button is not there to click: the panel beneath takes it and does nothing.
        if (!buttonShown(w, c->name))
            return;
        focus[w] = c->name;
        press(w, c->name);
        return;
    case K::Panel:
        if (w == About && c->name == "Panel1")
            close(About);
        return;
    case K::Label:
        return;
    }
}

void Model::menu(Command command, bool byMouse) {
    if (ended)
        return;
    if (box != Box::None) {
        // The box takes the keys: Alt+F and the letters mean nothing to it, but Esc closes it.
        if (!byMouse && command == Command::Cancel) {
            key(Key::Escape);
            key(Key::Escape);
        }
        return;
    }
    if (byMouse)
        makeActive(Main);
    else if (active != Main)
        return; // Alt+F means nothing to the other windows
    switch (command) {
    case Command::About:
        show(About);
        return;
    case Command::Help:
        show(Help);
        return;
    case Command::Quit:
        close(Main);
        return;
    case Command::Cancel:
        return;
    }
}

void Model::closeRequest(Window w) {
    if (ended || !visible[w] || box != Box::None)
        return;
    close(w);
}

void Model::activate(Window w) {
    if (ended || !visible[w] || box != Box::None)
        return;
    makeActive(w);
}

void Model::boxButton() {
    if (box != Box::None)
        dismissBox();
}

void Model::boxCloseRequest() {
    if (box != Box::None)
        dismissBox();
}

// --- time -------------------------------------------------------------------------------------

void Model::advance(long long ms) {
    const long long target = now + ms;
    for (;;) {
        int due = -1;
        for (int i = 0; i < 2; ++i) {
            const Countdown& c = countdowns[i];
            if (!c.started || c.nextTick > target)
                continue;
            if (due < 0 || c.nextTick < countdowns[due].nextTick ||
                (c.nextTick == countdowns[due].nextTick &&
                 c.startOrder < countdowns[due].startOrder))
                due = i;
        }
        if (due < 0)
            break;
        now = countdowns[due].nextTick;
        countdowns[due].nextTick += 1000;
        tick(due == 0 ? Healing : PastHealing);
    }
    now = target;
}

void Model::timersRunOut() {
    timersOut = true;
}

} // namespace model
