#include "reader/TPutBack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

namespace
{

std::vector<int> Contents(const TPutBack& ring)
{
    std::vector<int> out;
    for (int c : ring)
        out.push_back(c);
    return out;
}

} // namespace

TEST(PutBack, KeepsTheOrderOfADequeThroughGrowthAndWrapping)
{
    // Characters put back at the front and at the end and read again from
    // the front, long enough to wrap the ring and make it grow twice.
    TPutBack ring;
    std::deque<int> expected;
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int step = 0; step < 20000; ++step) {
        const std::uint32_t op = next(10);
        const int c = int(next(256));
        if (op < 4) {
            ring.push_front(c);
            expected.push_front(c);
        } else if (op < 6 || (step > 12000 && op < 7)) {
            ring.push_back(c);
            expected.push_back(c);
        } else if (!expected.empty()) {
            ASSERT_EQ(ring.front(), expected.front()) << step;
            ring.pop_front();
            expected.pop_front();
        }
        ASSERT_EQ(ring.size(), expected.size()) << step;
        ASSERT_EQ(ring.empty(), expected.empty()) << step;
        if (step % 97 == 0) {
            ASSERT_EQ(Contents(ring), std::vector<int>(expected.begin(), expected.end())) << step;
        }
    }
    ASSERT_GT(expected.size(), 200u); // the ring grew past its first room
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(ring[i], expected[i]) << i;
    ring.clear();
    EXPECT_TRUE(ring.empty());
    ring.push_back(-1);
    EXPECT_EQ(ring.front(), -1);
}

TEST(PutBack, TakingSeveralFromTheFrontAtOnceIsTakingThemOneByOne)
{
    // Across the ring's wrap: the front stands near the end of its room.
    TPutBack ring;
    std::deque<int> expected;
    for (int c = 0; c < 60; ++c) {
        ring.push_back(c);
        expected.push_back(c);
    }
    for (int i = 0; i < 50; ++i) {
        ring.pop_front();
        expected.pop_front();
    }
    for (int c = 100; c < 140; ++c) {
        ring.push_back(c);
        expected.push_back(c);
    }
    for (const std::size_t count : {std::size_t(0), std::size_t(7), std::size_t(20)}) {
        ring.pop_front(count);
        expected.erase(expected.begin(), expected.begin() + std::ptrdiff_t(count));
        ASSERT_EQ(Contents(ring), std::vector<int>(expected.begin(), expected.end())) << count;
    }
    ring.push_front(-5);
    EXPECT_EQ(ring.front(), -5);
    EXPECT_EQ(ring.size(), expected.size() + 1);
}
