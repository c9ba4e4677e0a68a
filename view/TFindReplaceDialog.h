#pragma once
// The modeless Find and Replace dialogs, standing in for the platform's.
// Each edits a data record that its owner keeps (TData: the flags word and
// the find and replacement texts) and sends its owner the "commdlg_FindReplace"
// message, here a call of the owner's sink with the record as the dialog
// holds it: FR_FINDNEXT, FR_REPLACE or FR_REPLACEALL for the button pressed,
// FR_DIALOGTERM when the user closes it. The owner may delete the dialog
// from inside that call.
//
// This header is free of the toolkit, so that the view holds its dialogs
// without Qt; Create makes the dialog of the installed view dialogs
// (TViewDialogs.h), and tests may install a factory of their own. Texts are
// code page 1252.

#include "platform/FindReplaceFlags.h"

#include <functional>
#include <memory>
#include <string>

class TDialogControls;

class TFindReplaceDialog
{
  public:
    // The record of a dialog. The platform's buffers held 81 characters, the
    // zero included: the texts hold at most 80.
    struct TData {
        static constexpr int kBufferSize = 81;
        unsigned Flags = 0;
        std::string FindWhat;
        std::string ReplaceWith;
    };
    enum class TKind { Find, Replace };
    using TMessageSink = std::function<void(const TData& record)>;
    using TFactory =
        std::function<std::unique_ptr<TFindReplaceDialog>(TKind, TData&, TMessageSink)>;

    virtual ~TFindReplaceDialog() = default;
    TFindReplaceDialog(const TFindReplaceDialog&) = delete;
    TFindReplaceDialog& operator=(const TFindReplaceDialog&) = delete;

    // The dialog over data (which must outlive it), sending its message to
    // sink; not shown yet. The installed factory's, else the view dialogs'
    // (null when those make none).
    static std::unique_ptr<TFindReplaceDialog> Create(TKind kind, TData& data, TMessageSink sink);
    // Installs a factory (an empty one puts back the view dialogs' own) and
    // answers the one it replaces.
    static TFactory SetFactory(TFactory factory);

    // Shows the dialog without waiting, with the data's texts and the
    // FR_WHOLEWORD and FR_MATCHCASE boxes.
    virtual void Show() = 0;
    // The data from the dialog's controls: the texts and the two boxes.
    virtual void UpdateData() = 0;
    // The data from a record the dialog sent.
    void UpdateData(const TData& record) { fData = record; }
    // The dialog's controls (edit 1152 find text, 1153 replacement, check
    // boxes 1040 whole word and 1041 match case, buttons 1 Find Next, 1024
    // Replace, 1025 Replace All, 2 Cancel); null when it has no widgets.
    virtual TDialogControls* Controls() { return nullptr; }

    TKind GetKind() const { return fKind; }
    TData& GetData() { return fData; }

    // The control ids of the platform's dialogs.
    enum : int {
        IdFindNext = 1,
        IdCancel = 2,
        IdReplace = 1024,
        IdReplaceAll = 1025,
        IdWholeWord = 1040,
        IdMatchCase = 1041,
        IdFindWhat = 1152,
        IdReplaceWith = 1153,
    };

  protected:
    TFindReplaceDialog(TKind kind, TData& data, TMessageSink sink)
        : fKind(kind), fData(data), fSink(std::move(sink))
    {
    }

    TKind fKind;
    TData& fData;
    TMessageSink fSink;
};
