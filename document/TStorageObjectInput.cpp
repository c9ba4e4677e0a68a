/*
 * Implements a form field and the piece that shows it. The element holds the attributes, writes
 * them back as an INPUT or TEXTAREA tag, and tells its form's name and value registries when a
 * text changes. The piece keeps no attributes of its own: it reads type, size, value and checked
 * state from the element whenever it measures or paints. The setters only store and register;
 * EditProperties is the path that runs a dialog, marks the piece dirty and then asks for a new
 * layout. A text is unregistered while the old string is still in place, and registered once the
 * new one is stored.
 */
#include "document/TStorageObjectInput.h"

#include "document/MockSystemLook.h"
#include "document/TElementDialogs.h"
#include "document/TElementMenus.h"
#include "document/TScroller.h"
#include "document/TStorageObjectForm.h"
#include "document/TURL.h"
#include "document/TViewServices.h"
#include "document/TViewWindow.h"
#include "platform/MessageBox.h"
#include "platform/Strings.h"
#include "platform/TDC.h"
#include "settings/TAppData.h"
#include "text/TMOText.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <utility>

namespace
{

constexpr COLORREF kLightGrey = RGB(192, 192, 192);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Widgets are bounded to 256 characters and 256 lines whatever a page asks.
constexpr int kMaxChars = 256;
// Tab stops of a TEXTAREA's content, in characters of its fixed font.
constexpr int kTabChars = 8;

// The quotes are part of the answer, so the caller writes it straight after "TYPE = ". An unset
// type ends in the default and is written as "TEXT", which agrees with GetInputType.
const char* TypeAttribute(int type)
{
    switch (type) {
    case itCheckbox:
        return "\"CHECKBOX\"";
    case itRadio:
        return "\"RADIO\"";
    case itSubmit:
        return "\"SUBMIT\"";
    case itReset:
        return "\"RESET\"";
    case itHidden:
        return "\"HIDDEN\"";
    case itPassword:
        return "\"PASSWORD\"";
    default:
        return "\"TEXT\"";
    }
}

// The ALIGN attribute of codes 1 to 9 with what it adds to the column (one
// less than its length, as pages have always been wrapped).
struct TAlignText {
    const char* text;
    int column;
};
// The order is the code: entry n - 1 belongs to ALIGN code n, so entries may not be moved. For
// code 4 the text is 15 characters long and adds 14 to the column.
const TAlignText kAlignTexts[] = {
    {" ALIGN = \"TOP\"", 13},       {" ALIGN = \"MIDDLE\"", 16},   {" ALIGN = \"BOTTOM\"", 16},
    {" ALIGN = \"LEFT\"", 14},      {" ALIGN = \"RIGHT\"", 15},    {" ALIGN = \"TEXTTOP\"", 17},
    {" ALIGN = \"ABSMIDDLE\"", 19}, {" ALIGN = \"BASELINE\"", 18}, {" ALIGN = \"ABSBOTTOM\"", 19},
};

// The attribute text brings its own leading space and opening quote, and only the closing quote is
// added here: " SIZE = \"" with 20 gives SIZE = "20". The column is not advanced for numbers.
void WriteNumber(std::ostream& out, const char* attribute, int value)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%i", value);
    out << attribute << digits << '"';
}

// ROWS and COLS of a TEXTAREA as drawn.
int DrawnRows(int size)
{
    // An absent size (-1) and 0 both give one row, and 1000 gives 256. Measuring and painting both
    // go through this function, so the box and its contents agree.
    return std::min(std::max(size, 1), kMaxChars);
}
int DrawnCols(int maxLength)
{
    // Anything below 1, including the absent -1, takes the default of 20 columns.
    return maxLength < 1 ? 20 : std::min(maxLength, kMaxChars);
}

