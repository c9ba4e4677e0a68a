/*
 * Copies a version block at construction and answers lookups from that copy. The first translation
 * is fixed first, each string is then stored under its full key path, and a query builds the same
 * path and searches for an exact match.
 */
#include "platform/ProjectRCVersion.h"

#include <cstdio>

ProjectRCVersion::ProjectRCVersion() : ProjectRCVersion(&ProgramVersionBlock()) {}

ProjectRCVersion::ProjectRCVersion(const TVersionBlock* block)
{
    if (!block)
        return;
    fBlock = std::make_unique<TBlockCopy>();
    fBlock->translations.assign(block->translations, block->translations + block->translationCount);
    // Without a translation list the strings cannot be addressed: the block
    // is dropped.
    if (fBlock->translations.empty()) {
        fBlock.reset();
        return;
    }
    // The halves are swapped in place, so that the value reads as the key
    // path writes it: language first, then code page.
    std::uint32_t& first = fBlock->translations.front();
    // A stored 0x04E40409 becomes 0x040904E4. fTranslation points at this element, so the
    // translations vector must not grow or be replaced afterwards.
    first = (first << 16) | (first >> 16);
    fTranslation = &first;
    // KeyPath reads fTranslation, so this must follow the swap; otherwise the stored paths would
    // differ from those Query builds.
    for (std::size_t i = 0; i < block->stringCount; ++i)
        fBlock->strings.emplace_back(KeyPath(block->strings[i].key), block->strings[i].value);
}

ProjectRCVersion::~ProjectRCVersion() = default;

std::string ProjectRCVersion::KeyPath(const char* key) const
{
    // The prefix takes 16 + 8 + 1 characters and a zero, 26 bytes in all.
    char prefix[40];
    std::snprintf(prefix, sizeof prefix, "\\StringFileInfo\\%08lx\\",
                  static_cast<unsigned long>(GetTranslation()));
    return prefix + std::string(key);
}

bool ProjectRCVersion::Query(const char* key, const char*& text) const
{
    if (!fBlock)
        return false;
    const std::string path = KeyPath(key);
    for (const auto& entry : fBlock->strings) {
        if (entry.first == path) {
            text = entry.second.c_str();
            return true;
        }
    }
    return false;
}

bool ProjectRCVersion::GetProductName(const char*& text) const
{
    return Query("ProductName", text);
}
bool ProjectRCVersion::GetProductVersion(const char*& text) const
{
    return Query("ProductVersion", text);
}
bool ProjectRCVersion::GetCopyright(const char*& text) const
{
    return Query("LegalCopyright", text);
}
bool ProjectRCVersion::GetSpecialBuild(const char*& text) const
{
    return Query("SpecialBuild", text);
}
