/*
 * Finds where a line meets a rectangle's border by solving the line equation for the four edges.
 * AtY and AtX fix one coordinate, solve for the other and mark the crossing valid if it lies
 * within the edge. IntersectLineRect then copies out the first pair whose two crossings are valid.
 */
#include "engine/core/line_rect.h"

namespace {

struct Crossing {
    int64_t x;
    int64_t y;
    bool valid;
};

// In 64 bits: the products of 32-bit coefficients and coordinates would overflow in 32.
Crossing AtY(int64_t a, int64_t b, int64_t c, int64_t y, int64_t xmin, int64_t xmax) {
    if (a == 0) return Crossing{0, y, false};
    // For 2x + 3y - 12 = 0 at y = 1 this is 9 / 2, so x = 4.
    int64_t x = -(b * y + c) / a;
    return Crossing{x, y, x >= xmin && x <= xmax};
}

Crossing AtX(int64_t a, int64_t b, int64_t c, int64_t x, int64_t ymin, int64_t ymax) {
    if (b == 0) return Crossing{x, 0, false};
    int64_t y = -(a * x + c) / b;
    return Crossing{x, y, y >= ymin && y <= ymax};
}

}  // namespace

bool IntersectLineRect(int32_t a, int32_t b, int32_t c, int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax,
                       int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) {
    if (a == 0 && b == 0) return false;
    const Crossing top = AtY(a, b, c, ymin, xmin, xmax);
    const Crossing bottom = AtY(a, b, c, ymax, xmin, xmax);
    const Crossing left = AtX(a, b, c, xmin, ymin, ymax);
    const Crossing right = AtX(a, b, c, xmax, ymin, ymax);
    const Crossing* pairs[][2] = {
        {&top, &bottom}, {&left, &bottom}, {&right, &bottom}, {&top, &left}, {&top, &right}, {&left, &right},
    };
    // The line x - y = 0 over 0..10 by 0..10 has four valid crossings; top with bottom wins,
    // giving (0, 0) and (10, 10).
    for (const auto& pair : pairs) {
        if (pair[0]->valid && pair[1]->valid) {
            // Valid crossings lie on the border, so they fit in 32 bits.
            x1 = static_cast<int32_t>(pair[0]->x);
            y1 = static_cast<int32_t>(pair[0]->y);
            x2 = static_cast<int32_t>(pair[1]->x);
            y2 = static_cast<int32_t>(pair[1]->y);
            return true;
        }
    }
    return false;
}