// The text with its tabs expanded to the next multiple of kTabChars
// characters (the content is drawn in a fixed-pitch font).
std::string ExpandTabs(const std::string& line)
{
    std::string out;
    for (char c : line) {
        // The fill depends on the length reached so far. In "ab\tc" two characters stand before
        // the tab, so 6 spaces follow and c lands in column 8; a tab that already stands at a
        // multiple of 8 adds a full 8.
        if (c == '\t')
            out.append(std::size_t(kTabChars - int(out.size()) % kTabChars), ' ');
        else
            out += c;
    }
    return out;
}

// The content of a TEXTAREA in rect, as a multi-line text drawing with tabs
// expanded does it: from the top-left corner, one line per line break of
// the text, cut at the rectangle.
void DrawLines(TDC& dc, const TRect& rect, const std::string& text)
{
    // The save is paired with the RestoreDC at the end, so the clip set for these lines does not
    // outlive the call.
    dc.SaveDC();
    dc.IntersectClipRect(rect);
    const int lineHeight = dc.GetTextMetrics().tmHeight;
    int y = rect.top;
    std::size_t from = 0;
    // The test is <= because from may equal the length when the text ends in a line break; that
    // last line is empty and draws nothing. Without a further break, to becomes the length and
    // from one more than it, which ends the loop. Lines starting below the rectangle are not
    // visited.
    while (from <= text.size() && y < rect.bottom) {
        std::size_t to = text.find('\n', from);
        if (to == std::string::npos)
            to = text.size();
        std::string line = text.substr(from, to - from);
        // Lines are split at '\n' alone, so a CR LF break leaves a '\r' that would otherwise be
        // drawn as a character.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            dc.TextOut(rect.left, y, ExpandTabs(line));
        // Empty lines advance y too, which keeps blank lines visible. The minimum of 1 makes y
        // grow even if the font reports no height.
        y += std::max(lineHeight, 1);
        from = to + 1;
    }
    dc.RestoreDC();
}

} // namespace

// --- The element ------------------------------------------------------------------

TStorageObjectInput::TStorageObjectInput(TStorageObjectForm* form, TStorageObject* parent,
                                         TViewServices* view)
    : TSOLayout(parent, view), fName(std::make_unique<std::string>()),
      fValue(std::make_unique<std::string>()), fSrc(std::make_unique<TURL>())
{
    fForm = form;
    // The piece list owns the piece; fPiece is a second, typed pointer to it and must not be
    // deleted here.
    fPiece = new TMOInput(this, view);
    fManipulationObjects.push_back(fPiece);
}

TStorageObjectInput::~TStorageObjectInput()
{
    // This runs before the members are destroyed, so fName and fValue still exist while the form
    // takes the field out of its registries.
    if (TStorageObjectForm* form = GetOwnerForm()) {
        form->UnregisterName(this);
        form->UnregisterValue(this);
    }
}

TStorageObjectForm* TStorageObjectInput::GetOwnerForm()
{
    // Null means either no form at all or an fForm that does not answer as a form. Callers test
    // the result each time instead of using fForm directly.
    return fForm != nullptr ? fForm->AsForm(fForm) : nullptr;
}

TElementKind TStorageObjectInput::GetKind()
{
    return ekInput;
}

