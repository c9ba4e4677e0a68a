#pragma once
// "Web Page Title and Bookmark" (dialog 37): the page's title (edit 102),
// and "Advanced Header Info..." (101) for the document information dialog.
// OK replaces the page root's title, marks the view modified and ends with 1;
// Cancel and closing end with 2 and leave the title as it was (what the
// document information dialog stored stays stored).

#include "dialogs/qt/TDialog.h"

class TViewServices;

class TTitleDlg : public TDialog
{
    Q_OBJECT

  public:
    enum : int { IdAdvanced = 101, IdTitle = 102 };
    // The most characters that can be typed into the title; a longer title
    // read from a page is shown and kept whole.
    static constexpr std::size_t kTitleLimit = 999;

    // view: not owned; its page root is the page edited. It must outlive the dialog.
    TTitleDlg(QWidget* parent, TViewServices* view);

  protected:
    void SetupWindow() override;
    void Command(int id) override;
    void CmOk() override;
    // The document information dialog over this one, modal; its answer
    // changes nothing here.
    virtual void CmAdvanced();

  private:
    TViewServices* fView;
};
