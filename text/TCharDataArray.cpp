#include "text/TCharDataArray.h"

#include <algorithm>

TCharDataArray::TCharDataArray(const TCharDataArray& other)
    : fIndex(other.fIndex), fHoles(other.fHoles), fLast(other.fLast)
{
    fEntries.reserve(other.fEntries.size());
    for (const std::unique_ptr<TEntry>& entry : other.fEntries) {
        fEntries.emplace_back(entry ? std::make_unique<TEntry>(*entry) : nullptr);
        // The copy's records are handed out to nobody yet.
        if (entry)
            fEntries.back()->fDetached = false;
    }
}

TCharDataArray& TCharDataArray::operator=(const TCharDataArray& other)
{
    if (this != &other)
        *this = TCharDataArray(other);
    return *this;
}

void TCharDataArray::TIndex::Set(std::size_t i, std::uint32_t slot)
{
    if (fBytes.empty()) {
        if (slot == 0)
            return;
        Expand();
    }
    if (fShift == 0 && slot > 0xFF)
        Widen(slot > 0xFFFF ? 2 : 1);
    else if (fShift == 1 && slot > 0xFFFF)
        Widen(2);
    switch (fShift) {
    case 0:
        fBytes[i] = std::uint8_t(slot);
        break;
    case 1: {
        const std::uint16_t narrow = std::uint16_t(slot);
        std::memcpy(fBytes.data() + 2 * i, &narrow, 2);
        break;
    }
    default:
        std::memcpy(fBytes.data() + 4 * i, &slot, 4);
        break;
    }
}

void TCharDataArray::TIndex::Expand()
{
    fBytes.assign(fZeros << fShift, 0);
    fZeros = 0;
}

void TCharDataArray::TIndex::ShrinkToFit()
{
    if (std::all_of(fBytes.begin(), fBytes.end(), [](std::uint8_t b) { return b == 0; })) {
        fZeros = Size();
        fBytes = std::vector<std::uint8_t>();
    } else {
        fBytes.shrink_to_fit();
    }
}

void TCharDataArray::TIndex::Insert(std::size_t at, std::size_t count)
{
    if (fBytes.empty()) {
        fZeros += count;
        return;
    }
    fBytes.insert(fBytes.begin() + std::ptrdiff_t(at << fShift), count << fShift, 0);
}

void TCharDataArray::TIndex::InsertFillWide(std::size_t at, std::size_t count, std::uint32_t slot)
{
    Insert(at, count);
    for (std::size_t i = at; i < at + count; ++i)
        Set(i, slot);
}

void TCharDataArray::TIndex::Erase(std::size_t from, std::size_t to)
{
    if (fBytes.empty()) {
        fZeros -= to - from;
        return;
    }
    fBytes.erase(fBytes.begin() + std::ptrdiff_t(from << fShift),
                 fBytes.begin() + std::ptrdiff_t(to << fShift));
}

void TCharDataArray::TIndex::Widen(unsigned shift)
{
    if (fBytes.empty()) {
        fShift = shift;
        return;
    }
    const std::size_t n = Size();
    TIndex wide;
    wide.fShift = shift;
    wide.fBytes.resize(n << shift);
    for (std::size_t i = 0; i < n; ++i)
        wide.Set(i, Get(i));
    *this = std::move(wide);
}

std::uint32_t TCharDataArray::Find(const TCharData& format, std::size_t i) const
{
    auto matches = [&](std::uint32_t slot) {
        if (slot >= fEntries.size())
            return false;
        const TEntry* entry = fEntries[slot].get();
        return entry != nullptr && !entry->fDetached && entry->fData == format;
    };
    // Characters of one run share a record: the neighbours and the record
    // taken last answer nearly every question.
    if (matches(fLast))
        return fLast;
    const std::size_t n = size();
    if (i > 0 && i - 1 < n && matches(fIndex.Get(i - 1)))
        return fIndex.Get(i - 1);
    if (i + 1 < n && matches(fIndex.Get(i + 1)))
        return fIndex.Get(i + 1);
    if (fEntries.size() <= kSearchedEntries)
        for (std::uint32_t slot = 0; slot < fEntries.size(); ++slot)
            if (matches(slot))
                return slot;
    return kNone;
}

std::uint32_t TCharDataArray::NewEntry(const TCharData& format)
{
    auto entry = std::make_unique<TEntry>();
    entry->fData = format;
    if (fHoles > 0) {
        const auto hole = std::find(fEntries.begin(), fEntries.end(), nullptr);
        --fHoles;
        *hole = std::move(entry);
        return std::uint32_t(hole - fEntries.begin());
    }
    // The smallest block the allocator hands out holds three numbers: most
    // texts never need a second.
    if (fEntries.empty())
        fEntries.reserve(kSmallestEntryRoom);
    fEntries.push_back(std::move(entry));
    return std::uint32_t(fEntries.size() - 1);
}

std::uint32_t TCharDataArray::Acquire(const TCharData& format, std::size_t i)
{
    std::uint32_t slot = Find(format, i);
    if (slot == kNone)
        slot = NewEntry(format);
    ++fEntries[slot]->fCount;
    Remember(slot);
    return slot;
}

