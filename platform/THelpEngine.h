#pragma once
// The help engine, seen without the toolkit. Every call the program makes to
// the help book goes through CallHelpEngine, so that the real engine (a help
// window over the HTML book installed beside the program) and a test double are
// interchangeable. With no engine installed a call shows nothing and answers
// false, as a help engine that could not be started; callers show no message.

#include <functional>
#include <string>

// The requests the program makes of the engine.
enum : unsigned {
    HELP_CONTEXT = 0x0001,    // data: the context number of the topic
    HELP_QUIT = 0x0002,       // close the help window
    HELP_CONTENTS = 0x0003,   // the contents page
    HELP_HELPONHELP = 0x0004, // the page on using help
    HELP_FINDER = 0x000B,     // the contents and the index
    HELP_PARTIALKEY = 0x0105, // the index, searched for key (an empty key opens the search)
};

// helpFile is the program's help path (kvadApp::HelpFilePath); key is used by
// HELP_PARTIALKEY only. Answers true when the engine took the request.
using THelpHandler = std::function<bool(const std::string& helpFile, unsigned command,
                                        unsigned long data, const std::string& key)>;

bool CallHelpEngine(const std::string& helpFile, unsigned command, unsigned long data = 0,
                    const std::string& key = std::string());

// Installs the engine and returns the one it replaces.
THelpHandler SetHelpHandler(THelpHandler handler);

// The topic numbered context (help topics are numbered like the commands).
bool ShowHelpContext(const std::string& helpFile, int context);
bool ShowHelpContents(const std::string& helpFile);
