#pragma once
// One file dropped on the main window: its path, the drop point in the main
// window's client coordinates, and whether that point lies in the client area.

#include <string>
#include <utility>

class TFileDrop
{
  public:
    TFileDrop(std::string path, int x, int y, bool inClientArea)
        : fPath(std::move(path)), fX(x), fY(y), fInClientArea(inClientArea)
    {
    }
    const std::string& GetPath() const { return fPath; }
    int GetX() const { return fX; }
    int GetY() const { return fY; }
    bool IsInClientArea() const { return fInClientArea; }

  private:
    std::string fPath;
    int fX, fY;
    bool fInClientArea;
};
