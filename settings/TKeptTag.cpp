#include "settings/TKeptTag.h"

#include <vector>

void TKeptTagRef::AddRef()
{
    ++fTag->fCount;
}

TKeptTagRef& TKeptTagRef::operator=(const TKeptTagRef& other)
{
    if (other.fTag == fTag)
        return *this;
    if (other.fTag != nullptr)
        ++other.fTag->fCount;
    if (fTag != nullptr)
        Release();
    fTag = other.fTag;
    return *this;
}

TKeptTagRef& TKeptTagRef::operator=(TKeptTagRef&& other) noexcept
{
    if (this != &other) {
        if (fTag != nullptr)
            Release();
        fTag = std::exchange(other.fTag, nullptr);
    }
    return *this;
}

void TKeptTagRef::Release()
{
    // A chain is released from the inside out without recursion, however
    // deep it is.
    const TKeptTag* tag = std::exchange(fTag, nullptr);
    while (tag != nullptr && --tag->fCount == 0) {
        TKeptTagRef outer = std::move(const_cast<TKeptTag*>(tag)->fOuter);
        delete tag;
        tag = std::exchange(outer.fTag, nullptr);
    }
}

TKeptTag::TKeptTag(TKeptTagRef outer, std::string name, std::uint32_t styleBit,
                   std::string attributes, std::uint8_t sizeCode)
    : fOuter(std::move(outer)), fName(std::move(name)), fStyleBit(styleBit),
      fAttributes(std::move(attributes)), fSizeCode(sizeCode),
      fDepth(fOuter ? fOuter->fDepth + 1 : 1)
{
}

TKeptTagRef TKeptTag::Make(TKeptTagRef outer, std::string name, std::uint32_t styleBit,
                           std::string attributes, std::uint8_t sizeCode)
{
    return TKeptTagRef(
        new TKeptTag(std::move(outer), std::move(name), styleBit, std::move(attributes), sizeCode));
}

TKeptTagRef TKeptTag::Without(const TKeptTagRef& inner, std::string_view name)
{
    if (!inner)
        return inner;
    std::vector<const TKeptTag*> inside;
    const TKeptTag* tag = inner.Get();
    while (tag != nullptr && tag->fName != name) {
        inside.push_back(tag);
        tag = tag->fOuter.Get();
    }
    if (tag == nullptr)
        return inner;
    TKeptTagRef chain = tag->fOuter;
    for (auto again = inside.rbegin(); again != inside.rend(); ++again)
        chain = Make(chain, (*again)->fName, (*again)->fStyleBit, (*again)->fAttributes,
                     (*again)->fSizeCode);
    return chain;
}
