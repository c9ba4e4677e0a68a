// The text's format records: equal records shared by count, entry numbers
// widened as the table grows, records handed out for change kept apart.
#include "text/TCharDataArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace
{

TCharData Styled(std::uint32_t style)
{
    return TCharData(nullptr, nullptr, fsNone, 0, style);
}

// The styles of every record, read through operator[] and through the
// iterators, which must agree.
std::vector<std::uint32_t> Styles(const TCharDataArray& formats)
{
    std::vector<std::uint32_t> styles;
    for (std::size_t i = 0; i < formats.size(); ++i)
        styles.push_back(formats[i].fStyle);
    std::vector<std::uint32_t> walked;
    for (const TCharData& data : formats)
        walked.push_back(data.fStyle);
    EXPECT_EQ(walked, styles);
    return styles;
}

} // namespace

TEST(CharDataArray, EqualRecordsAreSharedAndGoWithTheirLastCharacter)
{
    TCharDataArray formats;
    // Reading the records through a const array hands none out.
    const TCharDataArray& read = formats;
    // Runs of plain and bold text, as a paragraph has them.
    for (int run = 0; run < 100; ++run)
        formats.insert(formats.end(), 10, Styled(run % 2 == 0 ? 0u : std::uint32_t(csBold)));
    EXPECT_EQ(formats.size(), 1000u);
    EXPECT_EQ(formats.RecordCount(), 2u);
    // One bold character in a plain run, then plain again: no new record stays.
    formats.Change(5, [](TCharData& data) { data.fStyle |= csBold; });
    EXPECT_EQ(formats.RecordCount(), 2u);
    EXPECT_EQ(read[5].fStyle, std::uint32_t(csBold));
    EXPECT_EQ(read[4].fStyle, 0u);
    formats.Set(5, Styled(0));
    // A whole run made italic: one more record, shared by all ten.
    for (std::size_t i = 10; i < 20; ++i)
        formats.Change(i, [](TCharData& data) { data.fStyle = csItalic; });
    EXPECT_EQ(formats.RecordCount(), 3u);
    EXPECT_EQ(&read[10], &read[19]);
    // Erasing every bold character lets its record go.
    for (std::size_t i = formats.size(); i-- > 0;)
        if (read[i].fStyle == csBold)
            formats.erase(formats.begin() + std::ptrdiff_t(i),
                          formats.begin() + std::ptrdiff_t(i + 1));
    // 49 runs of ten bold characters were left.
    EXPECT_EQ(formats.size(), 510u);
    EXPECT_EQ(formats.RecordCount(), 2u);
    const std::vector<std::uint32_t> styles = Styles(formats);
    EXPECT_EQ(std::count(styles.begin(), styles.end(), std::uint32_t(csItalic)), 10);
}

TEST(CharDataArray, EntryNumbersWidenAsTheTableGrows)
{
    // Every character its own record: past 256 and past 65,536 records the
    // numbers take two bytes, then four, and every record reads back.
    struct TCase {
        std::uint32_t records;
    };
    const TCase cases[] = {{255}, {256}, {257}, {65536}, {65537}, {70000}};
    for (const TCase& c : cases) {
        TCharDataArray formats;
        formats.reserve(c.records);
        for (std::uint32_t i = 0; i < c.records; ++i)
            formats.push_back(Styled(i));
        ASSERT_EQ(formats.RecordCount(), c.records) << c.records;
        // Into the middle and out again; a copy holds the same.
        formats.insert(formats.begin() + 100, 3, Styled(0xFFFFFFu));
        formats.erase(formats.begin() + 10, formats.begin() + 11);
        const TCharDataArray copy = formats;
        std::vector<std::uint32_t> expected;
        for (std::uint32_t i = 0; i < c.records; ++i)
            if (i != 10)
                expected.push_back(i);
        expected.insert(expected.begin() + 99, 3, 0xFFFFFFu);
        EXPECT_EQ(Styles(formats), expected) << c.records;
        EXPECT_EQ(Styles(copy), expected) << c.records;
        formats.shrink_to_fit();
        EXPECT_EQ(Styles(formats), expected) << c.records;
    }
}

