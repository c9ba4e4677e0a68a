#pragma once
// One page of a property sheet: a child dialog on its own template, placed by
// the sheet's tab in the area below the tab strip and shown while its tab is
// current. Enter and Escape inside a page reach the sheet as OK and Cancel,
// F1 opens the sheet's help. On OK the sheet asks every page CanApply first
// and then Apply, so that a page that refuses leaves every page unwritten.

#include "dialogs/qt/TDialog.h"

#include <string>

class TPropertyDialog;
class TPropertyTab;

class TPropertyPage : public TDialog
{
    Q_OBJECT

  public:
    // A dialog without parent: the tab becomes its parent when the sheet is set up.
    explicit TPropertyPage(const TDialogTemplate& dialogTemplate);

    // Makes page index current (-1: this page), through the sheet's tab.
    virtual void SelectPage(int index);
    virtual void NextPage();
    virtual void PreviousPage();
    // Called when the page has become current.
    virtual void PageActivated() {}
    // The check before anything is stored; a page that refuses has told the
    // user why and has made itself current. True here.
    virtual bool CanApply() { return true; }
    virtual void SelectThisPage() { SelectPage(-1); }
    // Stores the controls into what the page edits. True here.
    virtual bool Apply() { return true; }

    int GetIndex() const { return fIndex; }
    TPropertyDialog* GetSheet() const { return fSheet; }

    // A message box over the sheet (text and caption code page 1252).
    int PageMessageBox(const std::string& text, const std::string& caption, unsigned type);

    // The page's window: made inside parent (set up, hidden) and taken away
    // again by the tab. A page without a window keeps its object and fields.
    void CreatePageWindow(QWidget* parent);
    void DestroyPageWindow();
    bool HasPageWindow() const { return fHasWindow; }

  protected:
    void Command(int id) override;
    void CmHelp() override;

  private:
    friend class TPropertyDialog;
    TPropertyTab* ParentTab() const;

    int fIndex = 0;
    TPropertyDialog* fSheet = nullptr; // not owned: the sheet owns the page
    bool fHasWindow = false;
};
