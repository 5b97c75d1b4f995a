// SPDX-License-Identifier: MIT
// The layer's private side: the Qt widgets behind the components. Only the layer's sources and
// the tests include this header; window units never see Qt.
#pragma once

#include "../Controls.h"
#include "../StdCtrls.h"
#include "../Types.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QMenu;
class QMenuBar;
class QTimer;
class Clock;
class TForm;
class TMenuItem;

struct ControlPeer {
    QPointer<QWidget> widget;
    QPointer<QWidget> container; // where child controls go; the widget itself unless set
    QPointer<QAction> action;    // menu items
    QPointer<QMenu> menu;        // menu items with commands below them
};

namespace platform {

// --- The run (Session.cpp) ----------------------------------------------------------------------
// Opens the desktop connection, creating Qt's application object unless one exists (the tests
// make their own). Without a desktop, or when it cannot be reached, prints one line and exits 1.
void startSession();
void runEventLoop();
void quitEventLoop();
// Ends what startSession opened, the application object of Qt's last.
void endSession();

// What the window system needs told that Qt does not tell it. Off X11 it does nothing.
class NativeWindowing {
public:
    virtual ~NativeWindowing() = default;
    // The display connection is gone (another program closed it, or the server ended).
    virtual bool connectionBroken() const { return false; }
    virtual std::string displayName() const { return {}; }
    // Leaves a window off the task bar; called before every show, since the window manager
    // forgets it when the window is hidden. `fullScreen` says whether it is about to be shown
    // full screen.
    virtual void keepOffTaskbar(QWidget* window, bool fullScreen) {
        (void)window;
        (void)fullScreen;
    }
    // The window manager turns a shown window full screen when asked (EWMH, a Wayland
    // compositor); without one (X11 without a window manager, the framebuffer and offscreen
    // platforms), the window has to cover the screen by itself.
    virtual bool windowManagerDoesFullScreen() const;
    // A single-bordered window can be minimised, maximised and closed but not resized by
    // dragging its border. Where the window manager decides per window which of these it
    // offers, the window's frame hints say so (forbidDragResize, before every show) and its
    // size hints leave it maximisable; elsewhere the window keeps a fixed size.
    virtual bool canForbidDragResize() const { return false; }
    virtual void forbidDragResize(QWidget* window) { (void)window; }
    // Calls `lost` (through the event loop) when another program destroys the window's native
    // window while Qt still holds it; called at every show, since the native window can change.
    virtual void watch(QWidget* window, std::function<void()> lost) {
        (void)window;
        (void)lost;
    }
};
std::unique_ptr<NativeWindowing> makeNativeWindowing();
// Null outside a run.
NativeWindowing* nativeWindowing();
// Once the display connection has broken: one line naming the display, the first time only.
void sayLostDisplay();

// --- The application's look (Support.cpp) -----------------------------------------------------
// Desktop file name, fonts, accessibility: once per run, before any window exists.
void prepareApplication();
// The main window carries the program's icon and, where a task bar names a button by its icon
// name, the application title.
void makeMainWindow(TForm* form, const std::string& title);
void setTaskbarName(TForm* form, const std::string& title);

QWidget* widgetOf(const TControl* control);
// The top-level widget of a window.
QWidget* windowOf(const TForm* form);
QAction* actionOf(const TMenuItem* item);
TForm* formOfWidget(const QWidget* window);

QString toQt(const std::string& s);
std::string fromQt(const QString& s);

QColor resolveColor(TColor color);
QFont toQFont(const TFont& font);
// The screen's pixels per inch, as font sizes in points are converted with it.
int screenDpi();

std::unique_ptr<Clock> makeRealClock();

// Every handler runs through here. Whatever it throws ends it there; the error box is shown
// once the handler has returned, and nothing reaches Qt.
void dispatch(const std::function<void()>& handler);
void dispatchEvent(const TNotifyEvent& event, TObject* sender);
// Runs `update` once the handler now running has returned (at once when none is), once per
// `context` however often it is asked for; nothing runs for a context destroyed meanwhile.
void afterHandler(QObject* context, std::function<void()> update);
// Runs what afterHandler holds; before a modal loop opens, so that the screen is up to date.
void runAfterHandlers();
// Shows the error box now, modal to the program.
void showErrorBox(const std::string& message);
// A test can watch the error box instead of having it open.
void setErrorBoxHook(std::function<void(const std::string& text)> hook);

// Maps the designed font faces to installed metric-compatible ones.
void installFontSubstitutes();
// Gives the windows, panels and labels their roles and names for assistive technology.
void installAccessibility();

// Dialog-framed windows show no icon. X11 window managers draw a stock picture for a window
// that has none, so these carry a fully transparent one instead.
QIcon blankIcon();

// Leaves a window other than the main one off the task bar (see NativeWindowing).
void keepOffTaskbar(QWidget* window, bool fullScreen = false);

// The arrow keys: moves the focus from `from` to the next (or previous) visible button or panel
// of the same parent, in tab order, round the end. True when the key was one of the arrows.
bool arrowFocus(TControl* from, int key);

// Hands the activation to the most recently active of the program's shown windows but `except`,
// as when the active one hides; the boxes call it as they close, since without a window manager
// (or offscreen) nothing else would.
void activateMostRecentWindow(const TForm* except = nullptr);

// Calls `then` once every one of `windows` is on the screen (exposed), or after a second at
// most; not at all when `context` has gone by then.
void whenExposed(const std::vector<QWidget*>& windows, QWidget* context,
                 std::function<void()> then);

// Centres a top-level window, frame included, on its screen (left and top edges not off it).
void centreOnScreen(QWidget* window);
QPoint centredFrameTopLeft(const QWidget* window, QSize frame);

// Draws a bevelled frame the way the panels need it; returns the rectangle inside it.
QRect drawBevel(QPainter& p, QRect r, TBevelCut cut, int width);

} // namespace platform

// Push button that Enter presses as well as Space, as every button of the program works.
class ButtonWidget : public QPushButton {
    Q_OBJECT
public:
    explicit ButtonWidget(TButton* owner);
    TButton* owner() const { return owner_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TButton* owner_;
};

class PanelWidget : public QWidget {
    Q_OBJECT
public:
    explicit PanelWidget(TPanel* owner);
    TPanel* owner() const { return owner_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TPanel* owner_;
    bool pressed_ = false;
};

class LabelWidget : public QWidget {
    Q_OBJECT
public:
    explicit LabelWidget(TLabel* owner);
    QSize measure() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TLabel* owner_;
    bool pressed_ = false;
};

// The top-level widget of a window: an optional menu bar above the client area that holds the
// controls, and the window's own close and activation handling.
class FormWidget : public QWidget {
    Q_OBJECT
public:
    explicit FormWidget(TForm* owner);
    TForm* owner() const { return owner_; }
    QWidget* client() const { return client_; }
    QMenuBar* menuBar() const { return menuBar_; }
    QMenuBar* ensureMenuBar();
    int menuBarHeight() const;

    // Forgets a native window that another program destroyed, so that the next show makes one.
    void dropNativeWindow();

protected:
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    void layoutParts();

    TForm* owner_;
    QWidget* client_;
    QMenuBar* menuBar_ = nullptr;
    QTimer* keepSize_ = nullptr;
};
