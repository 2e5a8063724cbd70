// The program's generator: x = x * 214013 + 2531011 (mod 2^32), output (x >> 16) & 0x7FFF.
#include "engine/core/random.h"

#include <gtest/gtest.h>

namespace {

TEST(RandomTest, FirstValuesFromSeedOne) {
    // x1 = 1 * 214013 + 2531011 = 2745024, and 2745024 >> 16 = 41.
    // x2 = 2745024 * 214013 + 2531011 = 587473352323 = 0x88C823F683, which is 0xC823F683 mod 2^32;
    //      (0xC823F683 >> 16) & 0x7FFF = 0x4823 = 18467.
    ResetRandom();
    const int32_t expected[] = {41, 18467, 6334, 26500, 19169};
    for (int32_t value : expected) EXPECT_EQ(Random(), value);

    SeedRandom(1);  // the start-up seed again
    EXPECT_EQ(Random(), 41);
    SeedRandom(0);  // x1 = 2531011 = 0x269EC3: 0x26 = 38
    EXPECT_EQ(Random(), 38);
}

TEST(RandomTest, RangeAndUnitValues) {
    ResetRandom();
    int32_t lowest = kRandomMax, highest = 0;
    for (int i = 0; i < 200000; ++i) {
        const int32_t r = Random();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, kRandomMax);
        lowest = r < lowest ? r : lowest;
        highest = r > highest ? r : highest;
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, kRandomMax);

    ResetRandom();
    EXPECT_EQ(RandomUnit(), 41.0f * (1.0f / 32767.0f));
    for (int i = 0; i < 1000; ++i) {
        const float u = RandomUnit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
}

}  // namespace
