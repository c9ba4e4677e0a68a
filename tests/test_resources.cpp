/*
 * Checks the command names, menus, accelerator tables and strings of the program against fixed
 * values and against each other. Menus are trees, so CollectCommands flattens one into its command
 * items, and CheckShapes walks it level by level to test its form. The key tests tie the tables
 * together: ParseKeyText turns the key shown in a menu text into a key and modifiers, the
 * accelerator tables turn those into a command, and that must be the command of the menu item. The
 * tests share nothing but constants and can run in any order.
 */
#include "resources/CommandIds.h"
#include "resources/TAcceleratorResource.h"
#include "resources/TMenuResource.h"
#include "resources/TStringTable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

// The checks over all menus go by this list, so a new menu is not covered until its id is added
// here.
const int kAllMenus[] = {kMenuMain, kMenuPage,     kMenuTextElement, kMenuSelectedText, kMenuRule,
                         kMenuList, kMenuListItem, kMenuForm,        kMenuRawHtml};

// Goes depth first, so commands come out in the order the menu shows them. Popups are entered but
// not listed, and separators are skipped. The pointers refer to the given items, which must
// outlive the list.
void CollectCommands(const std::vector<TMenuItem>& items, std::vector<const TMenuItem*>& out)
{
    for (const TMenuItem& item : items) {
        if (item.kind == TMenuItemKind::Popup)
            CollectCommands(item.items, out);
        else if (item.kind == TMenuItemKind::Command)
            out.push_back(&item);
    }
}

std::vector<const TMenuItem*> CommandsOf(int menuId)
{
    std::vector<const TMenuItem*> out;
    // An id without a menu gives an empty list and no failure; the tests that need the menu check
    // Load themselves.
    const TMenuResource* menu = TMenuResource::Load(menuId);
    if (menu)
        CollectCommands(menu->Popups(), out);
    return out;
}

// The place grows with each level, as in "menu 5 / &File", so a failure names the path to the
// faulty item.
void CheckShapes(const std::vector<TMenuItem>& items, const std::string& where)
{
    for (const TMenuItem& item : items) {
        switch (item.kind) {
        // A separator has no id, text or children; anything there would mean a command entered
        // with the wrong kind.
        case TMenuItemKind::Separator:
            EXPECT_EQ(item.id, 0) << where;
            EXPECT_TRUE(item.text.empty()) << where;
            EXPECT_TRUE(item.items.empty()) << where;
            break;
        case TMenuItemKind::Popup:
            // A popup opens its children and sends nothing, so its id must be 0, and an empty one
            // would have nothing to open.
            EXPECT_EQ(item.id, 0) << where << " / " << item.text;
            EXPECT_FALSE(item.items.empty()) << where << " / " << item.text;
            CheckShapes(item.items, where + " / " + item.text);
            break;
        case TMenuItemKind::Command:
            // The reverse of a popup: a command needs an id that has a name, a text to show and no
            // children.
            EXPECT_NE(CommandName(item.id), nullptr)
                << where << " / " << item.text << " sends " << item.id << ", which is no command";
            EXPECT_FALSE(item.text.empty()) << where;
            EXPECT_TRUE(item.items.empty()) << where;
            break;
        }
    }
}

