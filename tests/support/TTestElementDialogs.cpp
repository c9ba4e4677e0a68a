/*
 * Tests set a runner for a dialog here, and the code under test then reaches it through the
 * installed TElementDialogs. Each setter goes through Take, which puts the single static double in
 * place and remembers the set it displaced. The Run methods with a runner try it first and
 * otherwise forward to that remembered set, while the insert, duplicate name and colour dialogs
 * have no runner and forward directly.
 */
#include "TTestElementDialogs.h"

#include <utility>

TTestElementDialogs& TTestElementDialogs::Take()
{
    // A function static outlives the test that first calls this, so the pointer handed to Install
    // stays valid between tests.
    static TTestElementDialogs dialogs;
    TElementDialogs& installed = TElementDialogs::Installed();
    // Without this check a second setter call would store the double in its own fBefore, and a
    // dialog without a runner would call itself without end. If a test has installed another set
    // meanwhile, the next setter takes over again and falls back to that one.
    if (&installed != &dialogs) {
        dialogs.fBefore = &installed;
        TElementDialogs::Install(&dialogs);
    }
    return dialogs;
}

TTestElementDialogs::TRuleRunner TTestElementDialogs::SetRuleRunner(TRuleRunner runner)
{
    // The answer is an empty function when no runner was set. Passing it back, or nullptr, clears
    // the runner but leaves the double installed.
    return std::exchange(Take().fRule, std::move(runner));
}

TTestElementDialogs::TListRunner TTestElementDialogs::SetListRunner(TListRunner runner)
{
    return std::exchange(Take().fList, std::move(runner));
}

TTestElementDialogs::TFormRunner TTestElementDialogs::SetFormRunner(TFormRunner runner)
{
    return std::exchange(Take().fForm, std::move(runner));
}

TTestElementDialogs::TFieldRunner TTestElementDialogs::SetFieldRunner(TFieldRunner runner)
{
    return std::exchange(Take().fField, std::move(runner));
}

TTestElementDialogs::TLinkRunner TTestElementDialogs::SetLinkRunner(TLinkRunner runner)
{
    return std::exchange(Take().fLink, std::move(runner));
}

TTestElementDialogs::TSheetRunner TTestElementDialogs::SetSheetRunner(TSheetRunner runner)
{
    return std::exchange(Take().fSheet, std::move(runner));
}

int TTestElementDialogs::RunBAInsertDialog()
{
    return fBefore ? fBefore->RunBAInsertDialog() : kDlgCancel;
}

int TTestElementDialogs::RunDuplicateInputNameDialog(const std::string& proposal, std::string& name)
{
    return fBefore ? fBefore->RunDuplicateInputNameDialog(proposal, name) : kDlgCancel;
}

bool TTestElementDialogs::RunColorDialog(COLORREF& colour, COLORREF custom[kColorCustomCount],
                                         const std::string& caption)
{
    // This dialog answers a bool, so false takes the place of kDlgCancel; colour and custom are
    // then left untouched.
    return fBefore ? fBefore->RunColorDialog(colour, custom, caption) : false;
}

int TTestElementDialogs::RunRulePropertiesDialog(TViewServices* view, TStorageObjectHR* rule)
{
    if (fRule)
        return fRule(view, rule);
    return fBefore ? fBefore->RunRulePropertiesDialog(view, rule) : kDlgCancel;
}

int TTestElementDialogs::RunListPropertiesDialog(TViewServices* view, TStorageObjectList* list)
{
    if (fList)
        return fList(view, list);
    return fBefore ? fBefore->RunListPropertiesDialog(view, list) : kDlgCancel;
}

int TTestElementDialogs::RunFormPropertiesDialog(TViewServices* view, TStorageObjectForm& form)
{
    if (fForm)
        return fForm(view, form);
    return fBefore ? fBefore->RunFormPropertiesDialog(view, form) : kDlgCancel;
}

int TTestElementDialogs::RunFieldDialog(int dialogId, TViewServices* view,
                                        TStorageObjectInput& field)
{
    // One runner serves every field dialog, so it has to tell them apart by dialogId.
    if (fField)
        return fField(dialogId, view, field);
    return fBefore ? fBefore->RunFieldDialog(dialogId, view, field) : kDlgCancel;
}

int TTestElementDialogs::RunLinkDialog(int dialogId, TViewServices* view, std::string& text)
{
    if (fLink)
        return fLink(dialogId, view, text);
    return fBefore ? fBefore->RunLinkDialog(dialogId, view, text) : kDlgCancel;
}

int TTestElementDialogs::RunImagePropertiesSheet(TStorageObjectImage& image, int firstPage)
{
    if (fSheet)
        return fSheet(image, firstPage);
    return fBefore ? fBefore->RunImagePropertiesSheet(image, firstPage) : kDlgCancel;
}
