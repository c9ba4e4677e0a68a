/*
 * Builds the program's menus as trees of items, finds commands in them and works out which pop-ups
 * stand on the menu bar. Small helpers make the items, one function for each menu assembles them,
 * and AllMenus builds the whole set on first use and keeps it. Load hands out pointers into that
 * set, and FindCommand and MergeMenuBar return pointers to items inside the menus they are given.
 * Nothing here changes a menu once it is built, which is what keeps those pointers valid.
 */
#include "resources/TMenuResource.h"

#include "resources/CommandIds.h"

#include <utility>

namespace
{

// The part of text after "\t" only displays a key; the binding itself is in the accelerator
// tables. "&Save\tCtrl+S" works because kMainTable maps Ctrl+S to CM_FILESAVE, so a changed key
// has to be changed in both places.
TMenuItem Command(int id, const char* text, bool grayed = false)
{
    TMenuItem item;
    item.kind = TMenuItemKind::Command;
    item.id = id;
    item.text = text;
    item.grayed = grayed;
    return item;
}

// A separator takes up a position like any other item, which matters where items are addressed by
// position: in "&Insert" the seven entries 0 to 6 put the first separator at 7.
TMenuItem Separator()
{
    TMenuItem item;
    item.kind = TMenuItemKind::Separator;
    return item;
}

// The group counts only for a pop-up that stands directly in a TMenuResource, where it decides the
// place on the menu bar. A nested pop-up can leave it at the default.
TMenuItem Popup(const char* text, std::vector<TMenuItem> items, TMenuGroup group = TMenuGroup::File)
{
    TMenuItem item;
    item.kind = TMenuItemKind::Popup;
    item.text = text;
    item.group = group;
    item.items = std::move(items);
    return item;
}

// Names the third argument of Command where it is used; items without it start enabled.
constexpr bool kGrey = true;

// "12 Point" and "Plain" both send CM_FORMAT12POINT.
TMenuItem EntireTextElementPopup(TMenuGroup group = TMenuGroup::File)
{
    // Serves both the "For&mat" menu and the context menu of a text element, so an item added here
    // shows up in both.
    return Popup("Entire Text &Element",
                 {
                     Command(CM_FORMAT12POINT, "12 Point"),
                     Separator(),
                     Command(CM_FORMATH6, " 9 Point Bold  (H6)"),
                     Command(CM_FORMATH5, "10 Point Bold  (H5)"),
                     Command(CM_FORMATH4, "14 Point Bold  (H4)"),
                     Command(CM_FORMATH3, "18 Point Bold  (H3)"),
                     Command(CM_FORMATH2, "20 Point Bold  (H2)"),
                     Command(CM_FORMATH1, "24 Point Bold  (H1)"),
                     Separator(),
                     Command(CM_FORMATINDENT, "Indent"),
                     Command(CM_FORMATCENTER, "Center"),
                     Separator(),
                     Command(CM_FORMAT12POINT, "Plain"),
                     Command(CM_FORMATMONOSPACE, "Monospace"),
                     Separator(),
                     Command(CM_MOVEELEMENT, "Move this text element"),
                 },
                 group);
}

TMenuItem SelectedTextPopup(TMenuGroup group = TMenuGroup::File)
{
    // The three keys shown here are in neither accelerator table. Binding one of them there would
    // take the key away before the text element sees it, as happens with Ctrl+Shift+S.
    return Popup("Selected &Text",
                 {
                     Command(CM_TEXTPLAIN, "Plain\tShift+Ctrl+P"),
                     Command(CM_TEXTBOLD, "Bold\tShift+Ctrl+B"),
                     Command(CM_TEXTITALIC, "Italic\tShift+Ctrl+I"),
                     Separator(),
                     Command(CM_TEXTBLINK, "Blink"),
                 },
                 group);
}

// Supplies just the File and Help groups. PageMenu has no pop-up in either, so both stay on the
// bar when a page window's menu is merged in.
TMenuResource MainMenu()
{
    return TMenuResource(kMenuMain,
                         {
                             Popup("&File",
                                   {
                                       Command(CM_FILENEW, "&New\tCtrl+N"),
                                       Command(CM_FILEOPEN, "&Open...\tCtrl+O"),
                                       Command(CM_FILECLOSE, "&Close"),
                                       Separator(),
                                       Command(CM_FILESAVE, "&Save\tCtrl+S", kGrey),
                                       Command(CM_FILESAVEAS, "Save &As...", kGrey),
                                       Command(CM_FILESAVETEXT, "Save &text only..."),
                                       Separator(),
                                       Command(CM_FILEIMPORTTEXT, "Import text file..."),
                                       Separator(),
                                       Command(CM_FILEPRINT, "&Print..."),
                                       Separator(),
                                       Command(CM_FILEPAGETITLE, "Web page title..."),
                                       Command(CM_FILEPAGEPASSWORD, "Web page password..."),
                                       // The menu refresh puts the recent files between these
                                       // two separators and removes the first one when there are.
                                       Separator(),
                                       Separator(),
                                       Command(CM_EXIT, "E&xit\tAlt+F4"),
                                   },
                                   TMenuGroup::File),
                             Popup("&Help",
                                   {
                                       Command(CM_HELPCONTENTS, "&Contents"),
                                       Command(CM_HELPSEARCH, "Search for Help on"),
                                       Command(CM_HELPHOWTOUSE, "&How to Use Help"),
                                       Separator(),
                                       Command(CM_HELPABOUT, "&About Quillfen..."),
                                   },
                                   TMenuGroup::Help),
                         });
}

// Supplies one pop-up of the Edit group and seven of the Container group. Their order here is
// their order on the bar within the group. Inside "&Insert" and "For&mat", a new item placed
// before an entry that is addressed by position shifts that entry, so the menu refresh must change
// with it.
TMenuResource PageMenu()
{
    // Passed to the top-level pop-ups only; the nested "&Form" and "&Image" do without it because
    // grouping never looks below the top level.
    const TMenuGroup container = TMenuGroup::Container;
    return TMenuResource(
        kMenuPage,
        {
            Popup("&Edit",
                  {
                      Command(CM_EDITUNDELETE, "&Undelete Element\tCtrl+Z", kGrey),
                      Command(CM_DELETEELEMENT, "De&lete Element\tCtrl+Del", kGrey),
                      Command(CM_EDITUNSELECTALL, "U&nselect all elements"),
                      Separator(),
                      Command(CM_EDITCUT, "Cu&t\tCtrl+X", kGrey),
                      Command(CM_EDITCOPY, "&Copy\tCtrl+C", kGrey),
                      Command(CM_EDITPASTE, "&Paste\tCtrl+V", kGrey),
                      Command(CM_EDITDELETE, "&Delete\tDel", kGrey),
                      Separator(),
                      Command(CM_EDITFIND, "&Find...\tCtrl+F", kGrey),
                      Command(CM_EDITREPLACE, "R&eplace...\tCtrl+H", kGrey),
                      Separator(),
                      Command(CM_EDITSPELLING, "&Spelling...\tF7"),
                  },
                  TMenuGroup::Edit),
            Popup("&View",
                  {
                      Command(CM_VIEWBROWSER, "&Browser..."),
                      Command(CM_VIEWHTMLTEXT, "HTML &Text..."),
                      Command(CM_VIEWPREFERENCES, "&Set Preferences..."),
                  },
                  container),
            // Position 7 is a separator; the menu refresh addresses it by position.
            Popup("&Insert",
                  {
                      Command(CM_INSERTTEXT, "&Text\tCtrl+T"),
                      Command(CM_INSERTIMAGE, "&Image...\tCtrl+I"),
                      Command(CM_INSERTRULE, "&Horizontal rule\tCtrl+R"),
                      Command(CM_INSERTLIST, "New &List\tShift+Ctrl+L"),
                      Command(CM_INSERTLISTITEM, "List ite&m\tCtrl+L"),
                      Popup("&Form",
                            {
                                Command(CM_INSERTFORM, "New form\tCtrl+M"),
                                Separator(),
                                Command(CM_INSERTTEXTFIELD, "Text field..."),
                                Command(CM_INSERTMULTILINEFIELD, "Multline text field..."),
                                Command(CM_INSERTRADIOBUTTON, "Radio button..."),
                                Command(CM_INSERTCHECKBOX, "Checkbox..."),
                                Separator(),
                                Command(CM_INSERTSUBMITBUTTON, "Submit button"),
                                Command(CM_INSERTRESETBUTTON, "Reset button"),
                                Separator(),
                                Command(CM_INSERTPASSWORDFIELD, "Password field..."),
                                Command(CM_INSERTHIDDENFIELD, "Hidden field..."),
                            }),
                      Command(CM_INSERTCOUNTER, "&Counter"),
                      Separator(),
                      Command(CM_INSERTCHARACTERS, "International &Character(s)...\tCtrl+K"),
                  },
                  container),
            // The menu refresh greys and enables positions 0, 1 and 3 by position.
            Popup("For&mat",
                  {
                      EntireTextElementPopup(),
                      SelectedTextPopup(),
                      Command(CM_FORMATRULE, "&Horizontal Rule"),
                      Popup("&Image",
                            {
                                Command(CM_IMAGECHANGE, "Change image..."),
                                Command(CM_IMAGELAYOUT, "Layout..."),
                                Separator(),
                                Command(CM_IMAGERESIZE, "Resize..."),
                            }),
                      Command(CM_FORMATLIST, "&List"),
                      Command(CM_FORMATFORM, "&Form"),
                      Command(CM_FORMATFORMITEM, "Form I&tem"),
                  },
                  container),
            Popup("&Color",
                  {
                      Command(CM_COLORTEXT, "&Text..."),
                      Command(CM_COLORLINK, "&Link..."),
                      Command(CM_COLORVISITEDLINK, "&Visited Link..."),
                      Command(CM_COLORTARGET, "&Target..."),
                      Separator(),
                      Command(CM_COLORBACKGROUND, "&Background..."),
                      Command(CM_COLORBACKGROUNDIMAGE, "&Set background image..."),
                      Command(CM_COLORSHOWBACKGROUND, "S&how background image"),
                  },
                  container),
            Popup("&Link",
                  {
                      Command(CM_LINKCREATETARGET, "Create a &target..."),
                      Command(CM_LINKWITHINPAGE, "Link &within this page..."),
                      Command(CM_LINKTOPAGE, "Link to another &page..."),
                      Command(CM_LINKTOURL, "Link to a remote page (&URL)..."),
                      Command(CM_LINKTOEMAIL, "Link to an e-&mail address..."),
                      Separator(),
                      Command(CM_LINKUNLINK, "&Unlink"),
                  },
                  container),
            // Both plan items send CM_PUBLISHCHANGEACCOUNT.
            Popup("Web &Publish",
                  {
                      Command(CM_PUBLISHFIRSTTIME, "Web Publish First Time (Free for 1 year)..."),
                      Command(CM_PUBLISHUPDATE, "Update Web Site..."),
                      Separator(),
                      Command(CM_PUBLISHTRIAL, "Trial Web Publish (Free for 12 hours)..."),
                      Separator(),
                      Command(CM_PUBLISHCHANGEACCOUNT, "Change Web Publishing Plan..."),
                      Command(CM_PUBLISHCHANGEACCOUNT, "Change User Information..."),
                      Command(CM_PUBLISHCLOSEACCOUNT, "Close Web Publishing Account..."),
                      Separator(),
                      Command(CM_PUBLISHVIEWURL, "View web site address (URL)..."),
                  },
                  container),
            // The Window pop-up is the seventh of the Container group, not
            // in the Window group: it exists only while a page window is open.
            Popup("&Window",
                  {
                      Command(CM_WINDOWCASCADE, "&Cascade"),
                      Command(CM_WINDOWTILE, "&Tile"),
                      Command(CM_WINDOWARRANGEICONS, "Arrange &Icons"),
                      Command(CM_WINDOWCLOSEALL, "C&lose All"),
                  },
                  container),
        });
}

// Context menus: each is tracked as its first pop-up, whose own text is never
// shown. The text element appends a separator and "Delete this text
// element\tCtrl+Del" to menu 10 itself, and checks "Center" when centred.
// clang-format off
TMenuResource ContextMenu(int id, TMenuItem popup)
{
    // Filled with push_back because the elements of an initializer list are const: building the
    // vector from one would copy the pop-up and its whole tree of items instead of moving it.
    std::vector<TMenuItem> popups;
    popups.push_back(std::move(popup));
    return TMenuResource(id, std::move(popups));
}

// The move items all send CM_MOVEELEMENT, whatever their text says, so the receiver has to know
// from elsewhere which element is meant. The same holds for the delete items that share
// CM_DELETETHISELEMENT.
std::vector<TMenuResource> ContextMenus()
{
    std::vector<TMenuResource> menus;
    menus.push_back(ContextMenu(kMenuTextElement, EntireTextElementPopup()));
    menus.push_back(ContextMenu(kMenuSelectedText, SelectedTextPopup()));
    menus.push_back(ContextMenu(kMenuRule, Popup("Rule", {
        Command(CM_FORMATRULE, "Edit properties..."),
        Command(CM_DELETETHISELEMENT, "Delete this Rule\tDel"),
        Command(CM_MOVEELEMENT, "Move this rule"),
    })));
    // Editing sends the same CM_FORMATLIST as "&List" in the "For&mat" menu, but deleting has an
    // id of its own. Together with CM_DELETELISTITEM below it tells a whole list from a single
    // item of it.
    menus.push_back(ContextMenu(kMenuList, Popup("List", {
        Command(CM_FORMATLIST, "Edit List Properties..."),
        Command(CM_DELETELIST, "Delete this List\tDel"),
        Command(CM_MOVEELEMENT, "Move this list"),
    })));
    menus.push_back(ContextMenu(kMenuListItem, Popup("List Item", {
        Command(CM_DELETELISTITEM, "Delete this List Item\tDel"),
        Command(CM_MOVEELEMENT, "Move this list item"),
    })));
    // Editing sends CM_FORMPROPERTIES here, not the CM_FORMATFORM of the "For&mat" menu, unlike
    // the rule and the list, whose context menus reuse the ids of that menu.
    menus.push_back(ContextMenu(kMenuForm, Popup("Form", {
        Command(CM_FORMPROPERTIES, "Edit Form Properties..."),
        Separator(),
        Command(CM_DELETETHISELEMENT, "Delete this Form\tDel"),
        Separator(),
        Command(CM_MOVEELEMENT, "Move this form"),
    })));
    // The raw HTML block's delete item sends the command of the other single
    // elements' delete items.
    menus.push_back(ContextMenu(kMenuRawHtml, Popup("Raw HTML", {
        Command(CM_DELETETHISELEMENT, "Delete this HTML Element\tDel"),
        Command(CM_MOVEELEMENT, "Move this raw text block"),
    })));
    return menus;
}
// clang-format on

const std::vector<TMenuResource>& AllMenus()
{
    // A function-local static is initialized once, on the first call, even if several threads
    // arrive together. It is const and never grows afterwards, so addresses of its elements hold
    // until the program ends.
    static const std::vector<TMenuResource> menus = [] {
        std::vector<TMenuResource> all;
        all.push_back(MainMenu());
        all.push_back(PageMenu());
        // The temporary vector lives until the loop ends, and the reference is not const so that
        // each menu can be moved out of it.
        for (TMenuResource& menu : ContextMenus())
            all.push_back(std::move(menu));
        return all;
    }();
    return menus;
}

// Searches depth first in menu order and returns the first hit, or null. When two items send the
// same command the earlier one is found: CM_FORMAT12POINT gives "12 Point", never "Plain", and
// CM_PUBLISHCHANGEACCOUNT gives "Change Web Publishing Plan...".
const TMenuItem* FindIn(const std::vector<TMenuItem>& items, int id)
{
    for (const TMenuItem& item : items) {
        // The kind is checked along with the id because Separator and Popup set no id, so the id
        // of such an item says nothing.
        if (item.kind == TMenuItemKind::Command && item.id == id)
            return &item;
        // A miss inside a pop-up must not end the search; the loop goes on with the items after
        // it. A search for CM_IMAGERESIZE passes through "&Form" in vain before it reaches
        // "&Image" under "For&mat".
        if (item.kind == TMenuItemKind::Popup) {
            if (const TMenuItem* found = FindIn(item.items, id))
                return found;
        }
    }
    return nullptr;
}

} // namespace

