#pragma once
// An HTML form, the FORM tag: a container of the text elements, lists and
// other blocks between its tags. Its fields (TStorageObjectInput) sit as
// inline objects on characters of those texts, not among its children.
//
// Besides ACTION, METHOD and ENCTYPE the form keeps two registries of its
// fields, one of their NAMEs and one of their VALUEs, so that it can propose
// generated names and values not yet taken (Checkbox3, Button_Name2), warn
// through the duplicate-name dialog when a field takes a name or value that
// another field of the form already has, and list its radio-button groups.
//
// Registry layout, the same for names and values. Table k (0 to 7) is the
// number table of the field kind k (a field's input type minus 1): slot n - 1
// holds the field whose generated name carries the number n. Tables 8 and 9
// stay empty. Table 10 is the free list: names that are not generated ones,
// and on the name side the first radio button of each group. Slots may be
// empty (null); the tables never own the fields. Every comparison of names
// and values ignores case. A look-up by text and by field follows the tables,
// so that a form of very many fields registers each one in about constant
// time; a text changed in place through a field's accessors is looked at
// again before the registry's next use.

#include "document/TSOLayout.h"

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TURL;
class TStorageObjectInput;

// The METHOD of a form.
enum TFormMethod : int {
    fmGet = 1,
    fmPost = 2,
};

// The kind index of a form field: its input type minus 1.
enum TFieldKind : int {
    fkCheckbox = 0,
    fkRadio = 1,
    fkSubmit = 2,
    fkReset = 3,
    fkText = 4,
    fkTextArea = 5,
    fkHidden = 6,
    fkPassword = 7,
};

// The receiver of FillGroupNames: the radio-button group combo box of the
// radio-button dialog, seen without the toolkit.
class TGroupNameSink
{
  public:
    virtual ~TGroupNameSink() = default;
    // Appends name at the end of the list.
    virtual void AddString(const std::string& name) = 0;
};

class TStorageObjectForm : public TSOLayout
{
  public:
    static constexpr int kTableCount = 11;
    static constexpr int kFreeList = 10;
    using TFieldTable = std::vector<TStorageObjectInput*>;
    using TRegistry = std::array<TFieldTable, kTableCount>;

    // An empty form: empty ACTION and ENCTYPE, METHOD POST, empty registries;
    // makes the start and end markers, the form's two pieces.
    TStorageObjectForm(TStorageObject* parent, TViewServices* view);
    // Deletes the children (their fields unregister themselves from the
    // still-present registries), the kept undo element, then the rest.
    ~TStorageObjectForm() override;

    // The defaults of a new form from the settings: ENCTYPE from setting 500
    // and the path of ACTION from setting 502, both taken as they stand.
    void TakeSettingsDefaults();

    TElementKind GetKind() override;
    // "\n<FORM", METHOD, ACTION and ENCTYPE when set (ENCTYPE as it stands but
    // for '"', '>' and '&', written as references), the extra attributes,
    // ">\n", the children, "\n</FORM>\n"; inside a CENTER block when the form
    // is centred. The column ends at 0; answers 0.
    int WriteHtml(std::ostream& out, const std::string& pageFolder, int& column) override;
    bool WritesCenterTags() override { return true; }
    // The start marker, the children at the form's full width, the end
    // marker, each marker setting 27 high; the parent's current y moves below.
    int Layout(int left, int right) override;
    int GetBottom() override;        // bottom of the end marker
    int GetTop() override;           // top of the start marker
    int GetContentBottom() override; // top of the end marker
    int GetContentTop() override;    // bottom of the start marker
    // The widest child; both markers and every child high.
    TSize GetExtent() override;
    // The child under the point first; else the form's dialog. Answers 1.
    int LButtonDblClk(unsigned flags, const TPoint& p) override;
    // The child under the point first; else the form is selected. Answers 1.
    int LButtonDown(unsigned flags, const TPoint& p) override;
    // The child under the point first; else the form is selected and menu
    // 18 is tracked at p (page coordinates). Answers 1.
    int RButtonDown(unsigned flags, const TPoint& p) override;
    // The form dialog (43). After OK METHOD and ENCTYPE become the defaults
    // of new forms and the page is modified; true after OK.
    bool EditProperties() override;
    // The container's shifting; the end marker moves with what follows child.
    int ShiftFollowing(TStorageObject* child, int dx, int dy) override;
    // A form is its own form, and its children are in it, wherever the form
    // is moved to (a list holding it may go into another form).
    int SetForm(TSOLayout*) override { return 1; }
    TStorageObjectForm* AsForm(TStorageObject* e) override
    {
        return e == this ? this : TStorageObject::AsForm(e);
    }

    // Own operations.
    virtual TURL* GetAction();
    virtual int GetMethod();
    virtual std::string* GetEnctype();
    virtual void SetMethod(int method);
    // A form read without a METHOD (or with one the model has no code for,
    // kept among the extra attributes) writes none: a browser sends such a
    // form by GET, so writing the POST it is modelled with would change what
    // the page does. SetMethod makes the method written again.
    void LeaveMethodUnwritten() { fMethodWritten = false; }

