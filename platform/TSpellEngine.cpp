/*
 * Checks the spelling of words handed over one at a time in a shared request, using a Hunspell
 * dictionary, and passes the user's replacements back to the window that owns the text. The free
 * functions forward to one installed engine, which is made on demand when the slot is empty. Init
 * has to come before a check, since it loads the dictionary and the user's own words; without a
 * dictionary SpellCheck returns at once. Words stay in code page 1252 in the request, the
 * session's records and the user's file, and are converted only on the way into and out of
 * Hunspell.
 */
#include "platform/TSpellEngine.h"

#include "platform/CodePage1252.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"

#include <hunspell/hunspell.hxx>

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <utility>

namespace
{

// The text of a buffer of size bytes, which need not hold a zero.
std::string ReadBuffer(const char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return std::string();
    // strnlen stops at the first zero or at size, so a full buffer of 256 bytes without a zero
    // gives a word of 256 bytes and nothing past it is read.
    return std::string(buffer, strnlen(buffer, std::size_t(size)));
}

// Puts text into a buffer of size bytes, cut so that its zero fits.
void WriteBuffer(char* buffer, int size, const std::string& text)
{
    if (buffer == nullptr || size <= 0)
        return;
    // With size 4, "hello" gives n = 3: "hel" is copied and the last byte becomes the zero. A
    // shorter text has the whole rest of the buffer cleared, so nothing of an earlier, longer
    // replacement remains.
    const std::size_t n = std::min(text.size(), std::size_t(size - 1));
    std::memcpy(buffer, text.data(), n);
    std::memset(buffer + n, 0, std::size_t(size) - n);
}

TSpellDialog* gDialog = nullptr;

class THunspellEngine : public TSpellEngine
{
  public:
    THunspellEngine(std::string dictionaryBase, std::string userDictionary)
        : fDictionaryBase(std::move(dictionaryBase)), fUserDictionary(std::move(userDictionary))
    {
    }

    unsigned Init() override
    {
        // A failed load leaves fHunspell null, so a later Init tries again; a loaded dictionary is
        // kept.
        if (!fHunspell)
            Load();
        if (!fHunspell)
            ShowMessageBox("The spelling checker is not ready: no dictionary was found.\r"
                           "It looked for \"" +
                               fDictionaryBase +
                               ".dic\". Install a Hunspell dictionary "
                               "(the package hunspell-en-us) to check spelling.",
                           "", MB_OK | MB_ICONEXCLAMATION);
        // The number is answered even when no dictionary was found, so the caller learns of the
        // failure only from GetLastError.
        return kSpellEngineMessage;
    }

    int GetLastError() override { return fHunspell ? 0 : 1; }

    void SpellCheck(SpellRequest* request) override
    {
        if (!fHunspell || request == nullptr || request->fWindow == nullptr)
            return;
        for (;;) {
            // The buffer is read afresh on every round, because the owner puts the next word into
            // it while it handles the message at the end of the loop.
            const std::string word = ReadBuffer(request->fWord, request->fWordSize);
            if (!word.empty() && !IsKnown(word)) {
                const std::vector<std::string> suggestions = Suggest(word);
                std::string replacement = word;
                // An earlier choice for the same word goes before Hunspell's first suggestion. It
                // is only offered: the dialog still runs, and may alter replacement through the
                // reference.
                if (auto noted = fHistory.find(word); noted != fHistory.end())
                    replacement = noted->second;
                else if (!suggestions.empty())
                    replacement = suggestions.front();
                const TSpellAnswer answer = gDialog != nullptr
                                                ? gDialog->Run(word, suggestions, replacement)
                                                : TSpellAnswer::Cancel;
                switch (answer) {
                case TSpellAnswer::Cancel:
                    return;
                case TSpellAnswer::Ignore:
                    break;
                case TSpellAnswer::IgnoreAll:
                    fIgnored.insert(word);
                    break;
                case TSpellAnswer::Add:
                    AddUserWord(word);
                    break;
                case TSpellAnswer::Change:
                case TSpellAnswer::ChangeAll:
                    // An empty or unchanged text sends no replacement: Change on "teh" with "teh"
                    // left in place goes on to the next word as Ignore does.
                    if (!replacement.empty() && replacement != word) {
                        fHistory[word] = replacement;
                        WriteBuffer(request->fReplacement, request->fReplacementSize, replacement);
                        request->fFlags =
                            answer == TSpellAnswer::Change ? SC_REPLACEWORD : SC_REPLACEALL;
                        // This message delivers the replacement and its answer is not looked at;
                        // the request for the next word is a second message, sent below.
                        request->fWindow->SendSpellMessage(kSpellEngineMessage);
                    }
                    break;
                }
            }
            // Flags and replacement are cleared first, so that the request for the next word does
            // not carry the action of the message before it.
            request->fFlags = 0;
            WriteBuffer(request->fReplacement, request->fReplacementSize, std::string());
            // The owner writes the next word; 0 says the words have run out.
            if (request->fWindow->SendSpellMessage(kSpellEngineMessage) == 0)
                return;
        }
    }

    // The dictionary stays loaded, so a following Init has nothing to load.
    void Term() override {}

    // Words under Ignore All stay ignored; only ResetUserDictionary clears both records.
    void ClearHistory() override { fHistory.clear(); }