// "Shift+Ctrl+L" -> (VK_L, FSHIFT | FCONTROL); false for a name it does not know.
bool ParseKeyText(const std::string& text, int& key, unsigned& modifiers)
{
    static const std::map<std::string, unsigned> kModifiers = {
        {"Ctrl", FCONTROL}, {"Shift", FSHIFT}, {"Alt", FALT}};
    // The keys named in the menus so far. A menu text with another named key makes the parse fail
    // until the key is added here.
    static const std::map<std::string, int> kNamedKeys = {
        {"Del", VK_DELETE}, {"F4", VK_F4}, {"F7", VK_F7}};
    // Both results count only when the function returns true: a failure can leave some modifiers
    // set and the key unchanged.
    modifiers = 0;
    std::string rest = text;
    // Takes one modifier off the front in each pass. "Shift+Ctrl+L" gives FSHIFT and leaves
    // "Ctrl+L", then gives FCONTROL and leaves "L", where no plus is found and the loop ends.
    for (std::size_t plus; (plus = rest.find('+')) != std::string::npos;) {
        auto modifier = kModifiers.find(rest.substr(0, plus));
        if (modifier == kModifiers.end())
            return false;
        modifiers |= modifier->second;
        rest = rest.substr(plus + 1);
    }
    // The virtual key code of a letter is its uppercase ASCII code, so the character serves as the
    // key. Lowercase letters are not accepted.
    if (rest.size() == 1 && rest[0] >= 'A' && rest[0] <= 'Z') {
        key = rest[0];
        return true;
    }
    auto named = kNamedKeys.find(rest);
    if (named == kNamedKeys.end())
        return false;
    key = named->second;
    return true;
}

} // namespace

TEST(CommandIds, NamesAndNumbersAreUnique)
{
    std::set<int> ids;
    std::set<std::string> names;
    for (const TCommandIdName& row : kCommandIds) {
        // insert reports false in second when the value was already there, which turns the set
        // into a test for duplicates.
        EXPECT_TRUE(ids.insert(row.id).second) << "id " << row.id << " named twice";
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " given twice";
    }
    EXPECT_STREQ(CommandName(24333), "CM_FILESAVE");
    // The recent files take six ids in a row, 10597 to 10602; the two ends are checked.
    EXPECT_STREQ(CommandName(10597), "CM_FILERECENT1");
    EXPECT_STREQ(CommandName(10602), "CM_FILERECENT6");
    EXPECT_EQ(CommandName(33), nullptr);
}

TEST(MenuResource, EveryItemIsWellFormedAndSendsAKnownCommand)
{
    for (int id : kAllMenus) {
        const TMenuResource* menu = TMenuResource::Load(id);
        ASSERT_NE(menu, nullptr) << "menu " << id;
        EXPECT_EQ(menu->Id(), id);
        ASSERT_FALSE(menu->Popups().empty()) << "menu " << id;
        // The top level of every menu, context menus included, holds popups only, so CheckShapes
        // starts from popups.
        for (const TMenuItem& popup : menu->Popups())
            EXPECT_EQ(popup.kind, TMenuItemKind::Popup) << "menu " << id;
        CheckShapes(menu->Popups(), "menu " + std::to_string(id));
    }
    // An unknown id must answer null, which CommandsOf relies on.
    EXPECT_EQ(TMenuResource::Load(12), nullptr);
}

TEST(MenuResource, IdsRepeatWithinAMenuOnlyWhereTheyAreMeantTo)
{
    // The font-size item "12 Point" and the paragraph item "Plain" are one
    // command, and so are the two publishing-plan items.
    const std::map<int, std::multiset<int>> kShared = {
        {kMenuPage,
         {CM_FORMAT12POINT, CM_FORMAT12POINT, CM_PUBLISHCHANGEACCOUNT, CM_PUBLISHCHANGEACCOUNT}},
        {kMenuTextElement, {CM_FORMAT12POINT, CM_FORMAT12POINT}},
    };
    for (int menuId : kAllMenus) {
        std::multiset<int> seen;
        for (const TMenuItem* item : CommandsOf(menuId))
            seen.insert(item->id);
        std::multiset<int> repeated;
        // Walking a multiset visits an id once for every time it occurs, so an id found twice is
        // inserted twice. That is why the table above lists each shared id two times, and a third
        // use would fail as well.
        for (int id : seen) {
            if (seen.count(id) > 1)
                repeated.insert(id);
        }
        auto shared = kShared.find(menuId);
        // A menu that is not in the table must have no repeats at all.
        EXPECT_EQ(repeated, shared == kShared.end() ? std::multiset<int>{} : shared->second)
            << "menu " << menuId;
    }
}

