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
#include <string>

class QAction;
class QMenu;
class QMenuBar;
class TForm;
class TMenuItem;

struct ControlPeer {
    QPointer<QWidget> widget;
    QPointer<QWidget> container; // where child controls go; the widget itself unless set
    QPointer<QAction> action;    // menu items
    QPointer<QMenu> menu;        // menu items with commands below them
};

namespace platform {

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

// Every handler runs through here. Whatever it throws ends it there; the error box is shown
// once the handler has returned, and nothing reaches Qt.
void dispatch(const std::function<void()>& handler);
void dispatchEvent(const TNotifyEvent& event, TObject* sender);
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

// Leaves a window other than the main one off the task bar; called before every show, since
// the window manager forgets it when the window is hidden. Does nothing off X11.
void keepOffTaskbar(QWidget* window);

// The arrow keys: moves the focus from `from` to the next (or previous) visible button or panel
// of the same parent, in tab order, round the end. True when the key was one of the arrows.
bool arrowFocus(TControl* from, int key);

// Hands the activation to the most recently active of the program's shown windows, as when the
// active one hides; the boxes call it as they close, since without a window manager (or
// offscreen) nothing else would.
void activateMostRecentWindow();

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
};
