#include "view/TDocManager.h"

#include "platform/Strings.h"
#include "settings/TAppData.h"
#include "view/TDocTemplate.h"
#include "view/TFileDocument.h"
#include "view/kvadWindowView.h"

#include <algorithm>
#include <utility>

TDocManager::TDocManager(bool mdi, std::vector<const TDocTemplate*> templates)
    : fMDI(mdi), fTemplates(std::move(templates))
{
}

TDocManager::~TDocManager() = default;

TFileDocument* TDocManager::CreateDoc(const TDocTemplate& docTemplate, const std::string& path,
                                      unsigned flags)
{
    flags |= docTemplate.GetFlags();
    const std::string docPath = (flags & dtNewDoc) ? std::string() : path;
    fDocuments.push_back(std::make_unique<TFileDocument>(*this, docTemplate, docPath, flags));
    TFileDocument* document = fDocuments.back().get();
    std::unique_ptr<kvadWindowView> view = docTemplate.ConstructView(*document);
    document->AddView(view.get());
    if (fClient)
        fClient->AttachView(*document, view);
    if (view)
        document->fUnshownViews.push_back(std::move(view));
    return document;
}

const TDocTemplate* TDocManager::MatchTemplate(const std::string& path) const
{
    if (FindDocument(path))
        return nullptr;
    for (const TDocTemplate* docTemplate : fTemplates) {
        if (docTemplate->IsMyKindOfDoc(path))
            return docTemplate;
    }
    return nullptr;
}

TFileDocument* TDocManager::FindDocument(const std::string& path) const
{
    if (path.empty())
        return nullptr;
    for (const auto& document : fDocuments) {
        if (EqualsNoCase(document->GetDocPath(), path))
            return document.get();
    }
    return nullptr;
}

TFileDocument* TDocManager::DocumentOf(const kvadWindowView* view) const
{
    for (const auto& document : fDocuments) {
        const auto& views = document->GetViews();
        if (std::find(views.begin(), views.end(), view) != views.end())
            return document.get();
    }
    return nullptr;
}

void TDocManager::ViewClosed(kvadWindowView* view)
{
    TFileDocument* document = DocumentOf(view);
    if (!document)
        return;
    // Only a window that really goes puts its page in the list: a close the
    // user cancelled must not move the page to the front.
    TAppData::AddRecentFile(view->GetDocPath());
    document->RemoveView(view);
    if (document->GetViews().empty() && (document->GetFlags() & dtAutoDelete)) {
        auto it = std::find_if(fDocuments.begin(), fDocuments.end(),
                               [document](const auto& d) { return d.get() == document; });
        fDocuments.erase(it);
    }
}
