#include "TReadPage.h"

#include "reader/Parse.h"
#include "text/TStorageObjectText.h"

#include <sstream>

TReadPage::TReadPage(const std::string& html) : root(new TStorageObjectMain(nullptr, nullptr))
{
    std::istringstream in(html);
    Parse reader(in, root.get(), nullptr, 0);
    // Set before ParseContent runs, and the same folder the writers pass, so reading and writing
    // share one base.
    reader.SetPageFolder(kFolder);
    reader.ParseContent();
}

TStorageObject* TReadPage::Child(std::size_t i)
{
    // at() throws for an index past the last child.
    return root->GetChildren().at(i);
}

std::size_t TReadPage::Count()
{
    return root->GetChildren().size();
}

TStorageObjectText* TReadPage::Text(std::size_t i)
{
    TStorageObject* child = Child(i);
    return child->AsText(child);
}

std::string TReadPage::Body()
{
    std::ostringstream out;
    int column = 0;
    // As a page writes its body: the raw HTML between the children is
    // followed, so that a text inside a tag it holds open does not repeat it.
    const TStorageObjectText::TPageTags tags;
    for (TStorageObject* child : root->GetChildren())
        child->WriteHtml(out, kFolder, column);
    return out.str();
}

std::string TReadPage::Page()
{
    std::ostringstream out;
    int column = 0;
    root->WriteHtml(out, kFolder, column);
    return out.str();
}