void TCharDataArray::Remember(std::uint32_t slot)
{
    // A record with an inline element is its character's alone: the text
    // around a line break goes on in the record before it.
    if (fEntries[slot]->fData.fObject == nullptr)
        fLast = slot;
}

void TCharDataArray::Release(std::uint32_t slot)
{
    if (--fEntries[slot]->fCount != 0)
        return;
    if (fLast == slot)
        fLast = kNone;
    if (slot + 1 == fEntries.size()) {
        fEntries.pop_back();
    } else {
        fEntries[slot].reset();
        ++fHoles;
    }
}

void TCharDataArray::Set(std::size_t i, const TCharData& format)
{
    const std::uint32_t old = fIndex.Get(i);
    TEntry& entry = *fEntries[old];
    if (entry.fData == format)
        return;
    // A record handed out stays the character's own, changed where it stands.
    if (entry.fDetached) {
        entry.fData = format;
        return;
    }
    std::uint32_t slot = Find(format, i);
    if (slot == kNone && entry.fCount == 1) {
        entry.fData = format;
        Remember(old);
        return;
    }
    if (slot == kNone)
        slot = NewEntry(format);
    ++fEntries[slot]->fCount;
    fIndex.Set(i, slot);
    Remember(slot);
    Release(old);
}

TCharData& TCharDataArray::Detach(std::size_t i)
{
    const std::uint32_t old = fIndex.Get(i);
    TEntry& entry = *fEntries[old];
    if (entry.fDetached || entry.fCount == 1) {
        entry.fDetached = true;
        return entry.fData;
    }
    const std::uint32_t slot = NewEntry(entry.fData);
    TEntry& own = *fEntries[slot];
    own.fCount = 1;
    own.fDetached = true;
    --entry.fCount;
    fIndex.Set(i, slot);
    return own.fData;
}

void TCharDataArray::insert(const_iterator at, std::size_t count, const TCharData& format)
{
    if (count == 0)
        return;
    const std::size_t index = at.Index();
    fIndex.Insert(index, count);
    const std::uint32_t slot = Acquire(format, index);
    fEntries[slot]->fCount += std::uint32_t(count - 1);
    for (std::size_t i = index; i < index + count; ++i)
        fIndex.Set(i, slot);
}

void TCharDataArray::erase(const_iterator first, const_iterator last)
{
    for (std::size_t i = first.Index(); i < last.Index(); ++i)
        Release(fIndex.Get(i));
    fIndex.Erase(first.Index(), last.Index());
}

void TCharDataArray::clear()
{
    fEntries.clear();
    fIndex.Clear();
    fHoles = 0;
    fLast = kNone;
}

bool TCharDataArray::KeepsNumbers() const
{
    if (fHoles != 0)
        return false;
    if (fEntries.size() > 4 * kSearchedEntries)
        return true;
    for (std::size_t a = 0; a < fEntries.size(); ++a)
        for (std::size_t b = a + 1; b < fEntries.size(); ++b)
            if (fEntries[a]->fData == fEntries[b]->fData)
                return false;
    return true;
}

void TCharDataArray::shrink_to_fit()
{
    if (KeepsNumbers()) {
        // Nothing to share or close up, as a text just read has it: only
        // the room goes.
        for (const std::unique_ptr<TEntry>& entry : fEntries)
            entry->fDetached = false;
        // Fewer places than the smallest block holds would take no less room.
        if (fEntries.capacity() > kSmallestEntryRoom)
            fEntries.shrink_to_fit();
        fLast = kNone;
        fIndex.ShrinkToFit();
        return;
    }
    // Equal records share one entry again (a table too long to compare
    // whole keeps what it has), and the entries close up.
    std::vector<std::uint32_t> renumber(fEntries.size(), kNone);
    std::vector<std::unique_ptr<TEntry>> kept;
    for (std::uint32_t slot = 0; slot < fEntries.size(); ++slot) {
        std::unique_ptr<TEntry>& entry = fEntries[slot];
        if (!entry)
            continue;
        entry->fDetached = false;
        if (fEntries.size() <= 4 * kSearchedEntries) {
            const auto same = std::find_if(kept.begin(), kept.end(),
                                           [&](const auto& k) { return k->fData == entry->fData; });
            if (same != kept.end()) {
                (*same)->fCount += entry->fCount;
                renumber[slot] = std::uint32_t(same - kept.begin());
                continue;
            }
        }
        renumber[slot] = std::uint32_t(kept.size());
        kept.push_back(std::move(entry));
    }
    const std::size_t n = size();
    bool moved = false;
    for (std::uint32_t slot = 0; slot < renumber.size() && !moved; ++slot)
        moved = renumber[slot] != kNone && renumber[slot] != slot;
    kept.shrink_to_fit();
    fEntries = std::move(kept);
    fHoles = 0;
    fLast = kNone;
    if (!moved) {
        // Every entry kept its number: only the room goes.
        fIndex.ShrinkToFit();
        return;
    }
    TIndex index;
    index.Insert(0, n);
    for (std::size_t i = 0; i < n; ++i)
        index.Set(i, renumber[fIndex.Get(i)]);
    index.ShrinkToFit();
    fIndex = std::move(index);
}
