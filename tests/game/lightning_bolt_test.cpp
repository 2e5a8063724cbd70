// Lightning bolts: the tree, the flicker and the stamping; the arc effect over a mask and the title
// screen's two effects.
#include "game/effects/lightning_bolt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/fast_math.h"
#include "engine/core/random.h"
#include "game/effects/arc_effect.h"
#include "tests/game/world_fixture.h"

namespace {

// Lengths are measured with FastDistance, which reads a horizontal piece as 246/256 of its length;
// spacings below are given in that measure so that stamps fall on whole pixels.
constexpr float kFast = 246.0f / 256.0f;

// A 1 by 1 sprite adds 1 to the blue channel where it is stamped, so a pixel's value counts its
// stamps; its half size is 0, so a stamp lands exactly on its point.
struct StampFixture {
    StampFixture() {
        dot.Create(1, 1);
        dot.pixels[0] = 1;
        target.Create(40, 12);
        target.Clear();
    }
    // The columns stamped on a row, once per stamp.
    std::vector<int> Stamps(int row) const {
        std::vector<int> columns;
        for (int x = 0; x < target.width; ++x) {
            for (int n = 0; n < target.GetPixel(x, row); ++n) columns.push_back(x);
        }
        return columns;
    }
    int AllStamps() const {
        int total = 0;
        for (int i = 0; i < target.width * target.height; ++i) total += target.pixels[i];
        return total;
    }
    Image dot;
    Image target;
};

void ExpectFinite(const BoltSegment& segment, const Vec2& at) {
    EXPECT_TRUE(std::isfinite(segment.mid.x) && std::isfinite(segment.mid.y));
    EXPECT_FLOAT_EQ(segment.mid.x, at.x);
    EXPECT_FLOAT_EQ(segment.mid.y, at.y);
    if (segment.left != nullptr) ExpectFinite(*segment.left, at);
    if (segment.right != nullptr) ExpectFinite(*segment.right, at);
}

void ExpectJitterBounded(const BoltSegment& segment, int* moved) {
    const float length = FastDistance(segment.p1.x - segment.p2.x, segment.p1.y - segment.p2.y);
    EXPECT_LE(std::fabs(segment.displacement), 0.25f * length + 1e-4f);
    EXPECT_GE(segment.countdown, 0.0f);
    EXPECT_LE(segment.countdown, 0.1f);
    if (segment.displacement != 0.0f) ++*moved;
    if (segment.left != nullptr) ExpectJitterBounded(*segment.left, moved);
    if (segment.right != nullptr) ExpectJitterBounded(*segment.right, moved);
}

TEST(LightningBoltTest, TreeOfDepthDGivesTwoToTheDPlusTwoPointsAndDepthZeroIsThreePoints) {
    for (int depth : {0, 1, 3, 5}) {
        SCOPED_TRACE(depth);
        LightningBolt bolt;
        bolt.SetDepth(depth);
        std::vector<Vec2> mids(static_cast<size_t>(1) << depth, Vec2(0, 0));
        int32_t count = 0;
        bolt.root.CollectLeafMids(mids.data(), &count);
        EXPECT_EQ(count, 1 << depth);
        EXPECT_EQ(bolt.root.depth, depth);
        EXPECT_EQ(bolt.depth, 5);  // the base's field is left alone
    }

    // Depth 0 is drawn through p1, the root's own midpoint and p2.
    StampFixture f;
    LightningBolt bolt;
    bolt.SetSprite(&f.dot);
    bolt.SetDepth(0);
    bolt.SetEndpoints(Vec2(0.5f, 5.5f), Vec2(20.5f, 5.5f), true);
    bolt.SetSpacing(10.0f * kFast);
    bolt.Draw(&f.target);
    EXPECT_EQ(f.Stamps(5), (std::vector<int>{0, 10, 20}));
}

TEST(LightningBoltTest, StampsCarryTheirDebtAcrossShortPiecesAndAlwaysStampTheEnd) {
    // Depth 1, straight: points at 0, 5, 15 and 20, so pieces of 5, 10 and 5 pixels.
    struct Case {
        float spacing;
        std::vector<int> stamps;
    } const cases[] = {
        {5.0f, {0, 5, 10, 15, 20}},
        {12.0f, {0, 12, 20}},  // the last piece is shorter than the debt: skipped, the end stamped
        {30.0f, {0, 20}},      // both later pieces skipped, the debt shrinking by each
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spacing);
        StampFixture f;
        LightningBolt bolt;
        bolt.SetSprite(&f.dot);
        bolt.SetDepth(1);
        bolt.SetEndpoints(Vec2(0.5f, 5.5f), Vec2(20.5f, 5.5f), true);
        bolt.SetSpacing(c.spacing * kFast);
        bolt.Draw(&f.target);
        EXPECT_EQ(f.Stamps(5), c.stamps);
        EXPECT_EQ(f.AllStamps(), static_cast<int>(c.stamps.size()));
    }
}

