/*
 * Approximates lengths and sines with cheap arithmetic. CosDeg goes through SinDeg, which reads
 * the shared sine table, so both need InitMathTables to have run. FastDistance works in integers
 * and hands components too large for them to FastSqrt; neither needs the table.
 */
#include "engine/core/fast_math.h"

#include <cmath>
#include <cstdint>
#include <cstring>

float sineTable[360];
bool mathTablesReady = false;

float FastSqrt(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    // Halving the negated exponent gives a first guess at 1/sqrt(x), which the Newton steps
    // refine.
    uint32_t guessBits = (0xBE6F0000u - bits) >> 1;
    float y;
    std::memcpy(&y, &guessBits, sizeof y);
    const float h = 0.5f * x;
    for (int step = 0; step < 4; ++step) y = y * (1.5f - h * y * y);
    // For x = 0 the guess stays finite, so the result is 0.
    return y * x;  // x / sqrt(x)
}

float FastDistance(float dx, float dy) {
    const float a = std::fabs(dx);
    const float b = std::fabs(dy);
    constexpr float kIntegerRange = 4294967296.0f;  // 2^32: times 2048 still fits 64 bits
    if (a <= kIntegerRange && b <= kIntegerRange) {
        const float smaller = a < b ? a : b;
        const float larger = a < b ? b : a;
        const uint64_t min2048 = static_cast<uint64_t>(smaller * 2048.0f);
        const uint64_t max2048 = static_cast<uint64_t>(larger * 2048.0f);
        // For (3, 4): (246 * 8192 + 102 * 6144) >> 8 = 10320, or about 5.04.
        const uint64_t length2048 = (246u * max2048 + 102u * min2048) >> 8;
        return static_cast<float>(length2048) * 0.00048828125f;
    }
    return FastSqrt(a * a + b * b);
}

float SinDeg(float a) {
    if (!std::isfinite(a)) return 0.0f;
    // Far out, adding 360 may no longer change the value; reduce exactly first so the loops end.
    if (std::fabs(a) >= 368640.0f) a = std::fmod(a, 360.0f);
    while (a < 0.0f) a += 360.0f;
    while (a >= 360.0f) a -= 360.0f;

    if (a == 0.0f || a == 180.0f) return 0.0f;
    // The table stops at 89.75 degrees, so a lookup here would fall short of 1.
    if (a == 90.0f) return 1.0f;
    if (a == 270.0f) return -1.0f;

    auto lookup = [](float x) {
        int index = static_cast<int>(4.0f * x);
        return sineTable[index > 359 ? 359 : index];
    };
    // Each quadrant folds onto the first: 200 degrees gives -sineTable[80].
    if (a < 90.0f) return lookup(a);
    if (a < 180.0f) return lookup(180.0f - a);
    if (a < 270.0f) return -lookup(a - 180.0f);
    return -lookup(360.0f - a);
}

float CosDeg(float degrees) { return SinDeg(degrees + 90.0f); }

void InitMathTables() {
    if (mathTablesReady) return;
    float x = 0.0f;
    for (int i = 0; i < 360; ++i) {
        sineTable[i] = static_cast<float>(std::sin(static_cast<double>(x) * 0.017453292));
        x += 0.25f;
    }
    mathTablesReady = true;
}
