#include "document/TStorageObjectVerbatim.h"

#include "document/MockSystemLook.h"
#include "document/TSOLayout.h"
#include "platform/Strings.h"
#include "platform/TDC.h"
#include "text/TMOText.h"

#include <algorithm>
#include <ostream>
#include <utility>

namespace
{

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A box is bounded to this many characters of its font whatever a page asks.
constexpr std::size_t kMaxShownChars = 256;

bool IsSpace(char c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

// Whether html holds a tag of name at at ("<NAME" followed by white space,
// "/", ">" or the end), ignoring case.
bool TagAt(const std::string& html, std::size_t at, const std::string& name)
{
    if (html.size() < at + 1 + name.size() || html[at] != '<' ||
        !EqualsNoCase(html.substr(at + 1, name.size()), name))
        return false;
    const std::size_t next = at + 1 + name.size();
    return next == html.size() || html[next] == '>' || html[next] == '/' || IsSpace(html[next]);
}

// The index after the ">" that ends the tag starting at at (one inside a
// quoted value does not), or the end of html.
std::size_t TagEnd(const std::string& html, std::size_t at)
{
    char quote = 0;
    for (std::size_t i = at; i < html.size(); ++i) {
        const char c = html[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return html.size();
}

// The character a reference of label text stands for, as an option shows
// it: the four markup references, the Latin-1 entities the writer uses, a
// decimal one below 256 and the no-break space; 0 for any other.
char ReferencedChar(const std::string& reference)
{
    if (reference == "&nbsp;")
        return char(160);
    if (reference.size() > 3 && reference[1] == '#') {
        int code = 0;
        for (std::size_t i = 2; i + 1 < reference.size(); ++i) {
            if (reference[i] < '0' || reference[i] > '9' || code > 255)
                return 0;
            code = code * 10 + (reference[i] - '0');
        }
        return code > 0 && code < 256 ? char(code) : 0;
    }
    for (char c : {'&', '<', '>', '"'})
        if (reference == TStorageObject::MarkupReference(c))
            return c;
    for (int c = 161; c < 256; ++c)
        if (reference == TStorageObject::LatinEntity(static_cast<unsigned char>(c)))
            return char(c);
    return 0;
}

} // namespace

TStorageObjectVerbatim::TStorageObjectVerbatim(TStorageObject* parent, TViewServices* view,
                                               std::string html)
    : TStorageObject(parent, view), fHtml(std::move(html)), fPiece(new TMOVerbatim(this, view))
{
    fManipulationObjects.push_back(fPiece);
}

TStorageObjectVerbatim::TStorageObjectVerbatim(const TStorageObjectVerbatim& source,
                                               TViewServices* view)
    : TStorageObjectVerbatim(nullptr, view, source.fHtml)
{
    fShownAsTag = source.fShownAsTag;
    fRunsToPageEnd = source.fRunsToPageEnd;
    fEndsRawTag = source.fEndsRawTag;
}

TStorageObjectVerbatim::~TStorageObjectVerbatim() = default;

int TStorageObjectVerbatim::WriteHtml(std::ostream& out, const std::string&, int& column)
{
    out << fHtml;
    const std::size_t lastLine = fHtml.rfind('\n');
    if (lastLine == std::string::npos)
        column += int(fHtml.size());
    else
        column = int(fHtml.size() - lastLine - 1);
    return column;
}

int TStorageObjectVerbatim::Layout(int, int)
{
    return 0;
}

void TStorageObjectVerbatim::Paint(TDC& lineDC, const TRect& lineRect)
{
    fPiece->MoveTo(lineRect.left + lineDC.GetCurrentPosition().x, lineRect.top);
    fPiece->Paint(lineDC);
}

TSize TStorageObjectVerbatim::GetExtent()
{
    return fPiece->GetSize();
}

int TStorageObjectVerbatim::LButtonDown(unsigned, const TPoint&)
{
    if (fParent != nullptr)
        fParent->Select();
    return 1;
}

int TStorageObjectVerbatim::RButtonDown(unsigned flags, const TPoint& p)
{
    return LButtonDown(flags, p);
}

bool TStorageObjectVerbatim::EditProperties()
{
    return true;
}

bool TStorageObjectVerbatim::IsSelectionList() const
{
    return TagAt(fHtml, 0, "SELECT");
}

void TStorageObjectVerbatim::SetShownAsTag(bool shown)
{
    fShownAsTag = shown;
    fPiece->MarkDirty();
}

std::string TStorageObjectVerbatim::ShownTag() const
{
    std::string shown;
    const std::size_t end = TagEnd(fHtml, 0);
    for (std::size_t i = 0; i < end && shown.size() < kMaxShownChars; ++i) {
        if (!IsSpace(fHtml[i]))
            shown += fHtml[i];
        else if (shown.back() != ' ')
            shown += ' ';
    }
    return shown;
}

std::vector<std::string> TStorageObjectVerbatim::OptionLabels(std::size_t& shown) const
{
    std::vector<std::string> labels;
    shown = 0;
    if (!IsSelectionList())
        return labels;
    bool marked = false;
    for (std::size_t at = fHtml.find('<', 1); at != std::string::npos;
         at = fHtml.find('<', at + 1)) {
        if (!TagAt(fHtml, at, "OPTION"))
            continue;
        const std::size_t end = TagEnd(fHtml, at);
        if (!marked &&
            HoldsAttributeName(std::string_view(fHtml).substr(at, end - at), "SELECTED")) {
            shown = labels.size();
            marked = true;
        }
        // The label runs to the next tag, its white space collapsed and its
        // references shown as their characters.
        std::string label;
        for (std::size_t i = end; i < fHtml.size() && fHtml[i] != '<'; ++i) {
            const std::size_t close = fHtml[i] == '&' ? fHtml.find(';', i) : std::string::npos;
            const char referenced = close != std::string::npos && close - i < 10
                                        ? ReferencedChar(fHtml.substr(i, close - i + 1))
                                        : 0;
            if (referenced != 0) {
                label += referenced;
                i = close;
            } else if (!IsSpace(fHtml[i])) {
                label += fHtml[i];
            } else if (!label.empty() && label.back() != ' ') {
                label += ' ';
            }
        }
        if (!label.empty() && label.back() == ' ')
            label.pop_back();
        if (label.size() > kMaxShownChars)
            label.resize(kMaxShownChars);
        labels.push_back(std::move(label));
        at = end - 1;
    }
    return labels;
}

// --- The piece --------------------------------------------------------------------

TMOVerbatim::TMOVerbatim(TStorageObjectVerbatim* element, TViewServices* view)
    : TMOMockWidget(view), fElement(element)
{
    fOwner = element;
}

TMOVerbatim::~TMOVerbatim() = default;

int TMOVerbatim::GetKind()
{
    // A selection list is a form field's mock widget, as an input's is.
    return fElement->IsSelectionList() ? mkInput : mkPlain;
}

int TMOVerbatim::Measure()
{
    // Only a selection list or a shown tag needs a device to be measured with.
    if (!fElement->IsSelectionList() && !fElement->IsShownAsTag()) {
        fDirty = 0;
        Collapse();
        return 1;
    }
    return TMOMockWidget::Measure();
}

void TMOVerbatim::Collapse()
{
    fWidgetRect = TRect();
    fRect.right = fRect.left;
    fRect.bottom = fRect.top;
    fBaseline = 0;
}

void TMOVerbatim::MeasureWith(TDC& dc)
{
    fDirty = 0;
    if (!fElement->IsSelectionList() && !fElement->IsShownAsTag()) {
        Collapse();
        return;
    }
    dc.SelectStockFont(TStockFont::System);
    const TTextMetrics tm = dc.GetTextMetrics();
    if (!fElement->IsSelectionList()) {
        SetWidgetSize(dc.GetTextExtent(fElement->ShownTag()).cx + 4, tm.tmHeight + 4);
        return;
    }
    std::size_t shown = 0;
    int widest = tm.tmAveCharWidth;
    for (const std::string& label : fElement->OptionLabels(shown))
        widest = std::max(widest, dc.GetTextExtent(label).cx);
    SetWidgetSize(widest + 8 + kVScrollWidth, tm.tmHeight + tm.tmAscent / 2 + 2);
}

bool TMOVerbatim::ShowsWidget() const
{
    return fRect.Width() > 0;
}

void TMOVerbatim::PaintWidget(TDC&, TDC& surface, const TRect& r)
{
    if (!fElement->IsSelectionList()) {
        surface.FillRect(r, TBrush::White());
        surface.SelectStockFont(TStockFont::System);
        surface.SetBkColor(kWhite);
        surface.SetTextColor(kBlack);
        surface.TextOut(r.left + 2, r.top + 2, fElement->ShownTag());
        return;
    }
    const TRect inner(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    surface.SelectPen(TPen::Black());
    surface.SelectBrush(TBrush::White());
    surface.Rectangle(inner);

    std::size_t shown = 0;
    const std::vector<std::string> labels = fElement->OptionLabels(shown);
    const TRect field(inner.left + 1, inner.top + 1, inner.right - kVScrollWidth, inner.bottom - 1);
    if (shown < labels.size() && !labels[shown].empty()) {
        surface.IntersectClipRect(field);
        surface.SelectStockFont(TStockFont::System);
        surface.SetBkColor(kWhite);
        surface.SetTextColor(kBlack);
        surface.TextOut(field.left + 2, r.top + 4, labels[shown]);
        surface.RemoveClip();
    }

    // The arrow button, raised, with its arrow pointing down.
    const TRect button(inner.right - kVScrollWidth, inner.top + 1, inner.right - 1,
                       inner.bottom - 1);
    surface.FillRect(button, TBrush::Solid(COLOR_BTNFACE));
    surface.SelectPen(TPen::Solid(COLOR_BTNHIGHLIGHT));
    surface.MoveTo(button.left, button.bottom - 1);
    surface.LineTo(button.left, button.top);
    surface.LineTo(button.right, button.top);
    surface.SelectPen(TPen::Solid(COLOR_BTNSHADOW));
    surface.MoveTo(button.left, button.bottom - 1);
    surface.LineTo(button.right - 1, button.bottom - 1);
    surface.LineTo(button.right - 1, button.top);
    const int cx = (button.left + button.right) / 2;
    const int cy = (button.top + button.bottom) / 2;
    surface.SelectPen(TPen::Black());
    surface.SelectBrush(TBrush::Black());
    surface.Polygon({TPoint(cx - 3, cy - 1), TPoint(cx + 3, cy - 1), TPoint(cx, cy + 2)});
}
