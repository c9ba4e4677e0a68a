#include "text/TCharDataArray.h"

#include "document/TManipulationObject.h"
#include "platform/LargeBlocks.h"

#include <algorithm>
#include <new>
#include <utility>

namespace
{

// The entries of each thread's texts, so that a page read off the
// user-interface thread takes no lock.
TPiecePool& EntryPool(std::size_t cellSize)
{
    thread_local TPiecePool pool(cellSize);
    return pool;
}

// The sizes of number room: 16, then two for each power of two, 3 * 2^(k-1)
// and 2^k, up to kLargestRoom.
constexpr std::size_t kSmallestRoom = 16;
constexpr std::size_t kLargestRoom = std::size_t(64) << 10;
constexpr int kRoomSizes = 25;
static_assert(kLargestRoom <= kMediumBlockSize, "a medium block holds the largest room");

// The size number of a room of bytes (at most kLargestRoom).
constexpr int RoomSizeOf(std::size_t bytes)
{
    if (bytes <= kSmallestRoom)
        return 0;
    // The highest power of two below bytes, 2^k with k >= 4.
    int k = 4;
    while ((std::size_t(2) << k) < bytes)
        ++k;
    const std::size_t power = std::size_t(1) << k;
    return 2 * (k - 4) + (bytes <= power + power / 2 ? 1 : 2);
}

constexpr std::size_t RoomSize(int number)
{
    if (number == 0)
        return kSmallestRoom;
    const int k = 4 + (number - 1) / 2;
    const std::size_t power = std::size_t(1) << k;
    return number % 2 == 1 ? power + power / 2 : 2 * power;
}

// Every size up to kLargestRoom has a number, whose room is the smallest
// that holds it: the sizes grow with their numbers, and the first and the
// last size of each number's stretch have that number (RoomSizeOf grows
// with the size).
constexpr bool RoomSizesFit()
{
    if (RoomSizeOf(1) != 0 || RoomSize(kRoomSizes - 1) != kLargestRoom)
        return false;
    for (int number = 0; number < kRoomSizes; ++number) {
        const std::size_t first = number == 0 ? 1 : RoomSize(number - 1) + 1;
        if ((number > 0 && RoomSize(number) <= RoomSize(number - 1)) ||
            RoomSizeOf(first) != number || RoomSizeOf(RoomSize(number)) != number)
            return false;
    }
    return true;
}
static_assert(RoomSizesFit(), "every size has the smallest room that holds it");

// Each thread's number room: cells of every size cut from the same medium
// blocks, which the thread's pools share. A cell given back waits for the
// next of its size; the blocks stay with the program.
struct TRoomArena {
    struct TFreeCell {
        TFreeCell* next;
    };
    TFreeCell* free[kRoomSizes];
    char* next;
    char* end;
};
thread_local TRoomArena roomArena;

// The bytes of the room that TakeNumberRoom gives for bytes: all of it may be
// used, and is given back whole.
std::size_t NumberRoomBytes(std::size_t bytes)
{
    return bytes <= kLargestRoom ? RoomSize(RoomSizeOf(bytes)) : bytes;
}

} // namespace

void* TakeNumberRoom(std::size_t bytes)
{
#ifndef QUILLFEN_CELLS_ALONE
    if (bytes <= kLargestRoom) {
        TRoomArena& arena = roomArena;
        const int number = RoomSizeOf(bytes);
        if (TRoomArena::TFreeCell* cell = arena.free[number]) {
            arena.free[number] = cell->next;
            return cell;
        }
        const std::size_t size = RoomSize(number);
        if (arena.next == nullptr || std::size_t(arena.end - arena.next) < size) {
            // What is left of the block is too small for this size; it
            // goes, as the blocks do not.
            arena.next = static_cast<char*>(TakeMediumBlock());
            arena.end = arena.next + kMediumBlockSize;
        }
        void* cell = arena.next;
        arena.next += size;
        return cell;
    }
#endif
    return ::operator new(bytes);
}

void GiveNumberRoom(void* room, std::size_t bytes) noexcept
{
#ifndef QUILLFEN_CELLS_ALONE
    if (bytes <= kLargestRoom) {
        TRoomArena& arena = roomArena;
        const int number = RoomSizeOf(bytes);
        arena.free[number] = new (room) TRoomArena::TFreeCell{arena.free[number]};
        return;
    }
#else
    (void)bytes;
#endif
    ::operator delete(room);
}

