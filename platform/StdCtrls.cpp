// SPDX-License-Identifier: MIT
// Panels, labels and buttons: their own properties and rules.
#include "StdCtrls.h"

#include "Properties.h"
#include "WidgetSet.h"

// --- TPanel -----------------------------------------------------------------------------------

ws::WidgetPtr TPanel::makeWidget() {
    return ws::createPanel(*this);
}

void TPanel::SetBevelOuter(TBevelCut cut) {
    bevelOuter_ = cut;
    changed();
}

void TPanel::SetBevelInner(TBevelCut cut) {
    bevelInner_ = cut;
    changed();
}

void TPanel::SetBevelWidth(int width) {
    bevelWidth_ = width;
    changed();
}

void TPanel::SetBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    changed();
}

void TPanel::changed() {
    if (showsChanges())
        ws::appearanceChanged(*this);
}

bool TPanel::ReadProperty(const Property& p, PropertyReader& r) {
    if (p.name == "BevelOuter")
        SetBevelOuter(r.named(p, kBevels));
    else if (p.name == "BevelInner")
        SetBevelInner(r.named(p, kBevels));
    else if (p.name == "BevelWidth")
        SetBevelWidth(r.size(p));
    else if (p.name == "BorderStyle") {
        const TFormBorderStyle s = r.named(p, kBorderStyles);
        if (s != bsNone && s != bsSingle)
            r.fail(p.line, p.value.text, "a panel's border is bsNone or bsSingle, not");
        SetBorderStyle(s);
    } else
        return TControl::ReadProperty(p, r);
    return true;
}

bool TPanel::ChildClassAllowed(const std::string& className) const {
    return className == "TPanel" || className == "TLabel" || className == "TButton";
}

// --- TLabel -----------------------------------------------------------------------------------

ws::WidgetPtr TLabel::makeWidget() {
    return ws::createLabel(*this);
}

void TLabel::SetCaption(const std::string& caption) {
    TControl::SetCaption(caption);
    autoSize();
}

void TLabel::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
    autoSize();
}

void TLabel::ChangeScale(int multiplier, int divisor) {
    TControl::ChangeScale(multiplier, divisor);
    autoSize();
}

void TLabel::fontChanged() {
    TControl::fontChanged();
    autoSize();
}

// Left and top stay; width and height are the text's. Measuring the text loads its font, the
// most a window costs to build, so a label is measured first when its window is first shown
// (widgetsCreated), and at every change of its text or font from then on.
void TLabel::autoSize() {
    if (showsChanges())
        measure();
}

void TLabel::widgetsCreated() {
    measure();
}

void TLabel::measure() {
    const ws::Size size = ws::measureText(*this);
    storeBounds(Left(), Top(), size.width, size.height);
    ws::appearanceChanged(*this);
}

// --- TButton ----------------------------------------------------------------------------------

ws::WidgetPtr TButton::makeWidget() {
    return ws::createButton(*this);
}
