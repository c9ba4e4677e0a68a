#pragma once
// The format records of a text, one per character, held compactly: each
// distinct record is stored once in a table of shared entries, counted by
// the characters that use it, and each character holds only the number of
// its entry (one byte while the text has at most 256 entries, two up to
// 65536, four beyond). A page's paragraphs use a handful of formats each, so
// a character costs about one byte instead of a whole record.
//
// Reading a record (const operator[], iteration) never changes the array.
// The model changes records through Set, insert and erase. The non-const
// operator[] and back() give a record of the character's own, detached from
// the characters that shared it, which may be changed in place as the
// element of a vector would; it stays the character's own (no other
// character takes it) until shrink_to_fit, which shares equal records again.
//
// References to records stay valid while their character keeps its record:
// entries do not move when the table grows. The first entry lives in the
// array itself, so a text of one format allocates no entry (a page has as
// many texts as paragraphs, and most hold one format); moving the whole
// array moves it. An entry goes when its last
// character changes to another record or goes, and with it the entry's hold
// on a kept tag. The table never deletes what a record points to.
//
// Every change counts (Changes), so that what was measured of the records
// can be known to still hold without reading them again.

#include "settings/TCharData.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Room for the characters of a page's texts, for their entry numbers and
// for their lists of further entries: a page read makes them by the ten
// thousand, a few dozen to a few hundred bytes each. A size is rounded up
// to the next of 16, 24, 32, 48, 64 ... 64 KB, and cut from blocks that
// each thread's rooms of every size share and that go on in huge pages,
// rather than taken from the allocator, whose fresh memory costs a page
// fault for every 4 KB touched; a room given back waits for the next of its
// size. Anything larger is an
// allocation of its own. Given back with the size it was taken with.
void* TakeNumberRoom(std::size_t bytes);
void GiveNumberRoom(void* room, std::size_t bytes) noexcept;

template <class T> struct TNumberRoomAllocator {
    using value_type = T;
    TNumberRoomAllocator() = default;
    template <class U> TNumberRoomAllocator(const TNumberRoomAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(TakeNumberRoom(n * sizeof(T))); }
    void deallocate(T* room, std::size_t n) noexcept { GiveNumberRoom(room, n * sizeof(T)); }
    template <class U> bool operator==(const TNumberRoomAllocator<U>&) const noexcept
    {
        return true;
    }
    template <class U> bool operator!=(const TNumberRoomAllocator<U>&) const noexcept
    {
        return false;
    }
};

// A text's characters. Up to 15 stand in the string itself; a longer text's
// take a room above, cut from huge pages that a page read touches once,
// where the allocator's fresh memory would cost a fault for every 4 KB of a
// page's characters, and where giving them back when the page goes costs no
// walk of the allocator's lists.
using TTextChars = std::basic_string<char, std::char_traits<char>, TNumberRoomAllocator<char>>;
// A text's characters equal a string of the same bytes.
inline bool operator==(const TTextChars& a, const std::string& b)
{
    return std::string_view(a) == std::string_view(b);
}
inline bool operator==(const std::string& a, const TTextChars& b)
{
    return std::string_view(a) == std::string_view(b);
}
inline bool operator!=(const TTextChars& a, const std::string& b)
{
    return !(a == b);
}
inline bool operator!=(const std::string& a, const TTextChars& b)
{
    return !(a == b);
}

class TCharDataArray
{
  public:
    // Walks the records in order; only reads them.
    class const_iterator
    {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = TCharData;
        using difference_type = std::ptrdiff_t;
        using pointer = const TCharData*;
        using reference = const TCharData&;

