// SPDX-License-Identifier: MIT
// Font values; the conversion between points and pixels uses the screen the program runs on.
#include "Font.h"

#include "WidgetSet.h"

void TFont::SetName(const std::string& name) {
    if (name_ != name) {
        name_ = name;
        changed();
    }
}

void TFont::SetHeight(int pixels) {
    if (height_ != pixels) {
        height_ = pixels;
        changed();
    }
}

int TFont::Size() const {
    return scaledRounded(height_, 72, ws::screenDpi());
}

void TFont::SetSize(int points) {
    SetHeight(scaledRounded(points, ws::screenDpi(), 72));
}

void TFont::SetStyle(const TFontStyles& style) {
    if (style_ != style) {
        style_ = style;
        changed();
    }
}

void TFont::SetColor(TColor color) {
    if (color_ != color) {
        color_ = color;
        changed();
    }
}

void TFont::Assign(const TFont& other) {
    name_ = other.name_;
    height_ = other.height_;
    style_ = other.style_;
    color_ = other.color_;
    changed();
}

void TFont::changed() {
    if (OnChange)
        OnChange();
}
