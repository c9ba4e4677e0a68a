// The help book against the program: every context number a command, a key, a
// context menu or a dialog's F1 and Help button can send opens a topic that is
// there, and every page the map, the index, the contents and the topics' own
// links name is a file of the book with the anchor named.
#include "dialogs/qt/TAnchor2Dlg.h"
#include "dialogs/qt/TBAInsertDlg.h"
#include "dialogs/qt/TBGImageDlg.h"
#include "dialogs/qt/TCurrentURLDlg.h"
#include "dialogs/qt/TDocInfoDlg.h"
#include "dialogs/qt/TDuplicateInputNameDlg.h"
#include "dialogs/qt/TEditPasswordDlg.h"
#include "dialogs/qt/TFormSetupDlg.h"
#include "dialogs/qt/THRPropertiesDlg.h"
#include "dialogs/qt/TLink1Dlg.h"
#include "dialogs/qt/TLink2Dlg.h"
#include "dialogs/qt/TLink3Dlg.h"
#include "dialogs/qt/TLink4Dlg.h"
#include "dialogs/qt/TListDlgmy.h"
#include "dialogs/qt/TSpellDlg.h"
#include "dialogs/qt/TTitleDlg.h"
#include "dialogs/qt/TToPrintDlg.h"
#include "dialogs/qt/TUserOptionsDlg.h"
#include "dialogs/qt/TVirtualKeyboardDlg.h"
#include "dialogs/qt/TWidgetDlg.h"
#include "dialogs/qt/kvadAboutDlg.h"
#include "platform/Paths.h"
#include "platform/THelpEngine.h"
#include "platform/qt/TQtHelpEngine.h"
#include "resources/TAcceleratorResource.h"
#include "resources/TMenuResource.h"

#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// The trailing slash matters: callers append a bare file name straight to the result, so without
// it the name would merge with the folder's.
std::string BookFolder()
{
    return NormalizePath(std::string(QUILLFEN_TEST_DATA) + "/../../help/");
}

// A file that can't be opened gives "", just as an empty one does, and callers treat both as
// missing. Binary mode keeps carriage returns, which PagesNamedIn strips itself.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A page as the book names it ("file.htm#anchor" or "file.htm") is a file of
// the book that holds the anchor. Answers what is wrong, or "".
std::string PageFault(const std::string& page)
{
    // With no '#', find gives npos and substr then takes the whole string. "file.htm#cm_filenew"
    // splits at 8 into "file.htm" and the anchor "cm_filenew".
    const std::size_t hash = page.find('#');
    const std::string file = page.substr(0, hash);
    // The book is one flat folder, so a slash marks a page outside it. A web address in a topic's
    // link is therefore reported here, before a file is looked for.
    if (file.empty() || file.find('/') != std::string::npos)
        return "not a page of the book: " + page;
    const std::string text = ReadText(BookFolder() + file);
    if (text.empty())
        return "no such topic file: " + page;
    // The anchor is looked for as literal text, name="..." in double quotes and with the same
    // letter case. An anchor written as an id attribute would not be found.
    if (hash != std::string::npos &&
        text.find("name=\"" + page.substr(hash + 1) + "\"") == std::string::npos)
        return "no such anchor: " + page;
    return "";
}

// The last tab-separated field of every line that has one (map: number, page;
// index: entry, page; contents: indented title, page).
std::vector<std::string> PagesNamedIn(const std::string& file)
{
    std::vector<std::string> pages;
    std::istringstream lines(ReadText(BookFolder() + file));
    std::string line;
    while (std::getline(lines, line)) {
        // The text is read in binary and getline drops only the line feed. A carriage return left
        // at the end would become part of the page name and no file would match.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Searching from the right steps over tabs used as indentation: "\tOpening\tfile.htm"
        // gives "file.htm". A line without a tab names no page and is skipped.
        const std::size_t tab = line.rfind('\t');
        if (tab != std::string::npos)
            pages.push_back(line.substr(tab + 1));
    }
    return pages;
}

