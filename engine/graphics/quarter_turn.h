#pragma once

#include <cstddef>
#include <cstdint>

// Quarter turns of 16-bit pictures, the simulated portrait screen's hot path: the back buffer
// turned into the device's frame buffer, and the frame buffer turned back for the window.
//
// Source pixel (x, y) of a width by height block (rows sourcePitch pixels apart) goes to
// destination[x * columnStep + y * rowStep], where rowStep is 1 or -1: neighbouring source rows
// land side by side, so a source row becomes a destination column. The copy runs in square tiles,
// so that both the reads and the writes stay in the cache, and turns 8 by 8 blocks in SIMD
// registers where the machine has them; the result is the same as a pixel-by-pixel walk.

// A rectangle of the source, half-open; empty while left >= right or top >= bottom.
struct TurnedArea {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool IsEmpty() const { return left >= right || top >= bottom; }
    void Add(int32_t l, int32_t t, int32_t r, int32_t b);
};

void TurnQuarter(uint16_t* destination, ptrdiff_t columnStep, ptrdiff_t rowStep, const uint16_t* source,
                 ptrdiff_t sourcePitch, int32_t width, int32_t height);

// The same with the changed-pixel test against `shadow` (a copy of what the source held last time,
// same pitch): a pixel pair (pixels 2k and 2k + 1 of a source row) equal to the shadow's leaves the
// destination alone; a changed pair is copied and written to the shadow. An odd last pixel of a
// row is tested on its own. Returns the part of the source that changed: it holds every changed
// pixel and may be somewhat larger (whole blocks).
TurnedArea TurnQuarterChanged(uint16_t* destination, ptrdiff_t columnStep, ptrdiff_t rowStep, const uint16_t* source,
                              uint16_t* shadow, ptrdiff_t sourcePitch, int32_t width, int32_t height);
