/*
 * Passes a message to one replaceable handler or, with none installed, works out the answer from
 * the type bits alone. The handler and the window query are function-local statics, built at first
 * use, so another file's static initialiser may already set them.
 */
#include "platform/MessageBox.h"

#include <utility>

namespace
{
TMessageBoxHandler& Handler()
{
    static TMessageBoxHandler handler;
    return handler;
}

std::function<bool()>& ActiveWindowQuery()
{
    static std::function<bool()> query;
    return query;
}
} // namespace

int DefaultMessageBoxAnswer(unsigned type)
{
    // Indexed by button set; a set with too few buttons repeats its last one. MB_YESNO |
    // MB_DEFBUTTON2 is 0x0104: set 4, so second[4] gives IDNO.
    static const int first[] = {IDOK, IDOK, IDABORT, IDYES, IDYES, IDRETRY};
    static const int second[] = {IDOK, IDCANCEL, IDRETRY, IDNO, IDNO, IDCANCEL};
    static const int third[] = {IDOK, IDCANCEL, IDIGNORE, IDCANCEL, IDNO, IDCANCEL};
    unsigned set = type & MB_TYPEMASK;
    if (set > MB_RETRYCANCEL)
        set = MB_OK;
    switch (type & MB_DEFMASK) {
    case MB_DEFBUTTON2:
        return second[set];
    case MB_DEFBUTTON3:
        return third[set];
    default:
        return first[set];
    }
}

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type)
{
    if (Handler())
        return Handler()(text, caption, type);
    return DefaultMessageBoxAnswer(type);
}

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler)
{
    std::swap(Handler(), handler);
    return handler;
}

bool HasActiveWindow()
{
    return ActiveWindowQuery() ? ActiveWindowQuery()() : false;
}

void SetActiveWindowQuery(std::function<bool()> query)
{
    ActiveWindowQuery() = std::move(query);
}
