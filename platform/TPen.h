#pragma once
// A pen as a plain value: the device context copies it when it is selected, so
// there is nothing to own or delete.

#include "platform/Types.h"

enum class TPenStyle {
    Solid,       // lines centred on the geometric line
    Dot,         // one pixel on, one pixel off (width 1 only)
    InsideFrame, // like Solid, but a rectangle's frame stays inside the rectangle
    Null,        // draws nothing
};

struct TPen {
    TPenStyle style = TPenStyle::Solid;
    int width = 1;                 // pixels; 0 counts as 1
    COLORREF color = RGB(0, 0, 0); // the top byte (palette-relative mark) is ignored in drawing

    constexpr TPen() = default;
    constexpr TPen(TPenStyle s, int w, COLORREF c) : style(s), width(w), color(c) {}

    static constexpr TPen Solid(COLORREF c, int w = 1) { return TPen(TPenStyle::Solid, w, c); }
    static constexpr TPen Dotted(COLORREF c) { return TPen(TPenStyle::Dot, 1, c); }
    static constexpr TPen InsideFrame(COLORREF c, int w)
    {
        return TPen(TPenStyle::InsideFrame, w, c);
    }
    static constexpr TPen Null() { return TPen(TPenStyle::Null, 0, 0); }
    // The stock pens.
    static constexpr TPen Black() { return Solid(RGB(0, 0, 0)); }
    static constexpr TPen White() { return Solid(RGB(255, 255, 255)); }

    bool IsNull() const { return style == TPenStyle::Null; }
    bool operator==(const TPen& o) const
    {
        return style == o.style && width == o.width && color == o.color;
    }
    bool operator!=(const TPen& o) const { return !(*this == o); }
};
