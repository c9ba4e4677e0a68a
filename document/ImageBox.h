#pragma once
// The rules the image element and its piece share: how the box is built from
// the attribute values, and how a message names the picture.

#include "document/TURL.h"
#include "platform/Group42Image.h"

#include <algorithm>
#include <string>

namespace ImageBox
{

inline constexpr char kWarningCaption[] = "Warning!";

// The frame an image without BORDER gets on each side.
inline constexpr int kDefaultBorder = 2;

// format with its one "%s" replaced by value.
inline std::string Format(const char* format, const std::string& value)
{
    const std::string f(format);
    const std::size_t at = f.find("%s");
    if (at == std::string::npos)
        return f;
    return f.substr(0, at) + value + f.substr(at + 2);
}

// An attribute value as the box is built from it: absent (-1) for anything
// below 0, else bounded by the largest side a picture may have.
inline int Dimension(int value)
{
    return value < 0 ? -1 : std::min(value, Group42Image::kMaxSide);
}

inline int BorderOf(int border)
{
    const int b = Dimension(border);
    return b < 0 ? kDefaultBorder : b;
}

inline int SpaceOf(int space)
{
    const int s = Dimension(space);
    return s < 0 ? 0 : s;
}

// The link as the user would recognise it in a message.
inline std::string LinkText(const TURL& link)
{
    std::string text;
    link.GetRelativeText(text, std::string());
    return text;
}

} // namespace ImageBox