int TStorageObjectInput::WriteHtml(std::ostream& out, const std::string& pageFolder, int& column)
{
    // In this method the column is advanced directly only for the extra attributes and ALIGN; for
    // the escaped texts and the link it is handed to their writers. Tag names, TYPE and the
    // numbers leave it as it is.
    const std::string* extra = FindExtraAttributes();
    const bool hasExtra = extra != nullptr && !extra->empty();
    if (fInputType == itTextArea) {
        out << "<TEXTAREA";
        if (!fName->empty()) {
            out << " NAME = \"";
            WriteEscaped(out, *fName, column);
            out << '"';
        }
        // For a TEXTAREA, fSize holds ROWS and fMaxLength holds COLS. The stored numbers are
        // written, not the bounded ones used for drawing, so ROWS of 1000 is written back as 1000
        // although 256 rows are drawn.
        if (fSize >= 0)
            WriteNumber(out, " ROWS = \"", fSize);
        if (fMaxLength >= 0)
            WriteNumber(out, " COLS = \"", fMaxLength);
        if (hasExtra) {
            out << ' ' << *extra;
            column += int(extra->size()) + 1;
        }
        out << '>' << *fValue << "</TEXTAREA>";
        return column;
    }

    out << "<INPUT"
        << " TYPE = ";
    // The page's own word wins only while the field counts as a text field, unset type included.
    // With fTypeWord "image" the tag says TYPE = "image", not "TEXT".
    if (!fTypeWord.empty() && GetInputType() == itText)
        out << '"' << fTypeWord << '"';
    else
        out << TypeAttribute(fInputType);
    if (!fName->empty()) {
        out << " NAME = \"";
        WriteEscaped(out, *fName, column);
        out << '"';
    }
    if (!fValue->empty()) {
        out << " VALUE = \"";
        WriteEscaped(out, *fValue, column);
        out << '"';
    }
    if (!fSrc->GetPath()->empty()) {
        // Unquoted, unless the reader would end the value early (at white
        // space) or take a leading "'" for a quote; the link itself has its
        // '"' and '>' percent-encoded already.
        std::ostringstream src;
        // The link goes into a string first, because whether it needs quotes can only be decided
        // once its whole text is known.
        fSrc->WriteValue(src, pageFolder, column);
        const std::string text = src.str();
        const bool quoted = text.find_first_of(" \t\n\v\f\r") != std::string::npos ||
                            (!text.empty() && text[0] == '\'');
        out << " SRC = ";
        if (quoted)
            out << '"' << text << '"';
        else
            out << text;
    }
    if (fChecked == 1)
        out << " CHECKED";
    if (fSize >= 0)
        WriteNumber(out, " SIZE = \"", fSize);
    if (fMaxLength >= 0)
        WriteNumber(out, " MAXLENGTH = \"", fMaxLength);
    // The range test guards the table index. An absent ALIGN (-1) or a code outside 1 to 9 writes
    // nothing.
    if (fAlign >= 1 && fAlign <= 9) {
        const TAlignText& align = kAlignTexts[fAlign - 1];
        out << align.text;
        column += align.column;
    }
    if (hasExtra) {
        out << ' ' << *extra;
        column += int(extra->size()) + 1;
    }
    out << '>';
    return column;
}

int TStorageObjectInput::Layout(int, int)
{
    return 0;
}

void TStorageObjectInput::Paint(TDC& lineDC, const TRect& lineRect)
{
    // The current position counts from the left end of the line's surface, so the line's own left
    // edge is added to get page coordinates. With a line at 10 and a position of 40, the piece
    // moves to x 50.
    fPiece->MoveTo(lineRect.left + lineDC.GetCurrentPosition().x, lineRect.top);
    fPiece->Paint(lineDC);
}

TSize TStorageObjectInput::GetExtent()
{
    return fPiece->GetSize();
}

int TStorageObjectInput::LButtonDblClk(unsigned, const TPoint&)
{
    EditProperties();
    return 1;
}

int TStorageObjectInput::LButtonDown(unsigned, const TPoint&)
{
    if (fParent != nullptr)
        fParent->Select();
    return 1;
}

int TStorageObjectInput::RButtonDown(unsigned flags, const TPoint& p)
{
    // The parent is selected before the menu opens, so that it is already the selection when a
    // command is chosen.
    LButtonDown(flags, p);
    TViewWindow* window = fView != nullptr ? fView->GetWindow() : nullptr;
    if (window != nullptr) {
        const TScroller& scroller = window->GetScroller();
        // The point comes in page coordinates, while ClientToScreen wants window ones. With p.y at
        // 500 and the view scrolled down by 300, the client y is 200.
        const TPoint client(p.x - scroller.XPos(), p.y - scroller.YPos());
        ElementMenus().TrackInputMenu(fView, window->ClientToScreen(client), ContextMenuItems());
    }
    return 1;
}

