#include "dialogs/qt/TFindReplaceDlg.h"

#include "dialogs/qt/TDialog.h"

#include <QApplication>
#include <QPointer>

#include <iterator>

namespace
{

using TData = TFindReplaceDialog::TData;

// clang-format off
const TDialogControl kFindControls[] = {
    {-1, TControlKind::LText, "Fi&nd what:", 4, 8, 42, 8, 0},
    {TFindReplaceDialog::IdFindWhat, TControlKind::Edit, "", 47, 7, 128, 12, kCtlAutoHScroll},
    {TFindReplaceDialog::IdWholeWord, TControlKind::CheckBox, "Match &whole word only", 4, 26, 100, 12, 0},
    {TFindReplaceDialog::IdMatchCase, TControlKind::CheckBox, "Match &case", 4, 42, 64, 12, 0},
    {TFindReplaceDialog::IdFindNext, TControlKind::DefPushButton, "&Find Next", 182, 5, 50, 14, 0},
    {TFindReplaceDialog::IdCancel, TControlKind::PushButton, "Cancel", 182, 23, 50, 14, 0},
};

const TDialogControl kReplaceControls[] = {
    {-1, TControlKind::LText, "Fi&nd what:", 4, 9, 48, 8, 0},
    {TFindReplaceDialog::IdFindWhat, TControlKind::Edit, "", 54, 7, 114, 12, kCtlAutoHScroll},
    {-1, TControlKind::LText, "Re&place with:", 4, 26, 48, 8, 0},
    {TFindReplaceDialog::IdReplaceWith, TControlKind::Edit, "", 54, 24, 114, 12, kCtlAutoHScroll},
    {TFindReplaceDialog::IdWholeWord, TControlKind::CheckBox, "Match &whole word only", 5, 46, 104, 12, 0},
    {TFindReplaceDialog::IdMatchCase, TControlKind::CheckBox, "Match &case", 5, 62, 59, 12, 0},
    {TFindReplaceDialog::IdFindNext, TControlKind::DefPushButton, "&Find Next", 174, 4, 50, 14, 0},
    {TFindReplaceDialog::IdReplace, TControlKind::PushButton, "&Replace", 174, 21, 50, 14, 0},
    {TFindReplaceDialog::IdReplaceAll, TControlKind::PushButton, "Replace &All", 174, 38, 50, 14, 0},
    {TFindReplaceDialog::IdCancel, TControlKind::PushButton, "Cancel", 174, 55, 50, 14, 0},
};

// The platform's dialogs had no resource numbers of the program's own; these
// stand for them in the dialog handler's records.
const TDialogTemplate kFindDialog = {
    1540, "Find", kDialogFontFace, kDialogFontPoints, 0, 0, 236, 62, kDlgModalFrame,
    kFindControls, std::size(kFindControls)};

const TDialogTemplate kReplaceDialog = {
    1541, "Replace", kDialogFontFace, kDialogFontPoints, 0, 0, 230, 94, kDlgModalFrame,
    kReplaceControls, std::size(kReplaceControls)};
// clang-format on

// The dialog's widgets. They send the message through the sink that the
// owner's object hands them, and outlive that object for as long as a click
// is being answered (the owner may delete its dialog from inside the message).
class TFindReplaceWidget : public TDialog
{
  public:
    TFindReplaceWidget(QWidget* parent, TFindReplaceDialog::TKind kind,
                       TFindReplaceDialog::TMessageSink sink, TData& data)
        : TDialog(parent, kind == TFindReplaceDialog::TKind::Find ? kFindDialog : kReplaceDialog),
          fKind(kind), fSink(std::move(sink)), fData(&data)
    {
        setModal(false);
        SetTextLimit(TFindReplaceDialog::IdFindWhat, TData::kBufferSize - 1);
        SetTextLimit(TFindReplaceDialog::IdReplaceWith, TData::kBufferSize - 1);
    }

    // The owner's object goes: no message is sent any more.
    void Detach()
    {
        fSink = nullptr;
        fData = nullptr;
    }

