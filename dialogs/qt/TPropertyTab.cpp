/*
 * Keeps three things in step: the entries, the tab bar above and the page shown below. Whichever
 * way a page is chosen, by mouse, key, mnemonic or call, the change ends in SelectPage, which
 * leaves the old page, moves fCurrent, sets the strip, shows the new page and then tells the sheet
 * and the page. The strip may hold fewer tabs than there are entries, so fStripEntries translates
 * between the two numberings. While the code itself changes the strip, fSyncing keeps the strip's
 * signal from being taken for a user's choice. SetupTab has to run after the entries are added, as
 * it gives the pages their parent and picks the first current one.
 */
#include "dialogs/qt/TPropertyTab.h"

#include "dialogs/qt/TPropertyDialog.h"
#include "dialogs/qt/TPropertyPage.h"
#include "platform/Strings.h"
#include "platform/qt/QtConvert.h"
#include "settings/TAppData.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTabBar>

#include <algorithm>

namespace
{

// The character an "&" marks in title, upper-cased; 0 for none.
char MnemonicOf(const std::string& title)
{
    // Stops one short of the end, so a trailing "&" marks nothing. A doubled "&&" is stepped over
    // as a pair: in "A&&B&c" the pair at 1 and 2 is skipped and the "&" at 4 gives 'C'.
    for (std::size_t i = 0; i + 1 < title.size(); ++i) {
        if (title[i] != '&')
            continue;
        if (title[i + 1] != '&')
            return ToUpper1252(title[i + 1]);
        ++i;
    }
    return 0;
}

std::string WithoutMnemonic(const std::string& title)
{
    std::string plain;
    // An "&" followed by a character is dropped and that character kept, even if it is another
    // "&": "R&&D" becomes "R&D" and "&File" becomes "File". A lone "&" at the end disappears.
    for (std::size_t i = 0; i < title.size(); ++i) {
        if (title[i] == '&' && i + 1 < title.size())
            ++i;
        else if (title[i] == '&')
            continue;
        plain += title[i];
    }
    return plain;
}

QFont BoldOf(const QFont& font)
{
    QFont bold(font);
    bold.setWeight(QFont::Bold);
    return bold;
}

} // namespace

// The strip: the toolkit's tab bar, with the tab widths the tab measured and
// the strip's own keys.
class TTabStrip : public QTabBar
{
  public:
    explicit TTabStrip(TPropertyTab* tab) : QTabBar(tab), fTab(tab)
    {
        setFocusPolicy(Qt::StrongFocus);
        setDrawBase(false);
        setUsesScrollButtons(true);
        setElideMode(Qt::ElideNone);
    }

  protected:
    QSize tabSizeHint(int index) const override
    {
        // The bar counts tabs, not entries, hence the lookup; a tab with no recorded entry gets
        // the minimum width.
        const int entry = index < int(fTab->fStripEntries.size()) ? fTab->fStripEntries[index] : -1;
        const int width = entry >= 0 ? fTab->fEntries[entry].fWidth : fTab->fMinTabWidth;
        return QSize(width, fTab->fStripHeight);
    }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    // Without Ctrl the arrows and PgUp/PgDn step through the pages; with Ctrl
    // the keys belong to the sheet (Ctrl+PgUp, Ctrl+PgDn).
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!(event->modifiers() & Qt::ControlModifier)) {
            switch (event->key()) {
            case Qt::Key_PageUp:
            case Qt::Key_Left:
            case Qt::Key_Up:
                fTab->StepPage(-1);
                return;
            case Qt::Key_PageDown:
            case Qt::Key_Right:
            case Qt::Key_Down:
                fTab->StepPage(+1);
                return;
            default:
                break;
            }
        }
        // An ignored key event goes on to the parent widget, which is how the Ctrl combinations
        // get out of the strip.
        event->ignore();
    }

  private:
    TPropertyTab* fTab;
};