void TCharDataArray::TEntryRelease::operator()(TEntry* entry) const noexcept
{
    entry->~TEntry();
    EntryPool(sizeof(TEntry)).Give(entry);
}

TCharDataArray::TEntryPtr TCharDataArray::PooledEntry(const TEntry& from)
{
    static_assert(alignof(TEntry) <= alignof(void*), "a pool aligns as pointers");
    return TEntryPtr(new (EntryPool(sizeof(TEntry)).Take()) TEntry(from));
}

TCharDataArray::TEntryPtr TCharDataArray::PooledEntry(const TCharData& format)
{
    return TEntryPtr(new (EntryPool(sizeof(TEntry)).Take()) TEntry(format));
}

TCharDataArray::TEntries::TEntries(const TEntries& other) : fHoles(other.fHoles)
{
    for (std::uint32_t slot = 0; slot < kInlineEntries; ++slot)
        fInline[slot] = other.fInline[slot];
    // Room first, while the copy has no numbers of its own to move.
    const std::uint32_t count = other.MoreCount();
    if (count > 0)
        MoveMore(count);
    for (std::uint32_t i = 0; i < count; ++i)
        fMore[i] = nullptr;
    fSize = other.fSize;
    for (std::uint32_t i = 0; i < count; ++i)
        if (other.fMore[i] != nullptr)
            fMore[i] = PooledEntry(*other.fMore[i]).release();
}

TCharDataArray::TEntries::TEntries(TEntries&& other) noexcept
    : fMore(std::exchange(other.fMore, nullptr)), fMoreRoom(std::exchange(other.fMoreRoom, 0)),
      fSize(other.fSize), fHoles(other.fHoles)
{
    for (std::uint32_t slot = 0; slot < kInlineEntries; ++slot)
        fInline[slot] = std::move(other.fInline[slot]);
    // Its numbers past its own went with the room.
    other.fSize = 0;
    other.Clear();
}

TCharDataArray::TEntries& TCharDataArray::TEntries::operator=(TEntries&& other) noexcept
{
    if (this != &other) {
        for (std::uint32_t slot = 0; slot < kInlineEntries; ++slot)
            fInline[slot] = std::move(other.fInline[slot]);
        FreeMore();
        fMore = std::exchange(other.fMore, nullptr);
        fMoreRoom = std::exchange(other.fMoreRoom, 0);
        fSize = other.fSize;
        fHoles = other.fHoles;
        other.fSize = 0;
        other.Clear();
    }
    return *this;
}

void TCharDataArray::TEntries::MoveMore(std::uint32_t places)
{
    TEntry** room = nullptr;
    std::uint32_t roomPlaces = 0;
    if (places > 0) {
        const std::size_t bytes = NumberRoomBytes(std::size_t(places) * sizeof(TEntry*));
        room = static_cast<TEntry**>(TakeNumberRoom(bytes));
        roomPlaces = std::uint32_t(bytes / sizeof(TEntry*));
    }
    const std::uint32_t count = std::min(MoreCount(), places);
    if (count > 0)
        std::memcpy(room, fMore, count * sizeof(TEntry*));
    if (fMore != nullptr)
        GiveNumberRoom(fMore, std::size_t(fMoreRoom) * sizeof(TEntry*));
    fMore = room;
    fMoreRoom = roomPlaces;
}

void TCharDataArray::TEntries::GrowMore(std::uint32_t places)
{
    // Three places to begin with: most texts that need more than the entry
    // inside need few more.
    if (places > fMoreRoom)
        MoveMore(std::max({places, fMoreRoom * 2, std::uint32_t(3)}));
}

void TCharDataArray::TEntries::FreeMore() noexcept
{
    const std::uint32_t count = MoreCount();
    for (std::uint32_t i = 0; i < count; ++i)
        if (fMore[i] != nullptr)
            TEntryRelease()(fMore[i]);
    if (fMore != nullptr)
        GiveNumberRoom(fMore, std::size_t(fMoreRoom) * sizeof(TEntry*));
    fMore = nullptr;
    fMoreRoom = 0;
}

void TCharDataArray::TEntries::ShrinkToFit()
{
    if (fMoreRoom > MoreCount() + 4)
        MoveMore(MoreCount());
}

