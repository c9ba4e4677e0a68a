#pragma once
// A spelling engine for tests: it logs every call made on it, and its check
// answers each word it is given by the next step of a script instead of
// asking a user. Installed for as long as the object lives; the engine that
// was installed before comes back when it goes.

#include "platform/TSpellEngine.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class TScriptedSpellEngine
{
  public:
    // Steps, one per word handed to the check: "" asks for the next word,
    // "=text" changes the word to text, "*text" changes it everywhere, "!"
    // ends the check (Cancel). A word with no step left asks for the next.
    std::deque<std::string> script;
    // "Init", "GetLastError", "ClearHistory", "ReplaceUserWord(a,b)",
    // "SpellCheck", "ResetUserDictionary(a,b)", "Term", in order.
    std::vector<std::string> calls;
    // Every word the check was given, in order.
    std::vector<std::string> words;
    // What GetLastError answers.
    int lastError = 0;
    // The message number Init answers.
    unsigned message = 0xC123;
    // Runs once at the start of the check.
    std::function<void()> duringCheck;
    // The owner's answers to the engine's messages, in order.
    std::vector<long> answers;

    TScriptedSpellEngine();
    ~TScriptedSpellEngine();
    TScriptedSpellEngine(const TScriptedSpellEngine&) = delete;
    TScriptedSpellEngine& operator=(const TScriptedSpellEngine&) = delete;

  private:
    class TEngine;
    std::unique_ptr<TSpellEngine> fPrevious;
};
