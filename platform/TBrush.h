#pragma once
// A brush as a plain value, copied when selected.

#include "platform/Types.h"

enum class TBrushStyle {
    Solid,
    Null, // the hollow brush: shapes are outlined, not filled
};

struct TBrush {
    TBrushStyle style = TBrushStyle::Solid;
    COLORREF color =
        RGB(255, 255, 255); // the top byte (palette-relative mark) is ignored in drawing

    constexpr TBrush() = default;
    constexpr TBrush(TBrushStyle s, COLORREF c) : style(s), color(c) {}

    static constexpr TBrush Solid(COLORREF c) { return TBrush(TBrushStyle::Solid, c); }
    static constexpr TBrush Null() { return TBrush(TBrushStyle::Null, 0); }
    // The stock brushes.
    static constexpr TBrush White() { return Solid(RGB(255, 255, 255)); }
    static constexpr TBrush Black() { return Solid(RGB(0, 0, 0)); }
    static constexpr TBrush Gray() { return Solid(RGB(128, 128, 128)); }
    static constexpr TBrush Hollow() { return Null(); }

    bool IsNull() const { return style == TBrushStyle::Null; }
    bool operator==(const TBrush& o) const { return style == o.style && color == o.color; }
    bool operator!=(const TBrush& o) const { return !(*this == o); }
};
