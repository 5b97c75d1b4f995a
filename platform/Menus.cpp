// SPDX-License-Identifier: MIT
// Menu items and the menu bar; the window turns them into the toolkit's menus when it is given
// its menu.
#include "Menus.h"

#include "Errors.h"
#include "Forms.h"
#include "Properties.h"
#include "WidgetSet.h"

TMenuItem::TMenuItem() : widget_(ws::createMenuItem(*this)) {}
TMenuItem::~TMenuItem() = default;

void TMenuItem::SetCaption(const std::string& caption) {
    caption_ = caption;
    ws::menuItemCaptionChanged(*this);
}

void TMenuItem::Add(TMenuItem* item) {
    item->parent_ = this;
    items_.push_back(item);
}

void TMenuItem::Click() {
    platform::dispatchEvent(OnClick, this);
}

// A command is picked a moment after its menu opens, and the command is likely to open a
// window: the windows not shown yet get their controls meanwhile, so that the one picked shows
// within a frame.
void TMenuItem::Opened() {
    if (Application)
        Application->PrepareUnshownForms();
}

bool TMenuItem::ReadProperty(const Property& p, PropertyReader& r) {
    if (p.name == "Caption")
        SetCaption(r.text(p));
    else if (p.name == "OnClick")
        r.handler(p, OnClick);
    else
        return TComponent::ReadProperty(p, r);
    return true;
}

bool TMenuItem::ChildClassAllowed(const std::string& className) const {
    return className == "TMenuItem";
}

void TMenuItem::SetParentComponent(TComponent* parent) {
    if (auto* menu = dynamic_cast<TMainMenu*>(parent))
        menu->Add(this);
    else
        static_cast<TMenuItem*>(parent)->Add(this);
}

void TMainMenu::Add(TMenuItem* item) {
    items_.push_back(item);
}

bool TMainMenu::ChildClassAllowed(const std::string& className) const {
    return className == "TMenuItem";
}
