/*
 * Holds the page dialogs' constant layouts and the help text shown in one of them. Each private
 * control table feeds one public template, which adds the dialog id, caption, font, size and
 * frame. The help text is defined ahead of the tables because kPagePasswordControls reads the
 * pointer while it is being initialized, and objects in one source file are initialized in order
 * of definition.
 */
#include "resources/PageDialogTemplates.h"

#include <iterator>

// The comma rule is the page writer's: an answer with commas is a list of
// answers that are all accepted.
const char* const kPagePasswordHelpText =
    "The question and its answer are put into your published page. A visitor of the page must "
    "answer the question before the page is shown. Separate several accepted answers with "
    "commas.\r\r"
    "For example:  What is the name of my dog?  with the answer:  Rex, Rexie\r"
    "Or as a password:  Password?  with the answer:  blue-harbour7\r\r"
    "Leave both fields empty to remove the protection.";

namespace
{

// Edit 102 holds the title and 101 is a button, the reverse of kBackgroundImageControls, where 101
// is the edit.
const TDialogControl kPageTitleControls[] = {
    {-1, TControlKind::LText, "Page title:", 7, 8, 150, 8, 0},
    {102, TControlKind::Edit, "", 7, 19, 216, 12, kCtlAutoHScroll},
    {101, TControlKind::PushButton, "Advanced Header Info...", 7, 45, 90, 14, 0},
    {1, TControlKind::DefPushButton, "OK", 117, 45, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 173, 45, 50, 14, 0},
};

// Both edits keep Enter for line breaks through kCtlWantReturn; without it, Enter would press the
// default OK button in the middle of typing.
const TDialogControl kDocumentInfoControls[] = {
    {-1, TControlKind::LText, "Head elements (Optional)", 7, 7, 200, 8, 0},
    {128, TControlKind::Edit, "", 7, 17, 246, 62, kCtlMultiline | kCtlAutoVScroll | kCtlWantReturn},
    {-1, TControlKind::LText, "Body properties (Optional)", 7, 86, 200, 8, 0},
    {129, TControlKind::Edit, "", 7, 96, 246, 50, kCtlMultiline | kCtlAutoVScroll | kCtlWantReturn},
    {1, TControlKind::DefPushButton, "OK", 147, 156, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 203, 156, 50, 14, 0},
};

const TDialogControl kBackgroundImageControls[] = {
    {-1, TControlKind::LText, "Background image file:", 7, 8, 150, 8, 0},
    {101, TControlKind::Edit, "", 7, 19, 160, 12, kCtlAutoHScroll},
    {102, TControlKind::PushButton, "Browse...", 173, 18, 50, 14, 0},
    {1, TControlKind::DefPushButton, "OK", 117, 45, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 173, 45, 50, 14, 0},
};

// The help text gets 84 units, about ten lines at 8 units each, and ends at y 91, 7 above the
// question label. One more line means adding 8 to the text height, to the y of each row below it
// and to the dialog height, 181 to 189.
const TDialogControl kPagePasswordControls[] = {
    {-1, TControlKind::LText, kPagePasswordHelpText, 7, 7, 246, 84, 0},
    {-1, TControlKind::LText, "Question:", 7, 98, 100, 8, 0},
    {101, TControlKind::Edit, "", 7, 108, 246, 12, kCtlAutoHScroll},
    {-1, TControlKind::LText, "Answer:", 7, 126, 100, 8, 0},
    {102, TControlKind::Edit, "", 7, 136, 246, 12, kCtlAutoHScroll},
    {1, TControlKind::DefPushButton, "OK", 147, 160, 50, 14, 0},
    {2, TControlKind::PushButton, "Cancel", 203, 160, 50, 14, 0},
};

} // namespace

// clang-format off
const TDialogTemplate kPageTitleDialog = {
    37, "Web Page Title and Bookmark", kDialogFontFace, kDialogFontPoints, 0, 0, 230, 66,
    kDlgModalFrame, kPageTitleControls, std::size(kPageTitleControls)};

// This 1 is the dialog's id and is unrelated to control id 1, the OK button.
const TDialogTemplate kDocumentInfoDialog = {
    1, "Document information", kDialogFontFace, kDialogFontPoints, 0, 0, 260, 177,
    kDlgModalFrame, kDocumentInfoControls, std::size(kDocumentInfoControls)};

const TDialogTemplate kBackgroundImageDialog = {
    56, "Set Background Image", kDialogFontFace, kDialogFontPoints, 0, 0, 230, 66,
    kDlgModalFrame, kBackgroundImageControls, std::size(kBackgroundImageControls)};

const TDialogTemplate kPagePasswordDialog = {
    8, "Web Page Password Protection", kDialogFontFace, kDialogFontPoints, 0, 0, 260, 181,
    kDlgModalFrame, kPagePasswordControls, std::size(kPagePasswordControls)};
// clang-format on
