// The approximations the game's physics are tuned to: their stated values and tolerances.
#include "engine/core/fast_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/vec2.h"

namespace {

class FastMathTest : public ::testing::Test {
protected:
    void SetUp() override { InitMathTables(); }
};

TEST_F(FastMathTest, FastSqrt) {
    EXPECT_NEAR(FastSqrt(4.0f), 2.0f, 2e-7f);
    EXPECT_EQ(FastSqrt(0.0f), 0.0f);
    for (float x = 1e-6f; x < 1e12f; x *= 1.37f) {
        EXPECT_NEAR(FastSqrt(x) / std::sqrt(x), 1.0f, 1e-6f) << x;
    }
}

TEST_F(FastMathTest, FastDistance) {
    const struct {
        float dx, dy, expected;
    } cases[] = {
        {3.0f, 4.0f, 5.0390625f},   // (246 * 8192 + 102 * 6144) >> 8 = 10320, / 2048
        {-10.0f, 0.0f, 9.609375f},  // 246/256 of the larger component
        {1.0f, 1.0f, 1.359375f},
        {0.0f, 0.0f, 0.0f},
        {0.0f, -4294967296.0f, 4127195136.0f},  // 2^32 is still the integer rule
    };
    for (const auto& c : cases) EXPECT_EQ(FastDistance(c.dx, c.dy), c.expected) << c.dx << "," << c.dy;

    // Beyond 2^32 the length comes from FastSqrt.
    EXPECT_NEAR(FastDistance(3e10f, -4e10f) / 5e10f, 1.0f, 1e-6f);

    // Within about 4 percent in every direction.
    for (int degrees = 0; degrees <= 360; ++degrees) {
        const double a = degrees * 3.14159265358979 / 180.0;
        const float dx = static_cast<float>(1000.0 * std::cos(a));
        const float dy = static_cast<float>(1000.0 * std::sin(a));
        EXPECT_NEAR(FastDistance(dx, dy) / 1000.0f, 1.0f, 0.041f) << degrees;
    }
}

TEST_F(FastMathTest, SinDegLooksUpQuarterDegrees) {
    const struct {
        float degrees, expected;
    } exact[] = {
        {0.0f, 0.0f},   {90.0f, 1.0f},   {180.0f, 0.0f}, {270.0f, -1.0f},
        {450.0f, 1.0f}, {-90.0f, -1.0f}, {720.0f, 0.0f}, {-360.0f, 0.0f},
    };
    for (const auto& c : exact) EXPECT_EQ(SinDeg(c.degrees), c.expected) << c.degrees;

    EXPECT_EQ(SinDeg(30.1f), sineTable[120]);
    EXPECT_EQ(SinDeg(179.9f), sineTable[0]);  // truncate(4 * 0.1) = 0
    EXPECT_EQ(sineTable[0], 0.0f);
    EXPECT_EQ(SinDeg(200.0f), -sineTable[80]);
    EXPECT_EQ(SinDeg(300.0f), -sineTable[240]);
    EXPECT_EQ(SinDeg(-30.0f), -sineTable[120]);
    EXPECT_EQ(SinDeg(89.99f), sineTable[359]);
    EXPECT_EQ(CosDeg(0.0f), 1.0f);
    EXPECT_EQ(CosDeg(90.0f), 0.0f);
    EXPECT_EQ(CosDeg(60.0f), sineTable[120]);

    // Not settled by the game's angles: non-finite gives 0, and huge angles end.
    EXPECT_EQ(SinDeg(std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(SinDeg(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_LE(std::fabs(SinDeg(1e30f)), 1.0f);
    EXPECT_LE(std::fabs(SinDeg(-1e30f)), 1.0f);
    EXPECT_EQ(SinDeg(-1e-10f), 0.0f);  // -1e-10 + 360 rounds to 360, which wraps to 0
}

TEST_F(FastMathTest, TableIsFilledOnceFromDoubleSines) {
    EXPECT_TRUE(mathTablesReady);
    EXPECT_NEAR(sineTable[120], 0.5f, 1e-6f);
    EXPECT_NEAR(sineTable[359], std::sin(89.75 * 3.14159265358979 / 180.0), 1e-6);
    float before[360];
    std::memcpy(before, sineTable, sizeof before);
    sineTable[7] = 42.0f;  // a second call must not refill
    InitMathTables();
    EXPECT_EQ(sineTable[7], 42.0f);
    sineTable[7] = before[7];
    EXPECT_EQ(std::memcmp(before, sineTable, sizeof before), 0);
}

TEST_F(FastMathTest, Vec2LengthOperations) {
    Vec2 v(3.0f, 4.0f);
    EXPECT_EQ(v.Normalize(), 5.0390625f);  // the length by FastDistance
    EXPECT_EQ(v.x, 3.0f * (1.0f / 5.0390625f));
    EXPECT_EQ(v.y, 4.0f * (1.0f / 5.0390625f));

    Vec2 w(-6.0f, 8.0f);
    w.SetLength(0.02f);  // measured with FastSqrt, which is exact to float rounding here
    EXPECT_NEAR(w.x, -0.012f, 1e-8f);
    EXPECT_NEAR(w.y, 0.016f, 1e-8f);
}

}  // namespace