std::uint32_t TCharDataArray::TEntries::Add(const TCharData& format)
{
    std::uint32_t slot = fSize;
    const bool hole = fHoles > 0;
    if (hole) {
        slot = 0;
        while (Has(slot))
            ++slot;
        --fHoles;
    }
    if (slot < kInlineEntries) {
        if (!hole)
            ++fSize;
        fInline[slot].fData = format;
        fInline[slot].fCount = 0;
        fInline[slot].fDetached = false;
        fInline[slot].fLive = true;
        return slot;
    }
    TEntryPtr entry = PooledEntry(format);
    const std::uint32_t place = slot - kInlineEntries;
    if (!hole) {
        GrowMore(place + 1);
        ++fSize;
    }
    fMore[place] = entry.release();
    return slot;
}

void TCharDataArray::TEntries::Remove(std::uint32_t slot)
{
    if (slot < kInlineEntries) {
        // The record's hold on a kept tag goes with it.
        fInline[slot] = TEntry();
    } else {
        TEntryRelease()(fMore[slot - kInlineEntries]);
        fMore[slot - kInlineEntries] = nullptr;
    }
    // The last number goes with its entry.
    if (slot + 1 == fSize)
        --fSize;
    else
        ++fHoles;
}

void TCharDataArray::TEntries::Clear()
{
    for (std::uint32_t slot = 0; slot < kInlineEntries; ++slot)
        fInline[slot] = TEntry();
    // The room stays for the numbers to come.
    const std::uint32_t count = MoreCount();
    for (std::uint32_t i = 0; i < count; ++i)
        if (fMore[i] != nullptr)
            TEntryRelease()(std::exchange(fMore[i], nullptr));
    fSize = 0;
    fHoles = 0;
}

TCharDataArray::TCharDataArray(const TCharDataArray& other)
    : fEntries(other.fEntries), fIndex(other.fIndex), fLast(other.fLast)
{
    // The copy's records are handed out to nobody yet.
    for (std::uint32_t slot = 0; slot < fEntries.Size(); ++slot)
        if (fEntries.Has(slot))
            fEntries.At(slot).fDetached = false;
}

TCharDataArray& TCharDataArray::operator=(const TCharDataArray& other)
{
    if (this != &other)
        *this = TCharDataArray(other);
    return *this;
}

namespace
{

// Whether the count bytes from bytes on are all 0: eight at a time, since a
// text's numbers run to hundreds and most of a text shares its first record.
bool AllZero(const std::uint8_t* bytes, std::size_t count)
{
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= count; i += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        if (word != 0)
            return false;
    }
    for (; i < count; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

} // namespace

TCharDataArray::TIndex::TIndex(const TIndex& other)
    : fCount(other.fCount), fRoom(other.fRoom), fShift(other.fShift)
{
    if (other.fStored) {
        // Room of the copy's own, nothing in it to keep yet.
        Grow(fCount);
        std::memcpy(fBytes, other.fBytes, std::size_t(fCount) << fShift);
        fStored = true;
    }
}

void TCharDataArray::TIndex::Grow(std::size_t n)
{
    if (n <= fCapacity)
        return;
    const std::size_t bytes = NumberRoomBytes(n << fShift);
    auto* room = static_cast<std::uint8_t*>(TakeNumberRoom(bytes));
    if (fStored)
        std::memcpy(room, fBytes, std::size_t(fCount) << fShift);
    Free();
    fBytes = room;
    fCapacity = std::uint32_t(bytes >> fShift);
}

void TCharDataArray::TIndex::Set(std::size_t i, std::uint32_t slot)
{
    if (!fStored) {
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
        std::memcpy(fBytes + 2 * i, &narrow, 2);
        break;
    }
    default:
        std::memcpy(fBytes + 4 * i, &slot, 4);
        break;
    }
}

void TCharDataArray::TIndex::Expand()
{
    Grow(std::max<std::size_t>(fCount, fRoom));
    std::memset(fBytes, 0, std::size_t(fCount) << fShift);
    fStored = fCount > 0;
}

void TCharDataArray::TIndex::ShrinkRoom()
{
    if (!fStored || AllZero(fBytes, std::size_t(fCount) << fShift)) {
        fStored = false;
        Free();
        return;
    }
    // Rooms come in steps of size: a smaller one is taken only when the
    // numbers fit one.
    const std::size_t bytes = NumberRoomBytes(std::size_t(fCount) << fShift);
    if (bytes < (std::size_t(fCapacity) << fShift)) {
        auto* room = static_cast<std::uint8_t*>(TakeNumberRoom(bytes));
        std::memcpy(room, fBytes, std::size_t(fCount) << fShift);
        Free();
        fBytes = room;
        fCapacity = std::uint32_t(bytes >> fShift);
    }
}

