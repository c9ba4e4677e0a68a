/*
 * Lets the user edit the question and answer of a page and keeps them in a profile file beside it.
 * Set-up fills the two edits from that file; OK takes the texts back, cuts and checks them, then
 * hands them to the writer. The writer first makes sure that the name holds a regular, owner-only
 * file and only then opens it as a profile. Reading and writing are static and work on a path
 * alone, so they need no open dialog. The result of the write decides whether the dialog ends or
 * stays.
 */
#include "dialogs/qt/TEditPasswordDlg.h"

#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/TProfile.h"
#include "platform/TValidator.h"
#include "resources/CommandIds.h"
#include "resources/PageDialogTemplates.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

const char* const TEditPasswordDlg::kAllowedCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789`~!@#$%^&*()_+=-|';:/.,<>?[]}{ ";
const char* const TEditPasswordDlg::kSection = "Security Data";
const char* const TEditPasswordDlg::kQuestionKey = "Question";
const char* const TEditPasswordDlg::kAnswerKey = "Answer";
const char* const TEditPasswordDlg::kDefaultQuestion = "Password?";
const char* const TEditPasswordDlg::kMissingAnswerMessage = "missing answer error";
const char* const TEditPasswordDlg::kDoubleHyphenMessage =
    "The question and the answer cannot hold two hyphens in a row (\"--\"): they would end the "
    "comment that carries them in the page.";

namespace
{

constexpr mode_t kOwnerOnly = 0600;

// Puts value in place of the first "%s" by plain text replacement, so a percent sign inside a path
// is not taken for a format.
std::string Substitute(const char* format, const std::string& value)
{
    std::string text(format);
    const std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

// Makes sure a regular file of that name exists, readable by its owner only,
// without following a link at the name. Missing, it is created empty.
TEditPasswordDlg::TWriteResult PrepareFile(const std::string& path)
{
    using TWriteResult = TEditPasswordDlg::TWriteResult;
    struct stat st;
    // lstat looks at the name itself, so a link is NotAFile even when it leads to a regular file.
    // When lstat fails, as for a missing file, the open below decides.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return TWriteResult::NotAFile;
    // O_NOFOLLOW: a link put there since is refused; O_NONBLOCK: a pipe
    // put there cannot hold the program.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kOwnerOnly);
    if (fd < 0)
        return errno == ELOOP ? TWriteResult::NotAFile : TWriteResult::Failed;
    // From here the checks go through the descriptor, so they concern the very file that was
    // opened, whatever the name leads to by now. An old file with mode 0644 is narrowed to 0600;
    // one already at 0600 skips the fchmod.
    TWriteResult result = TWriteResult::Written;
    if (::fstat(fd, &st) != 0)
        result = TWriteResult::Failed;
    else if (!S_ISREG(st.st_mode))
        result = TWriteResult::NotAFile;
    else if ((st.st_mode & 07777) != kOwnerOnly && ::fchmod(fd, kOwnerOnly) != 0)
        result = TWriteResult::Failed;
    // A failing close counts only when nothing went wrong before, so an earlier NotAFile keeps its
    // own message.
    if (::close(fd) != 0 && result == TWriteResult::Written)
        result = TWriteResult::Failed;
    return result;
}

} // namespace

TEditPasswordDlg::TEditPasswordDlg(QWidget* parent, const std::string& pagePath)
    : TDialog(parent, kPagePasswordDialog), fFilePath(PasswordFilePath(pagePath))
{
    SetValidator(IdQuestion, std::make_unique<TFilterValidator>(kAllowedCharacters));
    SetValidator(IdAnswer, std::make_unique<TFilterValidator>(kAllowedCharacters));
    SetTextLimit(IdQuestion, int(kQuestionLimit));
    SetTextLimit(IdAnswer, int(kAnswerLimit));
    SetHelpContext(CM_FILEPAGEPASSWORD);
}

std::string TEditPasswordDlg::PasswordFilePath(const std::string& pagePath)
{
    return ReplaceExtension(pagePath, "psw");
}

void TEditPasswordDlg::ReadPasswordFile(const std::string& path, std::string& question,
                                        std::string& answer)
{
    // Cleared first, so that the early return leaves none of the caller's old text behind.
    question.clear();
    answer.clear();
    // Anything but a regular file (a pipe, a device) could hold the program.
    if (!IsRegularFile(path))
        return;
    TProfileFile file(path);
    // The buffer sizes count a terminating zero.
    question = file.GetString(kSection, kQuestionKey, "", kQuestionLimit + 1);
    answer = file.GetString(kSection, kAnswerKey, "", kAnswerLimit + 1);
}

TEditPasswordDlg::TWriteResult TEditPasswordDlg::WritePasswordFile(const std::string& path,
                                                                   const std::string& question,
                                                                   const std::string& answer)
{
    const TWriteResult prepared = PrepareFile(path);
    if (prepared != TWriteResult::Written)
        return prepared;
    // The file is replaced through a temporary file that takes the mode of
    // the one it replaces, owner-only now.
    TProfileFile file(path);
    // The chain stops at the first failure, so Flush runs only after both keys were taken.
    if (!file.WriteString(kSection, kQuestionKey, question) ||
        !file.WriteString(kSection, kAnswerKey, answer) || !file.Flush())
        return TWriteResult::Failed;
    return TWriteResult::Written;
}

void TEditPasswordDlg::SetupWindow()
{
    TDialog::SetupWindow();
    std::string question, answer;
    ReadPasswordFile(fFilePath, question, answer);
    SetControlText(IdQuestion, question);
    SetControlText(IdAnswer, answer);
    FocusControl(IdQuestion);
}

void TEditPasswordDlg::CmOk()
{
    // A text put into a field other than by typing meets the typing rule here.
    if (!CanClose())
        return;
    // Cut to the lengths that ReadPasswordFile asks for, so that what is saved here can be read
    // back whole.
    std::string question = GetControlText(IdQuestion).substr(0, kQuestionLimit);
    const std::string answer = GetControlText(IdAnswer).substr(0, kAnswerLimit);
    // A question alone is refused, but two empty fields pass all the checks and are written as two
    // empty values.
    if (!question.empty() && answer.empty()) {
        ShowMessageBox(kMissingAnswerMessage, "", MB_OK | MB_ICONINFORMATION);
        FocusControl(IdAnswer);
        return;
    }
    if (question.find("--") != std::string::npos || answer.find("--") != std::string::npos) {
        ShowMessageBox(kDoubleHyphenMessage, "", MB_OK | MB_ICONINFORMATION);
        // When both texts hold "--", the focus goes to the question.
        FocusControl(question.find("--") != std::string::npos ? IdQuestion : IdAnswer);
        return;
    }
    // An empty question with the answer "cat" is saved as "Password?" and "cat".
    if (question.empty() && !answer.empty())
        question = kDefaultQuestion;

    // Only Written ends the dialog; after either failure it stays open with the typed texts, for
    // another try.
    switch (WritePasswordFile(fFilePath, question, answer)) {
    case TWriteResult::Written:
        EndDialog(kIdOK);
        return;
    case TWriteResult::NotAFile:
        ShowMessageBox(Substitute("The page password file \"%s\" is not a regular file.\rThe "
                                  "password is not saved.",
                                  fFilePath),
                       "", MB_OK | MB_ICONEXCLAMATION);
        return;
    case TWriteResult::Failed:
        ShowMessageBox(Substitute("The page password file \"%s\" could not be written.\rThe "
                                  "password is not saved.",
                                  fFilePath),
                       "", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
}