std::string TStorageObjectInput::TypeWord(int type)
{
    static const char* const kWords[] = {"Checkbox",     "Radio button",  "Submit button",
                                         "Reset button", "Text field",    "Multiline text field",
                                         "Hidden field", "Password field"};
    return type >= 1 && type <= 8 ? kWords[type - 1] : std::string();
}

std::vector<TInputMenuItem> TStorageObjectInput::ContextMenuItems()
{
    // An unset type reads as a text field here, so its items name "Text field". The general
    // wording is left for a stored type outside 1 to 8.
    std::string word = TypeWord(GetInputType());
    if (word.empty())
        word = "form field";
    return {{kCmEditProperties, "Edit " + word + " properties..."},
            {0, std::string()},
            {kCmDelete, "Delete this " + word}};
}

bool TStorageObjectInput::EditProperties()
{
    int dialog;
    // The stored type is tested, not GetInputType, so an unset field opens no dialog although it
    // is drawn as a text field. The dialog ids do not follow the order of the types, hence a case
    // for each.
    switch (fInputType) {
    case itCheckbox:
        dialog = fdCheckbox;
        break;
    case itRadio:
        dialog = fdRadio;
        break;
    case itSubmit:
        dialog = fdSubmit;
        break;
    case itReset:
        dialog = fdReset;
        break;
    case itText:
        dialog = fdText;
        break;
    case itTextArea:
        dialog = fdTextArea;
        break;
    case itHidden:
        dialog = fdHidden;
        break;
    case itPassword:
        dialog = fdPassword;
        break;
    default:
        return false;
    }
    // Taken before the dialog runs, because the dialog works on this object itself. For a password
    // with SIZE 20 and MAXLENGTH 8, OK with 20 unchanged keeps the 8, while a new size of 30 makes
    // both 30.
    const int sizeBefore = fSize;
    const int answer = ElementDialogs().RunFieldDialog(dialog, fView, *this);
    // The dialog may have changed the texts in place, through pointers it
    // took when it opened.
    if (TStorageObjectForm* form = GetOwnerForm()) {
        // The flag picks the registry: false for the name, true for the value, as in GetName and
        // GetValue. Both are touched before the answer is looked at, so a dialog left without OK
        // is covered as well.
        form->Touch(this, false);
        form->Touch(this, true);
    }
    if (answer != IDOK)
        return false;
    // The password dialog edits only the size; a MAXLENGTH read from a page
    // stays while the size does.
    if (fInputType == itPassword && fSize != sizeBefore)
        fMaxLength = fSize;
    // The order matters: the new layout asks for the field's extent, and the piece is measured
    // again only when it is dirty.
    fPiece->MarkDirty();
    RelayoutParent();
    return true;
}

void TStorageObjectInput::RelayoutParent()
{
    if (fParent == nullptr)
        return;
    // The field's parent is the text, and the layout that can place that text anew is one level
    // further up. If that level is missing or is no TSOLayout, nothing is laid out.
    if (auto* container = dynamic_cast<TSOLayout*>(fParent->GetParent()))
        container->RelayoutChild(fParent);
}

int TStorageObjectInput::GetDescriptionSubKind()
{
    return GetInputType();
}

int TStorageObjectInput::GetInputType()
{
    return fInputType == itUnset ? itText : fInputType;
}

std::string* TStorageObjectInput::GetName()
{
    if (TStorageObjectForm* form = GetOwnerForm())
        form->Touch(this, false);
    return fName.get();
}

std::string* TStorageObjectInput::GetValue()
{
    if (TStorageObjectForm* form = GetOwnerForm())
        form->Touch(this, true);
    return fValue.get();
}
TURL* TStorageObjectInput::GetSrc()
{
    return fSrc.get();
}
int TStorageObjectInput::GetChecked()
{
    return fChecked;
}
int TStorageObjectInput::GetSize()
{
    return fSize;
}
int TStorageObjectInput::GetMaxLength()
{
    return fMaxLength;
}
int TStorageObjectInput::GetAlign()
{
    return fAlign;
}

