#pragma once
// The program's string table: numbered texts in code page 1252, loaded by id
// each time they are needed. A tool-bar button's hint is the entry under its
// command id and holds the status-bar text, "\n", then the tip text.

#include <cstddef>
#include <string>

struct TStringTableEntry {
    int id;
    const char* text; // code page 1252, never null
};

class TStringTable
{
  public:
    // The entries in ascending id order.
    static const TStringTableEntry* Begin();
    static const TStringTableEntry* End();
    static std::size_t Count();

    // The text under id, or null when the table holds no such entry (an
    // absent entry differs from an empty one only here).
    static const char* Find(int id);
};

// The text under id; the empty text for an id the table does not hold, as
// the platform's string loading answered.
std::string LoadResString(int id);
