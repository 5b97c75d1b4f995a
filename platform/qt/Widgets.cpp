// SPDX-License-Identifier: MIT
// The widgets that draw the panels, labels, buttons and windows and pass their input on to the
// components.
#include "Widgets.h"

#include "../Errors.h"
#include "Native.h"
#include "WindowManager.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

using platform::resolveColor;

namespace {
// The arrow keys move the focus among siblings, as the component says; true when the key was
// one of them.
bool arrowKey(TControl* from, QKeyEvent* e) {
    if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    bool forward;
    switch (e->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        forward = true;
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        forward = false;
        break;
    default:
        return false;
    }
    if (TControl* next = from->NextForArrows(forward))
        if (QWidget* w = platform::widgetOf(next))
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    e->accept();
    return true;
}

// The X server repeats a held key as a release and a press with the same time. Qt tells such a
// press by finding it among the events it has read after the release; a program slow to read
// them gets the press as a new one. A press of a key at the very time of its release is a repeat
// all the same: no hand lets go of a key and presses it again within the millisecond. Events that
// a program makes up (a test tool's) carry no key code of the window system and are taken as
// they come.
struct {
    quint32 code = 0;
    quint64 at = 0;
} lastRelease;

bool repeatedKey(const QKeyEvent* e) {
    return e->isAutoRepeat() ||
           (e->nativeScanCode() != 0 && e->nativeScanCode() == lastRelease.code &&
            e->timestamp() == lastRelease.at);
}
} // namespace

// --- ClickWidget ------------------------------------------------------------------------------

ClickWidget::ClickWidget(TControl* owner) : control_(owner) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void ClickWidget::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton;
    e->accept();
}

void ClickWidget::mouseReleaseEvent(QMouseEvent* e) {
    const bool click =
        pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    e->accept();
    if (click)
        platform::dispatchEvent(control_->OnClick, control_);
}

// --- ButtonWidget -----------------------------------------------------------------------------

ButtonWidget::ButtonWidget(TButton* owner) : owner_(owner) {
    // No button of the program is a default or cancel button.
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this,
            [this] { platform::dispatchEvent(owner_->OnClick, owner_); });
}

void ButtonWidget::keyPressEvent(QKeyEvent* e) {
    if (arrowKey(owner_, e))
        return;
    // The keypad's Enter arrives with the keypad modifier; it presses the button all the same.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
        if (!repeatedKey(e))
            click();
        e->accept();
        return;
    }
    QPushButton::keyPressEvent(e);
}

void ButtonWidget::keyReleaseEvent(QKeyEvent* e) {
    if (!e->isAutoRepeat())
        lastRelease = {e->nativeScanCode(), e->timestamp()};
    QPushButton::keyReleaseEvent(e);
}

// --- PanelWidget ------------------------------------------------------------------------------

PanelWidget::PanelWidget(TPanel* owner) : ClickWidget(owner), owner_(owner) {}

// A focused panel only passes the focus on with the arrows; Enter and Space do nothing here.
void PanelWidget::keyPressEvent(QKeyEvent* e) {
    if (!arrowKey(owner_, e))
        QWidget::keyPressEvent(e);
}

void PanelWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    p.fillRect(r, resolveColor(owner_->Color()));
    if (owner_->BorderStyle() == bsSingle) {
        // The sunken edge: a shadow line and a dark line at the top and left, light lines below.
        const QPalette pal = palette();
        r = platform::drawBevel(p, r, bvLowered, 1);
        r = platform::drawEdge(p, r, pal.color(QPalette::Shadow), pal.color(QPalette::Midlight));
    }
    r = platform::drawBevel(p, r, owner_->BevelOuter(), owner_->BevelWidth());
    r = platform::drawBevel(p, r, owner_->BevelInner(), owner_->BevelWidth());
    if (!owner_->Caption().empty()) {
        p.setFont(font());
        p.setPen(resolveColor(owner_->Font()->Color()));
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, platform::toQt(owner_->Caption()));
    }
}

// --- LabelWidget ------------------------------------------------------------------------------