void TCharDataArray::TIndex::Insert(std::size_t at, std::size_t count)
{
    if (!fStored) {
        fCount += std::uint32_t(count);
        return;
    }
    Open(at, count);
    std::memset(fBytes + (at << fShift), 0, count << fShift);
}

void TCharDataArray::TIndex::InsertFillWide(std::size_t at, std::size_t count, std::uint32_t slot)
{
    Insert(at, count);
    for (std::size_t i = at; i < at + count; ++i)
        Set(i, slot);
}

void TCharDataArray::TIndex::Erase(std::size_t from, std::size_t to)
{
    if (!fStored) {
        fCount -= std::uint32_t(to - from);
        return;
    }
    std::memmove(fBytes + (from << fShift), fBytes + (to << fShift), (fCount - to) << fShift);
    fCount -= std::uint32_t(to - from);
    // No number left: the numbers are all 0 again, as a new index's are.
    if (fCount == 0)
        fStored = false;
}

void TCharDataArray::TIndex::Widen(unsigned shift)
{
    if (!fStored) {
        // The room was measured in numbers of the old width.
        Free();
        fShift = std::uint8_t(shift);
        return;
    }
    const std::size_t n = Size();
    TIndex wide;
    wide.fShift = std::uint8_t(shift);
    wide.Grow(n);
    wide.fCount = std::uint32_t(n);
    wide.fStored = true;
    for (std::size_t i = 0; i < n; ++i)
        wide.Set(i, Get(i));
    *this = std::move(wide);
}

std::uint32_t TCharDataArray::Find(const TCharData& format, std::size_t i) const
{
    const std::size_t n = size();
    const std::uint32_t before = i > 0 && i - 1 < n ? fIndex.Get(i - 1) : fLast;
    const std::uint32_t after = i + 1 < n ? fIndex.Get(i + 1) : fLast;
    return FindNear(format, before, after);
}

std::uint32_t TCharDataArray::FindNear(const TCharData& format, std::uint32_t before,
                                       std::uint32_t after) const
{
    auto matches = [&](std::uint32_t slot) {
        if (slot >= fEntries.Size() || !fEntries.Has(slot))
            return false;
        const TEntry& entry = fEntries.At(slot);
        return !entry.fDetached && entry.fData == format;
    };
    // Characters of one run share a record: the neighbours and the record
    // taken last answer nearly every question.
    // A number found wanting is not compared again: a reader's new format
    // most often follows the record taken last.
    if (matches(fLast))
        return fLast;
    if (before != fLast && matches(before))
        return before;
    if (after != fLast && after != before && matches(after))
        return after;
    if (fEntries.Size() <= kSearchedEntries)
        for (std::uint32_t slot = 0; slot < fEntries.Size(); ++slot)
            if (slot != fLast && slot != before && slot != after && matches(slot))
                return slot;
    return kNone;
}

std::uint32_t TCharDataArray::NewEntry(const TCharData& format)
{
    return fEntries.Add(format);
}

std::uint32_t TCharDataArray::Acquire(const TCharData& format, std::size_t i)
{
    return Counted(Find(format, i), format);
}

std::uint32_t TCharDataArray::Counted(std::uint32_t found, const TCharData& format)
{
    const std::uint32_t slot = found != kNone ? found : NewEntry(format);
    ++fEntries.At(slot).fCount;
    Remember(slot);
    return slot;
}

void TCharDataArray::Remember(std::uint32_t slot)
{
    // A record with an inline element is its character's alone: the text
    // around a line break goes on in the record before it.
    if (fEntries.At(slot).fData.fObject == nullptr)
        fLast = slot;
}

void TCharDataArray::Release(std::uint32_t slot)
{
    if (--fEntries.At(slot).fCount != 0)
        return;
    if (fLast == slot)
        fLast = kNone;
    fEntries.Remove(slot);
}

void TCharDataArray::Set(std::size_t i, const TCharData& format)
{
    ++fChanges;
    const std::uint32_t old = fIndex.Get(i);
    TEntry& entry = fEntries.At(old);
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
    ++fEntries.At(slot).fCount;
    fIndex.Set(i, slot);
    Remember(slot);
    Release(old);
}

