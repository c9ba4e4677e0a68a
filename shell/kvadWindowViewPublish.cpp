// The Web Publish commands of the view: the page's folder goes to one export
// of the outside publishing library, loaded for each command and unloaded
// before the command ends. The view keeps one fact of its own in the account
// file of the page's folder: whether the site has been published.
#include "shell/kvadWindowView.h"

#include "dialogs/SmallDialogRuns.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "platform/TOutsideLibrary.h"
#include "platform/TProfile.h"
#include "resources/CommandIds.h"
#include "resources/TStringTable.h"
#include "shell/TViewWindow.h"
#include "shell/kvadMainFrame.h"

#include <QWidget>

#include <cstdint>
#include <dlfcn.h>

namespace
{

constexpr const char* kPublishingLibrary = "Draventz.dll";
constexpr const char* kAccountFileName = "_a_c_c_t.ini";
constexpr const char* kAccountSection = "General";
constexpr const char* kPublishedKey = "Published";
constexpr const char* kSiteNameKey = "Site Name";
// "Site Name" is read into 260 characters, the terminating zero included.
constexpr std::size_t kSiteNameBuffer = 260;

constexpr int kProgramTitleString = 1;
constexpr int kSaveBeforePublishingString = 37;
constexpr int kMissingLibraryString = 66;
constexpr const char* kMissingLibraryCaption = "Missing File Warning";
constexpr int kControlsMissingString = 73;
constexpr int kControlsOldString = 74;
constexpr int kControlsCorruptString = 75;
constexpr int kBadLibraryCaptionString = 76;

// Every export of the publishing library has this form: the owner window of
// the library's dialogs (a QWidget*, null without a window), the page's folder
// with its trailing '/' ("" for a page without a path) and the program's own
// module handle (dlopen of the program itself); the answer is the export's.
using TPublishingExport = std::int32_t (*)(void* owner, const char* pageFolder, void* instance);

std::string PublishingFolderOverride;

// What the common-controls check finds. The library it looked after (the
// Windows common controls, which the publishing library's dialogs needed in a
// recent version) has no counterpart on Linux: the toolkit the program is
// built with is the one the program runs with, so the program's own answer
// is always Current. The check and the restore keep their places around every
// publishing call.
enum class TCommonControls { Current, Missing, Old, Corrupt };

TCommonControls FindCommonControls()
{
    return TCommonControls::Current;
}

// False, after the message, when the publishing library must not be called.
bool CheckCommonControls()
{
    int message = 0;
    switch (FindCommonControls()) {
    case TCommonControls::Current:
        return true;
    case TCommonControls::Missing:
        message = kControlsMissingString;
        break;
    case TCommonControls::Old:
        message = kControlsOldString;
        break;
    case TCommonControls::Corrupt:
        message = kControlsCorruptString;
        break;
    }
    ShowMessageBox(LoadResString(message), LoadResString(kBadLibraryCaptionString),
                   MB_OK | MB_ICONINFORMATION);
    return false;
}

// Nothing was swapped in by the check, so nothing is put back.
void RestoreCommonControls() {}

// The missing-library message, naming the file that was looked for in place
// of the library's old name that the text carries.
std::string MissingLibraryText(const TOutsideLibrary& library)
{
    std::string text = LoadResString(kMissingLibraryString);
    const std::string looked = library.GetPath().empty()
                                   ? TOutsideLibrary::LinuxFileName(kPublishingLibrary)
                                   : library.GetPath();
    const std::size_t dll = FindNoCase(text, ".dll");
    if (dll == std::string::npos)
        return text;
    std::size_t start = text.rfind(' ', dll);
    start = start == std::string::npos ? 0 : start + 1;
    text.replace(start, dll + 4 - start, looked);
    return text;
}

} // namespace

void kvadWindowView::SetPublishingLibraryFolder(const std::string& folder)
{
    PublishingFolderOverride = folder;
}

std::string kvadWindowView::PublishingLibraryFolder()
{
    if (!PublishingFolderOverride.empty())
        return PublishingFolderOverride;
    return FolderOf(ProgramPath());
}

std::string kvadWindowView::AccountFilePath() const
{
    if (GetDocPath().empty())
        return std::string();
    return FolderOf(GetDocPath()) + kAccountFileName;
}

bool kvadWindowView::IsPublished() const
{
    const std::string path = AccountFilePath();
    if (path.empty())
        return false;
    return TProfile(kAccountSection, path).GetInt(kPublishedKey, 0) != 0;
}

void kvadWindowView::SetPublished(int published)
{
    const std::string path = AccountFilePath();
    if (!path.empty())
        (void)TProfile(kAccountSection, path).WriteInt(kPublishedKey, published);
}

