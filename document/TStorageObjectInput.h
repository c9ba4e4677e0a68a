#pragma once
// One field of an HTML form: a checkbox, radio button, submit or reset
// button, text field, multiline text field (TEXTAREA), hidden field or
// password field. It is an inline object on an ESC character of a text
// element, which places it in its lines, forwards mouse actions to it and
// writes it where the character stands. The field registers its NAME and
// VALUE with its form (which may be null: a field outside any form), writes
// itself as an INPUT or TEXTAREA tag and shows a mock widget through its one
// piece, a TMOInput.
//
// Numeric attributes are -1 when absent and then not written.

#include "document/TMOMockWidget.h"
#include "document/TSOLayout.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class TMOInput;
class TURL;
class TStorageObjectForm;

// The input types; the kind index of a field is its type minus 1.
enum TInputType : int {
    itUnset = -1,
    itCheckbox = 1,
    itRadio = 2,
    itSubmit = 3,
    itReset = 4,
    itText = 5,
    itTextArea = 6,
    itHidden = 7,
    itPassword = 8,
};

// The dialogs that edit a field, by dialog id.
enum TFieldDialogId : int {
    fdCheckbox = 46,
    fdRadio = 47,
    fdSubmit = 48,
    fdReset = 49,
    fdPassword = 52,
    fdHidden = 53,
    fdTextArea = 54,
    fdText = 55,
};

// One entry of a field's context menu: command 0 is a separator.
struct TInputMenuItem {
    int command;
    std::string text;
};

class TStorageObjectInput : public TSOLayout
{
  public:
    // Commands of the context menu.
    static constexpr int kCmEditProperties = 10354; // CM_IMAGECHANGE, forwarded by the text
    static constexpr int kCmDelete = 10415;         // CM_DELETEOBJECT

    // form may be null; parent is the text element holding the field. Every
    // attribute absent, the type unset; makes the piece.
    TStorageObjectInput(TStorageObjectForm* form, TStorageObject* parent, TViewServices* view);
    // Takes the field out of its form's registries.
    ~TStorageObjectInput() override;

    TElementKind GetKind() override;
    // The TEXTAREA or INPUT tag, no line break around it; answers the column.
    int WriteHtml(std::ostream& out, const std::string& pageFolder, int& column) override;
    // The text layout places the piece; nothing to do here.
    int Layout(int left, int right) override;
    // lineDC is the off-screen surface of the text line holding the field,
    // its current position the x at which the field falls; lineRect is the
    // line in page coordinates (only its top-left corner is used). Moves the
    // current position right by the field's width.
    void Paint(TDC& lineDC, const TRect& lineRect) override;
    // The piece's size, measured first when it is dirty.
    TSize GetExtent() override;
    int LButtonDblClk(unsigned flags, const TPoint& p) override;
    // Selects the parent text. Answers 1.
    int LButtonDown(unsigned flags, const TPoint& p) override;
    // Selects the parent text, then the context menu at p (page coordinates).
    int RButtonDown(unsigned flags, const TPoint& p) override;
    // The dialog of the field's type; none for an unset type or one outside
    // 1 to 8 (answers false). After OK the piece is measured again and the
    // parent text laid out again; true after OK.
    bool EditProperties() override;
    // The input type, as the descriptions number it.
    int GetDescriptionSubKind() override;
    TStorageObjectInput* AsInput(TStorageObject* e) override
    {
        return e == this ? this : TStorageObject::AsInput(e);
    }

    // Own operations.
    // The type; 5 (text field) while it is unset.
    virtual int GetInputType();
    // The NAME and VALUE strings, which the caller may change in place
    // (the field dialogs do). The form's registry then looks at the text
    // again at its next operation, so a pointer is for immediate use: a
    // change made after a later registry operation is not seen by it.
    virtual std::string* GetName();
    virtual std::string* GetValue();
    virtual TURL* GetSrc();
    virtual int GetChecked();
    virtual int GetSize();
    virtual int GetMaxLength();
    virtual int GetAlign();
    // Takes name over. With a form and a name that differs (ignoring case):
    // the old name is unregistered, name stored and registered under the
    // kind of the present type. A name that differs in case alone, or any
    // name of a field outside a form, is stored as it is; the same name is
    // discarded.
    // A field that changes form leaves the old form's registries and joins
    // the new one's as SetName and SetValue would.
    int SetForm(TSOLayout* form) override;
    virtual void SetName(std::string* name);
    // Takes value over. A checkbox just stores it; any other field as SetName,
    // with the value registry.
    virtual void SetValue(std::string* value);
    virtual void SetInputType(int type);
    virtual void SetChecked(int checked);
    virtual void SetSize(int size);
    virtual void SetMaxLength(int maxLength);
    virtual void SetAlign(int align);

    // The type as stored (-1 while unset).
    int GetStoredType() const { return fInputType; }
    // A TYPE word that no kind stands for ("image", "file", "button"), as the
    // page wrote it: the field is a text field here and is written back with
    // that TYPE, so that a browser shows what it showed, until another kind
    // is set.
    void KeepTypeWord(const std::string& word) { fTypeWord = word; }
    const std::string& GetTypeWord() const { return fTypeWord; }
    // The form the field belongs to, or null.
    TStorageObjectForm* GetOwnerForm();
    // The piece, never null.
    TMOInput* GetPiece() { return fPiece; }
    // The word of a type in the context menu and descriptions ("Checkbox");
    // empty for an unset type or one outside 1 to 8.
    static std::string TypeWord(int type);
    // The items of the field's context menu (TElementMenus.h), in order.
    std::vector<TInputMenuItem> ContextMenuItems();

  private:
    // The registry and the piece read the texts without touching them.
    friend class TStorageObjectForm;
    friend class TMOInput;

    // Asks the parent text's container to lay the parent text out again.
    void RelayoutParent();

    int fInputType = itUnset;
    std::string fTypeWord;
    std::unique_ptr<std::string> fName;
    std::unique_ptr<std::string> fValue;
    std::unique_ptr<TURL> fSrc;
    int fChecked = -1;
    int fSize = -1;
    int fMaxLength = -1;
    int fAlign = -1;
    TMOInput* fPiece; // owned through the piece list
};

// The on-screen piece of a field: the mock widget of its type.
class TMOInput : public TMOMockWidget
{
  public:
    TMOInput(TStorageObjectInput* input, TViewServices* view);
    ~TMOInput() override;

    int GetKind() override;
    // Sizes the box to the widget of the field's type (fonts are selected
    // on dc as needed).
    void MeasureWith(TDC& dc) override;

  private:
    // The label of a button: the VALUE, else the type's default text.
    std::string ButtonLabel();
    void PaintButton(TDC& surface, const TRect& r);
    void PaintTextArea(TDC& screen, TDC& surface, const TRect& r);
    void PaintWidget(TDC& screen, TDC& surface, const TRect& r) override;

    TStorageObjectInput* fInput; // the element; not owned
};
