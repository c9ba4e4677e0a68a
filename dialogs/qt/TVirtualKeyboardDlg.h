#pragma once
// The virtual keyboard: a modeless window of buttons for the accented letters
// and symbols of the upper half of code page 1252. A click on a character
// button types that character into the page being edited, as a key typed on
// the keyboard would: the character is posted (it arrives after the click has
// been handled) to the main window's keyboard target, the widget that had the
// focus there.
//
// The window's left and top are kept in the settings "location x" and
// "location y" of "VK Data"; a negative value centres the window in that
// direction. The object lives as long as the main window; its window is
// opened by Create and closed by the user, any number of times.

#include "dialogs/qt/TDialog.h"

class TVirtualKeyboardDlg : public TDialog
{
    Q_OBJECT
  public:
    // parent: the main window, whose keyboard target the buttons type into.
    explicit TVirtualKeyboardDlg(QWidget* parent);

    // Opens the window at the saved place (or centred).
    void Create();
    bool IsWindowOpen() const { return isVisible(); }

    // The widget that typed characters go to: the focused widget when it
    // lies in the main window; else the one that had the focus there when
    // the main window lost activation; else the main window's central widget
    // (the MDI client); else the main window.
    static QWidget* KeyboardTarget(QWidget* frame);
    // Posts code (a code page 1252 character) to the keyboard target of frame.
    static void TypeCharacter(QWidget* frame, unsigned code);

    // Settles the window at settings 39 and 40.
    void PlaceWindow();
    // Unless the window is closed or minimised, its left and top become the
    // saved position: when it closes, and when the program ends with it open.
    void StorePlace();

  protected:
    void SetupWindow() override;
    void Command(int id) override;

  public:
    // Every way of closing passes here, and stores the place.
    void done(int code) override;

  private:
    // Whether either setting asks for the window to be centred.
    static bool IsCentred();
    void showEvent(QShowEvent* event) override;

    QWidget* fFrame;
};
