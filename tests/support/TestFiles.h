#pragma once
// Whole files as bytes, and small pictures made byte by byte, for the tests of
// the elements and pages that read, copy and convert picture files.

#include "platform/Types.h"

#include <functional>
#include <string>

// The file's bytes; empty when it cannot be read.
std::string ReadBytes(const std::string& path);
// Replaces the file with bytes.
void WriteBytes(const std::string& path, const std::string& bytes);

// A 24-bit bottom-up BMP; pixel(x, y) gives each pixel's colour.
std::string MakeBmp(int width, int height, const std::function<COLORREF(int, int)>& pixel);
// A BMP of one colour.
std::string SolidBmp(int width, int height, COLORREF colour);

// 1 interlaced, 0 not, -1 not a readable GIF; the screen size into w and h
// when they are given.
int GifInterlace(const std::string& path, int* w = nullptr, int* h = nullptr);
