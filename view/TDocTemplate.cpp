#include "view/TDocTemplate.h"

#include "platform/Paths.h"
#include "platform/Strings.h"
#include "view/TFileDocument.h"
#include "view/kvadWindowView.h"

#include <utility>

TDocTemplate::TDocTemplate(std::string description, std::string filter, std::string directory,
                           std::string defaultExt, unsigned flags)
    : fDescription(std::move(description)), fFilter(std::move(filter)),
      fDirectory(std::move(directory)), fDefaultExt(std::move(defaultExt)), fFlags(flags)
{
}

bool MatchesWildcard(const std::string& name, const std::string& pattern)
{
    // Iterative match with one back-tracking point: the last '*' seen. Linear
    // in practice and never recursive, whatever the name holds.
    std::size_t n = 0, p = 0;
    std::size_t starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || ToLower1252(pattern[p]) == ToLower1252(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool TDocTemplate::IsMyKindOfDoc(const std::string& path) const
{
    const std::string name = FileNameOf(path);
    std::size_t from = 0;
    while (from <= fFilter.size()) {
        std::size_t end = fFilter.find(';', from);
        if (end == std::string::npos)
            end = fFilter.size();
        const std::string pattern = fFilter.substr(from, end - from);
        if (!pattern.empty() && MatchesWildcard(name, pattern))
            return true;
        from = end + 1;
    }
    return false;
}

std::unique_ptr<kvadWindowView> TDocTemplate::ConstructView(TFileDocument& document) const
{
    auto view = std::make_unique<kvadWindowView>();
    view->SetDocPath(document.GetDocPath());
    return view;
}
