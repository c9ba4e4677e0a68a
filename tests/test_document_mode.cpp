/*
 * Feeds whole page texts to IsQuirksModePage and compares the verdict with the one a browser
 * reaches from the document type. The rows go from missing, misplaced and malformed document types
 * to public identifiers and then system identifiers. They are independent of each other, and a
 * failing row prints its page.
 */
#include "reader/DocumentMode.h"

#include <gtest/gtest.h>

// The two HTML 4.01 Transitional rows differ in the system identifier alone: without one the page
// is in quirks mode, with one it is not. For strict 4.01 the identifier makes no difference. The
// same strict identifier with its quote left open gives quirks, so there the broken syntax
// decides. Rows split over two lines are one string, joined by the compiler.
TEST(DocumentMode, QuirksModeAsABrowserJudgesIt)
{
    struct Row {
        const char* page;
        bool quirks;
    };
    // clang-format off
    const Row rows[] = {
        {"<HTML><BODY>x", true},                                              // no document type
        {"", true},
        {"<!DOCTYPE html>", false},
        {"<!doctype HTML>\n<P>", false},
        {"  \n<!-- made by hand --> <!DOCTYPE html>", false},                  // blanks and comments first
        {"<P><!DOCTYPE html>", true},                                         // not at the start
        {"<!DOCTYPE htm>", true},                                             // another name
        {"<!DOCTYPE>", true},
        {"<!DOCTYPE html", true},                                             // never closed
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">", true},
        {"<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">", true},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">", true},
        {"<!DOCTYPE HTML PUBLIC \"-//w3c//dtd html 4.0 transitional//en\">", true}, // any case
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">", true}, // no system id
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
         "\"http://www.w3.org/TR/html4/loose.dtd\">", false},                 // almost standards
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
         "\"http://www.w3.org/TR/html4/strict.dtd\">", false},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">", false},
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
         "'http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd'>", false},
        {"<!DOCTYPE html SYSTEM \"about:legacy-compat\">", false},
        {"<!DOCTYPE html PUBLIC \"HTML\">", true},
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN>", true},         // a quote left open
        {"<!DOCTYPE html PUBLIC>", true},
        {"<!DOCTYPE html BOGUS>", true},
        {"<!DOCTYPE html SYSTEM "
         "\"http://www.ibm.com/data/dtd/v11/ibmxhtml1-transitional.dtd\">", true},
    };
    // clang-format on
    for (const Row& row : rows)
        EXPECT_EQ(IsQuirksModePage(row.page), row.quirks) << row.page;
}
