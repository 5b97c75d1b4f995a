// SPDX-License-Identifier: MIT
// Properties every visible control shares, pushed to the control's widget.
#include "Controls.h"

#include "qt/Peer.h"

TControl::TControl() : peer_(std::make_unique<ControlPeer>()) {
    font_.OnChange = [this] { fontChanged(); };
}

TControl::~TControl() {
    font_.OnChange = nullptr;
    // Children go first (they were created later), so by now only this widget is left to delete.
    delete peer_->widget.data();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    applyGeometry();
}

void TControl::applyGeometry() {
    if (QWidget* w = peer_->widget)
        w->setGeometry(left_, top_, width_, height_);
}

void TControl::SetVisible(bool visible) {
    visible_ = visible;
    QWidget* w = peer_->widget;
    if (!w)
        return;
    if (!visible) {
        // Qt would pass the focus on to the next control in the chain; the window keeps it.
        QWidget* window = w->window();
        QWidget* focused = window->focusWidget();
        if (focused && (focused == w || w->isAncestorOf(focused)) && window != w)
            window->setFocus(Qt::OtherFocusReason);
    }
    w->setVisible(visible);
}

void TControl::SetColor(TColor color) {
    color_ = color;
    if (QWidget* w = peer_->widget)
        w->update();
}

void TControl::SetCaption(const std::string& caption) {
    caption_ = caption;
    if (QWidget* w = peer_->widget)
        w->update();
}

void TControl::SetParent(TControl* parent) {
    parent_ = parent;
    parent->children_.push_back(this);
    font_.Assign(parent->font_);
    if (QWidget* w = peer_->widget) {
        QWidget* host = parent->peer_->container ? parent->peer_->container : parent->peer_->widget;
        w->setParent(host);
        applyGeometry();
        w->setVisible(visible_);
    }
}

void TControl::fontChanged() {
    if (QWidget* w = peer_->widget) {
        w->setFont(platform::toQFont(font_));
        w->update();
    }
}