        const_iterator() = default;
        const_iterator(const TCharDataArray* array, std::size_t index)
            : fArray(array), fIndex(index)
        {
        }
        reference operator*() const { return (*fArray)[fIndex]; }
        pointer operator->() const { return &(*fArray)[fIndex]; }
        reference operator[](difference_type n) const { return (*fArray)[fIndex + n]; }
        const_iterator& operator++()
        {
            ++fIndex;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++fIndex;
            return was;
        }
        const_iterator& operator--()
        {
            --fIndex;
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator was = *this;
            --fIndex;
            return was;
        }
        const_iterator& operator+=(difference_type n)
        {
            fIndex += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n)
        {
            fIndex -= n;
            return *this;
        }
        const_iterator operator+(difference_type n) const { return {fArray, fIndex + n}; }
        friend const_iterator operator+(difference_type n, const const_iterator& i)
        {
            return i + n;
        }
        const_iterator operator-(difference_type n) const { return {fArray, fIndex - n}; }
        difference_type operator-(const const_iterator& other) const
        {
            return difference_type(fIndex) - difference_type(other.fIndex);
        }
        bool operator==(const const_iterator& other) const { return fIndex == other.fIndex; }
        bool operator!=(const const_iterator& other) const { return fIndex != other.fIndex; }
        bool operator<(const const_iterator& other) const { return fIndex < other.fIndex; }
        bool operator>(const const_iterator& other) const { return fIndex > other.fIndex; }
        bool operator<=(const const_iterator& other) const { return fIndex <= other.fIndex; }
        bool operator>=(const const_iterator& other) const { return fIndex >= other.fIndex; }
        // The character's position in the array.
        std::size_t Index() const { return fIndex; }

      private:
        const TCharDataArray* fArray = nullptr;
        std::size_t fIndex = 0;
    };
    using iterator = const_iterator;
    using value_type = TCharData;
    using size_type = std::size_t;

    TCharDataArray() = default;
    TCharDataArray(const TCharDataArray& other);
    TCharDataArray(TCharDataArray&&) noexcept = default;
    TCharDataArray& operator=(const TCharDataArray& other);
    TCharDataArray& operator=(TCharDataArray&& other) noexcept
    {
        fEntries = std::move(other.fEntries);
        fIndex = std::move(other.fIndex);
        fLast = other.fLast;
        // Past the count of either, so that neither array's count comes back.
        fChanges = std::max(fChanges, other.fChanges) + 1;
        other.fChanges = fChanges;
        return *this;
    }
    ~TCharDataArray() = default;

    std::size_t size() const { return fIndex.Size(); }
    bool empty() const { return fIndex.Size() == 0; }
    const TCharData& operator[](std::size_t i) const { return fEntries.At(fIndex.Get(i)).fData; }
    const TCharData& front() const { return (*this)[0]; }
    const TCharData& back() const { return (*this)[size() - 1]; }
    // Character i's own record, to be changed in place (see above).
    TCharData& operator[](std::size_t i) { return Detach(i); }
    TCharData& back() { return Detach(size() - 1); }

    // A number that every change of the records (or, through NoteChange, of
    // the characters they belong to) makes another; it only grows, also
    // when a whole array is moved in.
    std::uint32_t Changes() const { return fChanges; }
    void NoteChange() { ++fChanges; }

    // Iteration only reads, on a const array or not.
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // Character i takes format.
    void Set(std::size_t i, const TCharData& format);
    // Character i's record with change applied to a copy of it.
    template <class TChange> void Change(std::size_t i, TChange&& change)
    {
        TCharData format = static_cast<const TCharDataArray&>(*this)[i];
        change(format);
        Set(i, format);
    }