TEST(MenuResource, MergedMenuBarReadsAsTheUserSeesIt)
{
    const TMenuResource* mainMenu = TMenuResource::Load(kMenuMain);
    const TMenuResource* pageMenu = TMenuResource::Load(kMenuPage);
    ASSERT_TRUE(mainMenu && pageMenu);

    auto texts = [](const std::vector<const TMenuItem*>& bar) {
        std::vector<std::string> out;
        for (const TMenuItem* popup : bar)
            out.push_back(popup->text);
        return out;
    };
    // Merging goes group by group: File from the main menu's first group, Edit and seven more
    // popups from the page menu's second and third, then Help from the main menu's last.
    EXPECT_EQ(texts(TMenuResource::MergeMenuBar(*mainMenu, pageMenu)),
              (std::vector<std::string>{"&File", "&Edit", "&View", "&Insert", "For&mat", "&Color",
                                        "&Link", "Web &Publish", "&Window", "&Help"}));
    // Without a page menu the bar is the main menu alone.
    EXPECT_EQ(texts(TMenuResource::MergeMenuBar(*mainMenu, nullptr)),
              (std::vector<std::string>{"&File", "&Help"}));
    // The counts add up to the popups of each menu, eight here and two for the main menu. The
    // merge order above depends on the two menus filling different groups.
    EXPECT_EQ(pageMenu->GroupCounts(), (std::array<int, kMenuGroupCount>{0, 1, 7, 0, 0, 0}));
    EXPECT_EQ(mainMenu->GroupCounts(), (std::array<int, kMenuGroupCount>{1, 0, 0, 0, 0, 1}));
}

// The menu refresh and the context menus address items by position.
TEST(MenuResource, PositionsTheShellReliesOn)
{
    const TMenuItem& file = TMenuResource::Load(kMenuMain)->Popups().at(0);
    const std::size_t n = file.items.size();
    ASSERT_GE(n, 3u);
    // Positions are counted from the end, so items added higher up in the File menu do not disturb
    // them. The order is the password item, two separators in a row, then Exit.
    EXPECT_EQ(file.items[n - 1].id, CM_EXIT);
    EXPECT_EQ(file.items[n - 1].text, "E&xit\tAlt+F4");
    EXPECT_EQ(file.items[n - 2].kind, TMenuItemKind::Separator);
    EXPECT_EQ(file.items[n - 3].kind, TMenuItemKind::Separator);
    EXPECT_EQ(file.items[n - 4].text, "Web page password...");

    const std::vector<TMenuItem>& page = TMenuResource::Load(kMenuPage)->Popups();
    EXPECT_EQ(page.at(2).text, "&Insert");
    EXPECT_EQ(page.at(2).items.at(7).kind, TMenuItemKind::Separator);
    // The first items are checked by index and text, since a new entry in front of them would
    // shift them without any other error.
    const TMenuItem& format = page.at(3);
    EXPECT_EQ(format.items.at(0).text, "Entire Text &Element");
    EXPECT_EQ(format.items.at(1).text, "Selected &Text");
    EXPECT_EQ(format.items.at(3).text, "&Image");
    EXPECT_EQ(format.items.at(3).kind, TMenuItemKind::Popup);

    EXPECT_EQ(TMenuResource::Load(kMenuForm)->Popups().at(0).text, "Form");
    EXPECT_EQ(TMenuResource::Load(kMenuRawHtml)->Popups().at(0).text, "Raw HTML");
}

