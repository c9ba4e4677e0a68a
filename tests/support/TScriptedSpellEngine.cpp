/*
 * Installs an inner engine that writes all it sees into its owner's public fields. SpellCheck does
 * the main work: it reads a word from the request, answers it with the next script step and sends
 * the request's window a message. The loop then reads the word buffer again, until a "!" step or
 * an answer of 0 ends it.
 */
#include "TScriptedSpellEngine.h"

#include <cstring>

class TScriptedSpellEngine::TEngine : public TSpellEngine
{
  public:
    explicit TEngine(TScriptedSpellEngine& owner) : fOwner(owner) {}

    unsigned Init() override
    {
        fOwner.calls.push_back("Init");
        return fOwner.message;
    }
    int GetLastError() override
    {
        fOwner.calls.push_back("GetLastError");
        return fOwner.lastError;
    }
    void SpellCheck(SpellRequest* request) override
    {
        fOwner.calls.push_back("SpellCheck");
        if (fOwner.duringCheck)
            fOwner.duringCheck();
        for (;;) {
            // strnlen stops at the buffer size, so a word that fills fWord needs no terminating
            // zero.
            const std::string word(request->fWord, strnlen(request->fWord, request->fWordSize));
            fOwner.words.push_back(word);
            std::string step;
            if (!fOwner.script.empty()) {
                step = fOwner.script.front();
                fOwner.script.pop_front();
            }
            if (step == "!")
                return;
            if (!step.empty() && (step[0] == '=' || step[0] == '*')) {
                // Zeroing first ends the copied text with a zero, provided the step's text is
                // shorter than fReplacementSize. "=cat" copies 3 bytes and sets SC_REPLACEWORD.
                std::memset(request->fReplacement, 0, request->fReplacementSize);
                std::memcpy(request->fReplacement, step.data() + 1, step.size() - 1);
                request->fFlags = step[0] == '=' ? SC_REPLACEWORD : SC_REPLACEALL;
                // No return here: the request for the next word follows, so one replacing step
                // adds two entries to answers.
                fOwner.answers.push_back(request->fWindow->SendSpellMessage(fOwner.message));
            }
            request->fFlags = 0;
            const long answer = request->fWindow->SendSpellMessage(fOwner.message);
            fOwner.answers.push_back(answer);
            if (answer == 0)
                return;
        }
    }
    void Term() override { fOwner.calls.push_back("Term"); }
    void ClearHistory() override { fOwner.calls.push_back("ClearHistory"); }
    void ReplaceUserWord(const char* word, const char* replacement) override
    {
        fOwner.calls.push_back(std::string("ReplaceUserWord(") + word + "," + replacement + ")");
    }
    void ResetUserDictionary(int a, int b) override
    {
        fOwner.calls.push_back("ResetUserDictionary(" + std::to_string(a) + "," +
                               std::to_string(b) + ")");
    }

  private:
    TScriptedSpellEngine& fOwner;
};

TScriptedSpellEngine::TScriptedSpellEngine()
{
    // TEngine keeps a reference to this object, so the destructor has to uninstall it.
    fPrevious = SetSpellEngine(std::make_unique<TEngine>(*this));
}

TScriptedSpellEngine::~TScriptedSpellEngine()
{
    SetSpellEngine(std::move(fPrevious));
}