    // The texts and the two boxes from data.
    void Load(const TData& data)
    {
        SetControlText(TFindReplaceDialog::IdFindWhat, data.FindWhat);
        SetControlText(TFindReplaceDialog::IdReplaceWith, data.ReplaceWith);
        SetChecked(TFindReplaceDialog::IdWholeWord, (data.Flags & FR_WHOLEWORD) != 0);
        SetChecked(TFindReplaceDialog::IdMatchCase, (data.Flags & FR_MATCHCASE) != 0);
    }

    // The record as the controls give it: the action bits of the last
    // message give way to action.
    TData Record(unsigned action) const
    {
        TData record = fData != nullptr ? *fData : TData();
        record.Flags &= ~unsigned(FR_WHOLEWORD | FR_MATCHCASE | FR_FINDNEXT | FR_REPLACE |
                                  FR_REPLACEALL | FR_DIALOGTERM);
        if (IsChecked(TFindReplaceDialog::IdWholeWord))
            record.Flags |= FR_WHOLEWORD;
        if (IsChecked(TFindReplaceDialog::IdMatchCase))
            record.Flags |= FR_MATCHCASE;
        record.Flags |= action;
        record.FindWhat = GetControlText(TFindReplaceDialog::IdFindWhat);
        if (fKind == TFindReplaceDialog::TKind::Replace)
            record.ReplaceWith = GetControlText(TFindReplaceDialog::IdReplaceWith);
        return record;
    }

  protected:
    void Command(int id) override
    {
        switch (id) {
        case TFindReplaceDialog::IdFindNext:
            Send(FR_FINDNEXT);
            break;
        case TFindReplaceDialog::IdReplace:
            Send(FR_REPLACE);
            break;
        case TFindReplaceDialog::IdReplaceAll:
            Send(FR_REPLACEALL);
            break;
        case TFindReplaceDialog::IdCancel: {
            const TData record = Record(FR_DIALOGTERM);
            EndDialog(kIdCancel);
            Send(record);
            break;
        }
        default:
            TDialog::Command(id);
            break;
        }
    }

  private:
    void Send(unsigned action) { Send(Record(action)); }

    void Send(const TData& record)
    {
        // The sink may delete the owner's object, and with it Detach this
        // widget's sink, while it runs: it runs from a copy.
        TFindReplaceDialog::TMessageSink sink = fSink;
        if (sink)
            sink(record);
    }

    TFindReplaceDialog::TKind fKind;
    TFindReplaceDialog::TMessageSink fSink;
    TData* fData;
};

class TQtFindReplaceDialog : public TFindReplaceDialog
{
  public:
    TQtFindReplaceDialog(TKind kind, TData& data, TMessageSink sink)
        : TFindReplaceDialog(kind, data, sink)
    {
        QWidget* parent = QApplication::activeWindow();
        fWidget = new TFindReplaceWidget(parent, kind, std::move(sink), data);
        fWidget->setAttribute(Qt::WA_DeleteOnClose, false);
    }

    ~TQtFindReplaceDialog() override
    {
        if (fWidget) {
            fWidget->Detach();
            fWidget->hide();
            // A click may still be answered on the widget's own stack.
            fWidget->deleteLater();
        }
    }

    void Show() override
    {
        fWidget->Load(fData);
        fWidget->Open();
    }

    void UpdateData() override
    {
        const TData record = fWidget->Record(0);
        fData.Flags = (fData.Flags & ~unsigned(FR_WHOLEWORD | FR_MATCHCASE)) |
                      (record.Flags & (FR_WHOLEWORD | FR_MATCHCASE));
        fData.FindWhat = record.FindWhat;
        if (fKind == TKind::Replace)
            fData.ReplaceWith = record.ReplaceWith;
    }

    TDialogControls* Controls() override { return fWidget.data(); }

  private:
    QPointer<TFindReplaceWidget> fWidget;
};

} // namespace

std::unique_ptr<TFindReplaceDialog> MakeQtFindReplaceDialog(TFindReplaceDialog::TKind kind,
                                                            TFindReplaceDialog::TData& data,
                                                            TFindReplaceDialog::TMessageSink sink)
{
    return std::make_unique<TQtFindReplaceDialog>(kind, data, std::move(sink));
}
