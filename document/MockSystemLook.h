#pragma once
// The old platform's standard system colours that the mock form widgets and
// scroll bars are drawn with, in one place so that a drop-down box, a field
// and a scroll bar keep one look.

#include "platform/Types.h"

constexpr COLORREF COLOR_SCROLLBAR = RGB(192, 192, 192);
constexpr COLORREF COLOR_BTNFACE = RGB(192, 192, 192);
constexpr COLORREF COLOR_BTNSHADOW = RGB(128, 128, 128);
constexpr COLORREF COLOR_BTNHIGHLIGHT = RGB(255, 255, 255);
constexpr COLORREF COLOR_BTNTEXT = RGB(0, 0, 0);