    // count characters of format before position at (at most size()).
    void insert(const_iterator at, std::size_t count, const TCharData& format);
    void insert(const_iterator at, const TCharData& format)
    {
        ++fChanges;
        if (fEntries.Size() == 0) {
            // The first record of a text, most often its sentinel's.
            const std::uint32_t first = fEntries.AddFirst(format);
            fEntries.At(first).fCount = 1;
            if (format.fObject == nullptr)
                fLast = first;
            fIndex.InsertOne(0, first);
            return;
        }
        // Typing and reading add characters of the record taken last.
        const std::uint32_t slot = fLast;
        if (slot < fEntries.Size() && fEntries.Has(slot) && !fEntries.At(slot).fDetached &&
            fEntries.At(slot).fData == format) {
            ++fEntries.At(slot).fCount;
            fIndex.InsertOne(at.Index(), slot);
            return;
        }
        InsertNew(at.Index(), format);
    }
    // The records first up to last before position at.
    template <class TInput> void insert(const_iterator at, TInput first, TInput last)
    {
        std::size_t index = at.Index();
        const std::size_t count = std::size_t(std::distance(first, last));
        ++fChanges;
        fIndex.Insert(index, count);
        for (; first != last; ++first, ++index)
            fIndex.Set(index, Acquire(*first, index));
    }
    void push_back(const TCharData& format) { insert(end(), format); }
    // count more characters before position at (0 < at <= size()) that
    // share the record of the character before at, as a reader appends the
    // characters of one format. False, and nothing inserted, while that
    // record is handed out to be changed: it is its character's alone.
    bool InsertSame(std::size_t at, std::size_t count)
    {
        const std::uint32_t slot = fIndex.Get(at - 1);
        TEntry& entry = fEntries.At(slot);
        if (entry.fDetached)
            return false;
        ++fChanges;
        entry.fCount += std::uint32_t(count);
        fIndex.InsertFill(at, count, slot);
        // Typing and reading go on in the record taken last.
        if (entry.fData.fObject == nullptr)
            fLast = slot;
        return true;
    }
    // Removes the characters from first up to, not including, last.
    void erase(const_iterator first, const_iterator last);
    void clear();

    // Room for n characters' numbers.
    void reserve(std::size_t n) { fIndex.Reserve(n); }
    // Gives back the room the numbers do not use and shares equal records
    // again, detached ones included; every reference to a record may go.
    void shrink_to_fit();

    // Calls visit with every distinct record once (whatever the number of
    // characters that use it), in no set order.
    template <class TVisit> void ForEachRecord(TVisit&& visit) const
    {
        for (std::uint32_t slot = 0; slot < fEntries.Size(); ++slot)
            if (fEntries.Has(slot))
                visit(fEntries.At(slot).fData);
    }
    // The end of the stretch of characters from `from` on (before limit)
    // that share character from's record: the writers' runs.
    std::size_t SameRecordEnd(std::size_t from, std::size_t limit) const
    {
        return fIndex.RunEnd(from, limit);
    }
    // The number of entries the table holds (tests and measurements).
    std::size_t RecordCount() const { return fEntries.Size() - fEntries.Holes(); }

  private:
    struct TEntry {
        TEntry() = default;
        explicit TEntry(const TCharData& data) : fData(data) {}
        TCharData fData;
        std::uint32_t fCount = 0; // the characters that use it
        bool fDetached = false;   // handed out to be changed: no other character takes it
        bool fLive = false;       // an entry inside the table holds a record
    };

    // An entry outside the table goes back to the cells it came from: a
    // page's texts hold one by the ten thousand, made as it is read and
    // freed as it closes.
    struct TEntryRelease {
        void operator()(TEntry* entry) const noexcept;
    };
    using TEntryPtr = std::unique_ptr<TEntry, TEntryRelease>;
    static TEntryPtr PooledEntry(const TEntry& from);
    // A new entry of format, counted by nobody, made in its cell at once.
    static TEntryPtr PooledEntry(const TCharData& format);

    // The entries by number. The first kInlineEntries stand in the table
    // itself, the others each in a cell of its own; a number whose entry
    // went is a hole until a new entry takes it.
    class TEntries
    {
      public:
        TEntries() = default;
        TEntries(const TEntries& other);
        TEntries(TEntries&& other) noexcept;
        TEntries& operator=(const TEntries& other) = delete;
        TEntries& operator=(TEntries&& other) noexcept;
        ~TEntries()
        {
            // Most tables hold only the entry inside.
            if (fMore != nullptr)
                FreeMore();
        }

