#include "document/TStorageObjectForm.h"

#include "document/TContextMenu.h"
#include "document/TElementDialogs.h"
#include "document/TManipulationObject.h"
#include "document/TNamesFromFile.h"
#include "document/TStorageObjectInput.h"
#include "document/TURL.h"
#include "document/TViewServices.h"
#include "platform/MessageBox.h"
#include "platform/Strings.h"
#include "reader/TagIds.h"
#include "resources/TMenuResource.h"
#include "settings/TAppData.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <ostream>
#include <utility>

namespace
{

// The two pieces of a form.
enum : std::size_t {
    kStartMarker = 0,
    kEndMarker = 1,
};

// Room each registry table starts with.
constexpr std::size_t kInitialTableRoom = 11;

// A keyword that a generated name or value holds, the table it records in,
// and where its number starts (counted from the start of the whole text,
// wherever the keyword was found).
struct TKeyword {
    const char* word;
    int table;
    std::size_t numberAt;
};

// The name keywords after CHECKBOX and BUTTONGROUP, tested in this order.
const TKeyword kNameKeywords[] = {
    {"SUBMITBUTTON", 2, 12}, {"RESETBUTTON", 3, 11}, {"TEXT", 4, 4},
    {"MULTILINE", 5, 9},     {"PASSWORD", 7, 8},     {"HIDDEN", 6, 6},
};
const TKeyword kCheckboxName = {"CHECKBOX", 0, 8};
const TKeyword kGroupName = {"BUTTONGROUP", 1, 11};

// The value keywords, one plain chain: the first match decides.
const TKeyword kValueKeywords[] = {
    {"CHECKBOX_VALUE", 0, 14}, {"BUTTON_NAME", 1, 11},  {"SUBMIT_VALUE", 2, 12},
    {"RESET_VALUE", 3, 11},    {"TEXT_VALUE", 4, 10},   {"MULTILINE_VALUE", 5, 15},
    {"PASSWORD_VALUE", 7, 14}, {"HIDDEN_VALUE", 6, 12},
};

const char* const kNameFormats[] = {"Checkbox%d", "ButtonGroup%d", "Submit%d", "Reset%d",
                                    "Text%d",     "Multiline%d",   "Hidden%d", "Password%d"};
const char* const kValueFormats[] = {"Checked",        "Button_Name%d",   "Submit_Value%d",
                                     "Reset_Value%d",  "Text_Value%d",    "Multiline_Value%d",
                                     "Hidden_Value%d", "Password_Value%d"};

bool Contains(const std::string& text, const char* keyword)
{
    return FindNoCase(text, keyword) != std::string::npos;
}

// The number read from text at index the way the C library's atol reads
// one (leading white space, a sign, digits), saturated instead of
// overflowing; 0 when there is no number there.
long NumberAt(const std::string& text, std::size_t index)
{
    std::size_t i = index;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (value > (LONG_MAX - digit) / 10) {
            value = LONG_MAX;
            break;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// ENCTYPE is kept as the reader decoded it. Written as it stands, except
// what would not read back the same: a double quote would end the value, the
// reader ends every value at ">", and "&" would start a reference.
void WriteAttributeText(std::ostream& out, const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (const std::size_t kept =
                KeptReferenceLength(text, i, TStorageObject::WritingEncoding())) {
            // A reference kept as the page wrote it reads back the same.
            out.write(text.data() + i, std::streamsize(kept));
            i += kept - 1;
        } else if (c == '"')
            out << "&quot;";
        else if (c == '>')
            out << "&gt;";
        else if (c == '&')
            out << "&amp;";
        else
            out.put(c);
    }
}

std::string Format(const char* format, int number)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, format, number);
    return buffer;
}

} // namespace

TStorageObjectForm::TStorageObjectForm(TStorageObject* parent, TViewServices* view)
    : TSOLayout(parent, view), fAction(std::make_unique<TURL>()),
      fEnctype(std::make_unique<std::string>())
{
    fForm = this;
    for (int i = 0; i < 2; ++i) {
        auto* marker = new TManipulationObject(view);
        marker->SetOwner(this);
        fManipulationObjects.push_back(marker);
    }
    for (TFieldTable& table : fNameTables)
        table.reserve(kInitialTableRoom);
    for (TFieldTable& table : fValueTables)
        table.reserve(kInitialTableRoom);
}

