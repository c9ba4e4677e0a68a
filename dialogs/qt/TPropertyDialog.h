#pragma once
// A property sheet: a modal dialog holding a tab (TPropertyTab) with one page
// (TPropertyPage) per tab. Pages are added before the sheet runs and are
// owned by it from then on. OK asks every page to check itself, then every
// page to store its controls, and ends the sheet with 1; Cancel ends it with 2
// and stores nothing. A sheet without pages runs as a plain dialog.
//
// The sheet serves the keys that no single page could: Ctrl+PgDn and
// Ctrl+PgUp turn the pages from anywhere in the sheet, and Tab and Shift+Tab
// cross between the sheet's own controls and the current page: from the
// page's last control to the tab strip, from the sheet's last control to the
// page's first, and back the same way.
//
// For scripted runs (TDialogControls.h) the sheet answers for the controls of
// its current page as well as its own: a control id the sheet lacks is looked
// up in the current page, then in the other pages in order.

#include "dialogs/qt/TDialog.h"

#include <string>

class TPropertyPage;
class TPropertyTab;

class TPropertyDialog : public TDialog
{
    Q_OBJECT

  public:
    // style: the style word of TPropertyTab.h.
    TPropertyDialog(QWidget* parent, const TDialogTemplate& dialogTemplate, unsigned style);
    // Deletes the tab and with it the pages.
    ~TPropertyDialog() override;

    // The modal run: 1 after OK, 2 after Cancel. The page windows are taken
    // away when it ends; the pages and what they edited stay.
    int Execute();

    // The page's sheet and index are set; the sheet owns the page from now on.
    virtual void AddPage(const std::string& title, TPropertyPage* page, int enabled);
    // index -1: the current page.
    TPropertyPage* GetPage(int index) const;
    int GetPageCount() const;
    TPropertyTab* GetTab() const { return fTab; }

    // Where the tab goes: rect (sheet client coordinates) ends 6 pixels
    // above OK, or with kPsRightOfOk 6 pixels left of it.
    virtual void AdjustTabRect(TRect& rect);
    virtual void SheetOk();
    virtual void SheetCancel();
    // 1 and 2 end as OK and Cancel do; nothing under kPsNoEnd.
    virtual void EndSheet(int code);
    virtual void SelectPage(int index);
    virtual void NextPage();
    virtual void PreviousPage();
    // Called after a page became current.
    virtual void PageSelected(int index) { (void)index; }
    // F1 in the sheet or in a page.
    void SheetHelp() { CmHelp(); }

    // TDialogControls, with the pages' controls.
    std::string GetControlText(int id) const override;
    void SetControlText(int id, const std::string& text) override;
    std::vector<std::string> GetListItems(int id) const override;
    bool IsChecked(int id) const override;
    bool IsEnabled(int id) const override;
    int Press(int id) override;

    // The sheet's own controls the Tab key stops at, the tab strip first.
    std::vector<QWidget*> SheetTabStops() const;

  protected:
    void SetupWindow() override;
    void Command(int id) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    // The tab in the client area, as AdjustTabRect places it.
    void PlaceTab();
    // The dialog whose control id the scripted calls mean.
    const TDialog* Holder(int id) const;
    void RemoveTab();

    TPropertyTab* fTab; // owned; null once a sheet without pages is set up
    int fModal = 0;
    unsigned fStyle;
};

// The Tab stops of a dialog's controls in order: enabled, shown, taking the
// focus by Tab; of a group of radio buttons only the checked one (or the
// first when none is).
std::vector<QWidget*> DialogTabStops(const QWidget* dialog);
