// SPDX-License-Identifier: MIT
// A reference model of what the program promises to its user: which windows are shown and which
// is active, the countdowns, the labels, the boxes, the focus in each window and whether the
// program has ended. Written from the program's description alone; it includes nothing of the
// windows or the layer, so that the random-use test compares two independent accounts.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace model {

enum Window { Main, Healing, PastHealing, About, Help, Coding, kWindows };
const char* windowName(int w);

enum class Box { None, Message, Error };

enum class Key {
    Tab,
    Backtab,
    Left,
    Right,
    Up,
    Down,
    Enter,
    KeypadEnter,
    Space,
    Escape,
    LetterA,
    LetterH,
    LetterQ,
    LetterX
};
const char* keyName(Key k);

enum class Command { About, Help, Quit, Cancel };
const char* commandName(Command c);

struct Control {
    enum Kind { Button, Panel, Label } kind;
    std::string name;
    std::string parent; // empty: the window itself
    int tabOrder;       // buttons and panels; the order the keyboard walks them in
};
// The controls of a window as its layout lists them.
const std::vector<Control>& controlsOf(Window w);
const Control* findControl(Window w, const std::string& name);

// One countdown window: Idle (not started) or Counting, hidden or shown.
struct Countdown {
    int length = 0;
    bool started = false;
    int count = 0;
    long long nextTick = 0;
    int startOrder = 0; // which of the two timers was started first
    std::string label1, label2, label3;
};

// Who holds the activation: a window, the open box, or nothing.
inline constexpr int kNone = -1;
inline constexpr int kBox = kWindows;

class Model {
public:
    Model();

    // What a user does, through the window system. A click on a window first makes the window
    // manager activate it; while a box is open every other window takes no input.
    void click(Window w, const std::string& control); // "" is the window's own background
    void key(Key k);                                  // goes to whatever is active
    // Alt+F and the command's letter (Esc twice to leave it), or File and the item by mouse.
    void menu(Command c, bool byMouse);
    void closeRequest(Window w); // close box, the window manager's close
    void activate(Window w);     // the window manager activates it
    void boxButton();            // "OK" of the open box
    void boxCloseRequest();
    // What time and the system do.
    void advance(long long ms);
    void timersRunOut(); // the next timer asked for cannot be had

    bool ended = false;
    std::array<bool, kWindows> visible{};
    int active = kNone;
    Box box = Box::None;
    std::array<std::string, kWindows> focus; // "" is the window itself
    std::array<Countdown, 2> countdowns;
    long long now = 0;
    bool timersOut = false;

    // How often the unlikely orders came up, so that a test can see it reached them.
    std::array<int, 2> zeros{};       // passes through 0, per countdown
    int showsWhileCountingHidden = 0; // a counting window shown again

    static int countdownIndex(Window w) { return w == Healing ? 0 : w == PastHealing ? 1 : -1; }
    // The countdown index of a window that has one; asking it of another window is the model's
    // own fault and throws rather than read past the countdowns.
    static std::size_t countdownOf(Window w);
    bool buttonShown(Window w, const std::string& name) const;
    // When the countdown of `w` next reaches 0, and when its next tick comes.
    long long nextZero(Window w) const;

private:
    void show(Window w);
    void hide(Window w);
    void close(Window w);
    void makeActive(int w);
    void press(Window w, const std::string& button);
    void start(Window w);
    void tick(Window w);
    void openBox(Box b);
    void dismissBox();
    void moveTab(Window w, bool forward);
    void moveArrow(Window w, bool forward);

    std::vector<int> recency_; // most recently active first
    int starts_ = 0;
};

} // namespace model