TPropertyTab::TPropertyTab(TPropertyDialog* sheet, unsigned style)
    : QWidget(sheet), fSheet(sheet), fStrip(new TTabStrip(this)), fStyle(style)
{
    setObjectName(QStringLiteral("tbProperty"));
    // The order of the two adjustments matters, as the second takes back the stretching the first
    // adds. A style of 0x4028 becomes 0x4030 here and 0x4000 below, so kPsEnabledOnly stays
    // cleared although the rows are gone too.
    if (fStyle & kPsMultiRow)
        fStyle = (fStyle | kPsStretch) & ~kPsEnabledOnly;
    if (fStyle & kPsNoStrip)
        fStyle &= ~(kPsTwoLines | kPsStretch | kPsMultiRow);
    fEntries.reserve(11);

    const QFontMetrics bold(BoldOf(font()));
    fTextHeight = bold.boundingRect(QStringLiteral("(|&y#")).height();
    fTextHeight = std::max(fTextHeight, bold.height());
    // With a text height of 16 the strip is 40 pixels high for two lines and 26 for one.
    fStripHeight = (fStyle & kPsTwoLines) ? 2 * fTextHeight + 8 : fTextHeight + 10;
    fStrip->setFont(font());
    fStrip->setExpanding(fStyle & kPsStretch);
    if (fStyle & kPsNoStrip)
        fStrip->setFocusPolicy(Qt::NoFocus);
    connect(fStrip, &QTabBar::currentChanged, this, [this](int tab) { StripChanged(tab); });
    UpdateColors();
}

TPropertyTab::~TPropertyTab()
{
    // Pages are children of the tab once they have a window: delete each one
    // once, before the widget deletes its children.
    std::vector<TPropertyPage*> pages;
    // The list comes from the entries, not from the widget's children: a page that was never set
    // up has no parent yet and would be missed, and a page shared by two entries must appear once.
    for (const TPropertyEntry& e : fEntries)
        if (e.fPage != nullptr && std::find(pages.begin(), pages.end(), e.fPage) == pages.end())
            pages.push_back(e.fPage);
    for (TPropertyPage* page : pages)
        delete page;
}

void TPropertyTab::AddEntry(const std::string& title, TPropertyPage* page, int enabled)
{
    fEntries.emplace_back(title, page, enabled);
    // MeasureTab reads the entry by its index, so the entry has to be in the vector first.
    fEntries.back().fWidth = MeasureTab(GetEntryCount() - 1);
    BuildStrip();
}

TPropertyPage* TPropertyTab::GetPage(int index) const
{
    if (index == -1)
        index = fCurrent;
    return index >= 0 && index < GetEntryCount() ? fEntries[index].fPage : nullptr;
}

int TPropertyTab::MeasureTab(int index) const
{
    const TPropertyEntry& entry = fEntries[index];
    if (fStyle & kPsMinWidthTabs)
        return fMinTabWidth;
    const QFontMetrics bold(BoldOf(font()));
    const QString title = ToQString(WithoutMnemonic(entry.fTitle));
    int width = 0;
    if ((fStyle & kPsTwoLines) && entry.fTitle.find_first_of(" \r") != std::string::npos) {
        // Looks for the narrowest box, in steps of 8 from the minimum width, in which the wrapped
        // title stays below three text heights. With a text height of 16, a wrapped height of 48
        // or more widens the box again. The bound of 4000 ends the search for a title that stays
        // too tall at any width.
        int box = fMinTabWidth;
        QRect wrapped;
        for (;;) {
            wrapped = bold.boundingRect(QRect(0, 0, box, 10000), Qt::TextWordWrap, title);
            if (wrapped.height() < 3 * fTextHeight || box > 4000)
                break;
            box += 8;
        }
        width = wrapped.width();
    } else {
        width = bold.horizontalAdvance(title);
    }
    // A title 60 pixels wide with padding of 6 gives 60 + 7 + 12 = 79; one of 40 without padding
    // gives 47 and is raised to the default minimum of 64.
    width += 7;
    if (fStyle & kPsPaddedTabs)
        width += 2 * fPadding;
    return std::max(width, fMinTabWidth);
}

