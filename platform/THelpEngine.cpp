/*
 * Forwards help requests to one replaceable process-wide handler; the two Show functions only fill
 * in the command and data.
 */
#include "platform/THelpEngine.h"

#include <utility>

namespace
{
THelpHandler& Handler()
{
    // Local to the function, so it is constructed on first use, even during static initialisation.
    static THelpHandler handler;
    return handler;
}
} // namespace

bool CallHelpEngine(const std::string& helpFile, unsigned command, unsigned long data,
                    const std::string& key)
{
    if (!Handler())
        return false;
    return Handler()(helpFile, command, data, key);
}

THelpHandler SetHelpHandler(THelpHandler handler)
{
    std::swap(Handler(), handler);
    return handler;
}

bool ShowHelpContext(const std::string& helpFile, int context)
{
    // A negative context wraps: -1 arrives as ULONG_MAX.
    return CallHelpEngine(helpFile, HELP_CONTEXT, static_cast<unsigned long>(context));
}

bool ShowHelpContents(const std::string& helpFile)
{
    return CallHelpEngine(helpFile, HELP_CONTENTS, 0);
}
