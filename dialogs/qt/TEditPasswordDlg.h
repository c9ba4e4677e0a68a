#pragma once
// "Web Page Password Protection" (dialog 8): the question (edit 101) and the
// answer (edit 102) that protect a published page. They live in the page's
// password file beside it (the page's path with the extension "psw"), a
// profile file with the section "Security Data" and the keys "Question" and
// "Answer", which the page root reads whenever it writes the page.
//
// Only the printable ASCII characters but the double quote and the backslash
// can be typed. OK refuses a question without an answer and a text with "--"
// (either would spoil the comment that carries them in the page), gives an
// answer without a question the question "Password?", writes both keys and
// ends with 1; a file that cannot be written is reported and the dialog stays
// open. Cancel and closing end with 2 and write nothing.
//
// The file holds the answer in clear: it is created readable and writable by
// its owner only (0600) and made so when it is written again. It is never
// written through a symbolic link, nor when its name is taken by anything but
// a regular file.

#include "dialogs/qt/TDialog.h"
#include "document/TStorageObjectMain.h"

#include <string>

class TEditPasswordDlg : public TDialog
{
    Q_OBJECT

  public:
    enum : int { IdQuestion = 101, IdAnswer = 102 };
    // The characters that can be typed into either field, each by itself.
    static const char* const kAllowedCharacters;
    // The most characters of a question and of an answer the dialog takes and
    // reads back: those the page's comment reads, so that both agree.
    static constexpr std::size_t kQuestionLimit = TStorageObjectMain::kPasswordQuestionLimit;
    static constexpr std::size_t kAnswerLimit = TStorageObjectMain::kPasswordAnswerLimit;
    static const char* const kSection;
    static const char* const kQuestionKey;
    static const char* const kAnswerKey;
    // The question an answer alone gets.
    static const char* const kDefaultQuestion;
    static const char* const kMissingAnswerMessage;
    static const char* const kDoubleHyphenMessage;

    // pagePath: the full path of the page (a copy is kept).
    TEditPasswordDlg(QWidget* parent, const std::string& pagePath);

    // The password file of the page at pagePath.
    static std::string PasswordFilePath(const std::string& pagePath);

    // The question and answer of the file at path; both empty when it is
    // missing or not a regular file.
    static void ReadPasswordFile(const std::string& path, std::string& question,
                                 std::string& answer);

    enum class TWriteResult {
        Written,
        NotAFile, // the name is taken by a link, a folder or a device: nothing written
        Failed,   // the file could not be written; what was there before stays
    };
    // Writes both keys into the file at path, creating it (0600) when it is
    // missing and keeping its other lines.
    static TWriteResult WritePasswordFile(const std::string& path, const std::string& question,
                                          const std::string& answer);

    const std::string& FilePath() const { return fFilePath; }

  protected:
    void SetupWindow() override;
    void CmOk() override;

  private:
    std::string fFilePath;
};