        std::uint32_t Size() const { return fSize; }
        std::uint32_t Holes() const { return fHoles; }
        bool Has(std::uint32_t slot) const
        {
            return slot < kInlineEntries ? fInline[slot].fLive
                                         : fMore[slot - kInlineEntries] != nullptr;
        }
        // The entry of a number that has one.
        const TEntry& At(std::uint32_t slot) const
        {
            return slot < kInlineEntries ? fInline[slot] : *fMore[slot - kInlineEntries];
        }
        TEntry& At(std::uint32_t slot)
        {
            return slot < kInlineEntries ? fInline[slot] : *fMore[slot - kInlineEntries];
        }
        // A new entry of format, counted by nobody yet, in the first hole or
        // after the last number; answers its number.
        std::uint32_t Add(const TCharData& format);
        // The same for a table without entries: number 0, inside the table.
        std::uint32_t AddFirst(const TCharData& format)
        {
            fInline[0].fData = format;
            fInline[0].fCount = 0;
            fInline[0].fDetached = false;
            fInline[0].fLive = true;
            fSize = 1;
            return 0;
        }
        // The entry goes; the last number goes with it, any other stays a hole.
        void Remove(std::uint32_t slot);
        void Clear();
        // Gives back the room of more than a few places fMore does not use.
        void ShrinkToFit();

      private:
        static constexpr std::uint32_t kInlineEntries = 1;
        // The numbers from kInlineEntries up to fSize.
        std::uint32_t MoreCount() const
        {
            return fSize > kInlineEntries ? fSize - kInlineEntries : 0;
        }
        // Room for at least places numbers past the table's own, those there kept.
        void GrowMore(std::uint32_t places);
        // Moves the numbers past the table's own to room of places places.
        void MoveMore(std::uint32_t places);
        // Every entry past the table's own goes, and their room.
        void FreeMore() noexcept;
        TEntry fInline[kInlineEntries];
        // Numbers from kInlineEntries on, in number room of fMoreRoom places
        // (a pointer and a count rather than a vector: a page has as many
        // tables as texts); a hole is null. Owns the entries.
        TEntry** fMore = nullptr;
        std::uint32_t fMoreRoom = 0;
        std::uint32_t fSize = 0;
        std::uint32_t fHoles = 0;
    };

    // The entry numbers of the characters, 1, 2 or 4 bytes each, widened as
    // the table grows. While every number is 0 (a text of one format) only
    // their count is kept. The numbers lie in number room of their own
    // (pointer, count and room in 24 bytes, as a page has as many of them
    // as texts); a reader adds its characters before the text's last, so
    // an insertion there moves one number, not a vector's worth of steps.
    class TIndex
    {
      public:
        TIndex() = default;
        TIndex(const TIndex& other);
        TIndex(TIndex&& other) noexcept
            : fBytes(std::exchange(other.fBytes, nullptr)), fCount(std::exchange(other.fCount, 0)),
              fCapacity(std::exchange(other.fCapacity, 0)), fRoom(other.fRoom),
              fShift(other.fShift), fStored(std::exchange(other.fStored, false))
        {
        }
        TIndex& operator=(const TIndex& other) = delete;
        TIndex& operator=(TIndex&& other) noexcept
        {
            if (this != &other) {
                Free();
                fBytes = std::exchange(other.fBytes, nullptr);
                fCount = std::exchange(other.fCount, 0);
                fCapacity = std::exchange(other.fCapacity, 0);
                fRoom = other.fRoom;
                fShift = other.fShift;
                fStored = std::exchange(other.fStored, false);
            }
            return *this;
        }
        ~TIndex() { Free(); }

