// The view's find and replace commands, the message of the Find and Replace
// dialogs, and the spelling session with its engine.

#include "view/TViewSearch.h"

#include "view/TViewDialogs.h"
#include "view/kvadWindowView.h"

#include "document/TAppServices.h"
#include "document/TStorageObjectMain.h"
#include "platform/MessageBox.h"
#include "platform/Strings.h"
#include "resources/CommandIds.h"
#include "resources/TStringTable.h"
#include "text/TStorageObjectText.h"

#include <cstring>
#include <vector>

namespace
{

constexpr int kProgramTitleString = 1;
constexpr int kSpellCheckedString = 46;
constexpr int kFindEmptyString = 50;
constexpr int kSameValuesString = 52;
// The engine's replacements: the word alone, made where the walk stands
// without selecting other elements on the way (FR_SPELLWALK).
constexpr unsigned kSpellReplaceFlags = FR_DOWN | FR_WHOLEWORD | FR_SPELLWALK;

// The text of a request buffer of size bytes.
std::string BufferText(const char* buffer, int size)
{
    // The test on size comes before the cast to std::size_t, where a negative size would turn into
    // a huge length.
    if (buffer == nullptr || size <= 0)
        return std::string();
    // strnlen stops at the first zero or at size, so a buffer filled to the brim without a
    // terminating zero is not read past its end.
    return std::string(buffer, strnlen(buffer, std::size_t(size)));
}

// The view as the engine's owner window: the engine's message goes to the
// view's window procedure.
class TViewSpellWindow : public TSpellWindow
{
  public:
    // Holds the view by reference and lives on the stack of CmEditSpelling, so the engine may use
    // it only until that command returns.
    explicit TViewSpellWindow(kvadWindowView& view) : fView(view) {}
    long SendSpellMessage(unsigned message) override { return fView.WindowProc(message); }

  private:
    kvadWindowView& fView;
};

} // namespace

TViewSearch::TViewSearch(kvadWindowView& view) : fView(view) {}

TViewSearch::~TViewSearch() = default;

// Serves as the enabler of Find, Replace and Spelling alike, which keeps the three from being
// offered while one of them is active.
bool TViewSearch::CeEditFind() const
{
    return fFindDialog == nullptr && fReplaceDialog == nullptr && fSpellRequest == nullptr;
}

// One row per command: its handler and whether it is enabled.
struct TViewSearch::TRow {
    int id;
    void (TViewSearch::*run)();
    bool (TViewSearch::*enabled)() const;
};