    void ReplaceUserWord(const char* word, const char* replacement) override
    {
        if (word != nullptr && replacement != nullptr && *word != 0)
            fHistory[word] = replacement;
    }

    void ResetUserDictionary(int, int) override
    {
        fIgnored.clear();
        fHistory.clear();
    }

  private:
    void Load()
    {
        const std::string aff = fDictionaryBase + ".aff";
        const std::string dic = fDictionaryBase + ".dic";
        // Both files must be there before Hunspell is constructed; otherwise fHunspell stays null,
        // which is what Init and GetLastError test.
        if (!IsRegularFile(aff) || !IsRegularFile(dic))
            return;
        fHunspell = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
        fUtf8 = fHunspell->get_dict_encoding() == "UTF-8";
        // If the user's file does not exist yet, the stream fails to open and the loop adds
        // nothing.
        std::ifstream in(fUserDictionary);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty())
                fHunspell->add(ToDictionary(line));
        }
    }

    std::string ToDictionary(const std::string& text) const
    {
        return fUtf8 ? CodePage1252ToUtf8(text) : text;
    }

    bool IsKnown(const std::string& word)
    {
        // Ignored words are compared in the page's own bytes, as SpellCheck stored them, before
        // any conversion for Hunspell.
        return fIgnored.count(word) != 0 || fHunspell->spell(ToDictionary(word));
    }

    std::vector<std::string> Suggest(const std::string& word)
    {
        std::vector<std::string> answer;
        for (const std::string& suggestion : fHunspell->suggest(ToDictionary(word))) {
            if (!fUtf8) {
                answer.push_back(suggestion);
                continue;
            }
            bool complete = true;
            std::string text = Utf8ToCodePage1252(suggestion, &complete);
            // A suggestion the code page cannot hold could not go into the page.
            if (complete && !text.empty())
                answer.push_back(text);
        }
        return answer;
    }

    // The word is known from now on, and in every later run of the program.
    void AddUserWord(const std::string& word)
    {
        fHunspell->add(ToDictionary(word));
        // An ofstream creates a file but not its folder, so the folder has to come first.
        MakeFolders(FolderOf(fUserDictionary));
        std::ofstream out(fUserDictionary, std::ios::app);
        // The word is written unconverted because Load converts each line as it reads it;
        // converting here too would encode accented letters twice with a UTF-8 dictionary.
        out << word << '\n';
    }

    std::string fDictionaryBase;
    std::string fUserDictionary;
    std::unique_ptr<Hunspell> fHunspell;
    bool fUtf8 = false;
    // Ignore All of this session.
    std::set<std::string> fIgnored;
    // The replacements chosen in this session, offered first when the word
    // comes again.
    std::map<std::string, std::string> fHistory;
};

std::unique_ptr<TSpellEngine>& InstalledEngine()
{
    static std::unique_ptr<TSpellEngine> engine;
    return engine;
}

TSpellEngine& Engine()
{
    // The reference is to the slot itself, so an engine made here stays installed for later calls.
    // It starts without a dictionary until its Init runs.
    std::unique_ptr<TSpellEngine>& engine = InstalledEngine();
    if (!engine)
        engine = MakeHunspellEngine(DefaultSpellDictionaryBase(), DefaultSpellUserDictionary());
    return *engine;
}

} // namespace

std::string DefaultSpellDictionaryBase()
{
    // The first folder holding the .dic file wins; the .aff file beside it is checked only in
    // Load.
    for (const char* folder : {"/usr/share/hunspell/", "/usr/share/myspell/"}) {
        const std::string base = std::string(folder) + "en_US";
        if (IsRegularFile(base + ".dic"))
            return base;
    }
    // With neither file found a path is still answered, and Init names it in its message to the
    // user.
    return "/usr/share/hunspell/en_US";
}

std::string DefaultSpellUserDictionary()
{
    return ConfigFolder() + "user.dic";
}

std::unique_ptr<TSpellEngine> MakeHunspellEngine(const std::string& dictionaryBase,
                                                 const std::string& userDictionary)
{
    return std::make_unique<THunspellEngine>(dictionaryBase, userDictionary);
}

std::unique_ptr<TSpellEngine> SetSpellEngine(std::unique_ptr<TSpellEngine> engine)
{
    // Ownership of the old engine passes to the caller, with its dictionary and session records,
    // so it can be installed again later.
    std::unique_ptr<TSpellEngine> old = std::move(InstalledEngine());
    InstalledEngine() = std::move(engine);
    return old;
}

TSpellDialog* SetSpellDialog(TSpellDialog* dialog)
{
    return std::exchange(gDialog, dialog);
}

unsigned SCEngineInit()
{
    return Engine().Init();
}

int SCEngineGetLastError()
{
    return Engine().GetLastError();
}

void SCEngineSpellCheck(SpellRequest* request)
{
    Engine().SpellCheck(request);
}

void SCEngineTerm()
{
    Engine().Term();
}

void StClearHist()
{
    Engine().ClearHistory();
}

void ReplaceUserWord(const char* word, const char* replacement)
{
    Engine().ReplaceUserWord(word, replacement);
}

void StResetUserDict(int a, int b)
{
    Engine().ResetUserDictionary(a, b);
}