TEST(LightningBoltTest, TheSpriteCentresTheLineAndSetEndpointsShiftsByItsHalfSize) {
    Image sprite;
    sprite.Create(5, 5);
    LightningBolt bolt;
    bolt.SetSprite(&sprite);
    bolt.SetEndpoints(Vec2(10.0f, 10.0f), Vec2(20.0f, 10.0f), true);
    EXPECT_FLOAT_EQ(bolt.halfWidth, 2.0f);
    EXPECT_FLOAT_EQ(bolt.root.p1.x, 8.0f);
    EXPECT_FLOAT_EQ(bolt.root.p1.y, 8.0f);
    EXPECT_FLOAT_EQ(bolt.root.p2.x, 18.0f);
    bolt.SetEndPoint(Vec2(30.0f, 10.0f), false);  // the inner points follow only on recompute
    EXPECT_FLOAT_EQ(bolt.root.p2.x, 28.0f);
    EXPECT_FLOAT_EQ(bolt.root.mid.x, 13.0f);
    bolt.SetStartPoint(Vec2(10.0f, 10.0f), true);
    EXPECT_FLOAT_EQ(bolt.root.mid.x, 18.0f);
}

TEST(LightningBoltTest, FlickerStaysWithinAQuarterOfEachSegmentAndWaitsItsInterval) {
    ResetRandom();
    LightningBolt bolt;
    bolt.SetEndpoints(Vec2(0.0f, 0.0f), Vec2(160.0f, 40.0f), true);
    bolt.root.Jitter(0.01f);  // the first step randomises every node
    int moved = 0;
    ExpectJitterBounded(bolt.root, &moved);
    EXPECT_GT(moved, 50);  // of 63 nodes
    const float before = bolt.root.displacement;
    bolt.root.countdown = 0.05f;
    bolt.root.Jitter(0.01f);  // not yet due
    EXPECT_EQ(bolt.root.displacement, before);
}

TEST(LightningBoltTest, DegenerateBoltsNeitherBreakNorHang) {
    // Both ends on one point: no normal, so no displacement, and no NaN anywhere.
    {
        StampFixture f;
        LightningBolt bolt;
        bolt.SetSprite(&f.dot);
        bolt.SetEndpoints(Vec2(7.0f, 7.0f), Vec2(7.0f, 7.0f), true);
        bolt.root.Jitter(0.05f);
        ExpectFinite(bolt.root, Vec2(7.0f, 7.0f));
        bolt.Draw(&f.target);
        EXPECT_GT(f.target.GetPixel(7, 7), 0);
        EXPECT_EQ(f.AllStamps(), f.target.GetPixel(7, 7));
    }
    // No sprite: nothing is drawn.
    {
        StampFixture f;
        LightningBolt bolt;
        bolt.SetEndpoints(Vec2(1.0f, 1.0f), Vec2(30.0f, 8.0f), true);
        bolt.Draw(&f.target);
        EXPECT_EQ(f.AllStamps(), 0);
    }
    // A spacing of 0 or less ends (at a dense line) instead of looping for ever.
    for (float spacing : {0.0f, -3.0f, 1e-9f}) {
        SCOPED_TRACE(spacing);
        StampFixture f;
        LightningBolt bolt;
        bolt.SetSprite(&f.dot);
        bolt.SetEndpoints(Vec2(0.5f, 5.5f), Vec2(20.5f, 5.5f), true);
        bolt.SetSpacing(spacing);
        bolt.Draw(&f.target);
        for (int x = 0; x <= 20; ++x) EXPECT_GT(f.target.GetPixel(x, 5), 0) << x;
    }
}