TEST(MenuResource, ExactTextsAndInitialStates)
{
    const TMenuResource* mainMenu = TMenuResource::Load(kMenuMain);
    const TMenuResource* pageMenu = TMenuResource::Load(kMenuPage);
    struct Row {
        const TMenuResource* menu;
        int id;
        const char* text;
        bool grayed;
    };
    // Texts are compared to the character, with "&" before the underlined letter and a tab before
    // the key name. None of these ids occurs twice in its menu, so FindCommand can mean one item
    // only.
    const Row kRows[] = {
        {mainMenu, CM_FILESAVE, "&Save\tCtrl+S", true},
        {mainMenu, CM_FILESAVEAS, "Save &As...", true},
        {mainMenu, CM_FILESAVETEXT, "Save &text only...", false},
        {mainMenu, CM_HELPABOUT, "&About Quillfen...", false},
        {pageMenu, CM_EDITUNDELETE, "&Undelete Element\tCtrl+Z", true},
        {pageMenu, CM_EDITUNSELECTALL, "U&nselect all elements", false},
        {pageMenu, CM_EDITSPELLING, "&Spelling...\tF7", false},
        {pageMenu, CM_FORMATH6, " 9 Point Bold  (H6)", false}, // leading blank, two before "("
        {pageMenu, CM_INSERTMULTILINEFIELD, "Multline text field...", false},
        {pageMenu, CM_INSERTCHARACTERS, "International &Character(s)...\tCtrl+K", false},
        {pageMenu, CM_LINKTOURL, "Link to a remote page (&URL)...", false},
        {pageMenu, CM_COLORSHOWBACKGROUND, "S&how background image", false},
    };
    for (const Row& row : kRows) {
        const TMenuItem* item = row.menu->FindCommand(row.id);
        // Stops here when the item is absent, because the lines below read through the pointer.
        ASSERT_NE(item, nullptr) << row.text;
        EXPECT_EQ(item->text, row.text);
        EXPECT_EQ(item->grayed, row.grayed) << row.text;
        EXPECT_FALSE(item->checked) << row.text;
    }
}

TEST(AcceleratorResource, KeysBoundInBothTablesFollowTheFocusedWindow)
{
    const TAcceleratorResource* mainTable = TAcceleratorResource::Load(kMainAcceleratorTable);
    const TAcceleratorResource* pageTable = TAcceleratorResource::Load(kPageAcceleratorTable);
    ASSERT_TRUE(mainTable && pageTable);
    EXPECT_EQ(TAcceleratorResource::Load(101), nullptr);

    // The same keys lead to different commands in the two tables, so the result depends on which
    // table is asked first.
    EXPECT_EQ(pageTable->Lookup(VK_R, FCONTROL), CM_INSERTRULE);
    EXPECT_EQ(mainTable->Lookup(VK_R, FCONTROL), CM_FILERELOAD);
    EXPECT_EQ(pageTable->Lookup(VK_DELETE, FCONTROL), CM_DELETEELEMENT);
    EXPECT_EQ(mainTable->Lookup(VK_DELETE, FCONTROL), CM_EDITSPARE);
    EXPECT_EQ(pageTable->Lookup(VK_S, FCONTROL | FSHIFT), CM_PAGESPARE2);
    // Shift alone separates inserting a list item from inserting a list.
    EXPECT_EQ(pageTable->Lookup(VK_L, FCONTROL), CM_INSERTLISTITEM);
    EXPECT_EQ(pageTable->Lookup(VK_L, FCONTROL | FSHIFT), CM_INSERTLIST);
    EXPECT_EQ(mainTable->Lookup(VK_BACK, FALT), CM_EDITUNDELETE);
    // Exit is the plain F4; modifiers must match exactly.
    EXPECT_EQ(mainTable->Lookup(VK_F4, 0), CM_EXIT);
    // 0 is the answer for a key that is not bound; it is no command id.
    EXPECT_EQ(mainTable->Lookup(VK_F4, FALT), 0);
    EXPECT_EQ(mainTable->Lookup(VK_X, FCONTROL | FSHIFT), 0);
    // The page table leaves Ctrl+S free, so the key can fall through to the main table.
    EXPECT_EQ(pageTable->Lookup(VK_S, FCONTROL), 0);
}