int TStorageObjectInput::SetForm(TSOLayout* form)
{
    // Without this early return, setting the same form again would take the field out of the
    // registries and add it anew.
    if (form == fForm)
        return 1;
    // GetOwnerForm reads fForm at the time of the call, so the old form has to be fetched before
    // the base class is told of the change, and the new one after it.
    if (TStorageObjectForm* old = GetOwnerForm()) {
        old->UnregisterName(this);
        old->UnregisterValue(this);
    }
    TSOLayout::SetForm(form);
    if (TStorageObjectForm* now = GetOwnerForm()) {
        now->RegisterName(this, fInputType - 1);
        // A checkbox's value is never registered (SetValue).
        if (fInputType != itCheckbox)
            now->RegisterValue(this, fInputType - 1);
    }
    return 1;
}

void TStorageObjectInput::SetName(std::string* name)
{
    // Ownership is taken at once so that every return below frees or stores the string. The
    // argument must therefore come from new and must not be the pointer GetName handed out, which
    // fName already owns.
    std::unique_ptr<std::string> taken(name);
    if (!taken || *taken == *fName)
        return;
    TStorageObjectForm* form = GetOwnerForm();
    // Outside a form there is no registry, but the NAME is still the page's:
    // it is kept, so that it is written back. A change of case alone is kept
    // as typed; the registry ignores case, so the field stays recorded as it is.
    if (form == nullptr || EqualsNoCase(*taken, *fName)) {
        fName = std::move(taken);
        if (form != nullptr)
            form->Touch(this, false);
        return;
    }
    // The field leaves the registry under its old text and joins under the new one. Going from
    // "size" to "colour" comes this way, while "size" to "Size" ends above with a Touch.
    form->UnregisterName(this);
    fName = std::move(taken);
    form->RegisterName(this, fInputType - 1);
}

void TStorageObjectInput::SetValue(std::string* value)
{
    std::unique_ptr<std::string> taken(value);
    if (!taken)
        return;
    // Tested before the comparison below, so a checkbox takes over even an equal text and never
    // reaches the Register call.
    if (fInputType == itCheckbox) {
        // Not registered anew; a value recorded before is still there and
        // now stands under this text.
        fValue = std::move(taken);
        if (TStorageObjectForm* form = GetOwnerForm())
            form->Touch(this, true);
        return;
    }
    if (*taken == *fValue)
        return;
    TStorageObjectForm* form = GetOwnerForm();
    if (form == nullptr || EqualsNoCase(*taken, *fValue)) {
        fValue = std::move(taken);
        if (form != nullptr)
            form->Touch(this, true);
        return;
    }
    form->UnregisterValue(this);
    fValue = std::move(taken);
    form->RegisterValue(this, fInputType - 1);
}

void TStorageObjectInput::SetInputType(int type)
{
    // Compared with the effective type, so going from unset to itText keeps a word such as
    // "image", while a change to itSubmit drops it. The form is not told of a new type here; set
    // the type before the name and value, since they are registered under the type of that moment.
    if (type != GetInputType())
        fTypeWord.clear();
    fInputType = type;
}
void TStorageObjectInput::SetChecked(int checked)
{
    fChecked = checked;
}
void TStorageObjectInput::SetSize(int size)
{
    fSize = size;
}
void TStorageObjectInput::SetMaxLength(int maxLength)
{
    fMaxLength = maxLength;
}
void TStorageObjectInput::SetAlign(int align)
{
    fAlign = align;
}

// --- The piece --------------------------------------------------------------------

TMOInput::TMOInput(TStorageObjectInput* input, TViewServices* view)
    : TMOMockWidget(view), fInput(input)
{
    fOwner = input;
}

TMOInput::~TMOInput() = default;

int TMOInput::GetKind()
{
    return mkInput;
}

