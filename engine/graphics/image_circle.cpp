#include <cstdint>

#include "engine/graphics/blend565.h"
#include "engine/graphics/image.h"
#include "engine/graphics/image_clip.h"

// Both shapes step the midpoint circle in 64-bit integers, so no radius or centre overflows, and
// give up at once when the circle's square lies wholly off the area they may draw on.

namespace {

bool SquareMisses(const ClipBox& box, int64_t cx, int64_t cy, int64_t r) {
    return box.IsEmpty() || cx + r < box.left || cx - r >= box.right || cy + r < box.top || cy - r >= box.bottom;
}

// Steps the midpoint circle of radius r through its first octant, x from 0 up to y, calling
// visit(x, y, yStepsNext) at each point: yStepsNext is true where y moves down after the point.
template <class Visit>
void StepMidpointCircle(int64_t r, Visit visit) {
    int64_t x = 0;
    int64_t y = r;
    int64_t d = 1 - r;
    int64_t dE = 3;
    int64_t dSE = 5 - 2 * r;
    while (x <= y) {
        const bool yStepsNext = d >= 0;
        visit(x, y, yStepsNext);
        if (!yStepsNext) {
            d += dE;
            dE += 2;
            dSE += 2;
        } else {
            d += dSE;
            dE += 2;
            dSE += 4;
            --y;
        }
        ++x;
    }
}

}  // namespace

void Image::DrawCircle(int32_t cx, int32_t cy, int32_t r, uint16_t colour, uint8_t alpha) {
    const ClipBox clip = ClipBoxOf(*this);
    if (r < 0 || SquareMisses(clip, cx, cy, r)) return;
    const bool inside = alpha == 255 && cx - int64_t{r} >= clip.left && cx + int64_t{r} < clip.right &&
                        cy - int64_t{r} >= clip.top && cy + int64_t{r} < clip.bottom;
    auto plot = [&](int64_t px, int64_t py) {
        if (inside) {
            pixels[py * width + px] = colour;
        } else if (clip.Contains(px, py)) {
            uint16_t& p = pixels[py * width + px];
            p = ApplyAlpha(p, colour, alpha);
        }
    };

    StepMidpointCircle(r, [&](int64_t x, int64_t y, bool) {
        // Each of the eight mirror images once: the conditions keep points on the axes and on the
        // diagonal from being drawn twice.
        plot(cx + x, cy + y);
        if (x != 0) plot(cx - x, cy + y);
        if (y != 0) plot(cx + x, cy - y);
        if (x != 0 && y != 0) plot(cx - x, cy - y);
        if (x != y) {
            plot(cx + y, cy + x);
            if (x != 0) plot(cx + y, cy - x);
            if (y != 0) plot(cx - y, cy + x);
            if (x != 0 && y != 0) plot(cx - y, cy - x);
        }
    });
}

void Image::FillCircle(int32_t cx, int32_t cy, int32_t r, uint16_t colour, uint8_t alpha) {
    if (r < 0 || SquareMisses(BoundsOf(*this), cx, cy, r)) return;
    StepMidpointCircle(r, [&](int64_t x, int64_t y, bool yStepsNext) {
        DrawSpan(*this, cy - x, cx - y, cx + y + 1, colour, alpha);
        if (x != 0) DrawSpan(*this, cy + x, cx - y, cx + y + 1, colour, alpha);
        // The rows at distance y are finished before y moves on; each row is drawn exactly once.
        if (yStepsNext && x != y) {
            DrawSpan(*this, cy - y, cx - x, cx + x + 1, colour, alpha);
            if (y != 0) DrawSpan(*this, cy + y, cx - x, cx + x + 1, colour, alpha);
        }
    });
}
