// The view's commands that hand the page to programs outside the editor: the
// browser, the text editor, printing by way of the browser, and the text-only
// copy of the page. The Web Publish commands are in TViewOutsidePublish.cpp.
#include "view/TViewOutside.h"

#include "document/TStorageObjectMain.h"
#include "platform/CodePage1252.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/TFileDialog.h"
#include "platform/TProgramLauncher.h"
#include "platform/TTextStream.h"
#include "resources/CommandIds.h"
#include "settings/TAppData.h"
#include "view/TViewDialogs.h"
#include "view/kvadWindowView.h"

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

// One row per command: its handler (null for a command that is only greyed)
// and whether it is enabled.
struct TViewOutside::TRow {
    int id;
    void (*run)(TViewOutside& outside);
    bool (*enabled)(const TViewOutside& outside);
};

const TViewOutside::TRow* TViewOutside::Find(int id)
{
    using T = const TViewOutside&;
    static const auto always = [](T) { return true; };
    static const auto hasPath = [](T o) { return !o.fView.GetDocPath().empty(); };
    static const auto unpublished = [](T o) { return hasPath(o) && !o.IsPublished(); };
    static const auto published = [](T o) { return hasPath(o) && o.IsPublished(); };
    static const TRow rows[] = {
        {CM_VIEWBROWSER, [](TViewOutside& o) { o.CmViewBrowser(); }, always},
        {CM_VIEWHTMLTEXT, [](TViewOutside& o) { o.CmViewHtmlText(); }, always},
        {CM_FILEPRINT, [](TViewOutside& o) { o.CmFilePrint(); }, always},
        {CM_FILESAVETEXT, [](TViewOutside& o) { o.CmFileSaveText(); }, always},
        {CM_PUBLISHTRIAL, [](TViewOutside& o) { o.CmPublishTrial(); }, unpublished},
        {CM_PUBLISHFIRSTTIME, [](TViewOutside& o) { o.CmPublishFirstTime(); }, unpublished},
        {CM_PUBLISHUPDATE, [](TViewOutside& o) { o.CmPublishUpdate(); }, hasPath},
        {CM_PUBLISHCHANGEACCOUNT, [](TViewOutside& o) { o.CmPublishChangeAccount(); }, published},
        {CM_PUBLISHCLOSEACCOUNT, [](TViewOutside& o) { o.CmPublishCloseAccount(); }, published},
        {CM_PUBLISHVIEWURL, [](TViewOutside& o) { o.CmPublishViewUrl(); },
         [](T o) { return hasPath(o) && !o.SiteName().empty(); }},
        // Taken and done nothing with, and greyed.
        {CM_PUBLISHSITE, nullptr, [](T) { return false; }},
    };
    for (const TRow& row : rows) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

bool TViewOutside::ProcessOutsideCommand(int id)
{
    const TRow* row = Find(id);
    if (row == nullptr)
        return false;
    if (row->run != nullptr)
        row->run(*this);
    return true;
}

bool TViewOutside::OutsideCommandEnable(TCommandEnabler& enabler)
{
    const TRow* row = Find(enabler.GetId());
    if (row == nullptr)
        return false;
    enabler.Enable(row->enabled(*this));
    return true;
}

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
