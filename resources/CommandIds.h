/*
 * Keeps one list of commands and expands it twice, first into integer constants and then into a
 * table of number and name pairs. The list is a macro that takes another macro, X, and applies it
 * to each row, so a new row reaches the constants, the table, its count and the name lookup
 * together. Each expansion defines its row macro just before use and drops it just after.
 * CommandName walks the finished table to turn a number back into a name. Everything here is fixed
 * at compile time, so there is no set-up call and no state that changes.
 */
#pragma once
// Command ids of the menus, accelerators and tool-bar buttons. Help topics are
// numbered like the commands: help mode sends the command id as the context
// number, so these numbers are part of the help book's contract too.
//
// CM_EDITSPARE, CM_PAGESPARE1 and CM_PAGESPARE2 are sent by keys of the
// accelerator tables and handled nowhere; the other spares are sent by
// nothing. They keep their numbers so that no new command takes them.

#include <cstddef>

// One row per command: X(name, id). No two rows share a name or an id.
#define QUILLFEN_COMMAND_IDS(X)                                                                    \
    /* application (main window) */                                                                \
    X(CM_FILENEW, 24331)                                                                           \
    X(CM_FILEOPEN, 24332)                                                                          \
    X(CM_FILEIMPORTTEXT, 19127)                                                                    \
    X(CM_FILERECENT1, 10597)                                                                       \
    X(CM_FILERECENT2, 10598)                                                                       \
    X(CM_FILERECENT3, 10599)                                                                       \
    X(CM_FILERECENT4, 10600)                                                                       \
    X(CM_FILERECENT5, 10601)                                                                       \
    X(CM_FILERECENT6, 10602)                                                                       \
    X(CM_CHOOSEPROPFONT, 24503)                                                                    \
    X(CM_CHOOSEFIXEDFONT, 24504)                                                                   \
    X(CM_INSERTCHARACTERS, 24505)                                                                  \
    X(CM_VIEWPREFERENCES, 24506)                                                                   \
    X(CM_HELPCONTENTS, 2001)                                                                       \
    X(CM_HELPHOWTOUSE, 2002)                                                                       \
    X(CM_HELPSEARCH, 2003)                                                                         \
    X(CM_HELPABOUT, 2009)                                                                          \
    X(CM_APPSPARE, 19123)                                                                          \
    X(CM_EXIT, 24310)                                                                              \
    /* MDI client */                                                                               \
    X(CM_WINDOWCASCADE, 24361)                                                                     \
    X(CM_WINDOWTILE, 24362)                                                                        \
    X(CM_WINDOWARRANGEICONS, 24364)                                                                \
    X(CM_WINDOWCLOSEALL, 24365)                                                                    \
    /* page window and view: documents */                                                          \
    X(CM_DOCOPTIONS, 10603)                                                                        \
    X(CM_FILESAVE, 24333)                                                                          \
    X(CM_FILESAVEAS, 24334)                                                                        \
    X(CM_FILECLOSE, 24339)                                                                         \
    X(CM_FILERELOAD, 102)                                                                          \
    X(CM_FILESAVETEXT, 24336)                                                                      \
    X(CM_FILEPRINT, 24337)                                                                         \
    X(CM_FILESPARE, 24338)                                                                         \
    X(CM_FILESPARE2, 24340)                                                                        \
    X(CM_FILEPAGETITLE, 10201)                                                                     \
    X(CM_FILEPAGEPASSWORD, 19145)                                                                  \
    X(CM_VIEWBROWSER, 24510)                                                                       \
    X(CM_VIEWHTMLTEXT, 24511)                                                                      \
    /* colours and background */                                                                   \
    X(CM_COLORBACKGROUNDIMAGE, 10224)                                                              \
    X(CM_COLORSHOWBACKGROUND, 10595)                                                               \
    X(CM_TOGGLEBACKGROUND, 18004)                                                                  \
    X(CM_COLORTEXT, 24500)                                                                         \
    X(CM_COLORBACKGROUND, 24501)                                                                   \
    X(CM_COLORLINK, 24502)                                                                         \
    X(CM_COLORVISITEDLINK, 24507)                                                                  \
    X(CM_COLORACTIVELINK, 24508)                                                                   \
    X(CM_COLORBLINK, 24512)                                                                        \
    X(CM_COLORTARGET, 19109)                                                                       \
    /* inserting */                                                                                \
    X(CM_INSERTHEADER, 10202)                                                                      \
    X(CM_INSERTTEXT, 10204)                                                                        \
    X(CM_INSERTRAWHTML, 10208)                                                                     \
    X(CM_INSERTRULE, 10220)                                                                        \
    X(CM_INSERTFORM, 10209)                                                                        \
    X(CM_INSERTLIST, 10205)                                                                        \
    X(CM_INSERTLISTITEM, 10206)                                                                    \
    X(CM_INSERTIMAGE, 10207)                                                                       \
    X(CM_INSERTCOUNTER, 19146)                                                                     \
    X(CM_INSERTCHECKBOX, 19115)                                                                    \
    X(CM_INSERTHIDDENFIELD, 19116)                                                                 \
    X(CM_INSERTMULTILINEFIELD, 19117)                                                              \
    X(CM_INSERTPASSWORDFIELD, 19118)                                                               \
    X(CM_INSERTRADIOBUTTON, 19119)                                                                 \
    X(CM_INSERTRESETBUTTON, 19120)                                                                 \
    X(CM_INSERTSUBMITBUTTON, 19121)                                                                \
    X(CM_INSERTTEXTFIELD, 19122)                                                                   \
    X(CM_INSERTINPUT, 104)                                                                         \
    X(CM_PAGESPARE1, 105)                                                                          \
    X(CM_PAGESPARE2, 106)                                                                          \
    /* deleting and editing */                                                                     \
    X(CM_DELETEELEMENT, 10020)                                                                     \
    X(CM_DELETEELEMENT2, 10021)                                                                    \
    X(CM_DELETELIST, 10022)                                                                        \
    X(CM_DELETEELEMENT3, 10023)                                                                    \
    X(CM_DELETETHISELEMENT, 10025)                                                                 \
    X(CM_DELETELISTITEM, 10404)                                                                    \
    X(CM_EDITDELETE, 19128)                                                                        \
    X(CM_EDITUNDELETE, 24321)                                                                      \
    X(CM_EDITCUT, 24322)                                                                           \
    X(CM_EDITCOPY, 24323)                                                                          \
    X(CM_EDITPASTE, 24324)                                                                         \
    X(CM_EDITSPARE, 24329)                                                                         \
    X(CM_EDITUNSELECTALL, 19126)                                                                   \
    X(CM_EDITFIND, 24351)                                                                          \
    X(CM_EDITREPLACE, 24352)                                                                       \
    X(CM_EDITFINDNEXT, 24353)                                                                      \
    X(CM_EDITSPELLING, 19114)                                                                      \
    X(CM_TOOLBOLD, 19124)                                                                          \
    X(CM_TOOLITALIC, 19125)                                                                        \
    X(CM_FORMATFORMITEM, 19108)                                                                    \
    /* character styles of the selected text */                                                    \
    X(CM_TEXTEM, 10001)                                                                            \
    X(CM_TEXTSTRONG, 10002)                                                                        \
    X(CM_TEXTCODE, 10003)                                                                          \
    X(CM_TEXTKBD, 10004)                                                                           \
    X(CM_TEXTVAR, 10005)                                                                           \
    X(CM_TEXTSAMP, 10006)                                                                          \
    X(CM_TEXTCITE, 10007)                                                                          \
    X(CM_TEXTDFN, 10008)                                                                           \
    X(CM_TEXTBOLD, 10009)                                                                          \
    X(CM_TEXTITALIC, 10010)                                                                        \
    X(CM_TEXTTT, 10011)                                                                            \
    X(CM_TEXTUNDERLINE, 10012)                                                                     \
    X(CM_TEXTPLAIN, 10013)                                                                         \
    X(CM_COMBINESTYLESON, 10014)                                                                   \
    X(CM_COMBINESTYLESOFF, 10015)                                                                  \
    X(CM_SETFONTSIZE, 10221)                                                                       \
    X(CM_TEXTBLINK, 10222)                                                                         \
    X(CM_SPAREFORMAT, 10223)                                                                       \
    /* paragraph formats of the whole text element */                                              \
    X(CM_FORMATH1, 10101)                                                                          \
    X(CM_FORMATH2, 10102)                                                                          \
    X(CM_FORMATH3, 10103)                                                                          \
    X(CM_FORMATH4, 10104)                                                                          \
    X(CM_FORMATH5, 10105)                                                                          \
    X(CM_FORMATH6, 10106)                                                                          \
    X(CM_HEADERTOPLAIN, 10107)                                                                     \
    X(CM_ADDRESSBLOCK, 10311)                                                                      \
    X(CM_FORMATWHOLEELEMENT, 10312)                                                                \
    X(CM_FORMAT12POINT, 10313)                                                                     \
    X(CM_FORMATMONOSPACE, 10314)                                                                   \
    X(CM_FORMATINDENT, 10315)                                                                      \
    X(CM_STARTPARAGRAPH, 10316)                                                                    \
    X(CM_FORMATCENTER, 10033)                                                                      \
    X(CM_FORMATCENTER2, 10036)                                                                     \
    X(CM_FORMATCENTER3, 10037)                                                                     \
    X(CM_FORMATCENTER4, 10039)                                                                     \
    X(CM_FORMATCENTER5, 10405)                                                                     \
    X(CM_FORMATCENTER6, 10414)                                                                     \
    X(CM_MOVEELEMENT, 10038)                                                                       \
    X(CM_MOVEELEMENT2, 10035)                                                                      \
    X(CM_MOVEELEMENT3, 10040)                                                                      \
    X(CM_MOVEELEMENT4, 10041)                                                                      \
    X(CM_MOVEELEMENT5, 10406)                                                                      \
    X(CM_MOVEELEMENT6, 10416)                                                                      \
    /* element properties */                                                                       \
    X(CM_FORMPROPERTIES, 10030)                                                                    \
    X(CM_ELEMENTPROPERTIES, 10031)                                                                 \
    X(CM_FORMATRULE, 10032)                                                                        \
    X(CM_FORMATLIST, 10034)                                                                        \
    X(CM_ELEMENTPROPERTIES2, 10403)                                                                \
    X(CM_FORMATFORM, 10413)                                                                        \
    /* lists */                                                                                    \
    X(CM_LISTUNORDERED, 10301)                                                                     \
    X(CM_LISTORDERED, 10302)                                                                       \
    X(CM_LISTDEFINITION, 10303)                                                                    \
    X(CM_LISTITEMLI, 10400)                                                                        \
    X(CM_LISTITEMDT, 10401)                                                                        \
    X(CM_LISTITEMDD, 10402)                                                                        \
    /* images and inline objects */                                                                \
    X(CM_IMAGELAYOUT, 10351)                                                                       \
    X(CM_IMAGECHANGE, 10354)                                                                       \
    X(CM_IMAGERESIZE, 103)                                                                         \
    X(CM_DELETEOBJECT, 10415)                                                                      \
    X(CM_IMAGEFORMAT, 10353)                                                                       \
    X(CM_IMAGEALIGNBOTTOM, 10352)                                                                  \
    X(CM_IMAGEALIGNMIDDLE, 10355)                                                                  \
    X(CM_IMAGEALIGNTEXTTOP, 10358)                                                                 \
    X(CM_IMAGEALIGNBASELINE, 10359)                                                                \
    X(CM_IMAGEALIGNTOP, 10360)                                                                     \
    X(CM_IMAGEALIGNABSMIDDLE, 10361)                                                               \
    X(CM_IMAGEALIGNABSBOTTOM, 10362)                                                               \
    X(CM_IMAGEALIGNRIGHT, 10363)                                                                   \
    X(CM_IMAGEALIGNLEFT, 10364)                                                                    \
    X(CM_IMAGEALIGNDEFAULT, 10365)                                                                 \
    X(CM_IMAGEMODEONE, 10356)                                                                      \
    X(CM_IMAGEMODETWO, 10357)                                                                      \
    X(CM_IMAGENOOP, 10366)                                                                         \
    X(CM_IMAGETOOLA, 108)                                                                          \
    X(CM_IMAGETOOLB, 109)                                                                          \
    X(CM_IMAGETOOLC, 110)                                                                          \
    X(CM_IMAGETOOLD, 111)                                                                          \
    X(CM_IMAGETOOLE, 112)                                                                          \
    X(CM_IMAGETOOLF, 114)                                                                          \
    X(CM_IMAGETOOLEND, 113)                                                                        \
    /* links and targets */                                                                        \
    X(CM_LINKCREATETARGET, 19100)                                                                  \
    X(CM_LINKWITHINPAGE, 19101)                                                                    \
    X(CM_LINKTOPAGE, 19102)                                                                        \
    X(CM_LINKTOURL, 19103)                                                                         \
    X(CM_LINKTOEMAIL, 19104)                                                                       \
    X(CM_LINKUNLINK, 19105)                                                                        \
    X(CM_CREATEHYPERLINK, 101)                                                                     \
    /* web publishing */                                                                           \
    X(CM_PUBLISHFIRSTTIME, 19110)                                                                  \
    X(CM_PUBLISHUPDATE, 19111)                                                                     \
    X(CM_PUBLISHCHANGEACCOUNT, 19112)                                                              \
    X(CM_PUBLISHCLOSEACCOUNT, 19113)                                                               \
    X(CM_PUBLISHSITE, 19130)                                                                       \
    X(CM_PUBLISHTRIAL, 19131)                                                                      \
    X(CM_PUBLISHVIEWURL, 19132)

