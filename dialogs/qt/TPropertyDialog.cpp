/*
 * Runs a sheet of tabbed pages and routes its buttons, keys and scripted calls between the sheet's
 * own controls and the pages. Pages are added first; set-up then places the tab, or deletes it
 * when there are no pages, which is why later methods test it for null. OK goes from Command
 * through SheetOk, which validates and applies the pages, to EndSheet. The Tab key and scripted
 * calls work out each time whether the sheet or a page holds the control.
 */
#include "dialogs/qt/TPropertyDialog.h"

#include "dialogs/qt/TPropertyPage.h"
#include "dialogs/qt/TPropertyTab.h"
#include "platform/qt/QtConvert.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QShortcut>
#include <QTabBar>

#include <algorithm>
#include <set>

// An exclusive group gives one stop, placed where its first eligible button stands; the set makes
// later buttons of the group drop out. Radio buttons A, B (checked) and C followed by an edit give
// B, then the edit.
std::vector<QWidget*> DialogTabStops(const QWidget* dialog)
{
    std::vector<QWidget*> stops;
    std::set<QButtonGroup*> groups;
    for (QWidget* w : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isEnabled() || !w->isVisibleTo(dialog) || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        auto* button = qobject_cast<QAbstractButton*>(w);
        QButtonGroup* group = button != nullptr ? button->group() : nullptr;
        if (group != nullptr && group->exclusive()) {
            if (!groups.insert(group).second)
                continue;
            QAbstractButton* stop = group->checkedButton();
            if (stop == nullptr)
                stop = button; // the first of the group, in creation order
            stops.push_back(stop);
            continue;
        }
        stops.push_back(w);
    }
    // The children come in creation order, which is the template's tab order;
    // keep exclusive groups at the place of their first button.
    return stops;
}

TPropertyDialog::TPropertyDialog(QWidget* parent, const TDialogTemplate& dialogTemplate,
                                 unsigned style)
    : TDialog(parent, dialogTemplate), fTab(new TPropertyTab(this, style)), fStyle(style)
{
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this);
    connect(next, &QShortcut::activated, this, [this] { NextPage(); });
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), this);
    connect(previous, &QShortcut::activated, this, [this] { PreviousPage(); });
}

TPropertyDialog::~TPropertyDialog()
{
    // The tab may already be gone through RemoveTab, and deleting null does nothing. Deleting it
    // here ends the pages while the sheet's members still exist.
    delete fTab;
}

int TPropertyDialog::Execute()
{
    fModal = 1;
    const int code = TDialog::Execute();
    fModal = 0;
    if (fTab != nullptr)
        fTab->DestroyPages();
    return code;
}

void TPropertyDialog::AddPage(const std::string& title, TPropertyPage* page, int enabled)
{
    if (fTab == nullptr) {
        delete page; // a sheet set up without pages takes no more
        return;
    }
    if (page != nullptr) {
        page->fSheet = this;
        // Taken before AddEntry adds the page, so the count is the new page's position: the third
        // page gets index 2.
        page->fIndex = GetPageCount();
        // A page laid out wider than the sheet would be cut by the sheet's edges.
        GrowBaseUnits(page->BaseUnits());
    }
    fTab->AddEntry(title, page, enabled);
}

TPropertyPage* TPropertyDialog::GetPage(int index) const
{
    return fTab != nullptr ? fTab->GetPage(index) : nullptr;
}

int TPropertyDialog::GetPageCount() const
{
    return fTab != nullptr ? fTab->GetEntryCount() : 0;
}

void TPropertyDialog::SetupWindow()
{
    TDialog::SetupWindow();
    if (GetPageCount() == 0) {
        RemoveTab();
        return;
    }
    PlaceTab();
    fTab->SetupTab();
    fTab->FocusStrip();
}

void TPropertyDialog::RemoveTab()
{
    delete fTab;
    fTab = nullptr;
}

void TPropertyDialog::PlaceTab()
{
    // With a strip, a 400 by 300 sheet gives 8, 8, 392, 292; if OK stands at y 260, AdjustTabRect
    // then cuts the bottom to 254. Without a strip the top moves up by the strip's height, so that
    // the strip falls outside the client area.
    TRect r(0, 0, width(), height());
    if (fStyle & kPsNoStrip) {
        r.left -= 2;
        r.right += 2;
        r.bottom += 2;
        r.top -= fTab->StripHeight();
    } else {
        r = TRect(r.left + 8, r.top + 8, r.right - 8, r.bottom - 8);
    }
    AdjustTabRect(r);
    fTab->setGeometry(ToQRect(r));
    fTab->LayoutTab();
    fTab->update();
}

void TPropertyDialog::AdjustTabRect(TRect& rect)
{
    QWidget* ok = Control(kIdOK);
    if (ok == nullptr)
        return;
    if (fStyle & kPsRightOfOk)
        rect.right = ok->x() - 6;
    else
        rect.bottom = ok->y() - 6;
}

void TPropertyDialog::SheetOk()
{
    if (fStyle & kPsNoEnd)
        return;
    // ApplyPages runs only when ValidatePages succeeded, so a page that fails its check keeps the
    // others from storing. If either fails, the sheet stays open.
    if (fTab != nullptr && !(fTab->ValidatePages() && fTab->ApplyPages()))
        return;
    EndSheet(kIdOK);
}