// ---- the arc effect ----

// A 20 by 10 mask, solid on row 5 from column 5 to 9, and along row 0 and column 0 (which are
// never tested).
struct MaskFixture {
    MaskFixture() {
        mask.Create(20, 10);
        mask.Clear();
        for (int x = 5; x <= 9; ++x) mask.pixels[5 * 20 + x] = 1;
        for (int x = 0; x < 20; ++x) mask.pixels[x] = 1;
        for (int y = 0; y < 10; ++y) mask.pixels[y * 20] = 1;
        effect.mask = &mask;
        effect.arcCount = 1;
        effect.originX = 100;
        effect.originY = 100;
    }
    // One arc, its ends placed and standing still.
    ArcElement& PlaceArc(Vec2 a, Vec2 b) {
        int32_t hits = 0;
        if (effect.arcs.Count() == 0) effect.Update(0.0f, -1000, -1000, 0, &hits);
        ArcElement& arc = effect.arcs[0];
        arc.a = a;
        arc.b = b;
        arc.velocityA = arc.velocityB = Vec2(0.0f, 0.0f);
        return arc;
    }
    Image mask;
    ArcEffect effect;
};

TEST(ArcEffectTest, AnArcSpansTheFirstSolidRunAndNeverStartsOnRowOrColumnZero) {
    struct Case {
        Vec2 a, b;
        ArcHit hitA, hitB;
    } const cases[] = {
        {{0, 5}, {19, 5}, {5, 5}, {10, 5}}, {{19, 5}, {0, 5}, {9, 5}, {4, 5}},  // backwards
        {{0, 0}, {19, 0}, {0, 0}, {0, 0}},                                      // along row 0
        {{0, 1}, {0, 9}, {0, 0}, {0, 0}},                                       // down column 0
        {{7, 5}, {9, 5}, {7, 5}, {0, 0}},   // the run reaches the line's end (9 excluded)
        {{1, 7}, {19, 7}, {0, 0}, {0, 0}},  // misses the mask
        {{2, 2}, {12, 8}, {7, 5}, {8, 6}},  // a slanting line: in at (7, 5), out at (8, 6)
    };
    MaskFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y);
        ArcElement arc;
        arc.a = c.a;
        arc.b = c.b;
        f.effect.TraceArc(arc);
        EXPECT_EQ(arc.hitA.x, c.hitA.x);
        EXPECT_EQ(arc.hitA.y, c.hitA.y);
        EXPECT_EQ(arc.hitB.x, c.hitB.x);
        EXPECT_EQ(arc.hitB.y, c.hitB.y);
    }
}

TEST(ArcEffectTest, OneEndAtMostSnapsToTheStylusEndAFirst) {
    struct Case {
        int32_t tapX, tapY, radius;
        Vec2 start, end;  // the bolt's ends after the frame (no sprite: no shift)
        int32_t hits;
    } const cases[] = {
        {106, 105, 10, {106, 105}, {110, 105}, 1},  // both within: only A
        {118, 105, 9, {105, 105}, {118, 105}, 1},   // only B within
        {115, 105, 5, {105, 105}, {110, 105}, 0},   // B exactly at the radius: outside
        {300, 300, 10, {105, 105}, {110, 105}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tapX << "," << c.tapY);
        ResetRandom();
        MaskFixture f;
        ArcElement& arc = f.PlaceArc(Vec2(0, 5), Vec2(19, 5));  // hits (5, 5) and (10, 5)
        int32_t hits = 0;
        f.effect.Update(0.0f, c.tapX, c.tapY, c.radius, &hits);
        EXPECT_EQ(hits, c.hits);
        EXPECT_FLOAT_EQ(arc.bolt.root.p1.x, c.start.x);
        EXPECT_FLOAT_EQ(arc.bolt.root.p1.y, c.start.y);
        EXPECT_FLOAT_EQ(arc.bolt.root.p2.x, c.end.x);
        EXPECT_FLOAT_EQ(arc.bolt.root.p2.y, c.end.y);
    }
}

