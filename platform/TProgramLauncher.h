#pragma once
// Starting an outside program (the browser, the text editor) with an argument
// vector, never through a shell, and without waiting for it. A setting that
// names the program is split into words the way a POSIX shell splits a
// command's words, but nothing in it is expanded: no variables, no commands,
// no file-name patterns, no "~", no redirections; ';', '|' and '&' are plain
// characters. Whatever the page's path holds, it reaches the program as one
// argument.
//
// Every launch goes through LaunchProgram, so that a test can install a
// handler that checks the argument vector and scripts the outcome.

#include <functional>
#include <string>
#include <vector>

enum class TLaunchResult {
    Started,  // the program runs; the system does not watch it
    NotFound, // no program at that name or path (or the setting names none)
    NoMemory, // the system could not make the process
    Failed,   // any other reason
};

// Splits text into words by the shell's quoting rules: blanks, tabs and line
// ends separate words; a backslash outside quotes takes the next character
// as it is (a backslash before a line end joins the lines); '...' takes
// everything up to the next ' as it is; inside "..." a backslash escapes
// only $ ` " \ and the line end. "" and '' make an empty word. False, and
// words empty, when a quote is left open.
bool SplitCommandWords(const std::string& text, std::vector<std::string>& words);

// word written so that SplitCommandWords gives it back as one word: as it is
// when it holds only characters that need no quoting, else in single quotes.
std::string QuoteCommandWord(const std::string& word);

// The argument vector of a launch: the words of command, then path as one
// more argument. An empty path adds nothing (a page that was never saved); a
// path that starts with '-' gets "./" before it, so that the program cannot
// take the file for one of its options. False when command names no program
// (no words, or a quote left open).
bool MakeLaunchVector(const std::string& command, const std::string& path,
                      std::vector<std::string>& argv);

// Starts argv[0] (looked for along PATH when it holds no '/') with argv as
// its arguments, in a session of its own, and returns at once. The process
// is reaped when it ends, so that no finished program is left behind. An
// empty argv is NotFound.
TLaunchResult LaunchProgram(const std::vector<std::string>& argv);

using TProgramLaunchHandler = std::function<TLaunchResult(const std::vector<std::string>& argv)>;

// Installs the handler (an empty one restores the real launch) and returns
// the one it replaces.
TProgramLaunchHandler SetProgramLaunchHandler(TProgramLaunchHandler handler);