TEST(CharDataArray, AHandedOutRecordIsTheCharactersOwn)
{
    TCharDataArray formats;
    formats.insert(formats.end(), 4, Styled(csBold));
    TCharData& own = formats[1];
    own.fStyle |= csItalic;
    EXPECT_EQ(Styles(formats),
              (std::vector<std::uint32_t>{csBold, csBold | csItalic, csBold, csBold}));
    // A character of the same format takes a record of its own, so that a
    // later change through the handed-out one stays on its character.
    formats.insert(formats.begin() + 3, Styled(csBold | csItalic));
    own.fStyle = csUnderline;
    formats.Set(2, Styled(csUnderline));
    EXPECT_EQ(Styles(formats), (std::vector<std::uint32_t>{csBold, csUnderline, csUnderline,
                                                           csBold | csItalic, csBold}));
    // The model's change of that character changes it where it stands.
    formats.Set(1, Styled(csStrike));
    EXPECT_EQ(own.fStyle, std::uint32_t(csStrike));
    // shrink_to_fit shares equal records again.
    formats.Set(1, Styled(csBold));
    formats.Set(2, Styled(csBold));
    formats.Set(3, Styled(csBold));
    formats.shrink_to_fit();
    EXPECT_EQ(formats.RecordCount(), 1u);
    // A copy hands out nothing: its records are shared again.
    TCharDataArray copy = formats;
    copy[0].fStyle = csItalic;
    EXPECT_EQ(formats[0].fStyle, std::uint32_t(csBold));
    EXPECT_EQ(Styles(copy), (std::vector<std::uint32_t>{csItalic, csBold, csBold, csBold, csBold}));
}

TEST(CharDataArray, HoldsWhatAVectorOfRecordsHolds)
{
    // A fixed walk of inserts, changes, erasures, records changed in place,
    // fittings and copies, beside a plain vector of records: both hold the
    // same after every step. A few formats recur, as in a page; every so
    // often a run of new ones passes 256 and then 65,536 records.
    TCharDataArray formats;
    std::vector<TCharData> expected;
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    std::uint32_t fresh = 1u << 20;
    int bigRuns = 0;
    // In every other stretch of 200 steps nearly all is plain, and the
    // stretch begins with every character made plain: a text of one format.
    bool plain = false;
    auto format = [&]() {
        if (next(50) == 0)
            return Styled(fresh++);
        if (plain && next(20) != 0)
            return Styled(0);
        return Styled(next(4) == 0 ? 0u : std::uint32_t(csBold) << next(3));
    };
    for (int step = 0; step < 4000; ++step) {
        if (step % 200 == 0) {
            plain = !plain;
            if (plain) {
                for (std::size_t i = 0; i < expected.size(); ++i) {
                    formats.Set(i, Styled(0));
                    expected[i] = Styled(0);
                }
                formats.shrink_to_fit();
            }
        }
        const std::size_t n = expected.size();
        const std::uint32_t op = next(n == 0 ? 1 : 8);
        if (op == 0 || op == 1) {
            const std::size_t at = next(std::uint32_t(n + 1));
            const std::size_t count = op == 0 ? 1 : next(40);
            const TCharData f = format();
            formats.insert(formats.begin() + std::ptrdiff_t(at), count, f);
            expected.insert(expected.begin() + std::ptrdiff_t(at), count, f);
        } else if (op == 2) {
            const std::size_t from = next(std::uint32_t(n));
            const std::size_t to = from + next(std::uint32_t(n - from + 1));
            formats.erase(formats.begin() + std::ptrdiff_t(from),
                          formats.begin() + std::ptrdiff_t(to));
            expected.erase(expected.begin() + std::ptrdiff_t(from),
                           expected.begin() + std::ptrdiff_t(to));
        } else if (op == 3 || op == 4) {
            const std::size_t i = next(std::uint32_t(n));
            const TCharData f = format();
            formats.Set(i, f);
            expected[i] = f;
        } else if (op == 5) {
            const std::size_t i = next(std::uint32_t(n));
            formats[i].fSizeCode = std::uint8_t(fsAbsolute + 3);
            expected[i].fSizeCode = std::uint8_t(fsAbsolute + 3);
        } else if (op == 6) {
            formats.shrink_to_fit();
        } else if (next(20) == 0 && bigRuns < 2) {
            // A walk past 65,536 records, twice.
            ++bigRuns;
            const std::size_t at = next(std::uint32_t(n + 1));
            std::vector<TCharData> run;
            for (int k = 0; k < 70000; ++k)
                run.push_back(Styled(fresh++));
            formats.insert(formats.begin() + std::ptrdiff_t(at), run.begin(), run.end());
            expected.insert(expected.begin() + std::ptrdiff_t(at), run.begin(), run.end());
        } else {
            formats = TCharDataArray(formats);
        }
        ASSERT_EQ(formats.size(), expected.size()) << step;
        const TCharDataArray& read = formats;
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_TRUE(read[i] == expected[i]) << step << " at " << i;
    }
}