// Takes the pop-ups by value and moves them in, so a caller that passes a temporary or a moved
// vector pays for no copy at this step.
TMenuResource::TMenuResource(int id, std::vector<TMenuItem> popups)
    : fId(id), fPopups(std::move(popups))
{
}

// Counts the top-level pop-ups by group. For the page menu this gives 1 for Edit, 7 for Container
// and 0 for the rest.
std::array<int, kMenuGroupCount> TMenuResource::GroupCounts() const
{
    // The braces set every count to zero; without them the increments would start from
    // indeterminate values.
    std::array<int, kMenuGroupCount> counts{};
    // The group's number is used as an index without a check, so each group must have a value
    // below kMenuGroupCount.
    for (const TMenuItem& popup : fPopups)
        ++counts[static_cast<std::size_t>(popup.group)];
    return counts;
}

// Covers nested pop-ups too. The item belongs to this resource and must not be used after the
// resource is gone.
const TMenuItem* TMenuResource::FindCommand(int id) const
{
    return FindIn(fPopups, id);
}

// Gives null for an id that no menu has, so the result needs a check before use. The first call
// from anywhere builds the whole set of menus.
const TMenuResource* TMenuResource::Load(int id)
{
    for (const TMenuResource& menu : AllMenus()) {
        if (menu.Id() == id)
            return &menu;
    }
    return nullptr;
}

