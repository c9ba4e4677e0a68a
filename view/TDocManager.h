#pragma once
// The document manager: the open documents and the templates that make them.
// The application asks it for new and opened pages; it makes the document and
// its view through a template and reports the new view to its client, which
// gives the view a page window. The page window reports back when it really
// closes, and the manager forgets the view (and the document with its last
// view when the document asked for that).
//
// Nothing here knows a toolkit: windows are the client's business.

#include <memory>
#include <string>
#include <vector>

class TDocTemplate;
class TFileDocument;
class kvadWindowView;

// What the manager tells the application.
class TDocManagerClient
{
  public:
    virtual ~TDocManagerClient() = default;
    // A view was made for document. The client takes the view by moving it
    // out (its window then owns it); a view left in place stays with the
    // document, unshown.
    virtual void AttachView(TFileDocument& document, std::unique_ptr<kvadWindowView>& view) = 0;
};

class TDocManager
{
  public:
    // templates in their order of precedence; not owned, they outlive the manager.
    // mdi: every document gets a window of its own (the only mode the program uses).
    TDocManager(bool mdi, std::vector<const TDocTemplate*> templates);
    ~TDocManager();
    TDocManager(const TDocManager&) = delete;
    TDocManager& operator=(const TDocManager&) = delete;

    void SetClient(TDocManagerClient* client) { fClient = client; }
    bool IsMDI() const { return fMDI; }

    const std::vector<const TDocTemplate*>& GetTemplates() const { return fTemplates; }

    // Makes a document with path through docTemplate, and one view of it that
    // goes to the client. flags are added to the template's own (dtNewDoc
    // makes an untitled document whatever path says). Never null.
    TFileDocument* CreateDoc(const TDocTemplate& docTemplate, const std::string& path,
                             unsigned flags);

    // The first template whose filter matches the file's name; null when none
    // does or when that file is already open.
    const TDocTemplate* MatchTemplate(const std::string& path) const;

    // The open document with this path (compared ignoring case), or null.
    // An empty path finds nothing: untitled pages are never "the same file".
    TFileDocument* FindDocument(const std::string& path) const;
    // The document a view shows, or null.
    TFileDocument* DocumentOf(const kvadWindowView* view) const;

    const std::vector<std::unique_ptr<TFileDocument>>& GetDocuments() const { return fDocuments; }

    // The page window of view is really closing (every close question has
    // been answered). The page's path goes first in the recent-file list, and
    // the document goes when this was its last view and it is deleted with
    // its last view. Call before the view itself is deleted.
    void ViewClosed(kvadWindowView* view);

  private:
    bool fMDI;
    std::vector<const TDocTemplate*> fTemplates;
    std::vector<std::unique_ptr<TFileDocument>> fDocuments;
    TDocManagerClient* fClient = nullptr;
};