std::string TMOInput::ButtonLabel()
{
    // Reads the field directly, because GetValue would touch the form's registry each time a
    // button is measured or painted.
    const std::string& value = *fInput->fValue;
    if (!value.empty())
        return value;
    return fInput->GetInputType() == itSubmit ? "Submit Query" : "Reset";
}

void TMOInput::MeasureWith(TDC& dc)
{
    int width;
    int height;
    switch (fInput->GetInputType()) {
    case itCheckbox:
    case itRadio: {
        dc.SelectStockFont(TStockFont::SystemFixed);
        // The height of one line in the fixed font serves for both sides, which makes the box
        // square.
        height = width = dc.GetTextExtent(" ").cy;
        break;
    }
    case itSubmit:
    case itReset: {
        dc.SelectStockFont(TStockFont::System);
        const TTextMetrics tm = dc.GetTextMetrics();
        const std::string label = ButtonLabel();
        // The extra room is for the frame and the space around the label. With a height of 16 and
        // an ascent of 13 the button is 16 + 6 + 4 = 26 high; a 5-character label 40 wide gives 40
        // + 15 + 1 = 56.
        height = tm.tmHeight + tm.tmAscent / 2 + 4;
        width = label.empty() ? 50 : dc.GetTextExtent(label).cx + 3 * int(label.size()) + 1;
        break;
    }
    case itTextArea: {
        dc.SelectStockFont(TStockFont::SystemFixed);
        const TTextMetrics tm = dc.GetTextMetrics();
        const int rows = DrawnRows(fInput->GetSize());
        const int cols = DrawnCols(fInput->GetMaxLength());
        // These sums must stay equal to w and h in PaintTextArea, with the scroll bars added, or
        // the drawing no longer fits the box. At 20 columns of width 8 the text part is 171 wide;
        // the height allows one line more than the rows asked for.
        width = kVScrollWidth + cols * tm.tmAveCharWidth + 11;
        height = kHScrollHeight + (tm.tmHeight + tm.tmExternalLeading) * (rows + 1);
        break;
    }
    default: {
        dc.SelectStockFont(TStockFont::SystemFixed);
        const TTextMetrics tm = dc.GetTextMetrics();
        // A negative SIZE (unset, or a damaged page) is the default width.
        const int size = fInput->GetSize();
        // A hidden field gets a box one character wide. Otherwise SIZE 0 leaves only the 8 pixels
        // of margin, and 1000 counts as 256. With characters 8 wide, the default of 20 gives 20 *
        // 8 + 8 = 168.
        const int chars = fInput->GetInputType() == itHidden ? 1
                          : size < 0                         ? 20
                                                             : std::min(size, kMaxChars);
        height = tm.tmHeight + tm.tmAscent / 2 + 2;
        width = chars * tm.tmAveCharWidth + 8;
        break;
    }
    }
    SetWidgetSize(width, height);
}

