/*
 * Picks the maker of a find or replace dialog at each call: the installed factory, else the view
 * dialogs.
 */
#include "view/TFindReplaceDialog.h"

#include "view/TViewDialogs.h"

namespace
{

TFindReplaceDialog::TFactory& InstalledFactory()
{
    // Built on first use, so it is ready even during static initialisation.
    static TFindReplaceDialog::TFactory factory;
    return factory;
}

} // namespace

std::unique_ptr<TFindReplaceDialog> TFindReplaceDialog::Create(TKind kind, TData& data,
                                                               TMessageSink sink)
{
    if (InstalledFactory())
        return InstalledFactory()(kind, data, std::move(sink));
    return ViewDialogs().CreateFindReplaceDialog(kind, data, std::move(sink));
}

TFindReplaceDialog::TFactory TFindReplaceDialog::SetFactory(TFactory factory)
{
    // Moving leaves the slot unspecified until the next line assigns it.
    TFactory old = std::move(InstalledFactory());
    InstalledFactory() = std::move(factory);
    return old;
}
