#include <cstdint>

#include "engine/graphics/image.h"
#include "engine/graphics/image_clip.h"

// The line is the plain integer Bresenham walk with the end point excluded, but it starts and
// stops where the walk enters and leaves the clip rectangle: the minor coordinate of step k has
// a closed form, so a line with far-out ends costs no more than its visible part and none of its
// arithmetic can overflow.

namespace {

using Wide = __int128;

// ceil(n / d) for d > 0.
Wide CeilDiv(Wide n, Wide d) { return n >= 0 ? (n + d - 1) / d : -((-n) / d); }

struct Axis {
    int64_t start;  // coordinate at step 0
    int64_t step;   // +1 or -1
    int64_t low;    // clip range [low, high)
    int64_t high;
};

// Steps k (from 0) whose coordinate start + step * k lies in the clip range: [first, end).
void StepsInside(const Axis& axis, Wide& first, Wide& end) {
    if (axis.step > 0) {
        first = axis.low - axis.start;
        end = axis.high - axis.start;
    } else {
        first = axis.start - axis.high + 1;
        end = axis.start - axis.low + 1;
    }
}

// Walks steps [0, count) of a line whose major coordinate moves every step and whose minor one
// moves when the error term allows: major2 and minor2 are twice the deltas, minor2 <= major2.
void WalkLine(Image& image, const Axis& major, const Axis& minor, int64_t count, int64_t major2, int64_t minor2,
              bool xMajor, uint16_t colour) {
    Wide first, end;
    StepsInside(major, first, end);
    if (first < 0) first = 0;
    if (end > count) end = count;

    // The minor offset after k steps is m(k) = floor((k * minor2 + major2 / 2) / major2), which
    // never decreases; keep the steps whose offset lands inside the clip range.
    Wide mLow, mEnd;
    StepsInside(minor, mLow, mEnd);
    const Wide half = major2 >> 1;
    if (minor2 == 0) {
        if (mLow > 0 || mEnd <= 0) return;
    } else {
        if (mLow > 0) {
            const Wide k = CeilDiv(mLow * major2 - half, minor2);
            if (k > first) first = k;
        }
        const Wide k = CeilDiv(mEnd * major2 - half, minor2);
        if (k < end) end = k;
    }
    if (first >= end) return;

    const int64_t k0 = static_cast<int64_t>(first);
    const Wide offset = (Wide(k0) * minor2 + half) / major2;
    // The error term the walk would hold at step k0: err(0) + k0 * minor2 - offset * major2.
    int64_t err = static_cast<int64_t>(Wide(minor2 - half) + Wide(k0) * minor2 - offset * major2);
    int64_t a = major.start + major.step * k0;
    int64_t b = minor.start + minor.step * static_cast<int64_t>(offset);
    for (int64_t k = k0; k < static_cast<int64_t>(end); ++k) {
        if (xMajor) {
            image.PutPixel(static_cast<int32_t>(a), static_cast<int32_t>(b), colour);
        } else {
            image.PutPixel(static_cast<int32_t>(b), static_cast<int32_t>(a), colour);
        }
        if (err >= 0) {
            err -= major2;
            b += minor.step;
        }
        a += major.step;
        err += minor2;
    }
}

}  // namespace

void Image::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour) {
    const ClipBox clip = ClipBoxOf(*this);
    if (clip.IsEmpty()) return;
    const int64_t dx = static_cast<int64_t>(x2) - x1;
    const int64_t dy = static_cast<int64_t>(y2) - y1;
    const int64_t dx2 = 2 * (dx < 0 ? -dx : dx);
    const int64_t dy2 = 2 * (dy < 0 ? -dy : dy);
    const Axis xAxis{x1, x2 >= x1 ? 1 : -1, clip.left, clip.right};
    const Axis yAxis{y1, y2 >= y1 ? 1 : -1, clip.top, clip.bottom};
    if (dx2 > dy2) {
        WalkLine(*this, xAxis, yAxis, dx2 / 2, dx2, dy2, true, colour);
    } else if (dy2 > 0) {
        // Diagonals walk along y, like the steeper lines.
        WalkLine(*this, yAxis, xAxis, dy2 / 2, dy2, dx2, false, colour);
    }
}
