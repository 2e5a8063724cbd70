// The tiled quarter turns against a pixel-by-pixel walk: every size around the 8 by 8 blocks and
// the 32 by 32 tiles, both row directions, with and without the changed-pixel test.
#include "engine/graphics/quarter_turn.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"

namespace {

constexpr uint16_t kSentinel = 0xFFFF;  // no source pixel has this value

struct Turn {
    int width, height;
    ptrdiff_t rowStep;
    // The destination is height wide and width tall, framed by a border of sentinels that must
    // stay untouched; columnStep walks it downward or upward.
    static constexpr int kBorder = 3;
    ptrdiff_t DestinationPitch() const { return height + 2 * kBorder; }
    size_t DestinationSize() const { return static_cast<size_t>(DestinationPitch()) * (width + 2 * kBorder); }
    ptrdiff_t ColumnStep() const { return rowStep > 0 ? DestinationPitch() : -DestinationPitch(); }
    // Where source pixel (0, 0) lands: the first or last destination row, at the first or last column.
    ptrdiff_t Origin() const {
        const ptrdiff_t row = rowStep > 0 ? kBorder : kBorder + width - 1;
        const ptrdiff_t column = rowStep > 0 ? kBorder : kBorder + height - 1;
        return row * DestinationPitch() + column;
    }
};

std::vector<uint16_t> Source(int width, int height) {
    std::vector<uint16_t> source(static_cast<size_t>(width) * height);
    for (uint16_t& p : source) p = static_cast<uint16_t>(Random() & 0x7FFF);
    return source;
}

TEST(QuarterTurnTest, EveryPixelLandsWhereThePixelWalkPutsIt) {
    ResetRandom();
    const int sizes[][2] = {{1, 1}, {2, 3}, {7, 9}, {8, 8}, {16, 24}, {33, 31}, {64, 40}, {75, 70}};
    for (const auto& size : sizes)
        for (ptrdiff_t rowStep : {1, -1}) {
            const Turn t{size[0], size[1], rowStep};
            SCOPED_TRACE(testing::Message() << t.width << "x" << t.height << " row step " << rowStep);
            const std::vector<uint16_t> source = Source(t.width, t.height);
            std::vector<uint16_t> ours(t.DestinationSize(), kSentinel), walk(t.DestinationSize(), kSentinel);
            TurnQuarter(ours.data() + t.Origin(), t.ColumnStep(), rowStep, source.data(), t.width, t.width, t.height);
            for (int y = 0; y < t.height; ++y)
                for (int x = 0; x < t.width; ++x)
                    walk[t.Origin() + x * t.ColumnStep() + y * rowStep] = source[static_cast<size_t>(y) * t.width + x];
            EXPECT_EQ(ours, walk);
        }
}

// A pair equal to the shadow's keeps whatever the destination held; a changed pair is written and
// remembered, and the reported area holds every change.
TEST(QuarterTurnTest, OnlyChangedPairsAreWrittenAndTheirAreaIsReported) {
    ResetRandom();
    const int sizes[][2] = {{7, 9}, {33, 31}, {64, 40}, {75, 70}};
    for (const auto& size : sizes)
        for (ptrdiff_t rowStep : {1, -1})
            for (int changes : {0, 1, 40}) {
                const Turn t{size[0], size[1], rowStep};
                SCOPED_TRACE(testing::Message()
                             << t.width << "x" << t.height << " row step " << rowStep << ", " << changes << " changes");
                const std::vector<uint16_t> source = Source(t.width, t.height);
                std::vector<uint16_t> shadow = source;
                std::vector<int> changedX, changedY;
                for (int i = 0; i < changes; ++i) {
                    const int x = Random() % t.width, y = Random() % t.height;
                    shadow[static_cast<size_t>(y) * t.width + x] ^= 0x0101;
                    changedX.push_back(x), changedY.push_back(y);
                }
                std::vector<uint16_t> walkShadow = shadow;
                std::vector<uint16_t> ours(t.DestinationSize(), kSentinel), walk(t.DestinationSize(), kSentinel);
                const TurnedArea area = TurnQuarterChanged(ours.data() + t.Origin(), t.ColumnStep(), rowStep,
                                                           source.data(), shadow.data(), t.width, t.width, t.height);
                // The walk: pairs from the row's start, an odd last pixel alone.
                for (int y = 0; y < t.height; ++y)
                    for (int x = 0; x < t.width; x += 2) {
                        const int n = x + 1 < t.width ? 2 : 1;
                        const size_t at = static_cast<size_t>(y) * t.width + x;
                        bool same = true;
                        for (int k = 0; k < n; ++k) same = same && source[at + k] == walkShadow[at + k];
                        if (same) continue;
                        for (int k = 0; k < n; ++k) {
                            walkShadow[at + k] = source[at + k];
                            walk[t.Origin() + (x + k) * t.ColumnStep() + y * rowStep] = source[at + k];
                        }
                    }
                EXPECT_EQ(ours, walk);
                EXPECT_EQ(shadow, source);
                EXPECT_EQ(area.IsEmpty(), changes == 0);
                for (int i = 0; i < changes; ++i) {
                    EXPECT_TRUE(changedX[i] >= area.left && changedX[i] < area.right && changedY[i] >= area.top &&
                                changedY[i] < area.bottom)
                        << "change at (" << changedX[i] << ", " << changedY[i] << ")";
                }
                if (changes == 1) {
                    EXPECT_LE((area.right - area.left) * (area.bottom - area.top), 64);
                }
            }
}

}  // namespace
