#include "view/TLinkedPage.h"

#include "document/TBackgroundPicture.h"
#include "document/TStorageObjectMain.h"
#include "document/TURL.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "platform/TNewFile.h"
#include "platform/TTextStream.h"
#include "reader/Parse.h"
#include "settings/TAppData.h"

#include <memory>
#include <set>
#include <sstream>

namespace
{

// What the generation of one page (and the pages it carries along) has met so
// far. It lives while a generation runs and is emptied when the outermost one
// ends, so that the next save looks at the folder afresh.
struct TGenerationState {
    int depth = 0;
    // Targets whose page is being written: a link to one is only re-pointed.
    std::set<std::string> inProgress;
    // Targets that could not be generated: not tried again.
    std::set<std::string> failed;
};

TGenerationState& State()
{
    static TGenerationState state;
    return state;
}

class TDepthScope
{
  public:
    explicit TDepthScope(const std::string& target) : fTarget(target)
    {
        TGenerationState& state = State();
        ++state.depth;
        state.inProgress.insert(fTarget);
    }
    ~TDepthScope()
    {
        TGenerationState& state = State();
        state.inProgress.erase(fTarget);
        if (--state.depth == 0)
            state.failed.clear();
    }
    TDepthScope(const TDepthScope&) = delete;
    TDepthScope& operator=(const TDepthScope&) = delete;

  private:
    std::string fTarget;
};

// Puts bytes at target through a temporary file beside it; true only when
// every byte was written and target's name was free.
bool WriteNewFile(const std::string& target, const std::string& bytes)
{
    TNewFile out(target);
    return out.Write(bytes.data(), bytes.size()) && out.Place() == TNewFile::Placed;
}

} // namespace

void TLinkedPage::Install()
{
    class TMaker : public TLinkedPageMaker
    {
      public:
        void MakeLinkedPage(TURL& link, const std::string& pageFolder) override
        {
            TLinkedPage::MakeLinkedPage(link, pageFolder);
        }
    };
    static TMaker maker;
    TURL::SetLinkedPageMaker(&maker);
}

std::string TLinkedPage::TargetOf(const TURL& link, const std::string& pageFolder)
{
    if (!link.GetScheme()->empty() || !link.GetHost()->empty() || !link.GetPort()->empty())
        return std::string();
    const std::string& path = *link.GetPath();
    if (!IsAbsolutePath(path))
        return std::string();
    if (!IsAbsolutePath(pageFolder) || pageFolder.back() != '/')
        return std::string();
    // A query ("page.htm?x") makes the extension no page extension, so such
    // links are never carried over.
    std::string extension = ExtensionOf(path);
    if (EqualsNoCase(extension, ".tpl"))
        extension = TAppData::Get(sidUseHTMLExtension) != 0 ? ".html" : ".htm";
    else if (!EqualsNoCase(extension, ".htm") && !EqualsNoCase(extension, ".html"))
        return std::string();
    const std::string base = BaseNameOf(path);
    if (base.empty() || base == "." || base == "..")
        return std::string();
    return pageFolder + base + extension;
}

void TLinkedPage::MakeLinkedPage(TURL& link, const std::string& pageFolder)
{
    const std::string target = TargetOf(link, pageFolder);
    if (target.empty())
        return;
    TGenerationState& state = State();
    // A page being written now (this page linked to again, by itself or
    // through others) will be there when the save is done.
    if (state.inProgress.count(target) != 0) {
        link.SetPath(target);
        return;
    }
    if (TBackgroundPicture::NameTaken(target)) {
        // The user's file is linked to, never replaced; a folder, a device
        // or a dangling link of that name is no page to link to.
        if (IsRegularFile(target))
            link.SetPath(target);
        return;
    }
    if (state.failed.count(target) != 0 || state.depth >= kMaxDepth)
        return;
    const std::string source = *link.GetPath();
    if (Generate(source, target, pageFolder))
        link.SetPath(target);
    else if (state.depth > 0)
        state.failed.insert(target);
}

bool TLinkedPage::Generate(const std::string& source, const std::string& target,
                           const std::string& pageFolder)
{
    // Only a regular file is read: a pipe or a device put in a page's place
    // could block the save.
    if (!IsAbsolutePath(source) || !IsRegularFile(source))
        return false;
    // Whether target's name is free is not asked here: MakeLinkedPage has
    // just asked, and the page takes the name only if it is still free.
    TTextInStream in(source, TTextInStream::TLineEnds::LoneCRToo);
    if (!in.IsOpen())
        return false;

    TDepthScope scope(target);
    auto root = std::make_unique<TStorageObjectMain>(nullptr, nullptr);
    {
        Parse reader(in, root.get(), nullptr, 0);
        // Relative links of the linked file are read against its own folder.
        reader.SetPageFolder(FolderOf(source));
        reader.ParseContent();
    }
    if (in.bad())
        return false;
    // The generated page is the page at target from now on (its password
    // companion, if any, is the one beside it).
    *root->GetDocumentPath() = target;

    std::ostringstream page;
    int column = 0;
    root->WriteHtml(page, pageFolder, column);
    if (!page.good())
        return false;
    return WriteNewFile(target, TTextOutStream::ToFileBytes(page.str()));
}
