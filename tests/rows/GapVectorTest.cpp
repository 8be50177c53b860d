#include "rows/GapVector.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

void ExpectSame(const TGapVector<int>& gap, const std::vector<int>& plain) {
    ASSERT_EQ(gap.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(gap[i], plain[i]) << "at " << i;
}

// Every operation, wherever the gap happens to be, leaves what a plain
// vector would hold: inserts and removals at the ends, in the middle, next to
// the last change and far from it, growing while the gap is in the middle.
TEST(GapVector, FollowsThePlainVectorThroughRandomEdits) {
    std::mt19937 random(7);
    TGapVector<int> gap;
    std::vector<int> plain;
    for (int step = 0; step < 20000; ++step) {
        const std::size_t size = plain.size();
        const int choice = static_cast<int>(random() % 10);
        if (choice < 4 || size == 0) {
            const std::size_t at = random() % (size + 1);
            gap.insert(at, step);
            plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(at), step);
        } else if (choice < 7) {
            const std::size_t at = random() % size;
            gap.erase(at);
            plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at));
        } else if (choice < 9) {
            gap.push_back(step);
            plain.push_back(step);
        } else {
            const std::size_t at = random() % size;
            gap[at] = -step;
            plain[at] = -step;
        }
        if (step % 97 == 0)
            ExpectSame(gap, plain);
        if (step == 15000) {
            gap.clear();
            plain.clear();
        }
    }
    ExpectSame(gap, plain);
}

TEST(GapVector, ReservedRoomTakesInsertsWithoutGrowing) {
    TGapVector<int> gap;
    for (int i = 0; i < 5; ++i)
        gap.push_back(i);
    gap.insert(2, 99);  // the gap now sits in the middle
    gap.ReserveMore(100);
    const std::size_t room = gap.capacity();
    for (int i = 0; i < 100; ++i)
        gap.insert(3, i);
    EXPECT_EQ(gap.capacity(), room);
    EXPECT_EQ(gap.front(), 0);
    EXPECT_EQ(gap[2], 99);
    EXPECT_EQ(gap[3], 99);  // the last insert at 3
    EXPECT_EQ(gap.back(), 4);
    EXPECT_THROW(gap.at(gap.size()), std::out_of_range);
}

}  // namespace