TStorageObjectForm::~TStorageObjectForm()
{
    // The fields of the children unregister themselves from the registries
    // while they go, so the children (and the kept undo element, which may
    // hold fields of this form too) must go before the registries do.
    TChildren children;
    children.swap(fChildren);
    for (TStorageObject* child : children)
        delete child;
    delete std::exchange(fUndoElement, nullptr);
}

void TStorageObjectForm::TakeSettingsDefaults()
{
    TAppData::GetString(sidFormEncType, *fEnctype);
    std::string action;
    TAppData::GetString(sidFormAction, action);
    fAction->SetPath(action);
}

TElementKind TStorageObjectForm::GetKind()
{
    return ekForm;
}

int TStorageObjectForm::WriteHtml(std::ostream& out, const std::string& pageFolder, int& column)
{
    WriteCenterStart(out);
    out << "\n<FORM";
    if (fMethodWritten)
        out << " METHOD = " << (fMethod == fmGet ? "\"GET\"" : "\"POST\"");
    if (!fAction->GetScheme()->empty() || !fAction->GetHost()->empty() ||
        !fAction->GetPath()->empty()) {
        out << " ACTION = \"";
        fAction->WriteValue(out, pageFolder, column);
        out << '"';
    }
    if (!fEnctype->empty()) {
        out << " ENCTYPE = \"";
        WriteAttributeText(out, *fEnctype);
        out << '"';
    }
    const std::string* extra = FindExtraAttributes();
    if (extra != nullptr && !extra->empty()) {
        out << ' ' << *extra;
        column += int(extra->size()) + 1;
    }
    out << ">\n";
    column = 0;
    WriteChildrenHtml(out, pageFolder, column);
    if (EndsPage())
        return 0;
    out << "\n</FORM>\n";
    WriteCenterEnd(out);
    column = 0;
    return 0;
}

TManipulationObject* TStorageObjectForm::StartMarker()
{
    return fManipulationObjects[kStartMarker];
}

TManipulationObject* TStorageObjectForm::EndMarker()
{
    return fManipulationObjects[kEndMarker];
}

int TStorageObjectForm::Layout(int left, int right)
{
    TSOLayout::Layout(left, right);
    // The stored edges: an edge given as -1 keeps the one laid out last.
    left = fLeftEdge;
    right = fRightEdge;
    fRightExtent = right;
    TSOLayout* parent = ParentLayout();
    const int top = fCurrentY;
    const int margin = TAppData::Get(sidListMargin);

    StartMarker()->SetSize(right - left, margin);
    StartMarker()->MoveTo(left, fCurrentY);
    fCurrentY += margin;
    for (TStorageObject* child : fChildren)
        LayOutChild(child, left, right);
    EndMarker()->SetSize(right - left, margin);
    EndMarker()->MoveTo(left, fCurrentY);
    fCurrentY += margin;

    SetRect(left - 1, top, fRightExtent + 1, fCurrentY);
    if (parent != nullptr)
        parent->SetCurrentY(fCurrentY);
    return fCurrentY;
}

int TStorageObjectForm::GetBottom()
{
    return EndMarker()->GetRect().bottom;
}

int TStorageObjectForm::GetTop()
{
    return StartMarker()->GetRect().top;
}

int TStorageObjectForm::GetContentBottom()
{
    return EndMarker()->GetRect().top;
}

int TStorageObjectForm::GetContentTop()
{
    return StartMarker()->GetRect().bottom;
}

TSize TStorageObjectForm::GetExtent()
{
    int width = 0;
    int height = StartMarker()->GetRect().Height() + EndMarker()->GetRect().Height();
    for (TStorageObject* child : fChildren) {
        const TSize extent = child->GetExtent();
        width = std::max(width, extent.cx);
        height += extent.cy;
    }
    return TSize(width, height);
}

int TStorageObjectForm::LButtonDblClk(unsigned flags, const TPoint& p)
{
    if (!TSOLayout::LButtonDblClk(flags, p))
        EditProperties();
    return 1;
}

int TStorageObjectForm::LButtonDown(unsigned flags, const TPoint& p)
{
    if (!TSOLayout::LButtonDown(flags, p))
        Select();
    return 1;
}

