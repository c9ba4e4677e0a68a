#pragma once
// The find, replace and spelling session of an editing view, which the view
// owns and hands its Find, Replace, Find Next and Spelling commands to. Its
// Find and Replace dialogs are the view dialogs' (TViewDialogs.h), and the
// spelling engine asks in the dialog installed for it (TSpellEngine.h).

#include "platform/TSpellEngine.h"
#include "view/TFindReplaceDialog.h"

#include <functional>
#include <memory>
#include <string>

class TCommandEnabler;
class kvadWindowView;

class TViewSearch
{
  public:
    explicit TViewSearch(kvadWindowView& view);
    ~TViewSearch();
    TViewSearch(const TViewSearch&) = delete;
    TViewSearch& operator=(const TViewSearch&) = delete;

    // It only drives: the search, the replacements and the word walk are the
    // page root's. At most one of the Find and Replace dialogs is
    // open, and neither while a spelling session runs; the session lives
    // entirely inside CmEditSpelling.

    // Find (24351) and Replace (24352) open their modeless dialog unless one
    // is open; Find Next (24353) takes the Find dialog's data from its
    // controls and searches as its Find Next button does; Spelling (19114)
    // runs the modal spelling check over the page.
    void CmEditFind();
    void CmEditReplace();
    void CmEditFindNext();
    void CmEditSpelling();
    bool CeEditFind() const;
    bool CeEditFindNext() const { return fFindDialog != nullptr; }
    // The four commands as a part of the command table: true when id is
    // one of them (carried out / decided).
    bool ProcessSearchCommand(int id);
    bool SearchCommandEnable(TCommandEnabler& enabler);

    // The "commdlg_FindReplace" message of the open dialog with its record;
    // answers 0.
    long EvFindMsg(const TFindReplaceDialog::TData& record);
    // The view's window procedure for the messages that the toolkit does not
    // carry: while a spelling session runs, the engine's message is answered
    // here; every other message goes to the platform's procedure.
    long WindowProc(unsigned message);
    // The platform's procedure; by default it answers 0 and does nothing.
    using TDefaultWindowProc = std::function<long(unsigned message)>;
    TDefaultWindowProc SetDefaultWindowProc(TDefaultWindowProc proc);

    TFindReplaceDialog* GetFindDialog() { return fFindDialog.get(); }
    TFindReplaceDialog* GetReplaceDialog() { return fReplaceDialog.get(); }
    bool IsSpellSessionRunning() const { return fSpellRequest != nullptr; }

  private:
    // The commands' table: the row of id, or null when id is not one of them.
    struct TRow;
    static const TRow* Find(int id);
    // The search text of data: fLastSearch follows it (SearchHitFlag cleared
    // when it changes), and with FR_WHOLEWORD it gains a blank on each side.
    std::string PrepareSearch(const TFindReplaceDialog::TData& data);
    // The end-of-page message: hitString when SearchHitFlag is set (which is
    // then cleared), else missString.
    void ShowSearchEnd(int hitString, int missString);
    void ShowSearchMessage(int stringId);
    // The answer to the spelling engine's message.
    long SpellEngineMessage();
    // The page root's next word into the request's word buffer.
    bool NextWordIntoRequest();

    TFindReplaceDialog::TData fFindData;
    TFindReplaceDialog::TData fReplaceData;
    std::unique_ptr<TFindReplaceDialog> fFindDialog;
    std::unique_ptr<TFindReplaceDialog> fReplaceDialog;
    SpellRequest* fSpellRequest = nullptr; // owned by the running Spelling command
    TDefaultWindowProc fDefaultWindowProc;
    // The last text searched for, as PrepareSearch made it.
    std::string fLastSearch;
    // The spelling engine's message while a session runs.
    unsigned fSpellMessage = 0;
    kvadWindowView& fView;
};