#define QUILLFEN_COMMAND_CONSTANT(name, id) constexpr int name = id;
// Defines the constants in the global namespace, where a name used twice fails to compile but a
// number used twice does not. Being constexpr they can serve as case labels. Some numbers form
// runs that a new row can break or cannot extend: CM_FILERECENT1 to CM_FILERECENT6 are 10597 to
// 10602, and 10603 is already CM_DOCOPTIONS, so a seventh could not follow on. Names are no guide
// to order either: CM_IMAGETOOLEND is 113 while CM_IMAGETOOLF is 114, so a range from
// CM_IMAGETOOLA up to CM_IMAGETOOLEND leaves CM_IMAGETOOLF out.
QUILLFEN_COMMAND_IDS(QUILLFEN_COMMAND_CONSTANT)
#undef QUILLFEN_COMMAND_CONSTANT

// A command id with the name it carries in the code, for walking all commands.
struct TCommandIdName {
    // The number from the second argument of the list's row. It stands first here although the
    // list writes the name first, and the row macro below swaps the two to suit. The table fills
    // this struct by position, so the fields and that macro have to change together; exchanging
    // only one side would offer a string to an int and fail to compile. In the table the values
    // run from 101 (CM_CREATEHYPERLINK) to 24512 (CM_COLORBLINK), so zero and negative numbers are
    // free to mean "no command" to a caller.
    int id;
    // The constant's identifier as text, with its CM_ prefix, such as "CM_FILESAVE"; it is not the
    // wording of a menu. In the table it points at a string literal, which lasts as long as the
    // program, so the pointer may be kept but must be neither freed nor written through. No row of
    // the table holds null here. Since the text is made from the identifier itself, renaming a
    // command in the list changes this string as well, which matters to any code that compares or
    // stores it.
    const char* name;
};