int TStorageObjectForm::RButtonDown(unsigned flags, const TPoint& p)
{
    if (!TSOLayout::RButtonDown(flags, p)) {
        Select();
        TContextMenu::Track(fView, kMenuForm, p);
    }
    return 1;
}

bool TStorageObjectForm::EditProperties()
{
    const int answer = ElementDialogs().RunFormPropertiesDialog(fView, *this);
    if (answer != IDOK)
        return false;
    TAppData::Set(sidFormMethod, fMethod);
    TAppData::SetString(sidFormEncType, *fEnctype);
    if (fView != nullptr)
        SetModified();
    return true;
}

int TStorageObjectForm::ShiftFollowing(TStorageObject* child, int dx, int dy)
{
    // A child that is not the form's moves nothing, the end marker neither.
    if (GetChildIndex(child) < 0)
        return -1;
    const int answer = TSOLayout::ShiftFollowing(child, dx, dy);
    EndMarker()->Offset(dx, dy);
    return answer;
}

TURL* TStorageObjectForm::GetAction()
{
    return fAction.get();
}

int TStorageObjectForm::GetMethod()
{
    return fMethod;
}

std::string* TStorageObjectForm::GetEnctype()
{
    return fEnctype.get();
}

void TStorageObjectForm::SetMethod(int method)
{
    fMethod = method;
    fMethodWritten = true;
}

// --- The registries ---------------------------------------------------------------

std::string& TStorageObjectForm::TextOf(TStorageObjectInput* field, bool values)
{
    // Read past the field's accessors: those note the text as touched.
    return values ? *field->fValue : *field->fName;
}

void TStorageObjectForm::Touch(TStorageObjectInput* field, bool values)
{
    LookupOf(values).touched.insert(field);
}

void TStorageObjectForm::Refresh(bool values)
{
    TLookup& lookup = LookupOf(values);
    for (TStorageObjectInput* field : lookup.touched) {
        auto record = lookup.byField.find(field);
        if (record == lookup.byField.end())
            continue;
        std::string key = ToUpper1252(TextOf(field, values));
        if (key == record->second.key)
            continue;
        // Made first: making it may rehash, which would lose an iterator.
        std::set<TPlace>& now = lookup.byText[key];
        auto old = lookup.byText.find(record->second.key);
        for (const TPlace& place : record->second.places) {
            old->second.erase(place);
            now.insert(place);
        }
        if (old->second.empty())
            lookup.byText.erase(old);
        record->second.key = std::move(key);
    }
    lookup.touched.clear();
}

void TStorageObjectForm::AddPlace(bool values, TStorageObjectInput* field, const TPlace& place)
{
    TLookup& lookup = LookupOf(values);
    auto [record, added] = lookup.byField.try_emplace(field);
    if (added)
        record->second.key = ToUpper1252(TextOf(field, values));
    record->second.places.push_back(place);
    lookup.byText[record->second.key].insert(place);
}

bool TStorageObjectForm::IsRecorded(bool values, TStorageObjectInput* field) const
{
    return LookupOf(values).byField.count(field) != 0;
}

bool TStorageObjectForm::InFreeList(bool values, TStorageObjectInput* field) const
{
    const TLookup& lookup = LookupOf(values);
    auto record = lookup.byField.find(field);
    return record != lookup.byField.end() &&
           std::any_of(record->second.places.begin(), record->second.places.end(),
                       [](const TPlace& place) { return place.table == kFreeList; });
}

int TStorageObjectForm::FirstEmptySlot(bool values, int table) const
{
    const std::set<std::size_t>& empty = LookupOf(values).emptySlots[std::size_t(table)];
    return int(empty.empty() ? Tables(values)[std::size_t(table)].size() : *empty.begin());
}