// Walks nested popups depth first and adds to the caller's set, so several menus can be gathered
// into one set and a command found in two menus is checked once. Items of other kinds add nothing.
void CollectCommands(const std::vector<TMenuItem>& items, std::set<int>& ids)
{
    for (const TMenuItem& item : items) {
        if (item.kind == TMenuItemKind::Command)
            ids.insert(item.id);
        else if (item.kind == TMenuItemKind::Popup)
            CollectCommands(item.items, ids);
    }
}

// The context numbers the help engine is asked for while run() runs.
std::vector<unsigned long> ContextsSentBy(const std::function<void()>& run)
{
    std::vector<unsigned long> contexts;
    // The handler holds a reference to the local vector, so the previous handler has to be back in
    // place before this function returns. It replaces whatever handler was set, so no help window
    // opens from here.
    const THelpHandler old = SetHelpHandler(
        [&](const std::string&, unsigned command, unsigned long data, const std::string&) {
            // Other help commands are taken but not recorded. A dialog that opens the contents
            // instead of a topic therefore yields an empty list.
            if (command == HELP_CONTEXT)
                contexts.push_back(data);
            return true;
        });
    run();
    SetHelpHandler(old);
    return contexts;
}

} // namespace

TEST(HelpBook, EveryPageTheBookNamesExists)
{
    for (const char* file : {"map.txt", "index.txt", "contents.txt"}) {
        const std::vector<std::string> pages = PagesNamedIn(file);
        // A missing or empty list would give no pages and the loop below would pass without
        // checking anything. The minimum size rules that out.
        EXPECT_GT(pages.size(), 10u) << file;
        for (const std::string& page : pages)
            EXPECT_EQ(PageFault(page), "") << file;
    }
    // The topics' links to one another.
    std::set<std::string> topics;
    // Dropping the anchor and collecting into a set leaves each topic file once, however many
    // contents entries point into it.
    for (const std::string& page : PagesNamedIn("contents.txt"))
        topics.insert(page.substr(0, page.find('#')));
    for (const std::string& topic : topics) {
        const std::string text = ReadText(BookFolder() + topic);
        // Links are found by plain text search, so an href has to be lower case and double quoted
        // to be seen. The 6 added below is the length of href=" and puts from on the link's first
        // character.
        for (std::size_t at = text.find("href=\""); at != std::string::npos;
             at = text.find("href=\"", at + 1)) {
            const std::size_t from = at + 6;
            std::string link = text.substr(from, text.find('"', from) - from);
            // A link within the same page starts with '#' and has no file name, which PageFault
            // would refuse. "#print" found in file.htm is checked as "file.htm#print".
            if (link.rfind('#', 0) == 0)
                link = topic + link;
            EXPECT_EQ(PageFault(link), "") << "linked from " << topic;
        }
    }
}

TEST(HelpBook, EveryCommandAndContextMenuItemHasATopic)
{
    std::set<int> ids;
    // The casts give the braced list a single element type, which the loop over it needs.
    for (int menu :
         {int(kMenuMain), int(kMenuPage), int(kMenuTextElement), int(kMenuSelectedText),
          int(kMenuRule), int(kMenuList), int(kMenuListItem), int(kMenuForm), int(kMenuRawHtml)}) {
        const TMenuResource* resource = TMenuResource::Load(menu);
        // Ends the test here, since the next line reads through the pointer.
        ASSERT_NE(resource, nullptr) << menu;
        CollectCommands(resource->Popups(), ids);
    }
    for (int table : {kMainAcceleratorTable, kPageAcceleratorTable}) {
        for (const TAccelerator& key : *TAcceleratorResource::Load(table))
            ids.insert(key.command);
    }
    // The tool bar's toggles send commands of their own.
    ids.insert({19124, 19125});
    // The spares are handled nowhere and have nothing to explain.
    for (int spare : {105, 106, 24329})
        ids.erase(spare);
    for (int id : ids) {
        // The number is looked up in the book under test, not in an installed copy. An unknown
        // number gives "", which is told apart from a topic whose file or anchor is missing.
        const std::string page = HelpTopicPage(BookFolder(), id);
        ASSERT_FALSE(page.empty()) << "no topic for command " << id;
        EXPECT_EQ(PageFault(page), "") << id;
    }
}

