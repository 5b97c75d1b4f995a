// SPDX-License-Identifier: MIT
// Menu items and the menu bar; the form turns them into Qt menus when it is given its menu.
#include "Menus.h"

#include "qt/Peer.h"

#include <QAction>

TMenuItem::TMenuItem() : peer_(std::make_unique<ControlPeer>()) {}
TMenuItem::~TMenuItem() = default;

void TMenuItem::SetCaption(const std::string& caption) {
    caption_ = caption;
    if (QAction* a = peer_->action)
        a->setText(platform::toQt(caption));
}

void TMenuItem::Add(TMenuItem* item) {
    item->parent_ = this;
    items_.push_back(item);
}

void TMenuItem::Click() {
    platform::dispatchEvent(OnClick, this);
}

void TMainMenu::Add(TMenuItem* item) {
    items_.push_back(item);
}
