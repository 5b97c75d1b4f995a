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

    ControlPeer* Peer() const { return peer_.get(); }

private:
    friend class TMainMenu;
    std::string caption_;
    std::vector<TMenuItem*> items_;
    TMenuItem* parent_ = nullptr;
    std::unique_ptr<ControlPeer> peer_;
};

class TMainMenu : public TComponent {
public:
    const std::vector<TMenuItem*>& Items() const { return items_; }
    void Add(TMenuItem* item);

private:
    std::vector<TMenuItem*> items_;
};