void TPropertyDialog::SheetCancel()
{
    EndSheet(kIdCancel);
}

void TPropertyDialog::EndSheet(int code)
{
    if (fStyle & kPsNoEnd)
        return;
    if (code == kIdOK)
        TDialog::CmOk();
    else if (code == kIdCancel)
        TDialog::CmCancel();
    else
        EndDialog(code);
}

void TPropertyDialog::SelectPage(int index)
{
    if (fTab != nullptr)
        fTab->SelectPage(index);
}

void TPropertyDialog::NextPage()
{
    if (fTab != nullptr)
        fTab->StepPage(+1);
}

void TPropertyDialog::PreviousPage()
{
    if (fTab != nullptr)
        fTab->StepPage(-1);
}

void TPropertyDialog::Command(int id)
{
    switch (id) {
    case kIdOK:
        SheetOk();
        break;
    case kIdCancel:
        SheetCancel();
        break;
    default:
        TDialog::Command(id);
        break;
    }
}

void TPropertyDialog::resizeEvent(QResizeEvent* event)
{
    TDialog::resizeEvent(event);
    // Without kPsPlaceOnResize the tab keeps the place set-up gave it; a minimized sheet has no
    // useful size to lay out in.
    if (fTab != nullptr && (fStyle & kPsPlaceOnResize) && !isMinimized())
        PlaceTab();
}

std::vector<QWidget*> TPropertyDialog::SheetTabStops() const
{
    std::vector<QWidget*> stops;
    if (fTab != nullptr && fTab->Strip()->focusPolicy() != Qt::NoFocus)
        stops.push_back(fTab->Strip());
    for (QWidget* w : DialogTabStops(this))
        stops.push_back(w);
    return stops;
}

// The sheet's stops and the page's form one ring: past the end of one list the focus goes to the
// start of the other, and backwards from the start to the other's end. If the other list is empty,
// the focus wraps within its own. Both lists are rebuilt at each key, so controls enabled or
// hidden meanwhile are taken into account. A focus that is not among its owner's stops is left to
// TDialog.
bool TPropertyDialog::focusNextPrevChild(bool next)
{
    TPropertyPage* page = GetPage(-1);
    QWidget* focus = focusWidget();
    if (fTab == nullptr || page == nullptr || focus == nullptr)
        return TDialog::focusNextPrevChild(next);
    // The owner of the focus: the current page or the sheet.
    const bool inPage = page->isAncestorOf(focus);
    const std::vector<QWidget*> own = inPage ? DialogTabStops(page) : SheetTabStops();
    const std::vector<QWidget*> other = inPage ? SheetTabStops() : DialogTabStops(page);
    // A control made of parts (an editable combo box) counts as the control.
    auto at = own.end();
    for (QWidget* w = focus; w != nullptr && at == own.end() && w != this; w = w->parentWidget())
        at = std::find(own.begin(), own.end(), w);
    if (at == own.end())
        return TDialog::focusNextPrevChild(next);
    QWidget* target = nullptr;
    if (next)
        target = at + 1 != own.end() ? *(at + 1) : (other.empty() ? own.front() : other.front());
    else
        target = at != own.begin() ? *(at - 1) : (other.empty() ? own.back() : other.back());
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        edit->selectAll();
    return true;
}

// Where pages share an id, the current page answers before the others. When no dialog has the id,
// the sheet itself is returned and TDialog deals with the unknown id.
const TDialog* TPropertyDialog::Holder(int id) const
{
    if (Control(id) != nullptr)
        return this;
    if (TPropertyPage* page = GetPage(-1); page != nullptr && page->Control(id) != nullptr)
        return page;
    for (int i = 0; i < GetPageCount(); ++i)
        if (TPropertyPage* page = GetPage(i); page != nullptr && page->Control(id) != nullptr)
            return page;
    return this;
}

std::string TPropertyDialog::GetControlText(int id) const
{
    const TDialog* holder = Holder(id);
    // The call names TDialog because a plain one would enter this override again without end; the
    // other forwarding methods do the same.
    return holder == this ? TDialog::GetControlText(id) : holder->GetControlText(id);
}

void TPropertyDialog::SetControlText(int id, const std::string& text)
{
    TDialog* holder = const_cast<TDialog*>(Holder(id));
    if (holder == this)
        TDialog::SetControlText(id, text);
    else
        holder->SetControlText(id, text);
}

std::vector<std::string> TPropertyDialog::GetListItems(int id) const
{
    const TDialog* holder = Holder(id);
    return holder == this ? TDialog::GetListItems(id) : holder->GetListItems(id);
}

bool TPropertyDialog::IsChecked(int id) const
{
    const TDialog* holder = Holder(id);
    return holder == this ? TDialog::IsChecked(id) : holder->IsChecked(id);
}

bool TPropertyDialog::IsEnabled(int id) const
{
    const TDialog* holder = Holder(id);
    return holder == this ? TDialog::IsEnabled(id) : holder->IsEnabled(id);
}

int TPropertyDialog::Press(int id)
{
    TDialog* holder = const_cast<TDialog*>(Holder(id));
    if (holder == this)
        return TDialog::Press(id);
    // A nonzero end code means the sheet has ended, and the page's button is then not pressed. The
    // sheet's own code is returned, since a page's button may end the sheet.
    if (EndCode() == 0)
        holder->Press(id);
    return EndCode();
}
