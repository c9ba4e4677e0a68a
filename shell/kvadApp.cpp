#include "shell/kvadApp.h"

#include "dialogs/PageDialogRuns.h"
#include "dialogs/qt/TVirtualKeyboardDlg.h"
#include "dialogs/qt/kvadAboutDlg.h"
#include "document/TAppServices.h"
#include "document/TViewWindow.h"
#include "platform/CodePage1252.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/TFileDialog.h"
#include "platform/THelpEngine.h"
#include "platform/TOutsideLibrary.h"
#include "resources/CommandIds.h"
#include "settings/TAppData.h"
#include "settings/TFontBuilder.h"
#include "shell/TToolTip.h"
#include "shell/kvadMDIChild.h"
#include "shell/kvadMDIClient.h"
#include "shell/kvadMainFrame.h"
#include "shell/kvadViewWidget.h"
#include "view/TDocTemplate.h"
#include "view/TFileDocument.h"
#include "view/TFileDrop.h"
#include "view/TPasteJar.h"
#include "view/kvadWindowView.h"

#include <QApplication>
#include <QFile>
#include <QFontDialog>
#include <QIcon>

kvadApp* kvadApp::TheApp = nullptr;

namespace
{

// The filters of the Open and Import dialogs.
const char kOpenFilter[] =
    "HTML files (*.html, *htm)|*.html;*.htm|Template files (*.tpl)|*.tpl|Text files (*.txt)|*.txt";
const char kImportFilter[] = "Text files (*.txt)|*.txt";

// The optional start-up library and its one export, called as
// StartUpApp(program path, settings-file path, 0); its answer means nothing here.
const char kStartUpLibrary[] = "Vostery.dll";
using TStartUpApp = int (*)(const char*, const char*, int);

bool RunOpenDialog(const char* title, const char* filter, const char* defaultExt, std::string& path)
{
    TOpenSaveData data;
    data.flags = OFN_HIDEREADONLY | OFN_CREATEPROMPT | OFN_LONGNAMES | OFN_EXPLORER;
    data.filter = filter;
    data.defaultExt = defaultExt;
    data.title = title;
    if (!RunFileDialog(TFileDialogKind::Open, data) || data.fileName.empty())
        return false;
    path = data.fileName;
    return true;
}

} // namespace

kvadApp::kvadApp(const std::string& modulePath) : fModulePath(modulePath)
{
    TheApp = this;
    TViewHost::Install(this);
    HelpUsed = 0;
    fHelpMode = 0;
    CancelMove();
    // Whole, however deep the program is installed: the book is found beside it.
    HelpFilePath = ReplaceExtension(modulePath, ".hlp");
    std::vector<const TDocTemplate*> templates;
    for (int i = 0; i < kDocTemplateCount; ++i)
        templates.push_back(&GetDocTemplate(i));
    fDocManager = std::make_unique<TDocManager>(true, std::move(templates));
    fDocManager->SetClient(this);
    TAppData::Load(modulePath);
    std::string propFace, fixedFace;
    TAppData::GetString(sidPropFontName, propFace);
    TAppData::GetString(sidFixedFontName, fixedFace);
    TFontBuilder::Configure(propFace, fixedFace, TAppData::Get(sidFontSize));
}

kvadApp::~kvadApp()
{
    fPasteJar.reset();
    // The page windows go with the main window and report their views closed
    // to the manager, so the manager outlives the frame.
    fVirtualKeyboard = nullptr; // goes with the main window
    fFrame.reset();
    fMDIClient = nullptr;
    fToolTip.reset();
    fDocManager.reset();
    // A failed write keeps the old file; what this run changed is lost, and
    // the user hears of it.
    if (!TAppData::Save())
        ShowMessageBox("The settings could not be saved to \"" + TAppData::SettingsPath() +
                           "\".\rThe recent files, colours and preferences of this session "
                           "are lost.",
                       ProgramTitle, MB_OK | MB_ICONEXCLAMATION);
    if (TheApp == this)
        TheApp = nullptr;
    if (TViewHost::Installed() == this)
        TViewHost::Install(nullptr);
}