std::string TStorageObjectForm::FreeGenerated(bool values, int kind)
{
    // The table's first empty slot alone does not tell: a number beyond the
    // table's count is appended in a lower slot, a number whose slot is held
    // is not recorded, and the button names carry no keyword of theirs.
    const TLookup& lookup = LookupOf(values);
    std::unordered_set<std::string> taken;
    for (TStorageObjectInput* field : lookup.members)
        taken.insert(ToUpper1252(TextOf(field, values)));
    std::string text;
    // Of any members + 1 numbers one is free. A text without a number (the
    // checkbox value) is the same for every number.
    const std::size_t first = std::size_t(FirstEmptySlot(values, kind)) + 1;
    for (std::size_t n = first; n <= first + lookup.members.size(); ++n) {
        std::string next;
        if (values)
            FormatValue(next, int(n), kind);
        else
            FormatName(next, int(n), kind);
        if (next == text || taken.count(ToUpper1252(next)) == 0)
            return next;
        text = std::move(next);
    }
    return text;
}

void TStorageObjectForm::Record(bool values, int table, long number, TStorageObjectInput* field)
{
    if (number == 0)
        return;
    TFieldTable& slots = Tables(values)[std::size_t(table)];
    // n - 1 taken as unsigned: a negative number lands beyond every count.
    std::size_t slot = static_cast<unsigned long>(number) - 1;
    if (slot < slots.size()) {
        if (slots[slot] != nullptr)
            return;
        slots[slot] = field;
        LookupOf(values).emptySlots[std::size_t(table)].erase(slot);
    } else {
        slot = slots.size();
        slots.push_back(field);
    }
    AddPlace(values, field, TPlace{table, slot});
}

void TStorageObjectForm::PutFree(bool values, TStorageObjectInput* field)
{
    TLookup& lookup = LookupOf(values);
    const std::uint64_t stamp = lookup.nextStamp++;
    Tables(values)[kFreeList].push_back(field);
    lookup.freeStamps.push_back(stamp);
    AddPlace(values, field, TPlace{kFreeList, stamp});
}

int TStorageObjectForm::Register(TStorageObjectInput* field, int kind, bool values)
{
    const int lastKind = values ? 7 : 8;
    if (field == nullptr || kind < 0 || kind > lastKind)
        return 0;
    std::string& text = TextOf(field, values);
    if (text.empty())
        return 0;
    if (IsRecorded(values, field))
        return 0;

    // Each pass meets every recorded field whose text equals the field's, in
    // table and slot order; a dialog that ends with OK (or is closed) asks
    // for one more pass over the edited text. After a dialog the pass goes
    // on after the place it stopped at, with the text as it now is.
    const bool radio = !values && field->GetInputType() == itRadio;
    TLookup& lookup = LookupOf(values);
    int pass = 1;
    for (;;) {
        TPlace after{-1, 0};
        for (;;) {
            Refresh(values);
            auto same = lookup.byText.find(ToUpper1252(text));
            if (same == lookup.byText.end())
                break;
            auto next = same->second.upper_bound(after);
            if (next == same->second.end())
                break;
            after = *next;
            if (radio) {
                // A group shares its name; only its first button is recorded.
                lookup.members.insert(field);
                return 1;
            }
            // A name read from a page stays as the page has it.
            if (TNamesFromFile::Active())
                continue;
            std::string proposal;
            if (values)
                MakeUniqueValue(proposal, kind);
            else
                MakeUniqueName(proposal, kind);
            const int end = ElementDialogs().RunDuplicateInputNameDialog(proposal, text);
            pass = end == kDlgIgnore ? 1 : 2;
        }
        if (--pass == 0)
            break;
        pass = 1;
    }
    if (values)
        ReserveValueNumber(field);
    else
        ReserveNameNumber(field);
    lookup.members.insert(field);
    return 1;
}