void TMOInput::PaintWidget(TDC& dc, TDC& surface, const TRect& r)
{
    const int b = dc.GetTextExtent(" ").cy;
    const TRect inner(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    const int type = fInput->GetInputType();

    switch (type) {
    case itCheckbox:
        surface.SelectPen(TPen::Black());
        surface.SelectBrush(TBrush::White());
        surface.Rectangle(inner);
        // Only 1 counts as checked; the absent value -1 leaves the box empty. The mark is two
        // diagonals drawn as a cross.
        if (fInput->GetChecked() == 1) {
            surface.MoveTo(inner.left, inner.top);
            surface.LineTo(inner.right - 1, inner.bottom - 1);
            surface.MoveTo(inner.right - 2, inner.top + 1);
            surface.LineTo(inner.left + 1, inner.bottom - 1);
        }
        break;
    case itRadio:
        surface.SelectPen(TPen::Black());
        surface.SelectBrush(TBrush::White());
        surface.Ellipse(inner);
        if (fInput->GetChecked() == 1) {
            surface.SelectBrush(TBrush::Black());
            // The dot is inset by a quarter of the line height on each side. With b = 16 the
            // measured box is 16 wide, inner is 14, and the dot is 14 - 2 * 4 = 6 wide.
            const int s = b / 4;
            surface.Ellipse(
                TRect(inner.left + s, inner.top + s, inner.right - s, inner.bottom - s));
        }
        break;
    case itSubmit:
    case itReset:
        PaintButton(surface, r);
        break;
    case itTextArea:
        PaintTextArea(dc, surface, r);
        break;
    case itHidden:
        surface.SelectPen(TPen::Black());
        surface.SelectBrush(TBrush::Gray());
        surface.Rectangle(inner);
        break;
    default: {
        surface.SelectPen(TPen::Black());
        surface.SelectBrush(TBrush::White());
        surface.Rectangle(inner);
        const std::string& value = *fInput->fValue;
        if (!value.empty()) {
            // A value longer than SIZE allows for is cut at the box; the clip is removed again
            // after the text so that it does not affect later drawing.
            surface.IntersectClipRect(inner);
            surface.SelectStockFont(TStockFont::SystemFixed);
            surface.SetBkColor(kWhite);
            surface.SetTextColor(kBlack);
            // One asterisk stands for each char of the stored value, so the password's length
            // shows but its text is not drawn.
            const std::string shown = type == itPassword ? std::string(value.size(), '*') : value;
            surface.TextOut(3, r.top + 4, shown);
            surface.RemoveClip();
        }
        break;
    }
    }
}

void TMOInput::PaintButton(TDC& surface, const TRect& r)
{
    surface.SelectPen(TPen::Black());
    surface.SelectBrush(TBrush::Solid(COLOR_BTNFACE));
    surface.Rectangle(r);
    // The four corner pixels of the black frame are painted over in white, which makes the button
    // look slightly rounded. This has to follow the Rectangle call.
    surface.SetPixel(r.left, r.top, kWhite);
    surface.SetPixel(r.left, r.bottom - 1, kWhite);
    surface.SetPixel(r.right - 1, r.top, kWhite);
    surface.SetPixel(r.right - 1, r.bottom - 1, kWhite);
    surface.SetPixel(r.right - 2, r.top + 1, kLightGrey);
    surface.SetPixel(r.left + 1, r.bottom - 2, kLightGrey);

    // The raised look comes from two nested light lines along the left and top, then two dark ones
    // along the bottom and right. The dark lines come second and so win wherever the two meet.
    surface.SelectPen(TPen::Solid(COLOR_BTNHIGHLIGHT));
    surface.MoveTo(r.left + 1, r.bottom - 2);
    surface.LineTo(r.left + 1, r.top + 1);
    surface.LineTo(r.right - 1, r.top + 1);
    surface.MoveTo(r.left + 2, r.bottom - 3);
    surface.LineTo(r.left + 2, r.top + 2);
    surface.LineTo(r.right - 2, r.top + 2);

    surface.SelectPen(TPen::Solid(COLOR_BTNSHADOW));
    surface.MoveTo(r.left + 2, r.bottom - 2);
    surface.LineTo(r.right - 2, r.bottom - 2);
    surface.LineTo(r.right - 2, r.top + 2);
    surface.MoveTo(r.left + 3, r.bottom - 3);
    surface.LineTo(r.right - 3, r.bottom - 3);
    surface.LineTo(r.right - 3, r.top + 3);

    const std::string label = ButtonLabel();
    surface.SetBkColor(COLOR_BTNFACE);
    surface.SetTextColor(COLOR_BTNTEXT);
    // Half of the room left over goes to each side: a 40 wide label in a 56 wide button starts at
    // x 8.
    surface.TextOut((r.Width() - surface.GetTextExtent(label).cx) / 2, r.top + 5, label);
}

void TMOInput::PaintTextArea(TDC& screen, TDC& surface, const TRect& r)
{
    // The newer look of the old platform's second generation (always, here).
    const bool newLook = TAppData::WindowsGeneration() >= 2;
    surface.SelectStockFont(TStockFont::SystemFixed);
    const TTextMetrics tm = surface.GetTextMetrics();
    const int rows = DrawnRows(fInput->GetSize());
    const int cols = DrawnCols(fInput->GetMaxLength());
    // The same sums as in MeasureWith without the scroll bars: the size of the white area with the
    // text.
    const int h = (tm.tmHeight + tm.tmExternalLeading) * (rows + 1);
    const int w = tm.tmAveCharWidth * cols + 11;
    const int cx = kVScrollWidth;
    const int cy = kHScrollHeight;

    const TRect a(r.left + 1, r.top + 1, r.left + w, r.top + h);
    TRect v, z, c;
    if (newLook) {
        // The bars and the corner start one pixel inside the area's right and bottom edges, so
        // neighbours share a border line instead of showing a double one. c is the square where
        // the two bars meet.
        v = TRect(a.right - 1, a.top, a.right - 1 + cx, a.bottom);
        z = TRect(r.left + 1, a.bottom - 1, a.right - 1, a.bottom - 1 + cy);
        c = TRect(a.right - 1, a.bottom - 1, a.right - 1 + cx, a.bottom - 1 + cy);
    } else {
        // The bars end one pixel earlier than in the newer look and start lower at the top. This
        // leaves room inside the measured box for the frame drawn below, whose outermost lines run
        // at v.right + 1 and z.bottom + 1.
        v = TRect(a.right - 1, a.top + 2, a.right - 2 + cx, a.bottom - 1);
        z = TRect(r.left + 2, a.bottom - 1, a.right - 1, a.bottom - 2 + cy);
        c = TRect(a.right - 1, a.bottom - 1, a.right - 2 + cx, a.bottom - 2 + cy);
    }

    surface.SelectPen(newLook ? TPen::Black() : TPen::White());
    surface.SelectBrush(TBrush::White());
    surface.Rectangle(a);
    const COLORREF corner = newLook ? COLOR_SCROLLBAR : COLOR_BTNFACE;
    // Pen and brush share one colour, so the corner is a plain patch without an outline.
    surface.SelectPen(TPen::Solid(corner));
    surface.SelectBrush(TBrush::Solid(corner));
    surface.Rectangle(c);
    DrawMockScrollBars(screen, v, msbVertical | msbActive);
    DrawMockScrollBars(screen, z, msbHorizontal | msbActive);

    if (!newLook) {
        // A sunken frame around the area and its bars.
        auto polyline = [&surface](COLORREF color, TPoint p0, TPoint p1, TPoint p2) {
            surface.SelectPen(TPen::Solid(color));
            surface.MoveTo(p0.x, p0.y);
            surface.LineTo(p1.x, p1.y);
            surface.LineTo(p2.x, p2.y);
        };
        polyline(kBlack, TPoint(a.left + 1, z.bottom + 1), TPoint(a.left + 1, a.top + 1),
                 TPoint(v.right, a.top + 1));
        polyline(COLOR_BTNSHADOW, TPoint(a.left, z.bottom + 1), TPoint(a.left, a.top),
                 TPoint(v.right + 1, a.top));
        polyline(COLOR_BTNFACE, TPoint(a.left + 1, z.bottom), TPoint(v.right, z.bottom),
                 TPoint(v.right, a.top));
        polyline(COLOR_SCROLLBAR, TPoint(a.left, z.bottom + 1), TPoint(v.right + 1, z.bottom + 1),
                 TPoint(v.right + 1, a.top - 1));
    }

    const std::string& value = *fInput->fValue;
    if (!value.empty()) {
        surface.SelectStockFont(TStockFont::SystemFixed);
        surface.SetBkColor(kWhite);
        surface.SetTextColor(kBlack);
        // The rectangle is one pixel smaller on each side than the area, so the clipped text
        // cannot paint over its border.
        DrawLines(surface, TRect(a.left + 1, a.top + 1, a.right - 1, a.bottom - 1), value);
    }
}
