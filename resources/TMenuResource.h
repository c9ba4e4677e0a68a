#pragma once
// Menu resources as plain data: the main window's menu 100, the page
// window's menu 10200 and the context menus of the elements. The shell builds
// its menu bar and pop-ups from these; nothing here knows a toolkit.
//
// Item texts are code page 1252 and kept exactly as the menus show them: "&"
// marks the mnemonic that follows it, and the text after a "\t" is the key
// name shown at the right edge (display only: the keys themselves are the
// accelerator tables').

#include <array>
#include <cstddef>
#include <string>
#include <vector>

enum class TMenuItemKind { Command, Separator, Popup };

// The six groups of a merged menu bar, in their order on the bar.
enum class TMenuGroup { File, Edit, Container, Object, Window, Help };
constexpr std::size_t kMenuGroupCount = 6;

struct TMenuItem {
    TMenuItemKind kind = TMenuItemKind::Command;
    int id = 0;                          // the command sent; 0 for separators and pop-ups
    std::string text;                    // empty for separators
    bool grayed = false;                 // initial state
    bool checked = false;                // initial state
    TMenuGroup group = TMenuGroup::File; // meaningful for top-level pop-ups only
    std::vector<TMenuItem> items;        // a pop-up's items, in order
};

// Resource ids of the menus.
enum : int {
    kMenuMain = 100,        // main window: File and Help groups
    kMenuPage = 10200,      // page window: Edit and Container groups
    kMenuTextElement = 10,  // text element without a selection
    kMenuSelectedText = 11, // text element with a selection
    kMenuRule = 13,
    kMenuList = 15,
    kMenuListItem = 16,
    kMenuForm = 18,
    kMenuRawHtml = 19, // text element of raw HTML
};

class TMenuResource
{
  public:
    TMenuResource(int id, std::vector<TMenuItem> popups);

    int Id() const { return fId; }

    // The top-level pop-ups in order. A context menu is the first one.
    const std::vector<TMenuItem>& Popups() const { return fPopups; }

    // How many top-level pop-ups each group holds.
    std::array<int, kMenuGroupCount> GroupCounts() const;

    // The first item, in depth-first order, that sends the command; null
    // when none does.
    const TMenuItem* FindCommand(int id) const;

    // The menu with that resource id, or null.
    static const TMenuResource* Load(int id);

    // The menu bar of a frame with an active child window: for every group
    // the child's pop-ups when the child has any in that group, else the
    // frame's. child may be null (no page window open).
    static std::vector<const TMenuItem*> MergeMenuBar(const TMenuResource& frame,
                                                      const TMenuResource* child);

  private:
    int fId;
    std::vector<TMenuItem> fPopups;
};