int TStorageObjectForm::Unregister(TStorageObjectInput* field, bool values)
{
    if (field == nullptr)
        return 0;
    TLookup& lookup = LookupOf(values);
    lookup.touched.erase(field);
    lookup.members.erase(field);
    auto record = lookup.byField.find(field);
    int answer = 0;
    if (!TextOf(field, values).empty()) {
        if (!values && field->GetInputType() == itRadio)
            answer = 1;
        else
            answer = record != lookup.byField.end() ? 1 : 0;
    }
    if (record == lookup.byField.end())
        return answer;
    // A field may stand in more than one table (ButtonGroup2 in table 1 and
    // the free list, a name holding two keywords), and its text may have been
    // emptied since it was recorded; every place that holds this very field
    // is cleared, so that no table keeps a field that is going away. Its
    // number slots become empty, its free-list entries go with the rest
    // moving down.
    TRegistry& tables = Tables(values);
    auto same = lookup.byText.find(record->second.key);
    for (const TPlace& place : record->second.places) {
        same->second.erase(place);
        if (place.table != kFreeList) {
            tables[std::size_t(place.table)][std::size_t(place.at)] = nullptr;
            lookup.emptySlots[std::size_t(place.table)].insert(std::size_t(place.at));
            continue;
        }
        auto at = std::lower_bound(lookup.freeStamps.begin(), lookup.freeStamps.end(), place.at);
        const auto index = at - lookup.freeStamps.begin();
        lookup.freeStamps.erase(at);
        tables[kFreeList].erase(tables[kFreeList].begin() + index);
    }
    if (same->second.empty())
        lookup.byText.erase(same);
    lookup.byField.erase(record);
    return answer;
}

int TStorageObjectForm::RegisterName(TStorageObjectInput* field, int kind)
{
    return Register(field, kind, false);
}

int TStorageObjectForm::UnregisterName(TStorageObjectInput* field)
{
    return Unregister(field, false);
}

int TStorageObjectForm::ReserveNameNumber(TStorageObjectInput* field)
{
    if (field == nullptr)
        return 0;
    // The places recorded below are indexed under the present name.
    Refresh(false);
    const std::string& name = TextOf(field, false);
    if (Contains(name, kCheckboxName.word)) {
        Record(false, kCheckboxName.table, NumberAt(name, kCheckboxName.numberAt), field);
        return 1;
    }
    if (Contains(name, kGroupName.word))
        Record(false, kGroupName.table, NumberAt(name, kGroupName.numberAt), field);
    for (const TKeyword& keyword : kNameKeywords) {
        if (Contains(name, keyword.word)) {
            Record(false, keyword.table, NumberAt(name, keyword.numberAt), field);
            return 1;
        }
    }
    if (field->GetInputType() == itRadio && InFreeList(false, field))
        return 1;
    PutFree(false, field);
    return 1;
}

int TStorageObjectForm::MakeUniqueName(std::string& out, int kind)
{
    if (kind < 0 || kind > 7) {
        // Tables 8 and 9 have no generated names: nothing to propose.
        return 1;
    }
    out = FreeGenerated(false, kind);
    return 1;
}

int TStorageObjectForm::FormatName(std::string& buffer, int number, int kind)
{
    if (kind < 0 || kind > 7)
        return 0;
    buffer = Format(kNameFormats[kind], number);
    return 1;
}

int TStorageObjectForm::FillGroupNames(TGroupNameSink* sink, const std::string& current)
{
    if (sink == nullptr)
        return 0;
    const TFieldTable& freeList = fNameTables[kFreeList];
    for (std::size_t i = freeList.size(); i-- > 0;) {
        TStorageObjectInput* field = freeList[i];
        if (field != nullptr && field->GetInputType() == itRadio &&
            !EqualsNoCase(TextOf(field, false), current))
            sink->AddString(TextOf(field, false));
    }
    return 1;
}

int TStorageObjectForm::RegisterValue(TStorageObjectInput* field, int kind)
{
    return Register(field, kind, true);
}

int TStorageObjectForm::UnregisterValue(TStorageObjectInput* field)
{
    return Unregister(field, true);
}

int TStorageObjectForm::ReserveValueNumber(TStorageObjectInput* field)
{
    if (field == nullptr)
        return 0;
    Refresh(true);
    const std::string& value = TextOf(field, true);
    for (const TKeyword& keyword : kValueKeywords) {
        if (Contains(value, keyword.word)) {
            Record(true, keyword.table, NumberAt(value, keyword.numberAt), field);
            return 1;
        }
    }
    PutFree(true, field);
    return 1;
}

int TStorageObjectForm::MakeUniqueValue(std::string& out, int kind)
{
    if (kind < 0 || kind > 7)
        return 1;
    out = FreeGenerated(true, kind);
    return 1;
}

int TStorageObjectForm::FormatValue(std::string& buffer, int number, int kind)
{
    if (kind < 0 || kind > 7)
        return 0;
    buffer = Format(kValueFormats[kind], number);
    return 1;
}
