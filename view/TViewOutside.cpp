// The view's commands that hand the page to what lies outside the editor:
// the browser, the text editor, printing by way of the browser, the
// text-only copy of the page, and the Web Publish commands. Each publishing
// command hands the page's folder to one export of the outside publishing
// library, loaded for the command and unloaded before it ends; the view keeps
// one fact of its own in the account file of the page's folder: whether the
// site has been published.
#include "view/TViewOutside.h"

#include "document/TStorageObjectMain.h"
#include "platform/CodePage1252.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "platform/TFileDialog.h"
#include "platform/TOutsideLibrary.h"
#include "platform/TProfile.h"
#include "platform/TProgramLauncher.h"
#include "platform/TTextStream.h"
#include "resources/CommandIds.h"
#include "resources/TStringTable.h"
#include "settings/TAppData.h"
#include "view/TViewDialogs.h"
#include "view/TViewHost.h"
#include "view/kvadWindowView.h"

#include <cstdint>
#include <dlfcn.h>
#include <vector>

namespace
{

struct TLaunchTexts {
    int setting;
    const char* saveFirst;
    const char* notSpecified;
    const char* noMemory;
    const char* notFound;
    const char* failed;
    const char* caption;
};

const TLaunchTexts kBrowserTexts = {
    sidBrowser,
    "The current document has not been saved.\rSave before launching browser?",
    "A browser has not been specified.",
    "Not enough memory to launch browser.",
    "Path or file of browser not found.",
    "An unspecified error has occured.\rCannot launch browser.",
    "Browser error.",
};

const TLaunchTexts kTextEditorTexts = {
    sidTextEditor,
    "The current document has not been saved.\rSave before launching text editor?",
    "A text editor has not been specified.",
    "Not enough memory to launch text editor.",
    "Path or file of text editor not found.",
    "An unspecified error has occured.\rCannot launch text editor.",
    "Text editor error.",
};

constexpr const char* kTextSavedFormat =
    "The text has been saved successfully in the\r text file called:\r\"%s.\"";
constexpr const char* kTextSavedCaption = "Save as text";
constexpr const char* kTextNotSavedFormat = "The text from file \"%s\" was not successfully saved.";
constexpr const char* kTextNotSavedCaption = "Save as text error";
constexpr const char* kFileNotSavedFormat = "The file \"%s\" was not successfully saved.";
constexpr const char* kFileNotSavedCaption = "Save error";

// format with its one "%s" replaced by text, taken as it is.
std::string FormatWith(const char* format, const std::string& text)
{
    std::string out = format;
    const std::size_t at = out.find("%s");
    if (at != std::string::npos)
        out.replace(at, 2, text);
    return out;
}

// The name of the text-only copy: the page's file name with its extension
// replaced by "txt", or ".txt" appended to a name without one. Only the file
// name is looked at, so that a dot in a folder's name is never taken for the
// extension's.
std::string TextPathOf(const std::string& pagePath)
{
    const std::string folder = FolderOf(pagePath);
    const std::string name = pagePath.substr(folder.size());
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return pagePath + ".txt";
    return folder + name.substr(0, dot + 1) + "txt";
}

} // namespace

bool TViewOutside::ChooseTextEditor(std::string& command)
{
    TOpenSaveData data;
    data.flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_LONGNAMES;
    data.title = "Choose a text editor";
    if (!RunFileDialog(TFileDialogKind::Open, data) || data.fileName.empty())
        return false;
    // The setting is read as words: a path with blanks or quotes is quoted so
    // that it stays the one program.
    bool complete = true;
    const std::string chosen = Utf8ToCodePage1252(data.fileName, &complete);
    if (!complete)
        return false;
    command = QuoteCommandWord(chosen);
    TAppData::SetString(sidTextEditor, command);
    return true;
}

