/*
 * Implements the counted references to kept tags and the chains those tags form. Each tag holds a
 * reference to the one around it, so dropping the last reference to an inner tag can free the
 * chain outwards. Tags are not edited in place: Without builds new ones where a chain must change.
 */
#include "settings/TKeptTag.h"

#include <atomic>
#include <vector>

void TKeptTagRef::AddRef()
{
    ++fTag->fCount;
}

TKeptTagRef& TKeptTagRef::operator=(const TKeptTagRef& other)
{
    // Also covers self-assignment; the count stays right because both references already hold the
    // tag.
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
        // Taking over the tag's own reference leaves fOuter null, so its destructor does not
        // release the next tag; the loop lowers that count instead.
        TKeptTagRef outer = std::move(const_cast<TKeptTag*>(tag)->fOuter);
        delete tag;
        tag = std::exchange(outer.fTag, nullptr);
    }
}

// The depth is read from fOuter, since outer has been moved from by then; fOuter must stay
// declared before fDepth.
TKeptTag::TKeptTag(TKeptTagRef outer, std::string name, std::uint32_t styleBit,
                   std::string attributes, std::uint8_t sizeCode, std::uint64_t origin)
    : fOuter(std::move(outer)), fName(std::move(name)), fStyleBit(styleBit),
      fAttributes(std::move(attributes)), fSizeCode(sizeCode),
      fDepth(fOuter ? fOuter->fDepth + 1 : 1), fOrigin(origin)
{
}

std::uint64_t TKeptTag::NewOrigin()
{
    // Pages may be read on several threads at once; the numbers only need
    // to differ.
    static std::atomic<std::uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

TKeptTagRef TKeptTag::Make(TKeptTagRef outer, std::string name, std::uint32_t styleBit,
                           std::string attributes, std::uint8_t sizeCode)
{
    return TKeptTagRef(new TKeptTag(std::move(outer), std::move(name), styleBit,
                                    std::move(attributes), sizeCode, NewOrigin()));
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
    // No tag of that name: returning inner keeps the tag's identity, and nothing is copied.
    if (tag == nullptr)
        return inner;
    TKeptTagRef chain = tag->fOuter;
    for (auto again = inside.rbegin(); again != inside.rend(); ++again)
        chain = TKeptTagRef(new TKeptTag(chain, (*again)->fName, (*again)->fStyleBit,
                                         (*again)->fAttributes, (*again)->fSizeCode,
                                         (*again)->fOrigin));
    return chain;
}
