// SPDX-License-Identifier: MIT
// The Qt widgets behind the components, and how to reach them from a component. Only the
// backend's sources and the tests include this header; window units never see Qt.
#pragma once

#include "../Forms.h"
#include "../Menus.h"
#include "../StdCtrls.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <optional>
#include <string>

class QAction;
class QMenu;
class QMenuBar;
class QTimer;

// What the backend keeps for one component: its widget, or for a menu item its command.
struct ws::Widget {
    QPointer<QWidget> widget; // owned: deleted with the component (children go first)
    QPointer<QAction> action; // menu items: owned by their menu
    QPointer<QMenu> menu;     // menu items with commands below them: owned by the menu bar
};

namespace platform {

QWidget* widgetOf(const TControl* control);
// The top-level widget of a window.
QWidget* windowOf(const TForm* form);
QAction* actionOf(const TMenuItem* item);

QString toQt(const std::string& s);
QColor resolveColor(TColor color);
QFont toQFont(const TFont& font);

} // namespace platform

// A panel and a label both take a click only where it was pressed and released inside them.
class ClickWidget : public QWidget {
    Q_OBJECT
public:
    explicit ClickWidget(TControl* owner);
    TControl* control() const { return control_; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TControl* control_;
    bool pressed_ = false;
};

// Push button that Enter presses as well as Space, as every button of the program works.
class ButtonWidget : public QPushButton {
    Q_OBJECT
public:
    explicit ButtonWidget(TButton* owner);
    TButton* owner() const { return owner_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    TButton* owner_;
};

class PanelWidget : public ClickWidget {
    Q_OBJECT
public:
    explicit PanelWidget(TPanel* owner);
    TPanel* owner() const { return owner_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TPanel* owner_;
};

class LabelWidget : public ClickWidget {
    Q_OBJECT
public:
    explicit LabelWidget(TLabel* owner);
    QSize measure() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TLabel* owner_;
};

// The top-level widget of a window: an optional menu bar above the client area that holds the
// controls, and the window's own close, activation and state handling.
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
    // Takes `flags` in place, without drawing meanwhile, once the window manager has made the
    // window full screen (or after a while at most).
    void switchFrameWhenFullScreen(Qt::WindowFlags flags);
    // Forgets a frame still waiting for the full screen: the window was given another since.
    void dropPendingFrame();
    // Leaves the screen with the minimised program, where the window manager will not minimise
    // the window itself; counts as minimised until it is shown or hidden again.
    void withdrawWithProgram() {
        withdrawn_ = true;
        hide();
    }
    bool withdrawnWithProgram() const { return withdrawn_; }
    void backOnScreen() { withdrawn_ = false; }
    // A Wayland window of fixed size until it is first on the screen, maximisable from then on.
    void maximisableOnceShown(QSize designed);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    void layoutParts();
    void takePendingFrame();
    void takePendingFrameOnceFullScreen();
    void takeBackSize();

    TForm* owner_;
    QWidget* client_;

    QMenuBar* menuBar_ = nullptr;
    QTimer* keepSize_ = nullptr;
    int sizeAsks_ = 0;
    bool withdrawn_ = false;
    bool relaxWhenShown_ = false;
    std::optional<Qt::WindowFlags> pendingFrame_;
    QTimer* frameDeadline_ = nullptr;
};
