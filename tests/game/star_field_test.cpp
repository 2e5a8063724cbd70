// The star field: brightness and speed, filling, re-entry, the three drawings and their bounds on
// every supported screen.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/random.h"
#include "game/base/virtual_screen.h"
#include "game/effects/star_field.h"
#include "game/play/game_setup.h"
#include "game/world/playfield.h"
#include "tests/game/whole_screen.h"

namespace {

// Drives a StarField without a display: tests put stars into its particle pool with Emit, Fill or
// OnRemove, then move them with Update or draw them into an in-memory Image, and compare pixels or
// fixed-point values. The fixture starts every test with restarted random numbers, a clip
// rectangle 514 wide and 366 high, and a black 640 by 480 target. Tests with several cases empty
// the pool between them, because stars stay until removed. The bounds test does without the
// fixture, takes its rectangle from the global playfield bounds and resets those globals at the
// end.
class StarFieldTest : public ::testing::Test {
protected:
    // Restarting the random numbers keeps the counts checked by the statistical tests the same
    // from run to run. The clip rectangle has to be in place before Fill or OnRemove, since new
    // stars are positioned by it.
    void SetUp() override {
        ResetRandom();
        field.clipLeft = 63;
        field.clipTop = 82;
        field.clipRight = 577;
        field.clipBottom = 448;
        target.Create(640, 480);
        target.Fill(0);
    }
    // Only position and colour matter here: the tests that use this draw straight after adding,
    // with no Update between, so the speed and life of 10 have no effect.
    void AddStarOf(int32_t brightness, float x, float y) {
        field.Emit(x, y, 0.0f, 10.0f, Grey565(brightness), 10.0f, 0.0f);
    }
    // Counts non-zero pixels, so the number means star pixels only if the target was filled with 0
    // beforehand.
    int CountLit() const {
        int lit = 0;
        for (int i = 0; i < target.width * target.height; ++i) lit += target.pixels[i] != 0 ? 1 : 0;
        return lit;
    }

