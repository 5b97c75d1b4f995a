// SPDX-License-Identifier: MIT
// The base of every component: naming, the properties it reads from its window's description
// and the children it accepts (TComponent), and for visible controls position, size,
// visibility, colour, font and caption (TControl). A control keeps its properties here and asks
// the backend to show them; the backend's widget is an implementation detail.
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

class PropertyReader;
struct Property;
namespace ws {
struct Widget;
struct WidgetDeleter {
    void operator()(Widget* widget) const;
};
} // namespace ws

class TComponent : public TObject {
public:
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }

    // Reads one property of its description; false when the class has no property of that
    // name. Each class reads its own and hands the rest to its base.
    virtual bool ReadProperty(const Property& property, PropertyReader& reader);
    // Whether a description may put a component of class `className` inside this one.
    virtual bool ChildClassAllowed(const std::string& className) const;
    // Takes its place inside `parent`, the component its description nests it in.
    virtual void SetParentComponent(TComponent* parent);

    // Between the creation from a description and Loaded, setters store values only.
    bool Loading() const { return loading_; }
    void BeginLoading() { loading_ = true; }
    // Called once every property, child, member and handler of the window is in place.
    virtual void Loaded() { loading_ = false; }

private:
    std::string name_;
    bool loading_ = false;
};

class TControl : public TComponent {
public:
    ~TControl() override;

    TControl* Parent() const { return parent_; }
    const std::vector<TControl*>& Controls() const { return children_; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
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
    // True while the control takes its parent's font; a font of its own ends that.
    bool ParentFont() const { return parentFont_; }

    const std::string& Caption() const { return caption_; }
    virtual void SetCaption(const std::string& caption);

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }

    TNotifyEvent OnClick;

    // The arrow keys move the focus among the siblings that take it (buttons and panels), in
    // tab order, round the end; null when there is nowhere else to go.
    virtual bool TakesArrowFocus() const { return false; }
    TControl* NextForArrows(bool forward) const;

    // Scales position, size and a font of its own by multiplier / divisor, then its children:
    // a layout designed at one screen resolution shown at another.
    virtual void ChangeScale(int multiplier, int divisor);

    bool ReadProperty(const Property& property, PropertyReader& reader) override;
    void SetParentComponent(TComponent* parent) override;

    // The backend's widget; null for a component without one, and for a control until its
    // window is first shown.
    ws::Widget* Widget() const { return widget_.get(); }
    // Makes the widgets of this control and of those inside it that have none yet, each with
    // every property stored so far. A window's first show does it: the windows hidden from
    // start-up cost nothing on the screen until then.
    void CreateWidgets();
    bool WidgetsCreated() const { return widgetsMade_; }

protected:
    TControl();
    void setWidget(std::unique_ptr<ws::Widget, ws::WidgetDeleter> widget);
    virtual void SetParent(TControl* parent);
    // The font changed, by a setter or by following the parent's.
    virtual void fontChanged();
    // Bounds stored by a subclass (a label sizing itself to its text) are shown through this.
    void storeBounds(int left, int top, int width, int height);
    // The widget this control is shown by, made when its window is first shown.
    virtual std::unique_ptr<ws::Widget, ws::WidgetDeleter> makeWidget() { return nullptr; }
    // Called once the widgets inside this control are made.
    virtual void widgetsCreated() {}
    // Whether a change is to be shown now: the control has its widget and is not loading (a
    // description's values are put on the widget once, when it is made or at Loaded).
    bool showsChanges() const { return widget_ && !Loading(); }

    // The children's fonts follow this control's, except where they set their own.
    void passFontOn();
    // value * multiplier / divisor, rounded to the nearest: a size scaled to another resolution.
    static int mulDiv(int value, int multiplier, int divisor);
    void storeVisible(bool visible) { visible_ = visible; }

private:
    std::unique_ptr<ws::Widget, ws::WidgetDeleter> widget_;
    bool widgetsMade_ = false;
    TControl* parent_ = nullptr;
    std::vector<TControl*> children_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    TColor color_ = clBtnFace;
    TFont font_;
    bool parentFont_ = true;
    std::string caption_;
    int tabOrder_ = -1;
};