// Turns one row into one initializer with the arguments exchanged: X(CM_HELPABOUT, 2009) becomes
// {2009, "CM_HELPABOUT"} and a comma. The # operator makes a string of the argument exactly as it
// is spelt in the list, so the text cannot drift away from the constant's name. The comma belongs
// to the macro because the list puts no separator between its rows; the one left over after the
// last row is allowed in a braced list. A semicolon here, as in the constant macro above, would
// break the initializer.
#define QUILLFEN_COMMAND_ROW(name, id) {id, #name},
// The array takes its length from the number of rows, so no size has to be kept in step. Rows
// stand in the order of the list, which is by subject and not by number: it begins 24331, 24332,
// 19127. A binary search would therefore give wrong answers unless the table were sorted first.
// The inline keyword makes this one object shared by all source files that include the header.
// CommandName, itself an inline function, relies on that, since its definition must refer to the
// same table in each of them.
inline constexpr TCommandIdName kCommandIds[] = {QUILLFEN_COMMAND_IDS(QUILLFEN_COMMAND_ROW)};
#undef QUILLFEN_COMMAND_ROW

// The bytes of the whole array divided by the bytes of one row. Any padding inside a row is
// counted in both figures, so the division is exact: ten rows of 16 bytes would give 160 / 16 =
// 10. This works only on the array itself; a pointer to its first row would give the size of a
// pointer instead. The spare commands have rows too and are included, so this is the number of ids
// taken, not of commands that do something. Valid indexes run from 0 to one less than this value.
inline constexpr std::size_t kCommandIdCount = sizeof(kCommandIds) / sizeof(kCommandIds[0]);