        std::size_t Size() const { return fCount; }
        std::uint32_t Get(std::size_t i) const
        {
            if (!fStored)
                return 0;
            switch (fShift) {
            case 0:
                return fBytes[i];
            case 1: {
                std::uint16_t slot;
                std::memcpy(&slot, fBytes + 2 * i, 2);
                return slot;
            }
            default: {
                std::uint32_t slot;
                std::memcpy(&slot, fBytes + 4 * i, 4);
                return slot;
            }
            }
        }
        void Set(std::size_t i, std::uint32_t slot);
        // Makes count numbers (zero) before position at.
        void Insert(std::size_t at, std::size_t count);
        // The first position from `from` on (before limit) whose number
        // differs from from's, else limit.
        std::size_t RunEnd(std::size_t from, std::size_t limit) const
        {
            if (!fStored)
                return limit;
            // Eight bytes of numbers at a time: the characters of one format
            // mostly stand together by the dozen. The word that differs is
            // looked at number by number.
            const std::uint8_t* bytes = fBytes;
            // The number repeated across a word, in the order the bytes hold it.
            static constexpr std::uint64_t kRepeat[] = {0x0101010101010101u, 0x0001000100010001u,
                                                        0x0000000100000001u};
            const std::uint64_t pattern = std::uint64_t(Get(from)) * kRepeat[fShift];
            const std::size_t perWord = sizeof pattern >> fShift;
            std::size_t end = from + 1;
#if defined(__SSE2__)
            // Sixteen bytes at a time, and what is left as the block that
            // ends at limit, its numbers before end left out.
            const std::size_t perBlock = 16 >> fShift;
            const __m128i repeated = _mm_set1_epi64x(std::int64_t(pattern));
            auto differing = [&](std::size_t at) {
                const __m128i block =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + (at << fShift)));
                return ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, repeated))) & 0xFFFFu;
            };
            for (; end + perBlock <= limit; end += perBlock)
                if (const unsigned differ = differing(end))
                    return end + (unsigned(__builtin_ctz(differ)) >> fShift);
            if (end < limit && limit >= perBlock) {
                const std::size_t at = limit - perBlock;
                const unsigned differ = differing(at) & (~0u << ((end - at) << fShift));
                return differ != 0 ? at + (unsigned(__builtin_ctz(differ)) >> fShift) : limit;
            }