// Puts the bar together group by group in the numeric order of TMenuGroup. With the main menu as
// frame and no child the result is "&File" and "&Help"; with the page menu as child it has ten
// entries, those two and the page's eight. The entries point into frame and child, so both must
// outlive the bar.
std::vector<const TMenuItem*> TMenuResource::MergeMenuBar(const TMenuResource& frame,
                                                          const TMenuResource* child)
{
    // Without a child all counts are zero. Each group then comes from the frame, and the null
    // pointer is never dereferenced below.
    const std::array<int, kMenuGroupCount> childCounts =
        child ? child->GroupCounts() : std::array<int, kMenuGroupCount>{};
    std::vector<const TMenuItem*> bar;
    for (std::size_t g = 0; g < kMenuGroupCount; ++g) {
        // A group is taken whole from one side and never mixed: a single child pop-up in a group
        // displaces all the frame's pop-ups of that group.
        const TMenuResource& source = childCounts[g] > 0 ? *child : frame;
        // Walking the source in its own order keeps the pop-ups of a group as the menu lists them.
        // A group that is empty on both sides adds nothing.
        for (const TMenuItem& popup : source.fPopups) {
            if (static_cast<std::size_t>(popup.group) == g)
                bar.push_back(&popup);
        }
    }
    return bar;
}