TEST(AcceleratorResource, EveryBindingSendsAKnownCommandAndNoKeyIsBoundTwice)
{
    std::set<int> outsideMenus;
    // Both menus count together, as a key in either table may send a command from the other's
    // menu.
    std::vector<const TMenuItem*> menuCommands = CommandsOf(kMenuMain);
    for (const TMenuItem* item : CommandsOf(kMenuPage))
        menuCommands.push_back(item);
    for (int tableId : {kMainAcceleratorTable, kPageAcceleratorTable}) {
        // A fresh set for each table: one key may be bound in both tables but not twice in the
        // same one.
        std::set<std::pair<int, unsigned>> keys;
        for (const TAccelerator& entry : *TAcceleratorResource::Load(tableId)) {
            EXPECT_NE(CommandName(entry.command), nullptr) << entry.command;
            // Clearing the known modifier bits must leave nothing over.
            EXPECT_EQ(entry.modifiers & ~unsigned(FMODIFIERS), 0u);
            EXPECT_TRUE(keys.insert({entry.key, entry.modifiers}).second)
                << "table " << tableId << " binds key " << entry.key << " twice";
            bool inMenu = false;
            for (const TMenuItem* item : menuCommands)
                inMenu = inMenu || item->id == entry.command;
            if (!inMenu)
                outsideMenus.insert(entry.command);
        }
    }
    // The commands that only keys send.
    EXPECT_EQ(outsideMenus,
              (std::set<int>{CM_FILERELOAD, CM_EDITSPARE, CM_EDITFINDNEXT, CM_INSERTINPUT,
                             CM_PAGESPARE1, CM_PAGESPARE2, CM_INSERTHEADER, CM_INSERTRAWHTML}));
}

// The key name a menu item shows must be the key that sends its command,
// except where the key reaches the program some other way.
TEST(AcceleratorResource, MenuKeyTextsMatchTheTables)
{
    // Whole menu texts are listed and not just keys, so another item that shows "Del" would still
    // be checked.
    const std::set<std::string> kNotAccelerators = {
        "E&xit\tAlt+F4",        // the frame's system key; the table binds plain F4
        "&Delete\tDel",         // the view's own key routing
        "Plain\tShift+Ctrl+P",  // the text element's key map
        "Bold\tShift+Ctrl+B",   // the text element's key map
        "Italic\tShift+Ctrl+I", // the text element's key map
    };
    const TAcceleratorResource* mainTable = TAcceleratorResource::Load(kMainAcceleratorTable);
    const TAcceleratorResource* pageTable = TAcceleratorResource::Load(kPageAcceleratorTable);
    int checked = 0;
    for (int menuId : {kMenuMain, kMenuPage}) {
        for (const TMenuItem* item : CommandsOf(menuId)) {
            // Items without a tab show no key and have nothing to compare.
            const std::size_t tab = item->text.find('\t');
            if (tab == std::string::npos || kNotAccelerators.count(item->text))
                continue;
            int key = 0;
            unsigned modifiers = 0;
            ASSERT_TRUE(ParseKeyText(item->text.substr(tab + 1), key, modifiers)) << item->text;
            // The page window's table wins while a page is focused, where
            // every menu item with a key can be chosen.
            int command = pageTable->Lookup(key, modifiers);
            if (command == 0)
                command = mainTable->Lookup(key, modifiers);
            EXPECT_EQ(command, item->id) << item->text;
            ++checked;
        }
    }
    // Guards against a loop that skips items and passes without comparing them. The number has to
    // change whenever an item with a table key is added or removed.
    EXPECT_EQ(checked, 18);
}