bool kvadWindowView::AskSaveBeforePublishing()
{
    if (!fModified && !GetDocPath().empty())
        return true;
    const int answer =
        ShowMessageBox(GetDocTitle() + LoadResString(kSaveBeforePublishingString),
                       LoadResString(kProgramTitleString), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return false;
    // What a failed or cancelled save leaves is not what the user meant to publish.
    if (answer == IDYES)
        return CmFileSave() == TSaveResult::Saved;
    return true;
}

int kvadWindowView::CallPublishingLibrary(const char* name, bool viewOwnsDialogs)
{
    const std::string pageFolder = GetDocPath().empty() ? std::string() : FolderOf(GetDocPath());
    int answer = 0;
    if (CheckCommonControls()) {
        TOutsideLibrary library(PublishingLibraryFolder(), kPublishingLibrary);
        if (!library.IsLoaded()) {
            ShowMessageBox(MissingLibraryText(library), kMissingLibraryCaption, MB_OK);
        } else if (auto call = library.GetFunction<TPublishingExport>(name)) {
            QWidget* owner = viewOwnsDialogs ? dynamic_cast<QWidget*>(GetWindow())
                                             : static_cast<QWidget*>(GetMainWindow());
            void* instance = dlopen(nullptr, RTLD_LAZY);
            answer = call(owner, pageFolder.c_str(), instance);
            if (instance)
                dlclose(instance);
        }
    }
    RestoreCommonControls();
    return answer;
}

void kvadWindowView::CmPublishTrial()
{
    if (AskSaveBeforePublishing())
        CallPublishingLibrary("CorvellTrialPublish", false);
}

void kvadWindowView::CmPublishFirstTime()
{
    if (!AskSaveBeforePublishing())
        return;
    if (CallPublishingLibrary("CorvellPublishSite", true) == 1)
        SetPublished(1);
}

void kvadWindowView::CmPublishUpdate()
{
    if (!IsPublished()) {
        CmPublishFirstTime();
        return;
    }
    if (AskSaveBeforePublishing())
        CallPublishingLibrary("CorvellUpdateSite", false);
}

void kvadWindowView::CmPublishChangeAccount()
{
    CallPublishingLibrary("CorvellUpdateAccount", false);
}

void kvadWindowView::CmPublishCloseAccount()
{
    if (CallPublishingLibrary("CorvellCloseAccount", false) == 1)
        SetPublished(0);
}

void kvadWindowView::CmPublishViewUrl()
{
    const std::string path = AccountFilePath();
    if (path.empty())
        return;
    RunCurrentURLDialog(
        TProfile(kAccountSection, path).GetString(kSiteNameKey, "", kSiteNameBuffer));
}

bool kvadWindowView::ProcessOutsideCommand(int id)
{
    switch (id) {
    case CM_VIEWBROWSER:
        CmViewBrowser();
        return true;
    case CM_VIEWHTMLTEXT:
        CmViewHtmlText();
        return true;
    case CM_FILEPRINT:
        CmFilePrint();
        return true;
    case CM_FILESAVETEXT:
        CmFileSaveText();
        return true;
    case CM_PUBLISHTRIAL:
        CmPublishTrial();
        return true;
    case CM_PUBLISHFIRSTTIME:
        CmPublishFirstTime();
        return true;
    case CM_PUBLISHUPDATE:
        CmPublishUpdate();
        return true;
    case CM_PUBLISHCHANGEACCOUNT:
        CmPublishChangeAccount();
        return true;
    case CM_PUBLISHCLOSEACCOUNT:
        CmPublishCloseAccount();
        return true;
    case CM_PUBLISHVIEWURL:
        CmPublishViewUrl();
        return true;
    case CM_PUBLISHSITE:
        return true;
    default:
        return false;
    }
}

bool kvadWindowView::OutsideCommandEnable(TCommandEnabler& enabler)
{
    const bool hasPath = !GetDocPath().empty();
    switch (enabler.GetId()) {
    case CM_VIEWBROWSER:
    case CM_VIEWHTMLTEXT:
    case CM_FILEPRINT:
    case CM_FILESAVETEXT:
        enabler.Enable(true);
        return true;
    case CM_PUBLISHTRIAL:
    case CM_PUBLISHFIRSTTIME:
        enabler.Enable(hasPath && !IsPublished());
        return true;
    case CM_PUBLISHUPDATE:
        enabler.Enable(hasPath);
        return true;
    case CM_PUBLISHCHANGEACCOUNT:
    case CM_PUBLISHCLOSEACCOUNT:
        enabler.Enable(hasPath && IsPublished());
        return true;
    case CM_PUBLISHVIEWURL:
        enabler.Enable(hasPath && !TProfile(kAccountSection, AccountFilePath())
                                       .GetString(kSiteNameKey, "", kSiteNameBuffer)
                                       .empty());
        return true;
    case CM_PUBLISHSITE:
        enabler.Enable(false);
        return true;
    default:
        return false;
    }
}
