#pragma once
// A small reader of a version block: the product name, the product version,
// the copyright line and the special-build text of the block's first
// translation. Each query builds the key path
// "\StringFileInfo\<translation as 8 lower-case hex digits>\<key>" and
// answers whether the block holds it. Without a block (or a block without a
// translation list) every query answers false.

#include "platform/TVersionInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ProjectRCVersion
{
  public:
    // Reads the program's own block.
    ProjectRCVersion();
    // Reads block; null stands for a program without one.
    explicit ProjectRCVersion(const TVersionBlock* block);
    virtual ~ProjectRCVersion();
    ProjectRCVersion(const ProjectRCVersion&) = delete;
    ProjectRCVersion& operator=(const ProjectRCVersion&) = delete;

    // text points into the reader's copy of the block and lives as long as
    // the reader; it is left alone when the query answers false.
    bool GetProductName(const char*& text) const;
    bool GetProductVersion(const char*& text) const;
    bool GetCopyright(const char*& text) const;
    bool GetSpecialBuild(const char*& text) const;

    // The first translation with the language in the high half and the code
    // page in the low half (0x040904E4); 0 without a block.
    std::uint32_t GetTranslation() const { return fTranslation ? *fTranslation : 0; }
    // The key path a query of key asks for.
    std::string KeyPath(const char* key) const;

  private:
    // The copy of a block: its translations and its strings, each string
    // stored under its full key path.
    struct TBlockCopy {
        std::vector<std::uint32_t> translations;
        std::vector<std::pair<std::string, std::string>> strings;
    };
    bool Query(const char* key, const char*& text) const;

    const std::uint32_t* fTranslation = nullptr; // into fBlock
    std::unique_ptr<TBlockCopy> fBlock;          // null without a block
};
