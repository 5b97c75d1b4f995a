// SPDX-License-Identifier: MIT
// Panels, labels and buttons, and the widgets that draw them.
#include "StdCtrls.h"

#include "qt/Peer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

using platform::resolveColor;

// --- TPanel -----------------------------------------------------------------------------------

TPanel::TPanel() {
    peer_->widget = new PanelWidget(this);
}

void TPanel::SetBevelOuter(TBevelCut cut) {
    bevelOuter_ = cut;
    repaint();
}

void TPanel::SetBevelInner(TBevelCut cut) {
    bevelInner_ = cut;
    repaint();
}

void TPanel::SetBevelWidth(int width) {
    bevelWidth_ = width;
    repaint();
}

void TPanel::SetBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    repaint();
}

void TPanel::SetColor(TColor color) {
    TControl::SetColor(color);
    // Labels are painted in their parent's colour, so they change with it.
    for (TControl* child : children_)
        if (QWidget* w = platform::widgetOf(child))
            w->update();
}

void TPanel::SetCaption(const std::string& caption) {
    TControl::SetCaption(caption);
}

void TPanel::repaint() {
    if (QWidget* w = peer_->widget)
        w->update();
}

PanelWidget::PanelWidget(TPanel* owner) : owner_(owner) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

// A focused panel only passes the focus on with the arrows; Enter and Space do nothing here.
void PanelWidget::keyPressEvent(QKeyEvent* e) {
    if ((e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        platform::arrowFocus(owner_, e->key())) {
        e->accept();
        return;
    }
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
        p.setPen(pal.color(QPalette::Shadow));
        p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
        p.setPen(pal.color(QPalette::Midlight));
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        r.adjust(1, 1, -1, -1);
    }
    r = platform::drawBevel(p, r, owner_->BevelOuter(), owner_->BevelWidth());
    r = platform::drawBevel(p, r, owner_->BevelInner(), owner_->BevelWidth());
    if (!owner_->Caption().empty()) {
        p.setFont(font());
        p.setPen(resolveColor(owner_->Font()->Color()));
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, platform::toQt(owner_->Caption()));
    }
}

void PanelWidget::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton;
    e->accept();
}

void PanelWidget::mouseReleaseEvent(QMouseEvent* e) {
    const bool click =
        pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    e->accept();
    if (click)
        platform::dispatchEvent(owner_->OnClick, owner_);
}

// --- TLabel -----------------------------------------------------------------------------------

TLabel::TLabel() {
    peer_->widget = new LabelWidget(this);
    color_ = clBtnFace;
}

void TLabel::SetCaption(const std::string& caption) {
    TControl::SetCaption(caption);
    autoSize();
}

void TLabel::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
    autoSize();
}

void TLabel::fontChanged() {
    TControl::fontChanged();
    autoSize();
}

void TLabel::SetParent(TControl* parent) {
    TControl::SetParent(parent);
    autoSize();
}

// Measuring the text loads its font, the most a window costs to build: five of the six windows
// are hidden from start-up on, and their labels are measured when they are shown, or when their
// size is asked for before that.
void TLabel::autoSize() {
    auto* w = static_cast<LabelWidget*>(peer_->widget.data());
    if (!w)
        return;
    measured_ = false;
    if (w->isVisible())
        measure();
}

void TLabel::measure() {
    auto* w = static_cast<LabelWidget*>(peer_->widget.data());
    measured_ = true;
    const QSize size = w->measure();
    width_ = size.width();
    height_ = size.height();
    applyGeometry();
    w->update();
}

void TLabel::resolveSize() const {
    // Measuring later changes nothing a caller could tell from measuring at once.
    if (!measured_ && peer_->widget)
        const_cast<TLabel*>(this)->measure();
}

LabelWidget::LabelWidget(TLabel* owner) : owner_(owner) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Clicks on the text stay with the label; the panel beneath never sees them.
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::NoFocus);
}

QSize LabelWidget::measure() const {
    const QFontMetrics fm(font());
    const QString text =
        owner_->Caption().empty() ? QStringLiteral(" ") : platform::toQt(owner_->Caption());
    const QSize s = fm.size(Qt::TextSingleLine | Qt::TextShowMnemonic, text);
    return {s.width(), fm.height()};
}

void LabelWidget::showEvent(QShowEvent*) {
    owner_->resolveSize();
}

void LabelWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TControl* parent = owner_->Parent();
    p.fillRect(rect(), resolveColor(parent ? parent->Color() : owner_->Color()));
    p.setFont(font());
    p.setPen(resolveColor(owner_->Font()->Color()));
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic,
               platform::toQt(owner_->Caption()));
}

void LabelWidget::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton;
    e->accept();
}

void LabelWidget::mouseReleaseEvent(QMouseEvent* e) {
    const bool click =
        pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    e->accept();
    if (click)
        platform::dispatchEvent(owner_->OnClick, owner_);
}

// --- TButton ----------------------------------------------------------------------------------

TButton::TButton() {
    auto* w = new ButtonWidget(this);
    peer_->widget = w;
    QObject::connect(w, &QPushButton::clicked, w,
                     [this] { platform::dispatchEvent(OnClick, this); });
}

void TButton::SetCaption(const std::string& caption) {
    TControl::SetCaption(caption);
    if (auto* w = static_cast<QPushButton*>(peer_->widget.data()))
        w->setText(platform::toQt(caption));
}

ButtonWidget::ButtonWidget(TButton* owner) : owner_(owner) {
    // No button of the program is a default or cancel button.
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

void ButtonWidget::keyPressEvent(QKeyEvent* e) {
    // The keypad's Enter arrives with the keypad modifier; it presses the button all the same.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && platform::arrowFocus(owner_, e->key())) {
        e->accept();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
        if (!e->isAutoRepeat())
            click();
        e->accept();
        return;
    }
    QPushButton::keyPressEvent(e);
}

// --- Arrow keys -------------------------------------------------------------------------------

namespace platform {

bool arrowFocus(TControl* from, int key) {
    bool forward;
    switch (key) {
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
    if (!from || !from->Parent())
        return true;
    // The controls that can hold the focus (labels cannot), in tab order; one without a tab
    // order of its own stands where it was created.
    const std::vector<TControl*>& kids = from->Parent()->Controls();
    std::vector<std::pair<int, TControl*>> ring;
    for (size_t i = 0; i < kids.size(); ++i) {
        TControl* c = kids[i];
        QWidget* w = widgetOf(c);
        const bool focusable = dynamic_cast<TButton*>(c) || dynamic_cast<TPanel*>(c);
        if (focusable && w && w->isVisibleTo(w->window()) && w->isEnabled())
            ring.emplace_back(c->TabOrder() >= 0 ? c->TabOrder() : static_cast<int>(i), c);
    }
    std::stable_sort(ring.begin(), ring.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto at = std::find_if(ring.begin(), ring.end(),
                                 [from](const auto& entry) { return entry.second == from; });
    if (at == ring.end() || ring.size() < 2)
        return true;
    const auto n = static_cast<std::ptrdiff_t>(ring.size());
    const std::ptrdiff_t next = ((at - ring.begin()) + (forward ? 1 : n - 1)) % n;
    widgetOf(ring[static_cast<size_t>(next)].second)
        ->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace platform
