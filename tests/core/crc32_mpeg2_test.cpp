#include "engine/core/crc32_mpeg2.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Crc32Mpeg2Test, MatchesTheStandardCheckValueAndContinuesAcrossBlocks) {
    const char* text = "123456789";
    EXPECT_EQ(UpdateCrc32Mpeg2(kCrc32Mpeg2Initial, text, 9), 0x0376E6E7u);
    // A CRC carried on over pieces is the CRC of the whole: the package check samples in blocks.
    EXPECT_EQ(UpdateCrc32Mpeg2(UpdateCrc32Mpeg2(kCrc32Mpeg2Initial, text, 4), text + 4, 5), 0x0376E6E7u);
    EXPECT_EQ(UpdateCrc32Mpeg2(kCrc32Mpeg2Initial, nullptr, 0), kCrc32Mpeg2Initial);
}

}  // namespace