kvadApp* kvadApp::Instance()
{
    return TheApp;
}

int kvadApp::Run()
{
    InitInstance();
    return QApplication::exec();
}

// The new page must come after MakeMainWindow, which sets fMDIClient; without it AttachView
// returns before making a page window.
void kvadApp::InitInstance()
{
    MakeMainWindow();
    fFrame->show();
    CallStartUpLibrary();
    fFrame->setAcceptDrops(true);
    NewDocument();
}

TToolTip* kvadApp::GetToolTip()
{
    if (!fToolTip)
        fToolTip = std::make_unique<TToolTip>(0, TToolTip::ToolTipFont());
    return fToolTip.get();
}

void kvadApp::MakeMainWindow()
{
    GetToolTip();
    fFrame = std::make_unique<kvadMainFrame>(*this);
    fMDIClient = fFrame->MdiClient();
}

void kvadApp::CallStartUpLibrary()
{
    // Looked for beside the program only, by absolute path: never along the
    // loader's search path or in the current directory.
    TOutsideLibrary library(FolderOf(fModulePath), kStartUpLibrary);
    // The library is optional, so its absence, or a library without the export, lets the start go
    // on without a message.
    if (!library.IsLoaded())
        return;
    if (auto startUp = library.GetFunction<TStartUpApp>("StartUpApp"))
        (void)startUp(fModulePath.c_str(), TAppData::SettingsPath().c_str(), 0);
}

bool kvadApp::CanClose()
{
    // With no frame there is no page to ask, so the close is agreed.
    bool canClose = fFrame ? fFrame->CanClosePages() : true;
    // The pages are asked first, so a refused close leaves the help engine running.
    if (canClose && HelpUsed != 0)
        CallHelpEngine(HelpFilePath, HELP_QUIT);
    return canClose;
}

TPasteJar* kvadApp::GetPasteJar()
{
    if (!fPasteJar) {
        fPasteJar = std::make_unique<TPasteJar>();
        fPasteJar->SetOwner(fFrame.get());
    }
    return fPasteJar.get();
}

const TDocTemplate& kvadApp::GetDocTemplate(int index)
{
    // Made in this order and destroyed in the reverse one. Each deletes its
    // document with the last view and keeps the current directory in step
    // with its file dialogs.
    static const TDocTemplate templates[kDocTemplateCount] = {
        {"HTML files (*.html)", "*.htm", "", "HTML", dtAutoDelete | dtUpdateDir},
        {"Template files (*.tpl)", "*.tpl", "", "TPL", dtAutoDelete | dtUpdateDir},
        {"Text files (*.txt)", "*.txt", "", "TXT", dtAutoDelete | dtUpdateDir},
    };
    // An index out of range falls back to the HTML template: -1 and 3 both give entry 0, so the
    // reference is valid for every argument.
    return templates[index < 0 || index >= kDocTemplateCount ? 0 : index];
}

void kvadApp::NewDocument()
{
    // The empty path goes with dtNewDoc: there is no file to read for this page.
    fDocManager->CreateDoc(GetDocTemplate(0), std::string(), dtNewDoc | dtAutoDelete);
}

void kvadApp::OpenDocument()
{
    std::string path;
    if (!RunOpenDialog("", kOpenFilter, "HTML", path))
        return;
    // Template 1 whatever the extension: the view reads ".txt" and ".tpl" files
    // by their extension.
    fDocManager->CreateDoc(GetDocTemplate(0), path, dtAutoDelete);
}

void kvadApp::ImportTextFile()
{
    std::string path;
    if (!RunOpenDialog("Import Text File", kImportFilter, "TXT", path))
        return;
    // Template 2 is the text template, unlike OpenDocument, which passes template 0 for every
    // file.
    fDocManager->CreateDoc(GetDocTemplate(2), path, dtAutoDelete);
}

