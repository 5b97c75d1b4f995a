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

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TPosition { poDesigned, poScreenCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TBevelCut { bvNone, bvLowered, bvRaised };

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = std::set<TFontStyle>;
