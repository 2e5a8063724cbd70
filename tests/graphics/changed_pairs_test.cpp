// Every loop of the present's changed-pixel test against the plain pair-by-pair walk: rows of every
// length around the 8 and 16 pixel blocks, with nothing, a few pixels, runs or everything changed,
// on a destination that disagrees with the shadow, so that a pixel written where it should have
// been left alone shows.
#include "engine/graphics/changed_pairs.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"

namespace {

TEST(ChangedPairsTest, EveryLoopGivesWhatThePlainWalkGives) {
    ResetRandom();
    for (PairLoop loop : {PairLoop::Sse2, PairLoop::Avx2}) {
        if (!CanRun(loop)) continue;
        for (int count : {1, 2, 7, 8, 9, 15, 16, 17, 31, 33, 64, 75})
            for (int changes : {0, 1, 3, 20, -1}) {  // -1: every pixel
                SCOPED_TRACE(testing::Message() << "loop " << static_cast<int>(loop) << ", " << count << " pixels, "
                                                << changes << " changes");
                std::vector<uint16_t> source(count), shadow(count), destination(count);
                for (int i = 0; i < count; ++i) {
                    source[i] = static_cast<uint16_t>(Random());
                    shadow[i] = changes < 0 ? static_cast<uint16_t>(~source[i]) : source[i];
                    destination[i] = static_cast<uint16_t>(Random() | 0x8000);  // unlike either
                }
                for (int k = 0; k < changes; ++k) {
                    const int at = Random() % count;
                    const int run = 1 + Random() % 3;
                    for (int i = at; i < at + run && i < count; ++i) shadow[i] ^= 0x0421;
                }
                std::vector<uint16_t> plainShadow = shadow, plainDestination = destination;
                CopyChangedPairsWith(PairLoop::Plain, plainDestination.data(), source.data(), plainShadow.data(),
                                     count);
                CopyChangedPairsWith(loop, destination.data(), source.data(), shadow.data(), count);
                EXPECT_EQ(destination, plainDestination);
                EXPECT_EQ(shadow, plainShadow);
                EXPECT_EQ(shadow, source);
            }
    }
}

}  // namespace
