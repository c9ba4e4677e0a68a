#pragma once
// The application object as the rest of the program sees it. This header stays
// free of the toolkit so that elements and dialogs logic can reach the
// process-wide services; the windows behind it live in the .cpp side.

#include <memory>
#include <string>

class TStorageObject;
class TPasteJar;
class kvadMainFrame;

class kvadApp {
  public:
    // Loads the settings (from modulePath's program) and sets the help file path.
    explicit kvadApp(const std::string& modulePath);
    // Saves the settings.
    ~kvadApp();
    kvadApp(const kvadApp&) = delete;
    kvadApp& operator=(const kvadApp&) = delete;

    // Builds the main window and runs the event loop until it closes; the run's result.
    int Run();

    // The one application object of the process, or null outside a run.
    static kvadApp* Instance();

    // The element being moved: process-wide, not owned.
    static int SetMovedElement(TStorageObject* element);
    static void ClearMovedElement();
    static TStorageObject* GetMovedElement();
    static int HasMovedElement();
    // Answers HasMovedElement, then forgets the element.
    static int CancelMove();

    // The program's path with the extension ".hlp", at most 259 characters.
    static std::string HelpFilePath;
    // The result of the last Help menu call: non-zero when the help engine started.
    static int HelpUsed;

    TPasteJar* GetPasteJar();

    // The main window, null before Run builds it.
    kvadMainFrame* GetMainWindow() { return fFrame.get(); }

  private:
    static TStorageObject* MovedElement;
    std::unique_ptr<kvadMainFrame> fFrame;
    static kvadApp* TheApp;
};