void kvadApp::OpenRecentFile(int index)
{
    // The index is not checked here; a null or empty entry ends the command quietly, which matters
    // because CommandEnable keeps all six recent-file commands enabled.
    const std::string* entry = TAppData::GetRecentFile(index);
    if (!entry || entry->empty())
        return;
    // A copy, because entry points at the settings' own string, and opening the document or
    // removing the entry may change that list while the path is still needed.
    const std::string path = *entry;
    // The folder before the last separator becomes current; a path without
    // one leaves the directory as it is (the change fails without a message).
    const std::size_t slash = path.find_last_of('/');
    SetCurrentDir(slash == std::string::npos ? std::string() : path.substr(0, slash));
    fDocManager->CreateDoc(GetDocTemplate(0), path, dtAutoDelete);
    // The page comes back to the front of the list when its window closes.
    TAppData::RemoveRecentFile(index);
}

void kvadApp::ChooseFont(bool fixed)
{
    const TSettingId faceId = fixed ? sidFixedFontName : sidPropFontName;
    std::string face;
    TAppData::GetString(faceId, face);
    QFont initial(QString::fromStdString(CodePage1252ToUtf8(face)));
    const int size = TAppData::Get(sidFontSize);
    if (size != 0)
        initial.setPixelSize(size < 0 ? -size : size);
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, initial, fFrame.get(),
                                        fixed ? "Select fixed font" : "Select proportional font");
    if (!ok)
        return;
    // Heights follow the old convention: negative is the character height.
    const int pixels =
        chosen.pixelSize() > 0 ? chosen.pixelSize() : int(chosen.pointSizeF() * 96.0 / 72.0 + 0.5);
    TAppData::Set(sidFontSize, -pixels);
    TAppData::SetString(faceId, Utf8ToCodePage1252(chosen.family().toStdString()));
    std::string propFace, fixedFace;
    TAppData::GetString(sidPropFontName, propFace);
    TAppData::GetString(sidFixedFontName, fixedFace);
    TFontBuilder::Configure(propFace, fixedFace, TAppData::Get(sidFontSize));
    for (const auto& document : fDocManager->GetDocuments()) {
        if (kvadWindowView* view = document->GetFirstView()) {
            view->RequestLayout();
            view->Invalidate(true);
            view->UpdateWindow();
        }
    }
}

void kvadApp::ChooseFixedFont()
{
    ChooseFont(true);
}
void kvadApp::ChooseProportionalFont()
{
    ChooseFont(false);
}

void kvadApp::ShowVirtualKeyboard()
{
    // The dialog is made once and kept; a later command opens the same object again, and does
    // nothing while its window is open. The frame is its parent and deletes it, so this class must
    // not.
    if (!fVirtualKeyboard)
        fVirtualKeyboard = new TVirtualKeyboardDlg(fFrame.get());
    if (!fVirtualKeyboard->IsWindowOpen())
        fVirtualKeyboard->Create();
}

void* kvadApp::WindowHandle(TViewWindow* window)
{
    return dynamic_cast<QWidget*>(window);
}

void* kvadApp::MainWindowHandle()
{
    return static_cast<QWidget*>(fFrame.get());
}

void kvadApp::ShowPreferences()
{
    RunPreferencesDialog(fFrame.get());
}
void kvadApp::ShowAbout()
{
    kvadAboutDlg dialog(fFrame.get());
    dialog.Execute();
}

void kvadApp::HelpContents()
{
    HelpUsed = CallHelpEngine(HelpFilePath, HELP_FINDER, 0) ? 1 : 0;
}
void kvadApp::HelpOnHelp()
{
    HelpUsed = CallHelpEngine(HelpFilePath, HELP_HELPONHELP, 0) ? 1 : 0;
}
void kvadApp::HelpSearch()
{
    HelpUsed = CallHelpEngine(HelpFilePath, HELP_PARTIALKEY, 0, std::string()) ? 1 : 0;
}

void kvadApp::DropFiles(const std::vector<TFileDrop>& drops)
{
    if (fFrame)
        fFrame->showNormal();
    OpenDroppedFiles(drops);
}