// The name of a command id, or null for a number that is no command.
inline const char* CommandName(int id)
{
    // Looks at the rows one after another from the top, because the table has no numeric order to
    // exploit. For 24332 the first row, 24331, does not match and the second does, so
    // "CM_FILEOPEN" comes back after two comparisons; a number that is no command costs a pass
    // over the whole table. The first match wins. That is enough while ids are unique, but if two
    // rows ever shared a number, the name of the later one could never be returned. Iterating by
    // reference avoids copying each row.
    for (const TCommandIdName& row : kCommandIds) {
        // Only an exact match counts, and gaps between neighbours are not filled in: 24334 gives
        // "CM_FILESAVEAS" and 24336 gives "CM_FILESAVETEXT", but 24335 has no row and matches
        // nothing. Spare ids do have rows, so 24329 answers "CM_EDITSPARE"; a name coming back
        // shows that the number is taken, not that anything handles it. The pointer returned is
        // the row's own, to text that outlives the call, so the caller has nothing to release and
        // may hold on to it.
        if (row.id == id)
            return row.name;
    }
    // Reached when no row matched, as for 0, a negative number or an unused one such as 10024.
    // Null is a distinct answer, since no row carries a null or empty name. A caller has to test
    // for it before treating the result as a C string: building a std::string from a null pointer,
    // or passing one to strlen, is undefined behaviour. Returning an empty string here instead
    // would make such uses well defined, but it would break callers that tell commands from other
    // numbers by the null.
    return nullptr;
}
