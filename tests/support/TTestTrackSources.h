#pragma once
// A double of the resize tracker's queues for tests: a queue is opened by
// the function a test sets, else by the sources installed when the double
// took over (none when the test installed none). The setter installs the
// double and answers the function it replaces.

#include "document/ResizeImage.h"

#include <functional>
#include <memory>

class TTestTrackSources : public TTrackMessageSources
{
  public:
    using TOpener = std::function<std::unique_ptr<TTrackMessageSource>(TViewServices* view)>;

    static TOpener SetOpener(TOpener opener);

    std::unique_ptr<TTrackMessageSource> Open(TViewServices* view) override;

  private:
    // The one double, installed, with the sources it stands before.
    static TTestTrackSources& Take();

    TTrackMessageSources* fBefore = nullptr;
    TOpener fOpener;
};