void TViewOutside::LaunchOutsideProgram(bool browser)
{
    const TLaunchTexts& texts = browser ? kBrowserTexts : kTextEditorTexts;
    if (fView.IsModified()) {
        const int answer = ShowMessageBox(texts.saveFirst, "Warning", MB_YESNOCANCEL);
        if (answer == IDCANCEL)
            return;
        // A save that failed (and said so) or whose dialog was cancelled
        // leaves nothing, or an old file, to show.
        if (answer == IDYES && fView.CmFileSave() != TSaveResult::Saved)
            return;
    }
    std::string command;
    TAppData::GetString(texts.setting, command);
    // A setting of blanks alone names no program.
    std::vector<std::string> words;
    if (SplitCommandWords(command, words) && words.empty())
        command.clear();
    // No text editor is assumed on Linux: the user picks one the first time.
    if (command.empty() && (browser || !ChooseTextEditor(command))) {
        ShowMessageBox(texts.notSpecified, texts.caption, MB_OK);
        fView.OpenPreferences();
        return;
    }

    // The setting's words, then the page's path as one more argument.
    std::vector<std::string> argv;
    TLaunchResult result = TLaunchResult::NotFound;
    if (MakeLaunchVector(CodePage1252ToUtf8(command), fView.GetDocPath(), argv))
        result = LaunchProgram(argv);
    switch (result) {
    case TLaunchResult::Started:
        break;
    case TLaunchResult::NoMemory:
        ShowMessageBox(texts.noMemory, texts.caption, MB_OK);
        break;
    case TLaunchResult::NotFound:
        ShowMessageBox(texts.notFound, texts.caption, MB_OK);
        fView.OpenPreferences();
        break;
    case TLaunchResult::Failed:
        ShowMessageBox(texts.failed, texts.caption, MB_OK);
        break;
    }
}

void TViewOutside::CmViewBrowser()
{
    LaunchOutsideProgram(true);
}

void TViewOutside::CmViewHtmlText()
{
    LaunchOutsideProgram(false);
}

void TViewOutside::CmFilePrint()
{
    if (ViewDialogs().RunToPrintDialog() == kDlgOK)
        CmViewBrowser();
}

void TViewOutside::CmFileSaveText()
{
    fView.ShowWaitCursor();
    const std::string pagePath = fView.GetDocPath();
    std::string textPath;
    if (pagePath.empty()) {
        TOpenSaveData data;
        data.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_EXPLORER;
        data.title = "Save Text Only";
        data.filter = "Text files (*.txt)|*.txt|";
        data.defaultExt = "txt";
        if (!RunFileDialog(TFileDialogKind::Save, data) || data.fileName.empty()) {
            fView.ShowArrowCursor();
            return;
        }
        textPath = data.fileName;
    } else {
        textPath = TextPathOf(pagePath);
    }

    // The document's path names the text file while it is written, as the
    // output stream is the document's.
    fView.SetDocPath(textPath);
    bool saved = false;
    if (TStorageObjectMain* root = fView.GetRoot()) {
        TTextOutStream out(textPath);
        if (out.IsOpen()) {
            int column = 0;
            root->WritePlainText(out, column);
            // Only a file that received every byte counts as saved; anything
            // less leaves no file behind.
            if (out.good())
                saved = out.Commit();
            else
                out.Abandon();
        }
    }
    if (saved)
        ShowMessageBox(FormatWith(kTextSavedFormat, textPath), kTextSavedCaption, MB_OK);
    else if (pagePath.empty())
        ShowMessageBox(FormatWith(kFileNotSavedFormat, textPath), kFileNotSavedCaption, MB_OK);
    else
        ShowMessageBox(FormatWith(kTextNotSavedFormat, textPath), kTextNotSavedCaption, MB_OK);
    fView.SetDocPath(pagePath);
    fView.ShowArrowCursor();
}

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
// the library's dialogs (the toolkit's widget, null without a window), the page's folder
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
            void* instance = dlopen(nullptr, RTLD_LAZY);
            answer = call(owner, pageFolder.c_str(), instance);
            if (instance)
                dlclose(instance);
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

void TViewOutside::CmPublishViewUrl()
{
    const std::string path = AccountFilePath();
    if (path.empty())
        return;
    ViewDialogs().RunCurrentURLDialog(
        TProfile(kAccountSection, path).GetString(kSiteNameKey, "", kSiteNameBuffer));
}

bool TViewOutside::ProcessOutsideCommand(int id)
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

bool TViewOutside::OutsideCommandEnable(TCommandEnabler& enabler)
{
    const bool hasPath = !fView.GetDocPath().empty();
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