TEST(StringTable, ExactTexts)
{
    struct Row {
        int id;
        const char* text;
    };
    // The rows cover the kinds of text in the table: plain names, messages with a "\r" inside,
    // formats with placeholders, and command hints, which are stored under the command's own id.
    const Row kRows[] = {
        {1, "Quillfen"},
        {9, "Text, 18 point"}, // H3
        {5, "Text, 12 point"}, // plain paragraph
        {25, "Preformated Block"},
        {58, "Multiline text field"},
        {18, "Entire Web Page"},
        {34, "Please select some text or an image to be\rused as a target."},
        {38, " has changed. Save file before closing?"},
        {62, "Are you sure you want to delete this element? (%s)"},
        {65, "Only one counter is allowed per page."},
        {32520, "Input does not conform to picture:\n\"%s\""},
        {32524, "%s value is not in the range %ld to %ld."},
        {24331, "Creates a new document\nNew"},
        {10033, "Centers text in the selected element (toggle)\nCenter element"},
    };
    for (const Row& row : kRows)
        EXPECT_EQ(LoadResString(row.id), row.text) << "string " << row.id;

    const std::string unlinked = LoadResString(36);
    // A long message is checked by a phrase from its middle and by its last character, which shows
    // that the end was not cut off.
    EXPECT_NE(unlinked.find("first select \"Unlink\" from the Link Menu"), std::string::npos);
    EXPECT_EQ(unlinked.back(), '.');
}

TEST(StringTable, AbsentIdsAnswerTheEmptyText)
{
    // The descriptions of images, line breaks and anchors load string 33.
    for (int id : {0, 2, 33, 51, 64, 32525, -1}) {
        // Find tells an absent string by a null pointer, while LoadResString turns that into an
        // empty text, so its callers need no check.
        EXPECT_EQ(TStringTable::Find(id), nullptr) << id;
        EXPECT_EQ(LoadResString(id), "") << id;
    }
}

TEST(StringTable, SortedWithUniqueIds)
{
    // Starting at 0 forces the first id to be positive, and demanding a strict rise at every step
    // rules out duplicates along with wrong order.
    int previous = 0;
    for (const TStringTableEntry* e = TStringTable::Begin(); e != TStringTable::End(); ++e) {
        EXPECT_GT(e->id, previous);
        // Looking up every entry also reaches the first and the last one, where a search goes
        // wrong most easily.
        EXPECT_EQ(TStringTable::Find(e->id), e->text);
        previous = e->id;
    }
    EXPECT_EQ(TStringTable::Count(),
              static_cast<std::size_t>(TStringTable::End() - TStringTable::Begin()));
}

TEST(StringTable, EveryToolBarButtonHasAStatusTextAndATip)
{
    const int kButtons[] = {CM_FILENEW,       CM_FILEOPEN,    CM_FILESAVE,     CM_EDITCUT,
                            CM_EDITCOPY,      CM_EDITPASTE,   CM_VIEWBROWSER,  CM_INSERTTEXT,
                            CM_INSERTRULE,    CM_INSERTIMAGE, CM_INSERTLIST,   CM_INSERTLISTITEM,
                            CM_TOOLBOLD,      CM_TOOLITALIC,  CM_FORMATCENTER, CM_EDITSPELLING,
                            CM_PUBLISHUPDATE, CM_HELPCONTENTS};
    for (int id : kButtons) {
        const std::string hint = LoadResString(id);
        // A hint has two parts around one line end: in "Creates a new document\nNew" the status
        // text stands before it and the tip after it.
        const std::size_t newline = hint.find('\n');
        ASSERT_NE(newline, std::string::npos) << id;
        // The line end may not come first, or the status text would be empty; the next check does
        // the same for the tip.
        EXPECT_GT(newline, 0u) << id;
        EXPECT_LT(newline + 1, hint.size()) << id;
        // A second line end would become part of the tip.
        EXPECT_EQ(hint.find('\n', newline + 1), std::string::npos) << id;
        // The size must stay below 128 so that the terminating zero fits too.
        EXPECT_LT(hint.size(), 128u) << id; // the status bar's hint buffer
    }
}