TCharData& TCharDataArray::Detach(std::size_t i)
{
    // The caller may change the record it is handed.
    ++fChanges;
    const std::uint32_t old = fIndex.Get(i);
    TEntry& entry = fEntries.At(old);
    if (entry.fDetached || entry.fCount == 1) {
        entry.fDetached = true;
        return entry.fData;
    }
    const std::uint32_t slot = NewEntry(entry.fData);
    TEntry& own = fEntries.At(slot);
    own.fCount = 1;
    own.fDetached = true;
    --fEntries.At(old).fCount;
    fIndex.Set(i, slot);
    return own.fData;
}

void TCharDataArray::insert(const_iterator at, std::size_t count, const TCharData& format)
{
    if (count == 0)
        return;
    ++fChanges;
    const std::size_t index = at.Index();
    fIndex.Insert(index, count);
    const std::uint32_t slot = Acquire(format, index);
    fEntries.At(slot).fCount += std::uint32_t(count - 1);
    fIndex.Fill(index, count, slot);
}

void TCharDataArray::InsertNew(std::size_t at, const TCharData& format)
{
    ++fChanges;
    // The neighbours the character will have: the one before at, and the
    // one now at at, after it. Chosen as insert chooses, so that the numbers
    // come out the same; but the number goes in at once, not as a 0 first.
    const std::size_t n = size() + 1;
    const std::uint32_t before = at > 0 && at - 1 < n ? fIndex.Get(at - 1) : fLast;
    const std::uint32_t after = at + 1 < n ? fIndex.Get(at) : fLast;
    const std::uint32_t slot = Counted(FindNear(format, before, after), format);
    if (slot <= 0xFF) {
        fIndex.InsertOne(at, slot);
    } else {
        fIndex.Insert(at, 1);
        fIndex.Set(at, slot);
    }
}

void TCharDataArray::erase(const_iterator first, const_iterator last)
{
    ++fChanges;
    for (std::size_t i = first.Index(); i < last.Index(); ++i)
        Release(fIndex.Get(i));
    fIndex.Erase(first.Index(), last.Index());
}

void TCharDataArray::clear()
{
    ++fChanges;
    fEntries.Clear();
    fIndex.Clear();
    fLast = kNone;
}

bool TCharDataArray::KeepsNumbers() const
{
    if (fEntries.Holes() != 0)
        return false;
    const std::uint32_t n = fEntries.Size();
    if (n > 4 * kSearchedEntries)
        return true;
    for (std::uint32_t a = 0; a < n; ++a)
        for (std::uint32_t b = a + 1; b < n; ++b)
            if (fEntries.At(a).fData == fEntries.At(b).fData)
                return false;
    return true;
}

void TCharDataArray::shrink_to_fit()
{
    if (KeepsNumbers()) {
        // Nothing to share or close up, as a text just read has it: only
        // the room goes.
        for (std::uint32_t slot = 0; slot < fEntries.Size(); ++slot)
            fEntries.At(slot).fDetached = false;
        fEntries.ShrinkToFit();
        fLast = kNone;
        fIndex.ShrinkToFit();
        return;
    }
    // Equal records share one entry again (a table too long to compare
    // whole keeps what it has), and the entries close up.
    const std::uint32_t entries = fEntries.Size();
    std::vector<std::uint32_t> renumber(entries, kNone);
    TEntries kept;
    for (std::uint32_t slot = 0; slot < entries; ++slot) {
        if (!fEntries.Has(slot))
            continue;
        const TEntry& entry = fEntries.At(slot);
        if (entries <= 4 * kSearchedEntries) {
            std::uint32_t same = 0;
            while (same < kept.Size() && !(kept.At(same).fData == entry.fData))
                ++same;
            if (same < kept.Size()) {
                kept.At(same).fCount += entry.fCount;
                renumber[slot] = same;
                continue;
            }
        }
        renumber[slot] = kept.Add(entry.fData);
        kept.At(renumber[slot]).fCount = entry.fCount;
    }
    const std::size_t n = size();
    bool moved = false;
    for (std::uint32_t slot = 0; slot < renumber.size() && !moved; ++slot)
        moved = renumber[slot] != kNone && renumber[slot] != slot;
    kept.ShrinkToFit();
    fEntries = std::move(kept);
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
