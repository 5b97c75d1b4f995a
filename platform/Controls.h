// SPDX-License-Identifier: MIT
// The base of every component: naming and ownership (TComponent) and, for visible controls,
// position, size, visibility, colour and font (TControl). Each control mirrors its settings onto
// a widget of the desktop toolkit that only the layer's sources see.
#pragma once

#include "Font.h"
#include "Types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

// Handlers take the object that raised the event, as every window's handlers are declared.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TForm;
struct ControlPeer;

class TComponent : public TObject {
public:
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }

    // The window whose description created this component.
    TForm* OwnerForm() const { return ownerForm_; }

    // Called by the description loader once every property and child is in place.
    virtual void Loaded() {}
    bool Loading() const { return loading_; }

protected:
    friend class DescriptionLoader;
    std::string name_;
    TForm* ownerForm_ = nullptr;
    bool loading_ = false;
};

class TControl : public TComponent {
public:
    ~TControl() override;

    TControl* Parent() const { return parent_; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const {
        resolveSize();
        return width_;
    }
    int Height() const {
        resolveSize();
        return height_;
    }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int left, int top, int width, int height);

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    TColor Color() const { return color_; }
    virtual void SetColor(TColor color);

    TFont* Font() { return &font_; }
    const TFont* Font() const { return &font_; }

    const std::string& Caption() const { return caption_; }
    virtual void SetCaption(const std::string& caption);

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }

    TNotifyEvent OnClick;

    const std::vector<TControl*>& Controls() const { return children_; }

    // The layer's private side; null for components without a widget.
    ControlPeer* Peer() const { return peer_.get(); }

protected:
    TControl();
    // Places the control inside its parent and takes the parent's font as its own starting font.
    virtual void SetParent(TControl* parent);
    virtual void fontChanged();
    // Keeps the widget in step with the properties held here.
    virtual void applyGeometry();
    // A control sized by its content may leave measuring it until its size is asked for.
    virtual void resolveSize() const {}

    friend class DescriptionLoader;
    friend class TForm;
    std::unique_ptr<ControlPeer> peer_;
    TControl* parent_ = nullptr;
    std::vector<TControl*> children_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    TColor color_ = clBtnFace;
    TFont font_;
    std::string caption_;
    int tabOrder_ = -1;
};