void TPropertyTab::BuildStrip()
{
    // Removing and adding tabs makes the bar report new current tabs; without the flag
    // StripChanged would take those for choices and switch pages in the middle of the rebuild.
    fSyncing = true;
    while (fStrip->count() > 0)
        fStrip->removeTab(0);
    fStripEntries.clear();
    for (int i = 0; i < GetEntryCount(); ++i) {
        if (!IsSelectable(i))
            continue;
        // Recorded before addTab, so that tabSizeHint finds the entry whenever the bar asks. With
        // kPsEnabledOnly and entry 1 of four disabled, the list is {0, 2, 3}: entry 2 has tab 1,
        // and entry 1 has none.
        fStripEntries.push_back(i);
        const int tab = fStrip->addTab(ToQString(fEntries[i].fTitle));
        if (!fEntries[i].fEnabled)
            fStrip->setTabTextColor(tab, QColor(128, 128, 128));
    }
    const int tab = StripTabOf(fCurrent);
    if (tab >= 0)
        fStrip->setCurrentIndex(tab);
    fSyncing = false;
}

QTabBar* TPropertyTab::Strip() const
{
    return fStrip;
}

int TPropertyTab::StripTabOf(int entry) const
{
    auto found = std::find(fStripEntries.begin(), fStripEntries.end(), entry);
    return found == fStripEntries.end() ? -1 : int(found - fStripEntries.begin());
}