TEST(HelpBook, EveryDialogsHelpOpensATopicThatExists)
{
    // These strings outlive every dialog made below, so the addresses the makers hand over stay
    // valid while a dialog uses them.
    std::string text = "Top";
    std::string name = "Top";
    // Makers rather than finished dialogs, so that one dialog exists at a time and each is
    // destroyed before the next is built.
    const std::function<TDialog*()> makers[] = {
        [&] { return new TTitleDlg(nullptr, nullptr); },
        [&] { return new TDocInfoDlg(nullptr, nullptr); },
        [&] { return new TEditPasswordDlg(nullptr, "/tmp/page.htm"); },
        [&] { return new TBGImageDlg(nullptr, &text); },
        [&] { return new TAnchor2Dlg(nullptr, &text); },
        [&] { return new TLink1Dlg(nullptr, nullptr, &text); },
        [&] { return new TLink2Dlg(nullptr, &text); },
        [&] { return new TLink3Dlg(nullptr, &text); },
        [&] { return new TLink4Dlg(nullptr, &text); },
        [&] { return new TUserOptionsDlg(nullptr); },
        [&] { return new THRPropertiesDlg(nullptr, nullptr); },
        [&] { return new TListDlgmy(nullptr, nullptr); },
        [&] { return new TFormSetupDlg(nullptr, nullptr, nullptr); },
        [&] { return new TTextDlg(nullptr, nullptr); },
        [&] { return new TMultilineTextDlg(nullptr, nullptr); },
        [&] { return new TCheckboxDlg(nullptr, nullptr); },
        [&] { return new TRadioDlg(nullptr, nullptr); },
        [&] { return new TSubmitDlg(nullptr, nullptr); },
        [&] { return new TResetDlg(nullptr, nullptr); },
        [&] { return new THiddenDlg(nullptr, nullptr); },
        [&] { return new TPasswordDlg(nullptr, nullptr); },
        [&] { return new TSpellDlg(nullptr, "teh", {"the"}, "the"); },
        [&] { return new TBAInsertDlg(nullptr); },
        [&] { return new TToPrintDlg(nullptr); },
        [&] { return new TCurrentURLDlg(nullptr, "example.net"); },
        [&] { return new TDuplicateInputNameDlg(nullptr, "Top_1", name); },
        [&] { return new kvadAboutDlg(nullptr); },
    };
    std::set<unsigned long> sent;
    for (const auto& make : makers) {
        std::unique_ptr<TDialog> dialog(make());
        SCOPED_TRACE(dialog->DialogId());
        // F1 opens the dialog's topic, or the contents when it has none.
        for (unsigned long context :
             ContextsSentBy([&] { QTest::keyClick(dialog.get(), Qt::Key_F1); })) {
            // Checks that the number sent is the dialog's own. Whether a topic exists for it is
            // checked after the loop, once for each distinct number.
            EXPECT_EQ(context, static_cast<unsigned long>(dialog->HelpContext()));
            sent.insert(context);
        }
    }
    // The keyboard's "?" button.
    TVirtualKeyboardDlg keyboard(nullptr);
    const std::vector<unsigned long> keyboardHelp = ContextsSentBy([&] { keyboard.Press(196); });
    // One press must send exactly one topic request. Anything else ends the test before the number
    // is used.
    ASSERT_EQ(keyboardHelp.size(), 1u);
    sent.insert(keyboardHelp.begin(), keyboardHelp.end());

    // Dialogs without a topic add nothing, so the checks below could pass on an almost empty set.
    // The lower bound shows that F1 really reached the handler.
    EXPECT_GE(sent.size(), 10u) << "the dialogs with a topic of their own";
    for (unsigned long context : sent) {
        const std::string page = HelpTopicPage(BookFolder(), int(context));
        ASSERT_FALSE(page.empty()) << "no topic for context " << context;
        EXPECT_EQ(PageFault(page), "") << context;
    }
}
