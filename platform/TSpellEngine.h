#pragma once
// The spelling engine: a modal check that asks its owner window for one word
// at a time and, for each word it does not know, asks the user what to do
// (Ignore, Ignore All, Change, Change All, Add, Cancel) in its own dialog.
// The owner walks the page's words and makes the replacements when the engine
// sends it its message.
//
// The calls keep the names and the order of use of the outside engine the
// program was written against: SCEngineInit, SCEngineGetLastError once, the
// user-dictionary calls StClearHist and ReplaceUserWord, SCEngineSpellCheck
// (which returns when the user ends the check or the words run out),
// StResetUserDict, SCEngineTerm. They go to the installed engine; the
// default one runs on Hunspell (TSpellEngine.cpp) and asks in the dialog
// that SetSpellDialog installed.
//
// Texts are code page 1252. User-interface thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the engine sends its message to: the "window handle" of the request.
// The owner answers as the old window procedure did.
class TSpellWindow
{
  public:
    virtual ~TSpellWindow() = default;
    // message is the number SCEngineInit answered.
    virtual long SendSpellMessage(unsigned message) = 0;
};

// Action flags the engine writes into SpellRequest::fFlags before it sends
// its message.
enum : std::uint32_t {
    SC_REPLACEWORD = 0x4, // replace the word by the replacement buffer
    SC_REPLACEALL = 0x8,  // replace the word everywhere
    SC_DONOTHING = 0x400, // the message asks for nothing
};

// The size of both buffers of a request, their zero included.
constexpr int kSpellBufferSize = 256;

// The record the owner and the engine share for one check. The owner makes
// it and both buffers, zero-filled, and keeps them alive until
// SCEngineSpellCheck returns. The layout is the outside engine's in meaning;
// its pointers are native pointers, not the 32-bit fields of that engine.
struct SpellRequest {
    std::uint32_t fVersion = 4;
    TSpellWindow* fWindow = nullptr;
    std::uint32_t fFlags = 0;
    char* fWord = nullptr;        // the owner writes the word to check
    char* fReplacement = nullptr; // the engine writes the replacement
    std::uint16_t fWordSize = kSpellBufferSize;
    std::uint16_t fReplacementSize = kSpellBufferSize;
    std::uint32_t fReserved = 0;
};

// The engine's calls.
// Starts the engine; answers the number of the message it will send.
unsigned SCEngineInit();
// 0 when the engine is ready (a dictionary is loaded).
int SCEngineGetLastError();
// The modal check. The word buffer holds the first word when it is called.
void SCEngineSpellCheck(SpellRequest* request);
void SCEngineTerm();
// The user dictionary's calls: the session's change history is cleared;
// one word pair is noted as a replacement; the session's changes are put
// away (the words added stay in the user's dictionary file).
void StClearHist();
void ReplaceUserWord(const char* word, const char* replacement);
void StResetUserDict(int a, int b);

// What the user chose in the engine's dialog for one unknown word.
enum class TSpellAnswer { Ignore, IgnoreAll, Change, ChangeAll, Add, Cancel };

// The engine's dialog, seen without the toolkit. The dialog code implements
// it and installs its implementation when the program starts; tests install
// doubles.
class TSpellDialog
{
  public:
    virtual ~TSpellDialog() = default;
    // The modal run: shows word with the suggestions and answers the user's
    // choice; for Change and Change All, replacement holds the new text (it
    // starts as the first suggestion, or the word itself).
    virtual TSpellAnswer Run(const std::string& word, const std::vector<std::string>& suggestions,
                             std::string& replacement) = 0;
};
// Installs dialog (not owned) and answers the one installed before. Without
// a dialog every unknown word answers Cancel.
TSpellDialog* SetSpellDialog(TSpellDialog* dialog);

// The engine behind the calls above, replaceable for tests.
class TSpellEngine
{
  public:
    virtual ~TSpellEngine() = default;
    virtual unsigned Init() = 0;
    virtual int GetLastError() = 0;
    virtual void SpellCheck(SpellRequest* request) = 0;
    virtual void Term() = 0;
    virtual void ClearHistory() = 0;
    virtual void ReplaceUserWord(const char* word, const char* replacement) = 0;
    virtual void ResetUserDictionary(int a, int b) = 0;
};

// Installs engine (null puts back the default Hunspell engine, made at its
// first use) and answers the engine that was installed.
std::unique_ptr<TSpellEngine> SetSpellEngine(std::unique_ptr<TSpellEngine> engine);

// The Hunspell engine over the dictionary dictionaryBase + ".aff" and ".dic",
// with the user's own words kept one a line in userDictionary (created with
// its folder when the first word is added). Without the dictionary Init tells
// the user that the spelling checker is not ready, and GetLastError answers 1.
std::unique_ptr<TSpellEngine> MakeHunspellEngine(const std::string& dictionaryBase,
                                                 const std::string& userDictionary);
// The default engine's files: "en_US" in /usr/share/hunspell (else
// /usr/share/myspell), and ConfigFolder() + "user.dic".
std::string DefaultSpellDictionaryBase();
std::string DefaultSpellUserDictionary();

// The message number the Hunspell engine answers: the first number of the
// old platform's registered-message range.
constexpr unsigned kSpellEngineMessage = 0xC000;
