// SPDX-License-Identifier: MIT
// Plain value types shared by every component: colours, border styles, positions, font styles.
#pragma once

#include <cstdint>
#include <set>

// A colour is 0x00RRGGBB, or a system colour (high bit set) that is resolved against the
// desktop's palette when it is drawn, so the program follows the user's theme.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clYellow = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clSystemColor = 0x80000000u;
inline constexpr TColor clBtnFace = clSystemColor | 0x0F;
inline constexpr TColor clWindowText = clSystemColor | 0x08;

inline constexpr bool isSystemColor(TColor c) {
    return (c & clSystemColor) != 0;
}

// value * multiplier / divisor rounded to the nearest, halves away from zero, in integers: exact
// where a double would not be, and without libm, which the loader would otherwise search for
// every symbol of every library that comes after it.
inline constexpr int scaledRounded(int value, int multiplier, int divisor) {
    const long long product = static_cast<long long>(value) * multiplier;
    const long long d = divisor < 0 ? -static_cast<long long>(divisor) : divisor;
    const long long magnitude = ((product < 0 ? -product : product) + d / 2) / d;
    return static_cast<int>((product < 0) != (divisor < 0) ? -magnitude : magnitude);
}

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TPosition { poDesigned, poScreenCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TBevelCut { bvNone, bvLowered, bvRaised };

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = std::set<TFontStyle>;
