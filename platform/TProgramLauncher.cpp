/*
 * Turns a command setting into an argument vector and starts it as a child process that nobody
 * waits for. MakeLaunchVector splits the setting and adds the path; LaunchProgram hands the result
 * to the installed handler or, without one, to Spawn. The handler is the only state kept between
 * calls, and while it is set Spawn is not reached. QuoteCommandWord is the reverse of the
 * splitting.
 */
#include "platform/TProgramLauncher.h"

#include <cerrno>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace
{

TProgramLaunchHandler& Handler()
{
    static TProgramLaunchHandler handler;
    return handler;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

TLaunchResult ResultOfError(int error)
{
    switch (error) {
    case 0:
        return TLaunchResult::Started;
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
        return TLaunchResult::NotFound;
    case ENOMEM:
    case EAGAIN:
        return TLaunchResult::NoMemory;
    // A file that exists but may not be executed (EACCES) ends here, not under NotFound.
    default:
        return TLaunchResult::Failed;
    }
}

TLaunchResult Spawn(const std::vector<std::string>& argv)
{
    if (argv.empty() || argv.front().empty())
        return TLaunchResult::NotFound;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers reach into argv's own strings, so argv must stay unchanged until posix_spawnp
    // returns. The null entry added after them marks the end of the list.
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0)
        return TLaunchResult::NoMemory;
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        posix_spawnattr_destroy(&attributes);
        return TLaunchResult::NoMemory;
    }
    // The program outlives a Ctrl+C in the terminal the editor was started
    // from, and gets none of the editor's open files.
#ifdef POSIX_SPAWN_SETSID
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
#endif
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 34)
    // Descriptors 0 to 2 stay open, so the program shares the editor's standard streams.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    pid_t pid = 0;
    // posix_spawnp reports a program that cannot be executed (the C library
    // waits for the exec in the child) as its own error.
    const int error = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return ResultOfError(error);
    // Not waited for, only reaped.
    std::thread([pid] {
        int status = 0;
        // The wait runs in a detached thread so that the caller can go on. A signal can break it
        // off with EINTR, and giving up then would leave a zombie process.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return TLaunchResult::Started;
}

} // namespace

bool SplitCommandWords(const std::string& text, std::vector<std::string>& words)
{
    words.clear();
    std::string word;
    // Tells an empty word from no word: a pair of quotes sets it while word stays empty, so ''
    // gives a word and two blanks in a row give none.
    bool inWord = false;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (IsBlank(c)) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else if (c == '\\') {
            if (i + 1 < n) {
                ++i;
                // A joined line end skips the inWord below, so on its own it starts no word.
                if (text[i] == '\n')
                    continue;
                word += text[i];
            } else {
                word += c;
            }
            inWord = true;
        } else if (c == '\'') {
            const std::size_t close = text.find('\'', i + 1);
            if (close == std::string::npos) {
                words.clear();
                return false;
            }
            word.append(text, i + 1, close - i - 1);
            // Now at the closing quote, which the loop's own ++i steps past.
            i = close;
            inWord = true;
        } else if (c == '"') {
            std::size_t j = i + 1;
            for (; j < n && text[j] != '"'; ++j) {
                if (text[j] == '\\' && j + 1 < n) {
                    const char next = text[j + 1];
                    // Before other characters the backslash is kept: "a\b" in double quotes gives
                    // all three characters, while \" gives the quote alone.
                    if (next == '$' || next == '`' || next == '"' || next == '\\') {
                        word += next;
                        ++j;
                        continue;
                    }
                    if (next == '\n') {
                        ++j;
                        continue;
                    }
                }
                word += text[j];
            }
            if (j >= n) {
                words.clear();
                return false;
            }
            i = j;
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return true;
}

std::string QuoteCommandWord(const std::string& word)
{
    bool plain = !word.empty();
    for (const char c : word) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '/' || c == '.' || c == '_' || c == '-' ||
                          c == '+' || c == ',' || c == ':' || c == '@' || c == '%' || c == '=';
        if (!safe) {
            plain = false;
            break;
        }
    }
    if (plain)
        return word;
    std::string quoted = "'";
    for (const char c : word) {
        // A quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
        // opens them again: it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

bool MakeLaunchVector(const std::string& command, const std::string& path,
                      std::vector<std::string>& argv)
{
    if (!SplitCommandWords(command, argv) || argv.empty())
        return false;
    // The path is added after the splitting, so blanks and quotes in it need no quoting. A path
    // "-x.txt" becomes "./-x.txt".
    if (!path.empty())
        argv.push_back(path.front() == '-' ? "./" + path : path);
    return true;
}

TLaunchResult LaunchProgram(const std::vector<std::string>& argv)
{
    if (const TProgramLaunchHandler& handler = Handler())
        return handler(argv);
    return Spawn(argv);
}

TProgramLaunchHandler SetProgramLaunchHandler(TProgramLaunchHandler handler)
{
    // The caller gets the old handler and can put it back with a second call.
    return std::exchange(Handler(), std::move(handler));
}
