#pragma once
// What the elements need of the application around them, seen without the
// toolkit: the status bar's message text, the state of the tool-bar toggle
// buttons, the element being moved and the clipboard jar. The application and
// its main window implement them; tests use doubles. The process-wide pointers
// are null until the main window is built, and every reader tests them before
// use.

#include <string>

class TStorageObject;
class TTextJar;

class TTipStatusBar
{
  public:
    virtual ~TTipStatusBar() = default;
    // The message-bar text (code page 1252); an empty text clears it.
    virtual void SetText(const std::string& text) = 0;
    virtual std::string GetText() const = 0;
    // The status bar's part of a hint "status text\ntip text".
    virtual void SetHintText(const std::string& hint) = 0;
    // The Overtype mode indicator: on while typing overwrites (Insert toggles
    // it). The text caret is then as wide as the character it stands before.
    virtual bool IsOvertype() const { return false; }
};

class TButtonGadget
{
  public:
    enum TState { Up = 0, Down = 1 };
    virtual ~TButtonGadget() = default;
    virtual int GetButtonState() const = 0;
    virtual void SetButtonState(int state) = 0;
    virtual bool GetEnabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

extern TTipStatusBar* StatusBar;
extern TButtonGadget* BoldButton;
extern TButtonGadget* ItalicButton;
extern TButtonGadget* CenterButton;
extern TButtonGadget* SpellingButton;
// Declared with the others and never set: the tool bar has no background button.
extern TButtonGadget* BackgroundButton;

// The application's name: the main window's title and the caption of message
// boxes that name none of their own.
extern const char ProgramTitle[];

// The application object as the elements see it.
class TAppServices
{
  public:
    virtual ~TAppServices() = default;

    // The clipboard jar the text elements cut, copy and paste through; null
    // when there is none.
    virtual TTextJar* GetPasteJar() = 0;

    // The element being moved: process-wide, not owned.
    static int SetMovedElement(TStorageObject* element);
    static void ClearMovedElement();
    static TStorageObject* GetMovedElement();
    static int HasMovedElement();
    // Answers HasMovedElement, then forgets the element.
    static int CancelMove();

  private:
    static TStorageObject* MovedElement;
};
