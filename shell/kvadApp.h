#pragma once
// The application object as the rest of the program sees it. This header stays
// free of the toolkit so that elements and dialogs logic can reach the
// process-wide services; the windows behind it live in the .cpp side.
//
// It owns the document manager over the three document templates, turns
// every new view into a page window, and handles the commands that belong to
// no page: New, Open, Import Text File, the recent files, the font choices,
// the virtual keyboard, Preferences, Help and About. It runs help mode and
// opens files dropped on the main window.

#include "document/TAppServices.h"
#include "view/TCommandTarget.h"
#include "view/TDocManager.h"
#include "view/TPasteJar.h"
#include "view/TViewHost.h"

#include <memory>
#include <string>
#include <vector>

class TDocTemplate;
class TFileDocument;
class TFileDrop;
class TStorageObject;
class TPasteJar;
class TToolTip;
class TVirtualKeyboardDlg;
class kvadMainFrame;
class kvadMDIClient;
class kvadWindowView;

class kvadApp : public TCommandTarget,
                public TDocManagerClient,
                public TAppServices,
                public TViewHost
{
  public:
    // Sets the help file path, makes the document manager, loads the settings
    // (from modulePath's program) and configures the font cache, in this order.
    explicit kvadApp(const std::string& modulePath);
    // Writes the settings file.
    ~kvadApp() override;
    kvadApp(const kvadApp&) = delete;
    kvadApp& operator=(const kvadApp&) = delete;

    // InitInstance, then the event loop until the main window closes; the run's result.
    int Run();
    // Builds and shows the main window, calls the optional start-up library,
    // accepts dropped files and opens one new page.
    void InitInstance();
    // The close query of the main window: every page window must agree. When
    // they do and the Help menu started the help engine, the engine is told
    // to quit.
    bool CanClose();

    // The one application object of the process, or null outside a run.
    static kvadApp* Instance();

    // The element being moved is the application services' own
    // (SetMovedElement, GetMovedElement, CancelMove...).

    // The program's path with the extension ".hlp", whole however long.
    static std::string HelpFilePath;
    // The result of the last Help menu call: non-zero when the help engine started.
    static int HelpUsed;

    // The clipboard jar, made on the first call with the main window as its owner.
    TPasteJar* GetPasteJar() override;

    // The main window, null before Run builds it.
    kvadMainFrame* GetMainWindow() override { return fFrame.get(); }
    kvadMDIClient* GetMDIClient() { return fMDIClient; }
    // The one tool tip, which the tool bar and the status bar feed; made
    // before the main window and kept until after it.
    TToolTip* GetToolTip();
    // The virtual keyboard, null before the first command 24505.
    TVirtualKeyboardDlg* GetVirtualKeyboard() const { return fVirtualKeyboard; }

    // The three document templates, made before the program starts and in
    // this order: 0 HTML ("*.htm"), 1 template ("*.tpl"), 2 text ("*.txt").
    static constexpr int kDocTemplateCount = 3;
    static const TDocTemplate& GetDocTemplate(int index);
    TDocManager& GetDocManager() { return *fDocManager; }

    // The commands of the application.
    void NewDocument();
    void OpenDocument();
    void ImportTextFile();
    // Entry index 0 to 5 of the recent-file list.
    void OpenRecentFile(int index);
    void ChooseFixedFont();
    void ChooseProportionalFont();
    void ShowVirtualKeyboard();
    void ShowPreferences() override;
    void HelpContents();
    void HelpOnHelp();
    void HelpSearch();
    void ShowAbout();

    // Files dropped on the main window, in the order given: the main window
    // returns to its normal size first, then OpenDroppedFiles.
    void DropFiles(const std::vector<TFileDrop>& drops);
    // Each file opens through the first template whose filter matches its
    // name; a file no template matches, or one already open, is skipped.
    void OpenDroppedFiles(const std::vector<TFileDrop>& drops);

    // Help mode: on with Shift+F1, off with Escape or with the next command
    // from a menu item or a tool-bar button, which is answered with its help
    // topic instead of being carried out.
    bool IsHelpMode() const { return fHelpMode != 0; }
    void SetHelpMode(bool on);
    // A command from a menu item or a tool-bar button, before it runs: true
    // when help mode (or F1 held down) turned it into its help topic.
    // Accelerator keys do not pass here.
    bool PreProcessMenuCommand(int id);

    // TCommandTarget: the application's commands.
    bool ProcessCommand(int id) override;
    void CommandEnable(TCommandEnabler& enabler) override;

    // TViewHost: the application as its views see it, installed while the
    // application lives.
    kvadApp* GetApp() override { return this; }
    TAppServices* GetAppServices() override { return this; }
    void* WindowHandle(TViewWindow* window) override;
    void* MainWindowHandle() override;

    // TDocManagerClient: a new view gets a page window.
    void AttachView(TFileDocument& document, std::unique_ptr<kvadWindowView>& view) override;

  private:
    void MakeMainWindow();
    void CallStartUpLibrary();
    void ChooseFont(bool fixed);

    std::string fModulePath;
    int fHelpMode = 0;
    std::unique_ptr<TDocManager> fDocManager;
    std::unique_ptr<TToolTip> fToolTip;
    kvadMDIClient* fMDIClient = nullptr; // owned by the main window
    std::unique_ptr<kvadMainFrame> fFrame;
    std::unique_ptr<TPasteJar> fPasteJar;            // made by the first GetPasteJar
    TVirtualKeyboardDlg* fVirtualKeyboard = nullptr; // owned by the main window
    static kvadApp* TheApp;
};