TEST(CharDataArray, AppendsBeforeTheLastCharacterHoldWhatAVectorHolds)
{
    // As a reader builds a text: characters added one by one and in runs of
    // the record before them, before the last character, with room asked
    // for ahead, each text fitted when done and the array cleared for the
    // next; the numbers go from none stored (one format) to one, two and
    // four bytes each. Beside a plain vector of records after every step.
    TCharDataArray formats;
    std::vector<TCharData> expected;
    std::uint32_t seed = 777;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    // The distinct records of each text: one, a few, past 256, past 65,536.
    const std::uint32_t kinds[] = {1, 3, 300, 1, 70000, 2};
    for (int text = 0; text < 24; ++text) {
        const std::uint32_t distinct = kinds[text % 6];
        formats.clear();
        expected.clear();
        formats.push_back(Styled(0));
        expected.push_back(Styled(0));
        if (text % 4 == 1)
            formats.reserve(std::size_t(next(500)));
        const int steps = distinct > 1000 ? 90000 : 600;
        for (int step = 0; step < steps; ++step) {
            const std::size_t at = expected.size() - 1;
            const std::uint32_t op = next(4);
            if (op == 0 && at > 0) {
                const std::size_t count = next(30);
                if (formats.InsertSame(at, count))
                    expected.insert(expected.begin() + std::ptrdiff_t(at), count, expected[at - 1]);
            } else {
                const TCharData f = Styled(distinct > 1000 ? std::uint32_t(step) : next(distinct));
                formats.insert(formats.begin() + std::ptrdiff_t(at), f);
                expected.insert(expected.begin() + std::ptrdiff_t(at), f);
            }
            if (step % 97 == 0 || distinct > 1000) {
                ASSERT_EQ(formats.size(), expected.size()) << text << " " << step;
                const std::size_t i = next(std::uint32_t(expected.size()));
                ASSERT_TRUE(std::as_const(formats)[i] == expected[i]) << text << " " << step;
            }
        }
        formats.shrink_to_fit();
        const TCharDataArray copy = formats;
        ASSERT_EQ(formats.size(), expected.size()) << text;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_TRUE(std::as_const(formats)[i] == expected[i]) << text << " at " << i;
            ASSERT_TRUE(copy[i] == expected[i]) << text << " at " << i;
        }
        // The runs the writers walk hold one record each.
        std::size_t runs = 0;
        for (std::size_t i = 0; i < expected.size(); ++runs) {
            const std::size_t end = formats.SameRecordEnd(i, expected.size());
            ASSERT_GT(end, i) << text;
            for (std::size_t j = i; j < end; ++j)
                ASSERT_TRUE(expected[j] == expected[i]) << text << " at " << j;
            i = end;
        }
        EXPECT_GT(runs, 0u);
    }
}

