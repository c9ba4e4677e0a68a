/*
 * Ties a document's path to the views that show it. The title and both streams ask GetDocPath, so
 * they follow a path changed in the first view, and fPath serves only while there is no view.
 * Adding and removing views therefore decides which copy of the path counts.
 */
#include "view/TFileDocument.h"

#include "platform/Paths.h"
#include "platform/TTextStream.h"
#include "view/kvadWindowView.h"

#include <algorithm>
#include <utility>

TFileDocument::TFileDocument(TDocManager& manager, const TDocTemplate& docTemplate,
                             std::string path, unsigned flags)
    : fManager(manager), fTemplate(docTemplate), fPath(std::move(path)), fFlags(flags)
{
}

// Defined here, where kvadWindowView is complete, because destroying fUnshownViews deletes views.
TFileDocument::~TFileDocument() = default;

const std::string& TFileDocument::GetDocPath() const
{
    if (kvadWindowView* view = GetFirstView())
        return view->GetDocPath();
    return fPath;
}

void TFileDocument::SetDocPath(const std::string& path)
{
    // Every copy is set, so the answer stays the same whichever view later becomes the first.
    fPath = path;
    for (kvadWindowView* view : fViews)
        view->SetDocPath(path);
}

std::string TFileDocument::GetTitle() const
{
    const std::string& path = GetDocPath();
    return path.empty() ? std::string("Untitled") : FileNameOf(path);
}

std::unique_ptr<TTextInStream> TFileDocument::InStream() const
{
    const std::string& path = GetDocPath();
    if (path.empty())
        return nullptr;
    auto stream = std::make_unique<TTextInStream>(path);
    if (!stream->IsOpen())
        return nullptr;
    return stream;
}

std::unique_ptr<TTextOutStream> TFileDocument::OutStream() const
{
    const std::string& path = GetDocPath();
    if (path.empty())
        return nullptr;
    auto stream = std::make_unique<TTextOutStream>(path);
    if (!stream->IsOpen())
        return nullptr;
    return stream;
}

bool TFileDocument::RemoveView(kvadWindowView* view)
{
    auto it = std::find(fViews.begin(), fViews.end(), view);
    if (it == fViews.end())
        return false;
    // The path stays with the document when its last view goes.
    if (it == fViews.begin())
        fPath = view->GetDocPath();
    // The view leaves fViews before it may be deleted below, so GetFirstView can't answer a dead
    // view.
    fViews.erase(it);
    auto owned = std::find_if(fUnshownViews.begin(), fUnshownViews.end(),
                              [view](const auto& p) { return p.get() == view; });
    // Only a view kept in fUnshownViews is deleted here, and the caller's pointer dangles
    // afterwards.
    if (owned != fUnshownViews.end())
        fUnshownViews.erase(owned);
    return true;
}