void TPropertyTab::FocusStrip()
{
    if (fStrip->focusPolicy() != Qt::NoFocus)
        fStrip->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void TPropertyTab::SetupTab()
{
    for (TPropertyEntry& e : fEntries) {
        if (e.fPage == nullptr)
            continue;
        if ((fStyle & kPsKeepWindows) && e.fPage->HasPageWindow())
            continue;
        // Lazy pages only get their parent here; ShowCurrentPage makes the window when a page
        // becomes current.
        if (fStyle & kPsLazyPages) {
            e.fPage->setParent(this, Qt::Widget);
            e.fPage->hide();
        } else {
            e.fPage->CreatePageWindow(this);
        }
    }
    LayoutTab();
    // Entry 0 stays current when no entry is both selectable and enabled.
    fCurrent = 0;
    for (int i = 0; i < GetEntryCount(); ++i) {
        if (IsSelectable(i) && fEntries[i].fEnabled) {
            fCurrent = i;
            break;
        }
    }
    BuildStrip();
    if (GetEntryCount() == 0)
        return;
    // The sheet and the page are told before the page is shown, the reverse of SelectPage. A lazy
    // page can therefore get this first PageActivated before its controls have been filled by
    // SetupWindow.
    fSheet->PageSelected(fCurrent);
    if (TPropertyPage* page = GetPage(fCurrent))
        page->PageActivated();
    ShowCurrentPage();
}

void TPropertyTab::StripChanged(int tabIndex)
{
    if (fSyncing || tabIndex < 0 || tabIndex >= int(fStripEntries.size()))
        return;
    const int entry = fStripEntries[tabIndex];
    if (entry == fCurrent)
        return;
    if (fEntries[entry].fPage == nullptr) {
        // A tab without a page selects nothing.
        fSyncing = true;
        // Puts the strip back on the current entry. This holds for changes made on the strip only:
        // SelectPage accepts an entry without a page and then shows none.
        fStrip->setCurrentIndex(StripTabOf(fCurrent));
        fSyncing = false;
        return;
    }
    SelectPage(entry);
}

void TPropertyTab::SelectPage(int index)
{
    if (index < 0 || index >= GetEntryCount())
        return;
    if (index == fCurrent) {
        FocusStrip();
        return;
    }
    if (fCurrent < 0 || fCurrent >= GetEntryCount())
        fCurrent = 0;
    TPropertyPage* old = fEntries[fCurrent].fPage;
    TPropertyPage* page = fEntries[index].fPage;
    // Two entries may share a page; moving between them must neither hide nor destroy it.
    if (old != page && old != nullptr && old->HasPageWindow()) {
        if (fStyle & kPsLazyPages) {
            // A lazy page has to be stored now, because ApplyPages passes over pages without a
            // window. The result is not looked at, here or below, so a page cannot prevent being
            // left by returning false.
            old->Apply();
            old->DestroyPageWindow();
        } else {
            if (fStyle & kPsApplyOnLeave)
                old->Apply();
            old->hide();
        }
    }
    // Set before the strip and the page are touched, since ShowCurrentPage goes by fCurrent. If
    // the change began on the strip, its tab is already the right one and the block below is
    // skipped.
    fCurrent = index;
    const int tab = StripTabOf(index);
    if (tab >= 0 && fStrip->currentIndex() != tab) {
        fSyncing = true;
        fStrip->setCurrentIndex(tab);
        fSyncing = false;
    }
    ShowCurrentPage();
    fSheet->PageSelected(index);
    if (page != nullptr)
        page->PageActivated();
}

void TPropertyTab::ShowCurrentPage()
{
    TPropertyPage* page = GetPage(fCurrent);
    if (page == nullptr)
        return;
    if ((fStyle & kPsLazyPages) && !page->HasPageWindow()) {
        page->CreatePageWindow(this);
        // LayoutTab places only pages that have a window, so one made just now must be given its
        // place here.
        page->setGeometry(ToQRect(fPageRect));
    }
    if (isVisible() && !fStrip->hasFocus())
        FocusStrip();
    page->show();
}

void TPropertyTab::StepPage(int delta)
{
    const int count = GetEntryCount();
    if (count == 0)
        return;
    int i = fCurrent;
    for (;;) {
        i += delta;
        if (i < 0)
            i = count - 1;
        else if (i >= count)
            i = 0;
        // Back at the start, no other entry can be chosen; this is also what ends the loop. It
        // relies on steps of one: by 2 from entry 1 of four, the indexes run 3, 0, 2, 0, 2 and
        // never meet 1 again. With +1 from entry 3 of four and entry 0 disabled, the step wraps to
        // 0, passes it and selects 1.
        if (i == fCurrent)
            return;
        if (IsSelectable(i) && fEntries[i].fEnabled) {
            SelectPage(i);
            update();
            return;
        }
    }
}

bool TPropertyTab::MatchMnemonic(char c)
{
    const char key = ToUpper1252(c);
    for (int i = 0; i < GetEntryCount(); ++i) {
        // A title without a mark yields 0, so the test of key keeps a zero character from matching
        // it.
        if (fEntries[i].fEnabled && MnemonicOf(fEntries[i].fTitle) == key && key != 0) {
            SelectPage(i);
            return true;
        }
    }
    return false;
}

// Pages without a window are asked as well, unlike in ApplyPages, so a CanApply must not count on
// its controls having been filled.
bool TPropertyTab::ValidatePages()
{
    for (int i = 0; i < GetEntryCount(); ++i) {
        TPropertyPage* page = fEntries[i].fPage;
        if (page == nullptr || page->CanApply())
            continue;
        // A page that refused made itself current to show why; selecting it
        // again would take the focus from the control it pointed at.
        if (!IsCurrent(i))
            page->SelectThisPage();
        return false;
    }
    return true;
}

bool TPropertyTab::ApplyPages()
{
    // Pages before the one that fails have already stored their values and are not undone, which
    // is why ValidatePages belongs before this.
    for (const TPropertyEntry& e : fEntries)
        if (e.fPage != nullptr && e.fPage->HasPageWindow() && !e.fPage->Apply())
            return false;
    return true;
}

void TPropertyTab::DestroyPages()
{
    for (const TPropertyEntry& e : fEntries)
        if (e.fPage != nullptr && e.fPage->HasPageWindow())
            e.fPage->DestroyPageWindow();
}

int TPropertyTab::IsPageEnabled(int index) const
{
    return index >= 0 && index < GetEntryCount() ? fEntries[index].fEnabled : 0;
}

bool TPropertyTab::IsSelectable(int index) const
{
    // Without kPsEnabledOnly the answer is true for any number, even one out of range; callers
    // have to check the index themselves.
    if (!(fStyle & kPsEnabledOnly))
        return true;
    return IsPageEnabled(index) != 0;
}

void TPropertyTab::SetMinTabWidth(int width)
{
    fMinTabWidth = width == 0 ? 64 : width;
    // The widths come first, as the rebuilt strip takes them from the entries through tabSizeHint.
    for (int i = 0; i < GetEntryCount(); ++i)
        fEntries[i].fWidth = MeasureTab(i);
    BuildStrip();
    update();
}

void TPropertyTab::SetTabPadding(int padding)
{
    fPadding = padding;
    for (int i = 0; i < GetEntryCount(); ++i)
        fEntries[i].fWidth = MeasureTab(i);
    BuildStrip();
    update();
}

void TPropertyTab::SetTabPen(COLORREF color)
{
    fTabPen = color;
    update();
}

void TPropertyTab::UpdateColors()
{
    // Both looks take the desktop's colours: the newer one its button
    // colours, the older one its window colours.
    const QPalette& colors = palette();
    if (WindowsGeneration() == 2 || TAppData::Get(sidUseWin4GUI) != 0) {
        fLight = ToColorRef(colors.color(QPalette::Light));
        fFace = ToColorRef(colors.color(QPalette::Button));
        fShadow = ToColorRef(colors.color(QPalette::Dark));
        fFrame = ToColorRef(colors.color(QPalette::Shadow));
    } else {
        fLight = ToColorRef(colors.color(QPalette::Shadow));
        fFace = ToColorRef(colors.color(QPalette::Base));
        fShadow = fLight;
        fFrame = fLight;
    }
    update();
}

void TPropertyTab::LayoutTab()
{
    fStrip->setGeometry(0, 0, width(), fStripHeight);
    fPageRect = TRect(1, fStripHeight + 1, width() - 2, height() - 2);
    for (const TPropertyEntry& e : fEntries)
        if (e.fPage != nullptr && e.fPage->HasPageWindow())
            e.fPage->setGeometry(ToQRect(fPageRect));
}

void TPropertyTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutTab();
}

void TPropertyTab::paintEvent(QPaintEvent*)
{
    // The page area: light down the left, frame along the bottom and up the
    // right, shadow one pixel inside, the face within.
    QPainter painter(this);
    // For a tab of 200 by 150 with a strip of 26, right is 199, bottom 149 and top 26. The face
    // covers x 1 to 197 and y 27 to 147, the shadow runs at x 198 and y 148, and the frame at x
    // 199 and y 149. Lines drawn later win at shared corners, so the frame takes the bottom left
    // and top right ones.
    const int right = width() - 1, bottom = height() - 1, top = fStripHeight;
    painter.fillRect(QRect(1, top + 1, right - 2, bottom - top - 2), ToQColor(fFace));
    painter.setPen(ToQColor(fLight));
    painter.drawLine(0, top, 0, bottom);
    painter.drawLine(0, top, right, top);
    painter.setPen(ToQColor(fFrame));
    painter.drawLine(0, bottom, right, bottom);
    painter.drawLine(right, top, right, bottom);
    painter.setPen(ToQColor(fShadow));
    painter.drawLine(1, bottom - 1, right - 1, bottom - 1);
    painter.drawLine(right - 1, top + 1, right - 1, bottom - 1);
}