void kvadApp::OpenDroppedFiles(const std::vector<TFileDrop>& drops)
{
    for (const TFileDrop& drop : drops) {
        // The zero adds no flags of the caller's own; the templates already carry dtAutoDelete.
        if (const TDocTemplate* docTemplate = fDocManager->MatchTemplate(drop.GetPath()))
            fDocManager->CreateDoc(*docTemplate, drop.GetPath(), 0);
    }
}

void kvadApp::SetHelpMode(bool on)
{
    fHelpMode = on ? 1 : 0;
    if (fFrame)
        fFrame->ShowHelpCursor(on);
}

// Help mode lasts for one command, while F1 held down works without the mode being on. The command
// id doubles as the help context number: CM_FILENEW in help mode shows the topic with that number
// and opens no page.
bool kvadApp::PreProcessMenuCommand(int id)
{
    const bool f1Down = fFrame && fFrame->IsF1Down();
    if (!fHelpMode && !f1Down)
        return false;
    // The help cursor stays until the next mouse move shows the window's own.
    fHelpMode = 0;
    ShowHelpContext(HelpFilePath, id);
    return true;
}

bool kvadApp::ProcessCommand(int id)
{
    // The six ids must stay consecutive, since the subtraction makes the list index:
    // CM_FILERECENT1 gives 0 and CM_FILERECENT6 gives 5.
    if (id >= CM_FILERECENT1 && id <= CM_FILERECENT6) {
        OpenRecentFile(id - CM_FILERECENT1);
        return true;
    }
    switch (id) {
    case CM_FILENEW:
        NewDocument();
        return true;
    case CM_FILEOPEN:
        OpenDocument();
        return true;
    case CM_FILEIMPORTTEXT:
        ImportTextFile();
        return true;
    case CM_CHOOSEFIXEDFONT:
        ChooseFixedFont();
        return true;
    case CM_CHOOSEPROPFONT:
        ChooseProportionalFont();
        return true;
    case CM_INSERTCHARACTERS:
        ShowVirtualKeyboard();
        return true;
    case CM_VIEWPREFERENCES:
        ShowPreferences();
        return true;
    case CM_HELPCONTENTS:
        HelpContents();
        return true;
    case CM_HELPHOWTOUSE:
        HelpOnHelp();
        return true;
    case CM_HELPSEARCH:
        HelpSearch();
        return true;
    case CM_HELPABOUT:
        ShowAbout();
        return true;
    // Answered as handled although nothing is done.
    case CM_APPSPARE:
        return true;
    default:
        return false;
    }
}

void kvadApp::CommandEnable(TCommandEnabler& enabler)
{
    const int id = enabler.GetId();
    if ((id >= CM_FILERECENT1 && id <= CM_FILERECENT6) || id == CM_FILENEW || id == CM_FILEOPEN ||
        id == CM_FILEIMPORTTEXT || id == CM_CHOOSEFIXEDFONT || id == CM_CHOOSEPROPFONT ||
        id == CM_VIEWPREFERENCES || id == CM_HELPCONTENTS || id == CM_HELPHOWTOUSE ||
        id == CM_HELPSEARCH || id == CM_HELPABOUT || id == CM_APPSPARE)
        enabler.Enable(true);
    else if (id == CM_INSERTCHARACTERS)
        enabler.Enable(!fVirtualKeyboard || !fVirtualKeyboard->IsWindowOpen());
}

void kvadApp::AttachView(TFileDocument&, std::unique_ptr<kvadWindowView>& view)
{
    // The view has not been moved yet, so it stays in the caller's pointer.
    if (!fMDIClient)
        return;
    // From here the widget has the view and the reference is no longer to be used. The widget
    // becomes the child's client, and the child deletes itself on closing, so neither is kept in a
    // member.
    auto* widget = new kvadViewWidget(std::move(view));
    auto* child = new kvadMDIChild(*fMDIClient, nullptr, widget, false);
    child->setWindowIcon(QIcon(":/icons/1002.png"));
    child->Create();
    child->UpdateTitle();
}
