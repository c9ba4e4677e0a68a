// The Web Publish commands of the view: the page's folder goes to one export
// of the outside publishing library, loaded for each command and unloaded
// before the command ends. The view keeps one fact of its own in the account
// file of the page's folder: whether the site has been published.
#include "view/TViewOutside.h"

#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "platform/TOutsideLibrary.h"
#include "platform/TProfile.h"
#include "resources/TStringTable.h"
#include "view/TViewDialogs.h"
#include "view/TViewHost.h"
#include "view/kvadWindowView.h"

#include <cstdint>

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
// the library's dialogs (the toolkit's widget, null without a window), the
// page's folder with its trailing '/' ("" for a page without a path) and the
// program's own module handle (TProgramModule); the answer is the export's.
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

void TViewOutside::SetPublishingLibraryFolder(const std::string& folder)
{
    PublishingFolderOverride = folder;
}

std::string TViewOutside::PublishingLibraryFolder()
{
    if (!PublishingFolderOverride.empty())
        return PublishingFolderOverride;
    return FolderOf(ProgramPath());
}

std::string TViewOutside::AccountFilePath() const
{
    if (fView.GetDocPath().empty())
        return std::string();
    return FolderOf(fView.GetDocPath()) + kAccountFileName;
}

bool TViewOutside::IsPublished() const
{
    const std::string path = AccountFilePath();
    if (path.empty())
        return false;
    return TProfile(kAccountSection, path).GetInt(kPublishedKey, 0) != 0;
}

void TViewOutside::SetPublished(int published)
{
    const std::string path = AccountFilePath();
    if (!path.empty())
        (void)TProfile(kAccountSection, path).WriteInt(kPublishedKey, published);
}

bool TViewOutside::AskSaveBeforePublishing()
{
    if (!fView.IsModified() && !fView.GetDocPath().empty())
        return true;
    const int answer =
        ShowMessageBox(fView.GetDocTitle() + LoadResString(kSaveBeforePublishingString),
                       LoadResString(kProgramTitleString), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return false;
    // What a failed or cancelled save leaves is not what the user meant to publish.
    if (answer == IDYES)
        return fView.CmFileSave() == TSaveResult::Saved;
    return true;
}

int TViewOutside::CallPublishingLibrary(const char* name, bool viewOwnsDialogs)
{
    const std::string pageFolder =
        fView.GetDocPath().empty() ? std::string() : FolderOf(fView.GetDocPath());
    int answer = 0;
    if (CheckCommonControls()) {
        TOutsideLibrary library(PublishingLibraryFolder(), kPublishingLibrary);
        if (!library.IsLoaded()) {
            ShowMessageBox(MissingLibraryText(library), kMissingLibraryCaption, MB_OK);
        } else if (auto call = library.GetFunction<TPublishingExport>(name)) {
            TViewHost* host = TViewHost::Installed();
            void* owner = nullptr;
            if (host != nullptr)
                owner = viewOwnsDialogs ? host->WindowHandle(fView.GetWindow())
                                        : host->MainWindowHandle();
            const TProgramModule program;
            answer = call(owner, pageFolder.c_str(), program.Handle());
        }
    }
    RestoreCommonControls();
    return answer;
}

void TViewOutside::CmPublishTrial()
{
    if (AskSaveBeforePublishing())
        CallPublishingLibrary("CorvellTrialPublish", false);
}

void TViewOutside::CmPublishFirstTime()
{
    if (!AskSaveBeforePublishing())
        return;
    if (CallPublishingLibrary("CorvellPublishSite", true) == 1)
        SetPublished(1);
}

void TViewOutside::CmPublishUpdate()
{
    if (!IsPublished()) {
        CmPublishFirstTime();
        return;
    }
    if (AskSaveBeforePublishing())
        CallPublishingLibrary("CorvellUpdateSite", false);
}

void TViewOutside::CmPublishChangeAccount()
{
    CallPublishingLibrary("CorvellUpdateAccount", false);
}

void TViewOutside::CmPublishCloseAccount()
{
    if (CallPublishingLibrary("CorvellCloseAccount", false) == 1)
        SetPublished(0);
}

std::string TViewOutside::SiteName() const
{
    return TProfile(kAccountSection, AccountFilePath())
        .GetString(kSiteNameKey, "", kSiteNameBuffer);
}

void TViewOutside::CmPublishViewUrl()
{
    if (!AccountFilePath().empty())
        ViewDialogs().RunCurrentURLDialog(SiteName());
}
