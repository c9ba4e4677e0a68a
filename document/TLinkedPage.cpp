#include "document/TLinkedPage.h"

#include "document/TBackgroundPicture.h"
#include "document/TStorageObjectMain.h"
#include "document/TURL.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "platform/TTextStream.h"
#include "reader/Parse.h"
#include "settings/TAppData.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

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

bool WriteAll(int fd, const char* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t put = ::write(fd, bytes, count);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes += put;
        count -= std::size_t(put);
    }
    return true;
}

// Gives the finished temporary file the target's name unless that name is
// taken. 1 done, 0 the name was taken, -1 failed.
int RenameNoReplace(const std::string& temporary, const std::string& target)
{
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return 1;
    if (errno == EEXIST)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without the no-replace rename: a hard link refuses a
    // taken name just as well.
    if (::link(temporary.c_str(), target.c_str()) == 0) {
        ::unlink(temporary.c_str());
        return 1;
    }
    return errno == EEXIST ? 0 : -1;
}

// Puts bytes at target through a temporary file beside it; true only when
// every byte was written and target's name was free.
bool WriteNewFile(const std::string& target, const std::string& bytes)
{
    std::string temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // mkstemp makes the file private; a page beside a page is as readable as
    // any other file the user creates.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = ::fchmod(fd, 0666 & ~mask) == 0;
    ok = ok && WriteAll(fd, bytes.data(), bytes.size());
    ok = ok && ::fsync(fd) == 0;
    if (::close(fd) != 0)
        ok = false;
    const int placed = ok ? RenameNoReplace(temporary, target) : -1;
    if (placed != 1)
        ::unlink(temporary.c_str());
    return placed == 1;
}

} // namespace

void TLinkedPage::Install()
{
    TURL::SetLinkedPageMaker(&TLinkedPage::MakeLinkedPage);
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
    if (TBackgroundPicture::NameTaken(target))
        return false;
    TTextInStream in(source);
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
