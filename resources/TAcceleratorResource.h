#pragma once
// Accelerator tables: keys that become commands before any window sees them.
// A key is looked up in the innermost window's table first and then outward
// through its parents: the page window's table 10200 before the main
// window's table 100, so a key bound in both runs the page window's command
// while the focus is inside a page window.

#include "resources/VirtualKeys.h"

#include <cstddef>

// Modifier bits of an accelerator, with the Windows numbering.
enum : unsigned {
    FSHIFT = 0x04,
    FCONTROL = 0x08,
    FALT = 0x10,
    FMODIFIERS = FSHIFT | FCONTROL | FALT,
};

constexpr int kMainAcceleratorTable = 100;   // main window
constexpr int kPageAcceleratorTable = 10200; // page window

// One binding. A key matches only with exactly these modifiers held.
struct TAccelerator {
    int key;            // TVirtualKey
    unsigned modifiers; // FSHIFT | FCONTROL | FALT
    int command;        // a command id of CommandIds.h
};

class TAcceleratorResource
{
  public:
    int Id() const { return fId; }
    const TAccelerator* begin() const { return fEntries; }
    const TAccelerator* end() const { return fEntries + fCount; }
    std::size_t Count() const { return fCount; }

    // The command bound to key with exactly these modifiers (other bits of
    // modifiers are ignored), or 0 when the table does not bind it.
    int Lookup(int key, unsigned modifiers) const;

    // The table with that resource id, or null.
    static const TAcceleratorResource* Load(int id);

    constexpr TAcceleratorResource(int id, const TAccelerator* entries, std::size_t count)
        : fId(id), fEntries(entries), fCount(count)
    {
    }

  private:
    int fId;
    const TAccelerator* fEntries; // static data, not owned
    std::size_t fCount;
};