#endif
            while (end + perWord <= limit) {
                std::uint64_t word;
                std::memcpy(&word, bytes + (end << fShift), sizeof word);
                if (word != pattern)
                    break;
                end += perWord;
            }
            if (fShift == 0) {
                while (end < limit && bytes[end] == bytes[from])
                    ++end;
            } else {
                const std::uint32_t slot = Get(from);
                while (end < limit && Get(end) == slot)
                    ++end;
            }
            return end;
        }
        // Puts slot, one the numbers already hold, before position at.
        void InsertOne(std::size_t at, std::uint32_t slot)
        {
            if (!fStored && slot == 0) {
                ++fCount;
            } else if (fShift == 0 && fStored && fCount < fCapacity) {
                std::memmove(fBytes + at + 1, fBytes + at, fCount - at);
                fBytes[at] = std::uint8_t(slot);
                ++fCount;
            } else {
                Insert(at, 1);
                Set(at, slot);
            }
        }
        // Puts count copies of slot, one the numbers already hold, before
        // position at.
        void InsertFill(std::size_t at, std::size_t count, std::uint32_t slot)
        {
            if (!fStored && slot == 0) {
                fCount += std::uint32_t(count);
            } else if (fShift == 0 && fStored) {
                Open(at, count);
                std::memset(fBytes + at, int(slot), count);
            } else {
                InsertFillWide(at, count, slot);
            }
        }
        // Positions at up to at + count take slot. A reader's blank records
        // and new formats are mostly of entry 0 or of a byte's width: no
        // number needs a call of its own.
        void Fill(std::size_t at, std::size_t count, std::uint32_t slot)
        {
            if (!fStored && slot == 0)
                return;
            if (fStored && fShift == 0 && slot <= 0xFF) {
                std::memset(fBytes + at, int(slot), count);
                return;
            }
            for (std::size_t i = at; i < at + count; ++i)
                Set(i, slot);
        }
        void Erase(std::size_t from, std::size_t to);
        // Room for n numbers, made now or once they are not all 0.
        void Reserve(std::size_t n)
        {
            if (fStored)
                Grow(n);
            else
                fRoom = std::uint32_t(std::min<std::size_t>(n, UINT32_MAX));
        }
        // Gives back the room not used, and all of it while every number is 0.
        void ShrinkToFit()
        {
            fRoom = 0;
            // Most texts hold one format: nothing stored, no room to give.
            if (fStored || fBytes != nullptr)
                ShrinkRoom();
        }
        void Clear()
        {
            fStored = false;
            fCount = 0;
        }

      private:
        void Widen(unsigned shift);
        void InsertFillWide(std::size_t at, std::size_t count, std::uint32_t slot);
        // Stores the numbers, all 0, one by one.
        void Expand();
        // Room for at least n numbers of the present width, the stored ones
        // kept.
        void Grow(std::size_t n);
        // Moves the stored numbers from at on count places up, the room
        // grown as needed; the places opened hold what they held.
        void Open(std::size_t at, std::size_t count)
        {
            if (fCount + count > fCapacity)
                Grow(std::max<std::size_t>(fCount + count, std::size_t(fCapacity) * 2));
            std::memmove(fBytes + ((at + count) << fShift), fBytes + (at << fShift),
                         (fCount - at) << fShift);
            fCount += std::uint32_t(count);
        }
        void ShrinkRoom();
        // Gives the room back.
        void Free() noexcept
        {
            if (fBytes != nullptr)
                GiveNumberRoom(fBytes, std::size_t(fCapacity) << fShift);
            fBytes = nullptr;
            fCapacity = 0;
        }
        std::uint8_t* fBytes = nullptr; // room for fCapacity numbers, or null
        std::uint32_t fCount = 0;       // the numbers, stored or not
        std::uint32_t fCapacity = 0;    // the numbers the room holds
        std::uint32_t fRoom = 0;        // the numbers Expand makes room for
        std::uint8_t fShift = 0;        // log2 of the width
        bool fStored = false;           // the numbers are at fBytes; else all 0
    };

    // The entry of format for a new user at position i: an equal one shared
    // where one is found near i or among the last ones taken, else a new one.
    std::uint32_t Acquire(const TCharData& format, std::size_t i);
    // found, or a new entry of format when it is kNone, counted once more
    // and handed to Remember: what Acquire and InsertNew share.
    std::uint32_t Counted(std::uint32_t found, const TCharData& format);
    // One user less; the entry goes with its last.
    void Release(std::uint32_t slot);
    // An equal shared entry near i, or kNone.
    std::uint32_t Find(const TCharData& format, std::size_t i) const;
    // The same with the numbers of i's neighbours given.
    std::uint32_t FindNear(const TCharData& format, std::uint32_t before,
                           std::uint32_t after) const;
    // One character of format before position at, whose record is not the
    // one taken last: a reader's first character after a tag.
    void InsertNew(std::size_t at, const TCharData& format);
    std::uint32_t NewEntry(const TCharData& format);
    // Makes slot the first entry asked for a record.
    void Remember(std::uint32_t slot);
    TCharData& Detach(std::size_t i);
    // Whether shrink_to_fit leaves every entry at its number: no place is
    // empty and no two records it would share are equal.
    bool KeepsNumbers() const;

    static constexpr std::uint32_t kNone = 0xFFFFFFFF;
    // Tables up to this many entries are searched whole for an equal one.
    static constexpr std::size_t kSearchedEntries = 16;

    TEntries fEntries;
    TIndex fIndex;
    std::uint32_t fLast = kNone; // the entry without inline element taken last
    std::uint32_t fChanges = 0;
};