LabelWidget::LabelWidget(TLabel* owner) : ClickWidget(owner), owner_(owner) {
    // Clicks on the text stay with the label; the panel beneath never sees them.
    setAttribute(Qt::WA_NoMousePropagation);
}

LabelWidget::~LabelWidget() = default;

// One line, as the label has: line breaks are blanks. An ampersand underlines the character after
// it and is not shown; two stand for one shown, and one at the very end is dropped.
const QTextLayout& LabelWidget::shaped() const {
    const QString caption =
        owner_->Caption().empty() ? QStringLiteral(" ") : platform::toQt(owner_->Caption());
    if (shaped_ && caption == shapedCaption_ && font() == shapedFont_)
        return *shaped_;
    QString shown;
    shown.reserve(caption.size());
    QList<QTextLayout::FormatRange> underlined;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        QChar c = caption[i];
        if (c == u'&') {
            if (++i == caption.size())
                break;
            c = caption[i];
            if (c != u'&') {
                QTextLayout::FormatRange letter;
                letter.start = static_cast<int>(shown.size());
                letter.length = 1;
                letter.format.setFontUnderline(true);
                underlined.append(letter);
            }
        }
        shown.append(c == u'\n' || c == u'\r' ? QChar(u' ') : c);
    }
    auto layout = std::make_unique<QTextLayout>(shown, font());
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(layoutDirection());
    layout->setTextOption(option);
    layout->setFormats(underlined);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout->endLayout();
    shaped_ = std::move(layout);
    shapedCaption_ = caption;
    shapedFont_ = font();
    return *shaped_;
}

QSize LabelWidget::measure() const {
    const QTextLine line = shaped().lineAt(0);
    return {static_cast<int>(std::ceil(line.naturalTextWidth())), QFontMetrics(font()).height()};
}

void LabelWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TControl* parent = owner_->Parent();
    p.fillRect(rect(), resolveColor(parent ? parent->Color() : owner_->Color()));
    if (owner_->Caption().empty())
        return;
    p.setPen(resolveColor(owner_->Font()->Color()));
    shaped().draw(&p, QPointF(0, 0));
}

// --- FormWidget -------------------------------------------------------------------------------

FormWidget::FormWidget(TForm* owner)
    : owner_(owner), client_(new QWidget(this)), managed_(new ManagedWindow(this)) {
    client_->setObjectName(QStringLiteral("client"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Neither Tab nor a click stops on the window itself. When its focused button is hidden the
    // program moves the focus to it (focusWindowItself), which no focus policy prevents.
    setFocusPolicy(Qt::NoFocus);
}

QMenuBar* FormWidget::ensureMenuBar() {
    if (!menuBar_) {
        menuBar_ = new QMenuBar(this);
        menuBar_->setNativeMenuBar(false);
        layoutParts();
    }
    return menuBar_;
}

int FormWidget::menuBarHeight() const {
    return menuBar_ ? menuBar_->heightForWidth(std::max(1, owner_->ClientWidth())) : 0;
}

void FormWidget::layoutParts() {
    const int mb = menuBarHeight();
    if (menuBar_)
        menuBar_->setGeometry(0, 0, width(), mb);
    client_->setGeometry(0, mb, width(), height() - mb);
}

void FormWidget::dropNativeWindow() {
    hide();
    destroy();
}

void FormWidget::closeEvent(QCloseEvent* e) {
    // The window never closes behind the program's back: Close decides (hide or end).
    e->ignore();
    platform::dispatch([this] { owner_->Close(); });
}

void FormWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), resolveColor(owner_->Color()));
}

void FormWidget::resizeEvent(QResizeEvent* e) {
    layoutParts();
    managed_->resized(e->spontaneous());
}

void FormWidget::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        platform::dispatch([this] { owner_->Activated(); });
        platform::bringBackOpenBox();
    }
    if (e->type() == QEvent::WindowStateChange) {
        managed_->stateChanged();
        const bool was = static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMinimized;
        const bool is = windowState() & Qt::WindowMinimized;
        if (is != was)
            platform::dispatch([this, is] { owner_->MinimisedByUser(is); });
        if (was && !is)
            platform::bringBackOpenBox();
    }
    QWidget::changeEvent(e);
}