    StarField field;
    Image target;
};

// The switch of shape lies between green fields 32 and 33 of the packed colour, not at brightness
// 128: 128 and 131 both pack to 32 and keep the small shape, while 132 packs to 33 and gains a
// pixel.
TEST_F(StarFieldTest, BrightnessDecidesTheShapeOfAStar) {
    const struct {
        int32_t brightness;
        int narrow, wide;  // pixels lit
    } cases[] = {{50, 1, 4}, {127, 1, 4}, {128, 1, 4}, {131, 1, 4}, {132, 2, 5}, {254, 2, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brightness);
        for (const bool wide : {false, true}) {
            field.particles.SetCount(0);
            target.Fill(0);
            AddStarOf(c.brightness, 200.0f, 200.0f);
            field.Draw(target, false, wide);
            EXPECT_EQ(CountLit(), wide ? c.wide : c.narrow);
            EXPECT_EQ(target.GetPixel(200, 200), Grey565(c.brightness));
        }
        // Reduced: one opaque pixel whatever the brightness, also over a lit pixel.
        field.particles.SetCount(0);
        // On white an added star would leave 0xFFFF, so finding the star's own grey shows that the
        // reduced drawing overwrites.
        target.Fill(0xFFFF);
        AddStarOf(c.brightness, 200.0f, 200.0f);
        field.Draw(target, true, true);
        EXPECT_EQ(target.GetPixel(200, 200), Grey565(c.brightness));
        EXPECT_EQ(target.GetPixel(201, 200), 0xFFFF);
    }
    // Pins the packing behind the table: 127 / 4 = 31 and 132 / 4 = 33, one on each side of 32.
    EXPECT_EQ((Grey565(127) >> 5) & 63, 31);
    EXPECT_EQ((Grey565(132) >> 5) & 63, 33);
}

// Each colour field must be summed and capped on its own; a plain 16-bit addition would carry from
// one field into the next.
TEST_F(StarFieldTest, StarsAddAndSaturate) {
    target.Fill(0xFFFF);
    AddStarOf(254, 200.0f, 200.0f);
    field.Draw(target, false, true);
    EXPECT_EQ(target.GetPixel(200, 200), 0xFFFF) << "white on white stays white";
    // Channel by channel: a grey of 100 (12, 25, 12) over one step in every channel.
    field.particles.SetCount(0);
    AddStarOf(100, 200.0f, 200.0f);
    // 0x0821 holds 1 in each field, so the sums are 13, 26 and 13, far from any cap.
    target.Fill(0x0821);
    field.Draw(target, false, false);
    EXPECT_EQ(target.GetPixel(200, 200), (13 << 11) | (26 << 5) | 13);
}

// The bounds put brightness 49 and 255 into 2 + 23 * b / 191, giving speeds of about 7.9 and 32.7.
// Life is the clip height, 448 - 82 = 366, divided by the speed.
TEST_F(StarFieldTest, BrighterStarsFallFasterAndLiveToCrossTheField) {
    field.Fill(500);
    ASSERT_EQ(field.particles.Count(), 500);
    int bright = 0;
    for (const FixedParticle& star : field.particles) {
        // Packing dropped the low bits, so this is an approximation, yet the split at 128 stays
        // sharp: field 31 expands to 125 and field 32 to 129.
        const int32_t b = ((star.colour >> 5) & 63) * 255 / 63;
        bright += b >= 128 ? 1 : 0;
        // 16777216 is 2^24, the scale of the fixed-point values; the shifts by 24 in other tests
        // take the whole part.
        const float vy = static_cast<float>(star.vy.value) / 16777216.0f;
        EXPECT_GE(vy, 2.0f + 23.0f * 49.0f / 191.0f) << b;
        EXPECT_LE(vy, 2.0f + 23.0f * 255.0f / 191.0f) << b;
        EXPECT_EQ(star.vx.value, 0);
        EXPECT_NEAR(static_cast<float>(star.life.value) / 16777216.0f, 366.0f / vy, 1e-3f);
    }
    EXPECT_GT(bright, 500 / 10);
    EXPECT_LT(bright, 500 * 3 / 10) << "one star in five is bright";
}

TEST_F(StarFieldTest, TheFirstFillSpreadsTheStarsLaterOnesStartOnTheTopRow) {
    field.Fill(200);
    int low = 0;
    for (const FixedParticle& star : field.particles) low += (star.y.value >> 24) > 300 ? 1 : 0;
    // Rows 301 to 447 are about 40 percent of the height, so some 80 of the 200 stars are expected
    // there; 40 is a loose floor.
    EXPECT_GT(low, 40);
    // Cutting the pool to 150 leaves a field that is not empty, so the stars topped up take slots
    // 150 to 199 and start at the top.
    field.particles.SetCount(150);
    field.Fill(200);
    for (int32_t i = 150; i < 200; ++i) EXPECT_EQ(field.particles[i].y.value >> 24, 82);
}

// A star past the bottom keeps its overshoot, reduced by whole clip heights: 451 - 366 = 85, and
// 1185 - 3 * 366 = 87. One that left at a side restarts on row 82.
TEST_F(StarFieldTest, ALeavingStarIsReplacedAtOnce) {
    const struct {
        const char* name;
        float x, y;
        int64_t newY;
    } cases[] = {
        {"out at the bottom", 200.0f, 448.0f + 3.0f, 82 + 3},
        {"far past the bottom", 200.0f, 448.0f + 366.0f * 2 + 5.0f, 82 + 5},
        {"out at a side", 600.0f, 300.0f, 82},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field.particles.SetCount(0);
        FixedParticle star;
        star.x = Fixed64::FromFloat(c.x);
        star.y = Fixed64::FromFloat(c.y);
        field.OnRemove(star);
        ASSERT_EQ(field.particles.Count(), 1);
        EXPECT_EQ(field.particles[0].y.value >> 24, c.newY);
        const int64_t x = field.particles[0].x.value >> 24;
        EXPECT_GE(x, 63);
        EXPECT_LT(x, 577);
    }
    // Through an update the field keeps its number of stars; clearing it adds none.
    field.particles.SetCount(0);
    field.Fill(100);
    // The steps add up to 50, longer than the slowest crossing of about 366 / 7.9 = 46, so
    // replacement is put to work.
    for (int i = 0; i < 200; ++i) field.Update(0.25f, 0.0f, 0.0f);
    EXPECT_EQ(field.particles.Count(), 100);
    field.Clear();
    EXPECT_EQ(field.particles.Count(), 0);
}

// A star cut by the target's edge keeps the pixels of its shape that lie inside: at every place
// of a small target, each shape is the one drawn in the middle, moved there.
TEST_F(StarFieldTest, AStarAtTheEdgeKeepsTheRestOfItsShape) {
    // 100 and 200 lie on either side of the shape switch, so the four entries cover the shapes of
    // 1, 2, 4 and 5 pixels.
    const struct {
        int32_t brightness;
        bool wide;
    } shapes[] = {{100, false}, {200, false}, {100, true}, {200, true}};
    constexpr int32_t kSize = 6;
    for (const auto& shape : shapes) {
        Image middle;
        middle.Create(kSize, kSize);
        middle.Fill(0x0821);
        field.particles.SetCount(0);
        AddStarOf(shape.brightness, 3.0f, 3.0f);
        field.Draw(middle, false, shape.wide);
        for (int32_t y = -1; y <= kSize; ++y) {
            for (int32_t x = -1; x <= kSize; ++x) {
                SCOPED_TRACE(testing::Message()
                             << shape.brightness << (shape.wide ? " wide at " : " at ") << x << "," << y);
                Image small;
                small.Create(kSize, kSize);
                small.Fill(0x0821);
                field.particles.SetCount(0);
                AddStarOf(shape.brightness, static_cast<float>(x), static_cast<float>(y));
                field.Draw(small, false, shape.wide);
                for (int32_t v = 0; v < kSize; ++v) {
                    for (int32_t u = 0; u < kSize; ++u) {
                        // Shifts a pixel back to where it lies when the star is at 3,3. For x =
                        // -1, u = 0 maps to 4, while u = 2 maps to 6, outside the middle picture,
                        // and must be background.
                        const int32_t mu = u - x + 3, mv = v - y + 3;
                        const bool inMiddle = mu >= 0 && mv >= 0 && mu < kSize && mv < kSize;
                        ASSERT_EQ(small.GetPixel(u, v), inMiddle ? middle.GetPixel(mu, mv) : 0x0821) << u << "," << v;
                    }
                }
            }
        }
    }
}

// On every supported screen, upright or turned, with and without the play-area zoom, the stars of
// a full field drawn after long updates stay inside the target: the target's buffer sits between
// guard rows that must stay untouched.
TEST(StarFieldBounds, StarsNeverLeaveTheScreenBuffer) {
    const struct { int32_t w, h; } screens[] = {{176, 220}, {220, 176}, {240, 320}, {320, 240}, {480, 640}, {640, 480}};
    constexpr uint16_t kGuard = 0x5A5A;
    for (const auto& screen : screens) {
        for (const bool zoom : {false, true}) {
            SCOPED_TRACE(testing::Message() << screen.w << "x" << screen.h << (zoom ? " zoomed" : ""));
            UseWholeScreen(screen.w, screen.h);
            float zw = 0, zh = 0;
            // Where no zoom is defined, as on 640 by 480, this returns false and the play area
            // stays as it was.
            if (zoom && GetZoomedPlayArea(screen.w, screen.h, &zw, &zh)) {
                playAreaWidth = zw;
                playAreaHeight = zh;
            }
            SetPlayfieldBounds();
            const int32_t guardRows = 2;
            const size_t pixels = static_cast<size_t>(screen.w) * screen.h;
            const size_t guard = static_cast<size_t>(screen.w) * guardRows;
            std::vector<uint16_t> buffer(pixels + 2 * guard, kGuard);
            for (const bool wide : {false, true}) {
                for (const bool reduced : {false, true}) {
                    Image target;
                    ASSERT_TRUE(target.Attach(buffer.data() + guard, screen.w, screen.h));
                    target.Fill(0);
                    StarField field;
                    field.clipLeft = playfieldLeft;
                    field.clipTop = playfieldTop;
                    field.clipRight = playfieldRight;
                    field.clipBottom = playfieldBottom;
                    // Each drawing mode starts from the same random numbers, so the four runs
                    // differ only in how they draw.
                    ResetRandom();
                    field.Fill(static_cast<int32_t>(ScaleByScreenSize(600.0f)));
                    for (int step = 0; step < 30; ++step) {
                        field.Update(0.7f, 0.0f, 0.0f);
                        field.Draw(target, reduced, wide);
                    }
                    // The pixels belong to the vector, so the image lets go of them before it goes
                    // out of scope.
                    target.Detach();
                }
            }
            for (size_t i = 0; i < guard; ++i) {
                ASSERT_EQ(buffer[i], kGuard) << "written before the buffer";
                ASSERT_EQ(buffer[guard + pixels + i], kGuard) << "written past the buffer";
            }
        }
    }
    UseWholeScreen(640, 480);
    SetPlayfieldBounds();
}

}  // namespace