TEST(CharDataArray, InsertSameRepeatsTheRecordBeforeIt)
{
    // Characters added with the record of the one before them, in a text of
    // one format, with one-, two- and four-byte numbers, and after a record
    // handed out, which no other character may take.
    struct TCase {
        std::uint32_t records; // distinct records before the insertion
        std::size_t at;        // where the characters go
    };
    const TCase cases[] = {{1, 1}, {1, 3}, {3, 2}, {300, 150}, {70000, 70000}};
    for (const TCase& c : cases) {
        TCharDataArray formats;
        std::vector<std::uint32_t> expected;
        for (std::uint32_t i = 0; i < c.records; ++i) {
            formats.push_back(Styled(i));
            expected.push_back(i);
        }
        if (c.records == 1) {
            formats.push_back(Styled(0));
            formats.push_back(Styled(0));
            expected.assign(3, 0);
        }
        const std::size_t entries = formats.RecordCount();
        ASSERT_TRUE(formats.InsertSame(c.at, 5)) << c.records;
        expected.insert(expected.begin() + std::ptrdiff_t(c.at), 5, expected[c.at - 1]);
        EXPECT_EQ(Styles(formats), expected) << c.records;
        EXPECT_EQ(formats.RecordCount(), entries) << c.records;
        // The record goes only with the last of its characters.
        formats.erase(formats.begin() + std::ptrdiff_t(c.at - 1),
                      formats.begin() + std::ptrdiff_t(c.at + 4));
        EXPECT_EQ(std::as_const(formats)[c.at - 1].fStyle, expected[c.at - 1]) << c.records;
        EXPECT_EQ(formats.RecordCount(), entries) << c.records;
    }
    TCharDataArray formats;
    formats.insert(formats.end(), 2, Styled(csBold));
    formats[1].fStyle = csItalic;
    EXPECT_FALSE(formats.InsertSame(2, 3));
    EXPECT_TRUE(formats.InsertSame(1, 2));
    EXPECT_EQ(Styles(formats), (std::vector<std::uint32_t>{csBold, csBold, csBold, csItalic}));
}

TEST(CharDataArray, SameRecordEndStopsAtTheFirstOtherEntryOrTheLimit)
{
    // Runs of every length from 1 to 40 (so that runs end inside and at the
    // edge of every group of eight), with one-byte numbers, then with
    // two-byte ones once more than 256 records are held and four-byte ones
    // beyond 65,536; every start and a spread of limits, beside a plain walk
    // of the entries.
    for (const std::uint32_t kinds : {5u, 300u, 70000u}) {
        TCharDataArray formats;
        std::uint32_t style = 0;
        for (std::size_t length = 1; length <= 40; ++length) {
            for (std::size_t k = 0; k < length; ++k)
                formats.push_back(Styled(style));
            style = (style + 1) % kinds;
        }
        for (std::uint32_t s = 0; s < kinds; ++s)
            formats.push_back(Styled(s));
        const TCharDataArray& read = formats;
        for (std::size_t from = 0; from < read.size(); ++from)
            for (const std::size_t reach :
                 {1u, 2u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 33u, 64u, 1000u}) {
                const std::size_t limit = std::min(read.size(), from + reach);
                std::size_t end = from + 1;
                while (end < limit && &read[end] == &read[from])
                    ++end;
                ASSERT_EQ(read.SameRecordEnd(from, limit), end)
                    << kinds << " kinds, from " << from << " limit " << limit;
            }
    }
}

TEST(CharDataArray, NumberRoomsAreDistinctWholeAndTakenAgain)
{
    // Rooms of sizes at and around every step of the sizes, up to and past
    // the largest pooled one, each filled whole; half of them given back
    // and taken again. No room overlaps another, and each keeps its bytes.
    std::vector<std::size_t> sizes;
    for (std::size_t step = 16; step <= (std::size_t(128) << 10); step *= 2)
        for (const std::size_t size : {step / 2 + step / 4, step - 1, step, step + 1})
            sizes.push_back(size);
    struct TRoom {
        unsigned char* bytes;
        std::size_t size;
    };
    std::vector<TRoom> rooms;
    auto fill = [](const TRoom& room, std::size_t i) {
        std::fill(room.bytes, room.bytes + room.size, static_cast<unsigned char>(i));
    };
    for (int round = 0; round < 3; ++round)
        for (const std::size_t size : sizes) {
            rooms.push_back({static_cast<unsigned char*>(TakeNumberRoom(size)), size});
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(rooms.back().bytes) % alignof(void*), 0u);
            fill(rooms.back(), rooms.size() - 1);
        }
    for (std::size_t i = 0; i < rooms.size(); i += 2)
        GiveNumberRoom(rooms[i].bytes, rooms[i].size);
    for (std::size_t i = 0; i < rooms.size(); i += 2) {
        rooms[i].bytes = static_cast<unsigned char*>(TakeNumberRoom(rooms[i].size));
        fill(rooms[i], i);
    }
    for (std::size_t i = 0; i < rooms.size(); ++i)
        for (std::size_t b = 0; b < rooms[i].size; ++b)
            ASSERT_EQ(rooms[i].bytes[b], static_cast<unsigned char>(i))
                << "room " << i << " of " << rooms[i].size << " bytes";
    for (const TRoom& room : rooms)
        GiveNumberRoom(room.bytes, room.size);
}
