/*
 * Finds the user-visible name of a command and reports a command that cannot be carried out, on
 * the status bar if there is one, else in a message box. The last reported id stays in gLastNotYet
 * until the next report or a reset.
 */
#include "shell/TCommandSeam.h"

#include "platform/MessageBox.h"
#include "resources/TMenuResource.h"
#include "resources/TStringTable.h"
#include "shell/TAppServices.h"

namespace
{
int gLastNotYet = 0;

// "&Open...\tCtrl+O" becomes "Open". Of a pair "&&" before more text the first is kept and the
// second dropped, so "A&&B" becomes "A&B".
std::string MenuTitle(const std::string& text)
{
    std::string title;
    for (std::size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '&')
            continue;
        title += text[i];
    }
    while (!title.empty() && (title.back() == '.' || title.back() == ' '))
        title.pop_back();
    while (!title.empty() && title.front() == ' ')
        title.erase(0, 1);
    return title;
}
} // namespace

std::string CommandTitle(int id)
{
    for (int menuId : {int(kMenuMain), int(kMenuPage)}) {
        if (const TMenuResource* menu = TMenuResource::Load(menuId)) {
            if (const TMenuItem* item = menu->FindCommand(id))
                return MenuTitle(item->text);
        }
    }
    const std::string hint = LoadResString(id);
    // A hint without a line break has no tip part and falls through to the numbered name.
    const std::size_t tip = hint.find('\n');
    if (tip != std::string::npos)
        return hint.substr(tip + 1);
    return "Command " + std::to_string(id);
}

void ReportCommandNotYet(int id)
{
    gLastNotYet = id;
    const std::string text = "\"" + CommandTitle(id) + "\" is not available in this version yet.";
    if (StatusBar)
        StatusBar->SetText(text);
    else
        ShowMessageBox(text, ProgramTitle, MB_OK | MB_ICONINFORMATION);
}

int LastCommandNotYet()
{
    return gLastNotYet;
}
void ResetCommandNotYet()
{
    gLastNotYet = 0;
}