const TViewSearch::TRow* TViewSearch::Find(int id)
{
    static const TRow rows[] = {
        {CM_EDITFIND, &TViewSearch::CmEditFind, &TViewSearch::CeEditFind},
        {CM_EDITREPLACE, &TViewSearch::CmEditReplace, &TViewSearch::CeEditFind},
        {CM_EDITFINDNEXT, &TViewSearch::CmEditFindNext, &TViewSearch::CeEditFindNext},
        {CM_EDITSPELLING, &TViewSearch::CmEditSpelling, &TViewSearch::CeEditFind},
    };
    for (const TRow& row : rows) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

// True means that id is in the table, even when the handler returned at once because its dialog
// was already open.
bool TViewSearch::ProcessSearchCommand(int id)
{
    const TRow* row = Find(id);
    if (row == nullptr)
        return false;
    (this->*row->run)();
    return true;
}

bool TViewSearch::SearchCommandEnable(TCommandEnabler& enabler)
{
    const TRow* row = Find(enabler.GetId());
    if (row == nullptr)
        return false;
    enabler.Enable((this->*row->enabled)());
    return true;
}

void TViewSearch::CmEditFind()
{
    if (fFindDialog || fReplaceDialog)
        return;
    // A hit left over from an earlier search would make the first miss in the new dialog show the
    // end message instead of the not-found one.
    SearchHitFlag = 0;
    fFindData.Flags |= FR_HIDEUPDOWN;
    fFindDialog = TFindReplaceDialog::Create(
        TFindReplaceDialog::TKind::Find, fFindData,
        [this](const TFindReplaceDialog::TData& record) { EvFindMsg(record); });
    if (fFindDialog)
        fFindDialog->Show();
}

void TViewSearch::CmEditReplace()
{
    if (fReplaceDialog || fFindDialog)
        return;
    SearchHitFlag = 0;
    fReplaceData.Flags |= FR_DOWN;
    fReplaceDialog = TFindReplaceDialog::Create(
        TFindReplaceDialog::TKind::Replace, fReplaceData,
        [this](const TFindReplaceDialog::TData& record) { EvFindMsg(record); });
    if (fReplaceDialog)
        fReplaceDialog->Show();
}

void TViewSearch::CmEditFindNext()
{
    if (!fFindDialog)
        return;
    // The controls are read first and the flags added after, so that the search direction and the
    // request to search are set in the data handed to EvFindMsg.
    fFindDialog->UpdateData();
    fFindData.Flags |= FR_DOWN | FR_FINDNEXT;
    // F3 searches on as the dialog's Find Next button does.
    EvFindMsg(fFindData);
}

// Find and Replace share fLastSearch, which keeps the text without the added blanks. "cat" with
// FR_WHOLEWORD gives " cat " while fLastSearch holds "cat"; a following "Cat" counts as the same
// search, because case is ignored, and leaves SearchHitFlag alone.
std::string TViewSearch::PrepareSearch(const TFindReplaceDialog::TData& data)
{
    if (!EqualsNoCase(data.FindWhat, fLastSearch)) {
        SearchHitFlag = 0;
        fLastSearch = data.FindWhat;
    }
    if (data.Flags & FR_WHOLEWORD)
        return " " + data.FindWhat + " ";
    return data.FindWhat;
}

void TViewSearch::ShowSearchMessage(int stringId)
{
    ShowMessageBox(LoadResString(stringId), LoadResString(kProgramTitleString),
                   MB_OK | MB_ICONINFORMATION);
}

// Clearing the flag makes the two messages follow each other: after a hit, the first miss shows
// hitString, and a second miss with no new hit between shows missString.
void TViewSearch::ShowSearchEnd(int hitString, int missString)
{
    if (SearchHitFlag) {
        ShowSearchMessage(hitString);
        SearchHitFlag = 0;
    } else {
        ShowSearchMessage(missString);
    }
}

// The open dialog decides the branch. UpdateData(record) comes first in both, and the code then
// reads fFindData or fReplaceData, not record.
long TViewSearch::EvFindMsg(const TFindReplaceDialog::TData& record)
{
    TStorageObjectMain* root = fView.GetRoot();
    if (fFindDialog) {
        fFindDialog->UpdateData(record);
        // A closing message ends here without a search. Dropping the dialog also makes CeEditFind
        // true again, so the commands come back.
        if (fFindData.Flags & FR_DIALOGTERM) {
            fFindDialog.reset();
            return 0;
        }
        if (!fFindData.FindWhat.empty() && root != nullptr) {
            const std::string what = PrepareSearch(fFindData);
            if (!root->FindNext(what, fFindData.Flags))
                ShowSearchEnd(43, 47);
        }
        return 0;
    }
    if (fReplaceDialog) {
        fReplaceDialog->UpdateData(record);
        const unsigned flags = fReplaceData.Flags;
        if (flags & FR_DIALOGTERM) {
            fReplaceDialog.reset();
            return 0;
        }
        const std::string& find = fReplaceData.FindWhat;
        const std::string& with = fReplaceData.ReplaceWith;
        if (find.empty()) {
            ShowSearchMessage(kFindEmptyString);
            return 0;
        }
        if (root == nullptr)
            return 0;
        if (flags & (FR_REPLACEALL | FR_REPLACE)) {
            // Case is ignored, so replacing "cat" with "Cat" is refused as well. The refusal comes
            // before PrepareSearch and leaves fLastSearch and SearchHitFlag as they were.
            if (EqualsNoCase(find, with)) {
                ShowSearchMessage(kSameValuesString);
                return 0;
            }
            const std::string what = PrepareSearch(fReplaceData);
            if (flags & FR_REPLACEALL) {
                root->ReplaceAll(what, with, flags);
                // The page is redrawn before the message box opens, so the user sees the
                // replacements behind it.
                root->Refresh(1);
                ShowSearchEnd(45, 49);
            } else {
                if (!root->Replace(what, with, flags))
                    ShowSearchEnd(44, 48);
                root->Refresh(1);
            }
            return 0;
        }
        // With neither replace flag set, the message is the Replace dialog's request to find the
        // next match.
        const std::string what = PrepareSearch(fReplaceData);
        if (!root->FindNext(what, flags))
            ShowSearchEnd(43, 47);
    }
    return 0;
}

// Hands back the previous procedure so that the caller can put it back later.
TViewSearch::TDefaultWindowProc TViewSearch::SetDefaultWindowProc(TDefaultWindowProc proc)
{
    TDefaultWindowProc old = std::move(fDefaultWindowProc);
    fDefaultWindowProc = std::move(proc);
    return old;
}

long TViewSearch::WindowProc(unsigned message)
{
    // Zero is the value of fSpellMessage outside a session, so it must not match a message
    // numbered 0.
    if (fSpellMessage != 0 && message == fSpellMessage && fSpellRequest != nullptr)
        return SpellEngineMessage();
    // Calling an empty std::function would throw, hence the test.
    return fDefaultWindowProc ? fDefaultWindowProc(message) : 0;
}

// Needs a running session and an fWordSize of at least 1. For "cat" and a size of 256, 3
// characters are copied and 253 zeros follow, so no tail of a longer earlier word remains. When
// the walk finds no word, the buffer keeps its old content.
bool TViewSearch::NextWordIntoRequest()
{
    TStorageObjectMain* root = fView.GetRoot();
    std::string word;
    const bool found = root != nullptr && root->NextWord(word);
    if (found) {
        // The walk hands out at most 255 characters; the zero always fits.
        const std::size_t n = std::min(word.size(), std::size_t(fSpellRequest->fWordSize - 1));
        std::memcpy(fSpellRequest->fWord, word.data(), n);
        std::memset(fSpellRequest->fWord + n, 0, std::size_t(fSpellRequest->fWordSize) - n);
    }
    return found;
}

// One message carries several requests, told apart by fFlags: do nothing answers 0, a replacement
// answers 1, and anything else asks for the next word and answers whether there was one.
long TViewSearch::SpellEngineMessage()
{
    SpellRequest& request = *fSpellRequest;
    if (request.fFlags & SC_DONOTHING)
        return 0;
    TStorageObjectMain* root = fView.GetRoot();
    const std::string word = BufferText(request.fWord, request.fWordSize);
    const std::string replacement = BufferText(request.fReplacement, request.fReplacementSize);
    // When either buffer is empty, a replace flag is passed over and the message is treated as a
    // request for the next word.
    const bool both = !word.empty() && !replacement.empty();
    if ((request.fFlags & SC_REPLACEWORD) && both) {
        if (root != nullptr) {
            // The blanks around the word match the form PrepareSearch gives a whole-word search;
            // the replacement is passed without them.
            root->Replace(" " + word + " ", replacement, kSpellReplaceFlags);
            root->Refresh(0);
        }
        return 1;
    }
    if ((request.fFlags & SC_REPLACEALL) && both) {
        if (root != nullptr) {
            root->ReplaceAll(" " + word + " ", replacement, kSpellReplaceFlags);
            root->Refresh(0);
        }
        return 1;
    }
    SpellWordFlag = NextWordIntoRequest() ? 1 : 0;
    return SpellWordFlag;
}

void TViewSearch::CmEditSpelling()
{
    // A second Spelling command during a session would overwrite fSpellRequest and end the engine
    // under the first one.
    if (fSpellRequest != nullptr)
        return;
    if (SpellingButton != nullptr)
        SpellingButton->SetEnabled(false);
    fSpellMessage = SCEngineInit();
    // The request only points into these two buffers, so they must outlive the engine's check.
    std::vector<char> wordBuffer(kSpellBufferSize, 0);
    std::vector<char> replacementBuffer(kSpellBufferSize, 0);
    TViewSpellWindow window(fView);
    auto request = std::make_unique<SpellRequest>();
    request->fWindow = &window;
    request->fWord = wordBuffer.data();
    request->fReplacement = replacementBuffer.data();
    // From here on WindowProc answers the engine's message and CeEditFind is false.
    fSpellRequest = request.get();

    TStorageObjectMain* root = fView.GetRoot();
    // Read before SCEngineTerm and kept, because the closing message below depends on it too.
    const bool ready = SCEngineGetLastError() == 0;
    if (ready && root != nullptr) {
        if (!root->GetChildren().empty())
            root->GetChildren().front()->Select();
        root->SetSpellPos(-1);
        StClearHist();
        ReplaceUserWord("test1", "test2");
        // The flag turns 0 only when SpellEngineMessage runs out of words. A check that stops
        // earlier, or a page without a first word, therefore ends without the closing message.
        SpellWordFlag = 1;
        // The first word is placed in the request before the engine starts; the later ones are
        // fetched through SpellEngineMessage.
        if (NextWordIntoRequest())
            SCEngineSpellCheck(fSpellRequest);
    }

    StResetUserDict(0, 0);
    SCEngineTerm();
    // The member is cleared before the request is freed, so WindowProc cannot reach a dead
    // request.
    fSpellRequest = nullptr;
    request.reset();
    fSpellMessage = 0;
    if (root != nullptr) {
        // The walk is ended even when the engine was not ready. EndOfWalk is a shared string,
        // cleared afterwards so that nothing written to it stays for the next walk.
        root->NextWord(TStorageObjectText::EndOfWalk());
        TStorageObjectText::EndOfWalk().clear();
    }
    // An engine that was not ready checked nothing, whatever the last
    // session left in the flag: it has told the user so itself.
    if (ready && SpellWordFlag == 0)
        ShowSearchMessage(kSpellCheckedString);
    if (SpellingButton != nullptr)
        SpellingButton->SetEnabled(true);
}
