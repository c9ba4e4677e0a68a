/*
 * Packs and unpacks 24-bit colours and does integer arithmetic on points, sizes and half-open
 * rectangles. A rectangle's Offset and Inflate change it in place and return it for chaining,
 * while OffsetBy, InflatedBy, Intersection and Union leave their operands alone and return a new
 * value. Sums and differences are plain int arithmetic with no overflow check. Nothing puts
 * swapped edges in order: a rectangle whose left lies beyond its right keeps them and counts as
 * empty.
 */
#pragma once
// Value types that cross the platform boundary: pixel geometry and colours.
// Coordinates are device pixels, y growing downwards.

#include <algorithm>
#include <cstdint>

// A colour as the page model holds it: red in the low byte, then green, then blue.
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int r, int g, int b)
{
    // The 8-bit casts keep a part from spilling into its neighbour: 256 becomes 0 and -1 becomes
    // 255. RGB(1, 2, 3) gives 0x030201.
    return COLORREF(std::uint8_t(r)) | (COLORREF(std::uint8_t(g)) << 8) |
           (COLORREF(std::uint8_t(b)) << 16);
}
constexpr int GetRValue(COLORREF c)
{
    return int(c & 0xFF);
}
constexpr int GetGValue(COLORREF c)
{
    return int((c >> 8) & 0xFF);
}
constexpr int GetBValue(COLORREF c)
{
    return int((c >> 16) & 0xFF);
}

struct TPoint {
    int x = 0;
    int y = 0;
    constexpr TPoint() = default;
    constexpr TPoint(int x_, int y_) : x(x_), y(y_) {}
    TPoint OffsetBy(int dx, int dy) const { return TPoint(x + dx, y + dy); }
    bool operator==(const TPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const TPoint& o) const { return !(*this == o); }
};

struct TSize {
    int cx = 0;
    int cy = 0;
    constexpr TSize() = default;
    constexpr TSize(int cx_, int cy_) : cx(cx_), cy(cy_) {}
    bool operator==(const TSize& o) const { return cx == o.cx && cy == o.cy; }
    bool operator!=(const TSize& o) const { return !(*this == o); }
};

// Rectangles include their top and left edges, not their right and bottom ones.
struct TRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr TRect() = default;
    constexpr TRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    constexpr TRect(const TPoint& origin, const TSize& extent)
        : left(origin.x), top(origin.y), right(origin.x + extent.cx), bottom(origin.y + extent.cy)
    {
    }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    TSize Size() const { return TSize(Width(), Height()); }
    TPoint TopLeft() const { return TPoint(left, top); }
    TPoint BottomRight() const { return TPoint(right, bottom); }
    // One zero or reversed extent is enough: (3, 3, 3, 9) is empty but not null.
    bool IsEmpty() const { return left >= right || top >= bottom; }
    bool IsNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    bool Contains(const TPoint& p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    bool Touches(const TRect& o) const
    {
        // Strict comparisons, because right and bottom are outside: spans 0 to 10 and 10 to 20 do
        // not touch.
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    TRect& Offset(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    TRect OffsetBy(int dx, int dy) const
    {
        TRect r(*this);
        return r.Offset(dx, dy);
    }
    TRect& Inflate(int dx, int dy)
    {
        // Both sides move, so 10 to 20 inflated by 3 becomes 7 to 23, six wider.
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
        return *this;
    }
    TRect InflatedBy(int dx, int dy) const
    {
        TRect r(*this);
        return r.Inflate(dx, dy);
    }
    TRect Intersection(const TRect& o) const
    {
        TRect r(std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                std::min(bottom, o.bottom));
        // Rectangles that lie apart give crossed edges here, such as left 10 and right 5. Every
        // empty result becomes the zero rectangle, so IsNull recognises it.
        if (r.IsEmpty())
            return TRect();
        return r;
    }
    TRect Union(const TRect& o) const
    {
        // An empty rectangle adds nothing wherever it lies; without these checks a zero one would
        // stretch the result to the origin.
        if (IsEmpty())
            return o;
        if (o.IsEmpty())
            return *this;
        return TRect(std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                     std::max(bottom, o.bottom));
    }
    bool operator==(const TRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const TRect& o) const { return !(*this == o); }
};