TEST(ArcEffectTest, AnArcThatLostTheMaskIsSeededAgainInTheSameFrameAndOnlyWholeArcsAreDrawn) {
    ResetRandom();
    MaskFixture f;
    ArcElement& arc = f.PlaceArc(Vec2(3, 7), Vec2(15, 7));  // row 7 is empty
    int32_t hits = 0;
    f.effect.Update(0.0f, -1000, -1000, 0, &hits);
    const auto onASide = [](const Vec2& p) { return p.x == 0.0f || p.x == 20.0f || p.y == 0.0f || p.y == 10.0f; };
    EXPECT_TRUE(onASide(arc.a) && onASide(arc.b)) << arc.a.x << "," << arc.a.y << " " << arc.b.x << "," << arc.b.y;

    StampFixture stamps;
    Image target;
    target.Create(200, 200);
    f.effect.sprite = &stamps.dot;
    ArcElement& whole = f.PlaceArc(Vec2(0, 5), Vec2(19, 5));
    whole.bolt.SetSprite(&stamps.dot);
    f.effect.Update(0.0f, -1000, -1000, 0, &hits);
    target.Clear();
    f.effect.Draw(&target);
    EXPECT_GT(target.GetPixel(105, 105), 0);
    EXPECT_GT(target.GetPixel(110, 105), 0);

    f.PlaceArc(Vec2(7, 5), Vec2(9, 5));  // the run reaches the end: no end found
    f.effect.TraceArc(f.effect.arcs[0]);
    target.Clear();
    f.effect.Draw(&target);
    for (int i = 0; i < 200 * 200; ++i) ASSERT_EQ(target.pixels[i], 0);
}

TEST(ArcEffectTest, AnEffectWithoutAMaskDoesNothing) {
    ArcEffect effect;
    int32_t hits = 0;
    effect.Update(0.1f, 0, 0, 100, &hits);
    EXPECT_EQ(effect.arcs.Count(), 0);
    EXPECT_EQ(hits, 0);
}

class TitleArcsTest : public world_test::WorldFixture {};

TEST_F(TitleArcsTest, EnteringTheTitleSetsUpBothEffectsAndLeavingClearsThem) {
    ConfigureTitleArcs();
    ASSERT_NE(titleArcsA.mask, nullptr);
    ASSERT_NE(titleArcsB.mask, nullptr);
    EXPECT_EQ(titleArcsA.arcCount, 4);
    EXPECT_EQ(titleArcsB.arcCount, 10);
    EXPECT_EQ(titleArcsA.minSpeed, 20);
    EXPECT_EQ(titleArcsB.maxSpeed, 60);
    EXPECT_EQ(titleArcsA.originX, 174);
    EXPECT_EQ(titleArcsB.originY, 117);
    EXPECT_FLOAT_EQ(titleArcsB.spacing, 1.0f);
    int32_t hits = 0;
    titleArcsA.Update(0.02f, 0, 0, 40, &hits);
    titleArcsB.Update(0.02f, 0, 0, 40, &hits);
    EXPECT_EQ(titleArcsA.arcs.Count(), 4);
    EXPECT_EQ(titleArcsB.arcs.Count(), 10);
    EXPECT_EQ(titleArcsA.arcs[0].bolt.root.depth, 4);

    ConfigureTitleArcs();  // entered again: every arc is made anew
    EXPECT_EQ(titleArcsA.arcs.Count(), 0);

    ClearTitleArcs();
    EXPECT_EQ(titleArcsA.mask, nullptr);
    EXPECT_EQ(titleArcsB.mask, nullptr);
    EXPECT_EQ(titleArcsB.arcs.Count(), 0);
}

}  // namespace
