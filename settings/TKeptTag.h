#pragma once
// A phrase tag read from a page together with attribute text that the model
// does not hold (CLASS, ID, STYLE, a FONT's COLOR or FACE, ...), or a SPAN,
// which the model has no format for, so that the tag is written back with
// that text around the same characters.
//
// Tags form chains: each names the kept tag around it (fOuter), and a
// character's TCharData::fKept names the innermost kept tag over it, so one
// pointer per character holds any number of nested tags. A tag never changes
// once made; every format record and every inner tag that names it holds a
// reference, and it goes when the last reference goes. Characters of one run
// share the same tag, so the writer tells one element from the next by the
// tag's identity.
//
// Style tags and their bits: a kept B is written only while its character
// has csBold; the bit stays the model's word on whether the text is bold.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

class TKeptTag;

// A counted reference to a kept tag, or null. Copying shares the tag. The
// count is not atomic: the model lives on one thread.
class TKeptTagRef
{
  public:
    TKeptTagRef() = default;
    // Takes a reference to tag (null allowed).
    explicit TKeptTagRef(const TKeptTag* tag) : fTag(tag)
    {
        if (fTag != nullptr)
            AddRef();
    }
    TKeptTagRef(const TKeptTagRef& other) : TKeptTagRef(other.fTag) {}
    TKeptTagRef(TKeptTagRef&& other) noexcept : fTag(std::exchange(other.fTag, nullptr)) {}
    ~TKeptTagRef()
    {
        if (fTag != nullptr)
            Release();
    }

    TKeptTagRef& operator=(const TKeptTagRef& other);
    TKeptTagRef& operator=(TKeptTagRef&& other) noexcept;

    const TKeptTag* Get() const { return fTag; }
    const TKeptTag* operator->() const { return fTag; }
    explicit operator bool() const { return fTag != nullptr; }
    bool operator==(const TKeptTagRef& other) const { return fTag == other.fTag; }
    bool operator!=(const TKeptTagRef& other) const { return fTag != other.fTag; }

  private:
    void AddRef();
    void Release();

    const TKeptTag* fTag = nullptr;
};

class TKeptTag
{
  public:
    // A new tag inside outer (null for the outermost). name is the tag name
    // in capitals as it is written ("B", "FONT"); styleBit the TCharStyle bit
    // the tag stands for, 0 for FONT and SPAN; attributes the text after the name,
    // written back after a blank as it stands. sizeCode is the FONT SIZE code
    // that a FONT's SIZE gave (0 for none): the innermost such FONT over a
    // character is written with the character's own size, which editing may
    // change; one around it keeps the size it was read with.
    static TKeptTagRef Make(TKeptTagRef outer, std::string name, std::uint32_t styleBit,
                            std::string attributes, std::uint8_t sizeCode = 0);

    const TKeptTagRef& GetOuter() const { return fOuter; }
    const std::string& GetName() const { return fName; }
    std::uint32_t GetStyleBit() const { return fStyleBit; }
    const std::string& GetAttributes() const { return fAttributes; }
    bool IsSizeCarrier() const { return fSizeCode != 0; }
    std::uint8_t GetSizeCode() const { return fSizeCode; }
    // The number of kept tags from this one out, itself included.
    int GetDepth() const { return fDepth; }

    // The chain of inner without its innermost kept tag of that name; the
    // tags inside the removed one are made anew around the rest. inner
    // itself when it holds no tag of the name.
    static TKeptTagRef Without(const TKeptTagRef& inner, std::string_view name);
    // Whether the two stand for one tag of the page: the same tag, or one
    // made anew from the other by Without (or both from a third).
    bool IsSameElement(const TKeptTag& other) const { return fOrigin == other.fOrigin; }

  private:
    friend class TKeptTagRef;
    TKeptTag(TKeptTagRef outer, std::string name, std::uint32_t styleBit, std::string attributes,
             std::uint8_t sizeCode, std::uint64_t origin);
    static std::uint64_t NewOrigin();

    TKeptTagRef fOuter;
    std::string fName;
    std::uint32_t fStyleBit;
    std::string fAttributes;
    std::uint8_t fSizeCode;
    int fDepth;
    // A number of the tag made by Make, which the tags Without makes anew
    // from it share.
    std::uint64_t fOrigin;
    mutable int fCount = 0;
};
