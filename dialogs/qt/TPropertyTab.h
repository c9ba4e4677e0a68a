#pragma once
// The tab of a property sheet: a strip of tabs, one per selectable entry, and
// below it the page area where every page window is placed, the current one
// shown. It owns the entries and, through them, the pages.
//
// The strip is the toolkit's tab bar in both looks of the sheet; the tab
// widths are measured here (bold title, minimum width, padding) and the tab
// bar scrolls its tabs with arrows when they do not fit. Tabs are selected
// with the mouse, with Left/Up/PgUp and Right/Down/PgDn while the strip has
// the focus, with Ctrl+PgUp and Ctrl+PgDn anywhere in the sheet, and with
// Alt and a title's mnemonic.

#include "platform/Types.h"

#include <QWidget>

#include <string>
#include <vector>

class QTabBar;
class TPropertyDialog;
class TPropertyPage;
class TTabStrip;

// The style word of a sheet and of its tab.
enum : unsigned {
    kPsTwoLines = 0x0001,      // two text lines per tab; titles with a blank or CR wrap
    kPsMinWidthTabs = 0x0002,  // every tab has the minimum tab width
    kPsTabPenEdges = 0x0004,   // the current tab's left and top edge in the tab pen
    kPsEnabledOnly = 0x0008,   // only enabled entries are selectable and get a tab
    kPsStretch = 0x0010,       // the tabs of a row fill the row
    kPsMultiRow = 0x0020,      // several rows of tabs (sets 0x0010, clears 0x0008)
    kPsKeepWindows = 0x0040,   // pages that already have a window are left at set-up
    kPsLazyPages = 0x0080,     // a page has a window only while it is current
    kPsPaddedTabs = 0x0100,    // each tab is two paddings wider
    kPsPlaceOnResize = 0x0200, // the sheet places the tab anew when resized
    kPsRightOfOk = 0x0400,     // the tab's right edge, not its bottom, stops before OK
    kPsStockFont = 0x0800,     // the controls take the stock variable-pitch font
    kPsApplyOnLeave = 0x1000,  // a page is applied before it is hidden
    kPsNoEnd = 0x2000,         // OK and EndSheet do nothing
    kPsNoStrip = 0x4000,       // the strip lies above the sheet's top edge, out of sight
};

// One tab. Two entries never compare equal.
struct TPropertyEntry {
    TPropertyEntry() = default;
    TPropertyEntry(const std::string& title, TPropertyPage* page, int enabled)
        : fTitle(title), fPage(page), fEnabled(enabled)
    {
    }
    bool operator==(const TPropertyEntry&) const { return false; }

    std::string fTitle;             // code page 1252; "&" marks the mnemonic, "&&" is "&"
    TPropertyPage* fPage = nullptr; // owned by the tab; two entries may share one
    int fWidth = 0;                 // pixels, measured by the layout
    int fEnabled = 0;
};

class TPropertyTab : public QWidget
{
    Q_OBJECT

  public:
    static constexpr int kControlId = 29000;

    TPropertyTab(TPropertyDialog* sheet, unsigned style);
    // Deletes the pages.
    ~TPropertyTab() override;

    void AddEntry(const std::string& title, TPropertyPage* page, int enabled);
    int GetEntryCount() const { return static_cast<int>(fEntries.size()); }
    const TPropertyEntry& GetEntry(int index) const { return fEntries[index]; }
    TPropertyPage* GetPage(int index) const;

    // After the tab's window exists: every page gets its window inside the
    // tab (unless the style says otherwise), and the first selectable,
    // enabled entry becomes current and is shown.
    void SetupTab();

    // Makes entry index current: the page of the old entry is left (hidden,
    // applied or destroyed as the style says), the new one shown. The current
    // index again only gives the strip the focus; -1 and indexes out of range
    // do nothing.
    void SelectPage(int index);
    // From the current entry by delta (+1 or -1), wrapping, to the next entry
    // that is selectable and enabled.
    void StepPage(int delta);
    // The first enabled entry whose title marks c (upper-cased) becomes current.
    bool MatchMnemonic(char c);

    // CanApply of every page in order; at the first refusal that page is made
    // current and the answer is false.
    bool ValidatePages();
    // Apply of every page that has a window, in order; stops at the first false.
    bool ApplyPages();
    void DestroyPages();

    int IsPageEnabled(int index) const;
    bool IsSelectable(int index) const;
    bool IsCurrent(int index) const { return index == fCurrent; }
    int GetCurrent() const { return fCurrent; }

    void SetMinTabWidth(int width); // 0 gives the default, 64
    void SetTabPadding(int padding);
    void SetTabPen(COLORREF color);
    // The colours of the page area's edges and face, from the sheet look.
    void UpdateColors();

    // The strip's height in pixels and the page area in the tab's coordinates.
    int StripHeight() const { return fStripHeight; }
    TRect PageRect() const { return fPageRect; }
    unsigned Style() const { return fStyle; }
    // The width entry index takes in the strip.
    int MeasureTab(int index) const;

    // The tab strip (the tab's first tab-stop control) and the tab of entry
    // index in it (-1 for an entry without a tab).
    QTabBar* Strip() const;
    int StripTabOf(int entry) const;
    void FocusStrip();
    // The strip across the top, the page area below it and every page window
    // in it, for the tab's present size.
    void LayoutTab();

    // The colours in use: light, face, shadow, frame.
    COLORREF LightColor() const { return fLight; }
    COLORREF FaceColor() const { return fFace; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    friend class TTabStrip;
    // Tabs anew from the entries (one per selectable entry, in order).
    void BuildStrip();
    void ShowCurrentPage();
    void StripChanged(int tabIndex);

    TPropertyDialog* fSheet;
    std::vector<TPropertyEntry> fEntries;
    TTabStrip* fStrip;
    std::vector<int> fStripEntries; // the entry of each tab of the strip
    COLORREF fTabPen = RGB(0, 0, 0);
    int fCurrent = 0;
    unsigned fStyle;
    int fStripHeight = 0;
    int fTextHeight = 0;
    int fMinTabWidth = 64;
    int fPadding = 6;
    TRect fPageRect;
    COLORREF fLight = 0, fFace = 0, fShadow = 0, fFrame = 0;
    bool fSyncing = false; // the strip is being set from fCurrent
};
