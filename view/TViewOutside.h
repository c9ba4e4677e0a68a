#pragma once
// The outside programs and web publishing of an editing view, which the view
// owns and hands its Browser, HTML Text, Print, Save text only and Web
// Publish commands to (TViewOutside.cpp, TViewOutsidePublish.cpp). Programs
// are started through the platform's launcher (TProgramLauncher.h) and the
// publishing library is loaded through TOutsideLibrary; the dialogs are the
// view dialogs' (TViewDialogs.h) and the owner windows the application's
// (TViewHost.h).

#include <string>

class TCommandEnabler;
class kvadWindowView;

class TViewOutside
{
  public:
    explicit TViewOutside(kvadWindowView& view) : fView(view) {}
    TViewOutside(const TViewOutside&) = delete;
    TViewOutside& operator=(const TViewOutside&) = delete;

    // Browser, HTML Text, Print, Save text only and the Web Publish commands;
    // false for every other id.
    bool ProcessOutsideCommand(int id);
    // The enablers of the same commands; false (nothing decided) for every
    // other id.
    bool OutsideCommandEnable(TCommandEnabler& enabler);

    // The page's file in the browser or the text editor of the settings,
    // after offering to save a changed page. The program is started, not
    // waited for; every failure is reported.
    void CmViewBrowser();
    void CmViewHtmlText();
    // The hint that pages are printed from the browser, then the browser.
    void CmFilePrint();
    // The page's text alone into a ".txt" file beside the page (or one the
    // user names for a page without a path). The page keeps its path and its
    // modified mark.
    void CmFileSaveText();
    // The Web Publish commands: each hands the page's folder to one export of
    // the publishing library, which is loaded for the command only.
    void CmPublishTrial();
    void CmPublishFirstTime();
    void CmPublishUpdate();
    void CmPublishChangeAccount();
    void CmPublishCloseAccount();
    void CmPublishViewUrl();
    // "_a_c_c_t.ini" in the page's folder; "" for a page without a path.
    std::string AccountFilePath() const;
    // Where the publishing library is looked for: the program's own folder,
    // unless a test points it at one of its own (an absolute path; "" goes
    // back to the program's folder).
    static void SetPublishingLibraryFolder(const std::string& folder);
    static std::string PublishingLibraryFolder();

  private:
    // The launch of the browser (true) or the text editor (false).
    void LaunchOutsideProgram(bool browser);
    // The text editor the user picks when the setting names none; stored in
    // the setting. False when the user cancelled.
    bool ChooseTextEditor(std::string& command);
    // The save question before publishing: false when the user cancelled.
    bool AskSaveBeforePublishing();
    // Loads the library, calls export name with owner and the page's folder,
    // unloads it; the export's answer, or 0 when it was not called.
    int CallPublishingLibrary(const char* name, bool viewOwnsDialogs);
    bool IsPublished() const;
    void SetPublished(int published);
    // The "Site Name" of the account file.
    std::string SiteName() const;
    // The commands' table: the row of id, or null when id is not one of them.
    struct TRow;
    static const TRow* Find(int id);

    kvadWindowView& fView;
};
