// SPDX-License-Identifier: MIT
// Properties every component and every visible control shares, and how they are read from a
// description and scaled to another screen resolution.
#include "Controls.h"

#include "Properties.h"
#include "WidgetSet.h"

#include <algorithm>

// Keeps each control's properties in the object itself and passes a change to the toolkit only
// when a widget exists and loading is over. ReadProperty fills those values from a description,
// and a name TControl does not know ends here with false. CreateWidgets later makes the widgets
// from parent to child and applies what was stored. Font changes and scaling travel down the same
// child lists, which NextForArrows sorts for the arrow keys.
bool TComponent::ReadProperty(const Property&, PropertyReader&) {
    return false;
}

bool TComponent::ChildClassAllowed(const std::string&) const {
    return false;
}

void TComponent::SetParentComponent(TComponent*) {}

TControl::TControl() {
    font_.OnChange = [this] { fontChanged(); };
}

TControl::~TControl() {
    // The callback captures this control, so it is cut before the members are destroyed.
    font_.OnChange = nullptr;
    // The parent holds plain pointers, so a destroyed child must leave its list.
    if (parent_)
        std::erase(parent_->children_, this);
}

void TControl::setWidget(std::unique_ptr<ws::Widget, ws::WidgetDeleter> widget) {
    widget_ = std::move(widget);
}

void TControl::CreateWidgets() {
    if (widgetsMade_)
        return;
    // Set even when makeWidget returns null, so a control without a widget is not tried again.
    widgetsMade_ = true;
    if (!widget_) {
        widget_ = makeWidget();
        if (widget_) {
            ws::parentChanged(*this);
            ws::fontChanged(*this);
            ws::captionChanged(*this);
            ws::appearanceChanged(*this);
        }
    }
    // Children come after this control's own widget, so theirs have a parent widget to go into.
    for (TControl* child : children_)
        child->CreateWidgets();
    widgetsCreated();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    storeBounds(left, top, width, height);
}

void TControl::storeBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (showsChanges())
        ws::boundsChanged(*this);
}

void TControl::SetVisible(bool visible) {
    visible_ = visible;
    if (!showsChanges())
        return;
    // The toolkit would pass the focus on to the next control in the chain; the window keeps it.
    if (!visible)
        ws::focusWindowItself(*this);
    ws::visibilityChanged(*this);
}

void TControl::SetColor(TColor color) {
    color_ = color;
    if (showsChanges())
        ws::appearanceChanged(*this);
    // Labels are drawn in their parent's colour, so they change with it.
    for (TControl* child : children_)
        if (child->showsChanges())
            ws::appearanceChanged(*child);
}

void TControl::SetCaption(const std::string& caption) {
    caption_ = caption;
    if (showsChanges())
        ws::captionChanged(*this);
}

void TControl::SetParent(TControl* parent) {
    parent_ = parent;
    // Appending keeps the list in creation order, which NextForArrows falls back on.
    parent->children_.push_back(this);
    font_.Assign(parent->font_);
    if (showsChanges())
        ws::parentChanged(*this);
}

void TControl::SetParentComponent(TComponent* parent) {
    // The cast is unchecked: the parent must be a TControl.
    SetParent(static_cast<TControl*>(parent));
}

void TControl::fontChanged() {
    if (showsChanges())
        ws::fontChanged(*this);
    passFontOn();
}

void TControl::passFontOn() {
    for (TControl* child : children_)
        if (child->parentFont_)
            child->font_.Assign(font_);
}

int TControl::mulDiv(int value, int multiplier, int divisor) {
    return scaledRounded(value, multiplier, divisor);
}

void TControl::ChangeScale(int multiplier, int divisor) {
    // Each value is rounded separately: at 120 / 96 a left of 8 becomes 10 and a width of 75
    // becomes 94.
    storeBounds(mulDiv(left_, multiplier, divisor), mulDiv(top_, multiplier, divisor),
                mulDiv(width_, multiplier, divisor), mulDiv(height_, multiplier, divisor));
    // An inherited font already follows the parent's scaled one. Scaling it again would turn a
    // height of 12 into 15 and then 19.
    if (!parentFont_)
        font_.SetHeight(mulDiv(font_.Height(), multiplier, divisor));
    for (TControl* child : children_)
        child->ChangeScale(multiplier, divisor);
}

bool TControl::ReadProperty(const Property& p, PropertyReader& r) {
    if (p.name == "Left")
        SetBounds(r.place(p), top_, width_, height_);
    else if (p.name == "Top")
        SetBounds(left_, r.place(p), width_, height_);
    else if (p.name == "Width")
        SetBounds(left_, top_, r.size(p), height_);
    else if (p.name == "Height")
        SetBounds(left_, top_, width_, r.size(p));
    else if (p.name == "Caption")
        SetCaption(r.text(p));
    else if (p.name == "Visible")
        SetVisible(r.boolean(p));
    else if (p.name == "Color")
        SetColor(r.color(p));
    else if (p.name == "TabOrder")
        tabOrder_ = r.integer(p);
    else if (p.name == "OnClick")
        r.handler(p, OnClick);
    else if (p.name.rfind("Font.", 0) == 0) {
        // Any font property ends the following, so a later change of the parent's font does not
        // overwrite it.
        parentFont_ = false;
        if (p.name == "Font.Name")
            font_.SetName(r.text(p));
        else if (p.name == "Font.Height")
            font_.SetHeight(r.size(p));
        else if (p.name == "Font.Color")
            font_.SetColor(r.color(p));
        else if (p.name == "Font.Style")
            font_.SetStyle(r.fontStyles(p));
        else
            return false;
    } else
        return TComponent::ReadProperty(p, r);
    return true;
}

TControl* TControl::NextForArrows(bool forward) const {
    if (!parent_)
        return nullptr;
    // One without a tab order of its own stands where it was created.
    const std::vector<TControl*>& kids = parent_->children_;
    // Pairs of sort key and control; hidden siblings are left out.
    std::vector<std::pair<int, TControl*>> ring;
    for (size_t i = 0; i < kids.size(); ++i)
        if (kids[i]->TakesArrowFocus() && kids[i]->Visible())
            ring.emplace_back(kids[i]->tabOrder_ >= 0 ? kids[i]->tabOrder_ : static_cast<int>(i),
                              kids[i]);
    // Stable, so siblings with equal keys stay in creation order.
    std::stable_sort(ring.begin(), ring.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto at = std::find_if(ring.begin(), ring.end(),
                                 [this](const auto& entry) { return entry.second == this; });
    if (at == ring.end() || ring.size() < 2)
        return nullptr;
    const auto n = static_cast<std::ptrdiff_t>(ring.size());
    // Going back adds n - 1 rather than subtracting 1, which keeps the remainder from being
    // negative: among three, back from 0 gives 2 and forward from 2 gives 0.
    const std::ptrdiff_t next = ((at - ring.begin()) + (forward ? 1 : n - 1)) % n;
    return ring[static_cast<size_t>(next)].second;
}
