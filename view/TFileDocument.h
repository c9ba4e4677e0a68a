#pragma once
// A page file as a document: its path, its title, the text-mode streams that
// read and write it, and the views that show it. Documents are made and
// deleted only by the document manager.
//
// While a view shows the document, the path lives in the view (Save As
// changes it there), so GetDocPath answers the first view's path then.

#include <memory>
#include <string>
#include <vector>

class TDocManager;
class TDocTemplate;
class TTextInStream;
class TTextOutStream;
class kvadWindowView;

class TFileDocument
{
  public:
    TFileDocument(TDocManager& manager, const TDocTemplate& docTemplate, std::string path,
                  unsigned flags);
    ~TFileDocument();
    TFileDocument(const TFileDocument&) = delete;
    TFileDocument& operator=(const TFileDocument&) = delete;

    // The file's path; "" for an untitled page.
    const std::string& GetDocPath() const;
    void SetDocPath(const std::string& path);
    // The file name of the path, or "Untitled".
    std::string GetTitle() const;

    const TDocTemplate& GetTemplate() const { return fTemplate; }
    TDocManager& GetDocManager() const { return fManager; }
    unsigned GetFlags() const { return fFlags; }

    // The file opened for reading in text mode; null when the document has no
    // path or the file cannot be opened.
    std::unique_ptr<TTextInStream> InStream() const;
    // The file opened for writing in text mode (through a temporary file that
    // Commit renames over it); null when the document has no path or the
    // temporary file cannot be made.
    std::unique_ptr<TTextOutStream> OutStream() const;

    // The views in the order they were made; not owned once shown.
    const std::vector<kvadWindowView*>& GetViews() const { return fViews; }
    kvadWindowView* GetFirstView() const { return fViews.empty() ? nullptr : fViews.front(); }

  private:
    friend class TDocManager;
    void AddView(kvadWindowView* view) { fViews.push_back(view); }
    bool RemoveView(kvadWindowView* view);

    TDocManager& fManager;
    const TDocTemplate& fTemplate;
    std::string fPath;
    unsigned fFlags;
    std::vector<kvadWindowView*> fViews;
    // Views no window took (no one listens to the manager): kept and deleted here.
    std::vector<std::unique_ptr<kvadWindowView>> fUnshownViews;
};
