/*
 * Opens the resize tracker's message source through a test's function if one is set, else through
 * the sources displaced by Take.
 */
#include "TTestTrackSources.h"

#include <utility>

TTestTrackSources& TTestTrackSources::Take()
{
    static TTestTrackSources sources;
    TTrackMessageSources& installed = TTrackMessageSources::Installed();
    if (&installed != &sources) {
        sources.fBefore = &installed;
        TTrackMessageSources::Install(&sources);
    }
    return sources;
}

TTestTrackSources::TOpener TTestTrackSources::SetOpener(TOpener opener)
{
    return std::exchange(Take().fOpener, std::move(opener));
}

std::unique_ptr<TTrackMessageSource> TTestTrackSources::Open(TViewServices* view)
{
    // A null result from the opener is passed on as it is, without trying fBefore.
    if (fOpener)
        return fOpener(view);
    return fBefore != nullptr ? fBefore->Open(view) : nullptr;
}