    // Records field's NAME, after the duplicate check: a name that another
    // non-radio field already has opens the duplicate-name dialog (63), whose
    // OK writes the edited name into the field and starts the check again, and
    // whose Ignore keeps the name. kind (0 to 8) chooses the proposal. A radio
    // button whose name is taken joins that group unrecorded. Answers 0 for a
    // null field, a kind out of range, an empty name or a field already
    // recorded.
    virtual int RegisterName(TStorageObjectInput* field, int kind);
    // Takes field out of the NAME tables; 0 for a null field, an empty name,
    // or (not a radio button) a field not found.
    virtual int UnregisterName(TStorageObjectInput* field);
    // Records field in the NAME tables by the keyword and number its name holds.
    virtual int ReserveNameNumber(TStorageObjectInput* field);
    // out := the generated name of kind with the lowest free number, never
    // one that a field of the form holds. Answers 1.
    virtual int MakeUniqueName(std::string& out, int kind);
    // buffer := the generated name of kind with number; 0 (buffer untouched)
    // for a kind outside 0 to 7.
    virtual int FormatName(std::string& buffer, int number, int kind);
    // Hands the name of the first button of every radio group to sink, the
    // last recorded first, leaving out current (ignoring case). 0 for a null sink.
    virtual int FillGroupNames(TGroupNameSink* sink, const std::string& current);
    // The same for VALUEs: kinds 0 to 7, no radio-button exception.
    virtual int RegisterValue(TStorageObjectInput* field, int kind);
    virtual int UnregisterValue(TStorageObjectInput* field);
    virtual int ReserveValueNumber(TStorageObjectInput* field);
    virtual int MakeUniqueValue(std::string& out, int kind);
    virtual int FormatValue(std::string& buffer, int number, int kind);

    // The registries, for the dialogs' lists and for tests.
    const TRegistry& GetNameTables() const { return fNameTables; }
    const TRegistry& GetValueTables() const { return fValueTables; }

  private:
    friend class TStorageObjectInput;

    // Where a field stands in a registry, ordered as the duplicate check
    // visits the tables: the number tables slot by slot, then the free list
    // in its order. In the free list, whose entries move down when one before
    // them goes, an entry is known by the stamp it got when it was appended;
    // stamps grow along the list, so they keep its order.
    struct TPlace {
        int table;
        std::uint64_t at; // the slot in a number table, the stamp in the free list
        bool operator<(const TPlace& other) const
        {
            return table != other.table ? table < other.table : at < other.at;
        }
        bool operator==(const TPlace& other) const
        {
            return table == other.table && at == other.at;
        }
    };
    // A recorded field: the upper-case form of the text it is indexed under
    // and every place it stands at.
    struct TRecord {
        std::string key;
        std::vector<TPlace> places;
    };
    // What keeps one registry's operations from growing with the number of
    // its fields. It follows the tables exactly: every place of every field
    // in them, under the field's present text once Refresh has run.
    struct TLookup {
        std::unordered_map<std::string, std::set<TPlace>> byText;
        std::unordered_map<TStorageObjectInput*, TRecord> byField;
        std::array<std::set<std::size_t>, kTableCount> emptySlots;
        std::vector<std::uint64_t> freeStamps; // beside the free list, slot for slot
        std::uint64_t nextStamp = 0;
        // Fields that handed out their text for writing since the last
        // Refresh: their text may no longer be the one they are indexed under.
        std::unordered_set<TStorageObjectInput*> touched;
        // Every field registered and not yet unregistered, whether or not a
        // table holds it (a radio button that joined a group, a number that
        // found its slot held): the texts that a proposal must not repeat.
        std::unordered_set<TStorageObjectInput*> members;
    };

    // Both registries share these steps; values selects the value side.
    int Register(TStorageObjectInput* field, int kind, bool values);
    int Unregister(TStorageObjectInput* field, bool values);
    bool IsRecorded(bool values, TStorageObjectInput* field) const;
    // Records field with number in number table (n = 0 records nothing).
    void Record(bool values, int table, long number, TStorageObjectInput* field);
    // Appends field to the free list; the free list never holds an empty
    // slot, so its first empty slot is always the one after its end.
    void PutFree(bool values, TStorageObjectInput* field);
    bool InFreeList(bool values, TStorageObjectInput* field) const;
    int FirstEmptySlot(bool values, int table) const;
    // The generated text of kind with the number after the table's first
    // empty slot, or the next number whose text no registered field holds
    // (ignoring case).
    std::string FreeGenerated(bool values, int kind);
    void AddPlace(bool values, TStorageObjectInput* field, const TPlace& place);
    // Re-indexes the touched fields of one registry under their present text.
    void Refresh(bool values);
    // Called by a field that hands out its name or value for writing.
    void Touch(TStorageObjectInput* field, bool values);
    static std::string& TextOf(TStorageObjectInput* field, bool values);
    TRegistry& Tables(bool values) { return values ? fValueTables : fNameTables; }
    const TRegistry& Tables(bool values) const { return values ? fValueTables : fNameTables; }
    TLookup& LookupOf(bool values) { return values ? fValueLookup : fNameLookup; }
    const TLookup& LookupOf(bool values) const { return values ? fValueLookup : fNameLookup; }
    TManipulationObject* StartMarker();
    TManipulationObject* EndMarker();

    std::unique_ptr<TURL> fAction;
    int fMethod = fmPost;
    bool fMethodWritten = true;
    std::unique_ptr<std::string> fEnctype;
    TRegistry fNameTables;
    TRegistry fValueTables;
    TLookup fNameLookup;
    TLookup fValueLookup;
};
