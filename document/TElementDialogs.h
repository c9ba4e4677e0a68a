#pragma once
// The modal dialogs that the elements open themselves, seen without the
// toolkit. The dialog code implements them and installs its implementation
// when the program (or a test of dialogs) starts; tests install doubles.
// Every dialog that is not implemented answers as if the user cancelled it.

#include "platform/Types.h"

#include <string>

class TStorageObjectForm;
class TStorageObjectHR;
class TStorageObjectImage;
class TStorageObjectInput;
class TStorageObjectList;
class TViewServices;

// End codes of the dialogs (the message-box answers share 1, 2 and 5).
enum : int {
    kDlgOK = 1,
    kDlgCancel = 2,
    kDlgIgnore = 5,
    kDlgBefore = 6,
    kDlgAfter = 7,
};

// The number of custom colours the colour dialog shows.
enum : int { kColorCustomCount = 16 };

class TElementDialogs
{
  public:
    virtual ~TElementDialogs() = default;

    // "Insert element": kDlgBefore before the first element, kDlgAfter after
    // it, kDlgCancel.
    virtual int RunBAInsertDialog() { return kDlgCancel; }
    // "Duplicate name warning" about name, proposing proposal: kDlgOK with the
    // text the user accepted (never empty or blank) put into name, kDlgIgnore,
    // or kDlgCancel with name unchanged.
    virtual int RunDuplicateInputNameDialog(const std::string& proposal, std::string& name)
    {
        (void)proposal;
        (void)name;
        return kDlgCancel;
    }
    // The colour dialog with caption, starting at colour: true and the chosen
    // colour after OK. What the dialog ends with is written back into custom
    // whichever way it ends.
    virtual bool RunColorDialog(COLORREF& colour, COLORREF custom[kColorCustomCount],
                                const std::string& caption)
    {
        (void)colour;
        (void)custom;
        (void)caption;
        return false;
    }

    // The properties dialogs of a rule, a list and a form, and the dialog
    // dialogId of a form field: kDlgOK when the user's values went into the
    // element, kDlgCancel otherwise. view is the element's (may be null).
    virtual int RunRulePropertiesDialog(TViewServices* view, TStorageObjectHR* rule);
    virtual int RunListPropertiesDialog(TViewServices* view, TStorageObjectList* list);
    virtual int RunFormPropertiesDialog(TViewServices* view, TStorageObjectForm& form);
    virtual int RunFieldDialog(int dialogId, TViewServices* view, TStorageObjectInput& field);
    // The link or target dialog dialogId over text: kDlgOK with the user's
    // text in text, kDlgCancel with text unchanged.
    virtual int RunLinkDialog(int dialogId, TViewServices* view, std::string& text);
    // The "Image Properties" sheet of image at firstPage: kDlgOK after OK
    // (the pages have written into image), kDlgCancel after Cancel.
    virtual int RunImagePropertiesSheet(TStorageObjectImage& image, int firstPage);

    // The installed dialogs; never null (a stand-in that cancels everything
    // when none is installed).
    static TElementDialogs& Installed();
    // Installs dialogs (not owned; null goes back to the stand-in) and answers
    // the one installed before.
    static TElementDialogs* Install(TElementDialogs* dialogs);
};

// The calls of the elements.
inline TElementDialogs& ElementDialogs()
{
    return TElementDialogs::Installed();
}
