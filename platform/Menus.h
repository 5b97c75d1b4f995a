// SPDX-License-Identifier: MIT
// A window's menu bar and its commands; "&" marks the access letter.
#pragma once

#include "Controls.h"

class TMenuItem : public TComponent {
public:
    TMenuItem();
    ~TMenuItem() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    TNotifyEvent OnClick;

    const std::vector<TMenuItem*>& Items() const { return items_; }
    TMenuItem* Parent() const { return parent_; }
    void Add(TMenuItem* item);

    // Runs the command as if the user picked it.
    void Click();
    // What the window system tells the item (called by the backend): the menu below it is on
    // the screen, drawn.
    void Opened();

    bool ReadProperty(const Property& property, PropertyReader& reader) override;
    bool ChildClassAllowed(const std::string& className) const override;
    void SetParentComponent(TComponent* parent) override;

    // The backend's command behind the item (its window's menu bar owns it).
    ws::Widget* Widget() const { return widget_.get(); }

private:
    std::string caption_;
    std::vector<TMenuItem*> items_;
    TMenuItem* parent_ = nullptr;
    std::unique_ptr<ws::Widget, ws::WidgetDeleter> widget_;
};

class TMainMenu : public TComponent {
public:
    const std::vector<TMenuItem*>& Items() const { return items_; }
    void Add(TMenuItem* item);

    bool ChildClassAllowed(const std::string& className) const override;

private:
    std::vector<TMenuItem*> items_;
};
