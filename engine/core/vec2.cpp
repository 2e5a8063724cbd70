/*
 * Rescales a vector in place, multiplying both components by one shared factor.
 */
#include "engine/core/vec2.h"

#include "engine/core/fast_math.h"

float Vec2::Normalize() {
    const float length = FastDistance(x, y);
    const float inverse = 1.0f / length;
    x *= inverse;
    y *= inverse;
    return length;
}

void Vec2::SetLength(float length) {
    // The vector must not be zero; (3, 4) set to 10 scales by about 2.
    const float scale = length / FastSqrt(x * x + y * y);
    x *= scale;
    y *= scale;
}
