#pragma once
// A document template: one kind of file the program opens, with the file
// filter that recognises it and the kind of view that shows it. The program
// has three, made once for the whole run (kvadApp::GetDocTemplate); their order
// is part of the program's rules: New, Open and the recent files use the
// first, Import Text File the third, and a dropped file takes the first whose
// filter matches its name.

#include <memory>
#include <string>

class TFileDocument;
class kvadWindowView;

// Flags of a template and of a document's creation.
enum TDocFlags : unsigned {
    dtAutoDelete = 0x0001, // the document goes with its last view
    dtUpdateDir = 0x0002,  // the template's own file dialogs keep the current directory in step
    dtNewDoc = 0x0004,     // a new document without a path (any path given is ignored)
};

class TDocTemplate
{
  public:
    // filter holds one or more wildcard patterns separated by ';' ("*.htm").
    TDocTemplate(std::string description, std::string filter, std::string directory,
                 std::string defaultExt, unsigned flags);
    TDocTemplate(const TDocTemplate&) = delete;
    TDocTemplate& operator=(const TDocTemplate&) = delete;

    const std::string& GetDescription() const { return fDescription; }
    const std::string& GetFileFilter() const { return fFilter; }
    const std::string& GetDirectory() const { return fDirectory; }
    // Without the dot, as the file dialogs take it ("HTML").
    const std::string& GetDefaultExt() const { return fDefaultExt; }
    unsigned GetFlags() const { return fFlags; }

    // Whether the file name of path matches one of the filter's patterns. Case
    // is ignored; "*" stands for any run of characters and "?" for one, so
    // "*.htm" takes "index.HTM" but not "index.html".
    bool IsMyKindOfDoc(const std::string& path) const;

    // The view this template pairs with its documents, not yet shown anywhere.
    std::unique_ptr<kvadWindowView> ConstructView(TFileDocument& document) const;

  private:
    std::string fDescription;
    std::string fFilter;
    std::string fDirectory;
    std::string fDefaultExt;
    unsigned fFlags;
};

// Whether name matches the wildcard pattern ('*' any run, '?' one character),
// ignoring case.
bool MatchesWildcard(const std::string& name, const std::string& pattern);
