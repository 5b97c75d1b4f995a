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

#include <memory>
#include <string>
#include <utility>

class ManagedWindow;
class QAction;
class QMenu;
class QMenuBar;
class QTextLayout;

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
    ~LabelWidget() override;
    QSize measure() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // Shaping is the dearest part of both measuring and drawing a text: the caption is shaped
    // once for its font, and that layout measured and drawn until either changes.
    const QTextLayout& shaped() const;

    TLabel* owner_;
    mutable std::unique_ptr<QTextLayout> shaped_;
    mutable QString shapedCaption_;
    mutable QFont shapedFont_;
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
    // What the window manager needs of the window (WindowManager.h).
    ManagedWindow* managed() const { return managed_; }
    // Forgets a native window that another program destroyed, so that the next show makes one.
    void dropNativeWindow();
    // Leaves the screen with the minimised program, where the window manager will not minimise
    // the window itself; counts as minimised until it is shown or hidden again.
    void withdrawWithProgram() {
        withdrawn_ = true;
        hide();
    }
    bool withdrawnWithProgram() const { return withdrawn_; }
    void backOnScreen() { withdrawn_ = false; }
    // The window manager was asked for the focus with the window's map; the next activation
    // is then done.
    void focusAskedWithMap(bool asked) { focusAsked_ = asked; }
    bool takeFocusAsked() { return std::exchange(focusAsked_, false); }

protected:
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    // It makes the native window early, which is Qt's protected business.
    friend class ManagedWindow;
    void layoutParts();

    TForm* owner_;
    QWidget* client_;
    ManagedWindow* managed_;

    QMenuBar* menuBar_ = nullptr;
    bool withdrawn_ = false;
    bool focusAsked_ = false;
};
