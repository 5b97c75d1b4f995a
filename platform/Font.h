// SPDX-License-Identifier: MIT
// A control's font: face, character height in pixels, style and colour.
#pragma once

#include "Types.h"

#include <functional>
#include <string>

class TFont {
public:
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);

    // Character height in pixels, as the layouts are designed.
    int Height() const { return height_; }
    void SetHeight(int pixels);

    // Size in points on this screen: n points are round(n * dpi / 72) pixels.
    int Size() const;
    void SetSize(int points);

    const TFontStyles& Style() const { return style_; }
    void SetStyle(const TFontStyles& style);

    TColor Color() const { return color_; }
    void SetColor(TColor color);

    // Copies face, height, style and colour but keeps this font's change listener.
    void Assign(const TFont& other);

    // The owning control repaints and re-measures itself through this.
    std::function<void()> OnChange;

private:
    void changed();

    std::string name_ = "MS Sans Serif";
    int height_ = 11;
    TFontStyles style_;
    TColor color_ = clWindowText;
};
