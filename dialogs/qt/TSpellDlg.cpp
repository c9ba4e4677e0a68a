/*
 * Asks the user what to do about one unknown word and hands the decision back to the spelling
 * engine. Install registers a small adapter object with the engine; its Run leads to the static
 * Run here, which builds a dialog, executes it and translates the end code into an answer. The
 * button ids serve as end codes, so Command and AnswerOf must know the same set. The replacement
 * goes in as the proposal and comes back changed only for Change and Change All.
 */
#include "dialogs/qt/TSpellDlg.h"

#include "dialogs/qt/DialogParent.h"
#include "platform/qt/QtConvert.h"

#include <QListWidget>

#include <iterator>

namespace
{

// clang-format off
const TDialogControl kSpellControls[] = {
    {-1, TControlKind::LText, "Not in dictionary:", 7, 9, 62, 8, 0},
    {TSpellDlg::IdWord, TControlKind::Edit, "", 70, 7, 110, 12, kCtlReadOnly | kCtlAutoHScroll},
    {-1, TControlKind::LText, "Change &to:", 7, 26, 62, 8, 0},
    {TSpellDlg::IdChangeTo, TControlKind::Edit, "", 70, 24, 110, 12, kCtlAutoHScroll},
    {-1, TControlKind::LText, "Suggestio&ns:", 7, 43, 62, 8, 0},
    {TSpellDlg::IdSuggestions, TControlKind::ListBox, "", 70, 41, 110, 68, kCtlVScroll},
    {TSpellDlg::IdIgnore, TControlKind::PushButton, "&Ignore", 190, 7, 56, 14, 0},
    {TSpellDlg::IdIgnoreAll, TControlKind::PushButton, "I&gnore All", 190, 24, 56, 14, 0},
    {TSpellDlg::IdChange, TControlKind::DefPushButton, "&Change", 190, 41, 56, 14, 0},
    {TSpellDlg::IdChangeAll, TControlKind::PushButton, "Change A&ll", 190, 58, 56, 14, 0},
    {TSpellDlg::IdAdd, TControlKind::PushButton, "&Add", 190, 75, 56, 14, 0},
    {kIdCancel, TControlKind::PushButton, "Cancel", 190, 95, 56, 14, 0},
};

const TDialogTemplate kSpellDialog = {
    TSpellDlg::kDialogId, "Spelling", kDialogFontFace, kDialogFontPoints, 0, 0, 253, 116,
    kDlgModalFrame, kSpellControls, std::size(kSpellControls)};
// clang-format on

} // namespace

TSpellDlg::TSpellDlg(QWidget* parent, const std::string& word,
                     const std::vector<std::string>& suggestions, const std::string& replacement)
    : TDialog(parent, kSpellDialog), fWord(word), fSuggestions(suggestions),
      fReplacement(replacement)
{
    SetTextLimit(IdChangeTo, kSpellBufferSize - 1);
    if (auto* list = ControlAs<QListWidget>(IdSuggestions)) {
        connect(list, &QListWidget::currentTextChanged, this, [this](const QString& text) {
            // The list reports an empty text when it loses its current item, for instance when it
            // is cleared; passing that on would wipe the change text.
            if (!text.isEmpty())
                SetControlText(IdChangeTo, ToCodePage1252(text));
        });
    }
}

void TSpellDlg::SetupWindow()
{
    TDialog::SetupWindow();
    SetControlText(IdWord, fWord);
    if (auto* list = ControlAs<QListWidget>(IdSuggestions)) {
        // Without this a second set-up of the same dialog would list the suggestions twice.
        list->clear();
        for (const std::string& suggestion : fSuggestions)
            list->addItem(ToQString(suggestion));
    }
    // Filling the list chose nothing; the change text is the engine's proposal.
    SetControlText(IdChangeTo, fReplacement);
    FocusControl(IdChangeTo);
}

void TSpellDlg::Command(int id)
{
    switch (id) {
    case IdIgnore:
    case IdIgnoreAll:
    case IdChange:
    case IdChangeAll:
    case IdAdd:
        EndDialog(id);
        break;
    case kIdOK:
        // Enter without a default button would answer OK: it changes the word.
        EndDialog(IdChange);
        break;
    default:
        TDialog::Command(id);
        break;
    }
}

TSpellAnswer TSpellDlg::AnswerOf(int endCode)
{
    switch (endCode) {
    case IdIgnore:
        return TSpellAnswer::Ignore;
    case IdIgnoreAll:
        return TSpellAnswer::IgnoreAll;
    case IdChange:
        return TSpellAnswer::Change;
    case IdChangeAll:
        return TSpellAnswer::ChangeAll;
    case IdAdd:
        return TSpellAnswer::Add;
    // Takes in kIdCancel and whatever other code ends the dialog, so an unknown code never changes
    // or adds a word.
    default:
        return TSpellAnswer::Cancel;
    }
}

TSpellAnswer TSpellDlg::Run(const std::string& word, const std::vector<std::string>& suggestions,
                            std::string& replacement)
{
    TSpellDlg dialog(ActiveDialogParent(), word, suggestions, replacement);
    const TSpellAnswer answer = AnswerOf(dialog.Execute());
    // The dialog has ended but the object still exists, so its change text can be read. If the
    // user picks "there" for "ther" and presses Change, Execute gives 106, AnswerOf makes it
    // Change, and replacement becomes "there".
    if (answer == TSpellAnswer::Change || answer == TSpellAnswer::ChangeAll)
        replacement = dialog.GetReplacement();
    return answer;
}

TSpellDialog& TSpellDlg::EngineDialog()
{
    class TEngineDialog : public TSpellDialog
    {
      public:
        TSpellAnswer Run(const std::string& word, const std::vector<std::string>& suggestions,
                         std::string& replacement) override
        {
            return TSpellDlg::Run(word, suggestions, replacement);
        }
    };
    // Static, because Install hands out its address and the object must outlive that call. It
    // holds no data of its own; each Run makes a new dialog.
    static TEngineDialog dialog;
    return dialog;
}

void TSpellDlg::Install()
{
    SetSpellDialog(&EngineDialog());
}
