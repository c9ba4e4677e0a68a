#pragma once
// Text across the toolkit's edge: the model's code page 1252 bytes to and from
// the toolkit's Unicode strings. A character the code page lacks becomes "?".

#include "platform/CodePage1252.h"

#include <QString>

#include <string>

inline QString QtFromCodePage(const std::string& text)
{
    return QString::fromStdString(CodePage1252ToUtf8(text));
}

inline std::string CodePageFromQt(const QString& text)
{
    return Utf8ToCodePage1252(text.toStdString());
}
