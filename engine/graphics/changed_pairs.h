#pragma once

#include <cstdint>

// The changed-pixel test of the present on one row whose destination has the source's own layout:
// a pixel pair (pixels 2k and 2k + 1 from the row's start) equal to the shadow's leaves the
// destination alone; a changed pair is copied to the destination and to the shadow. An odd last
// pixel is tested on its own. Pixels that did not change are not touched at all, so the
// destination's memory is not even read where nothing changed.

// The loops that do it; every one gives the same result, bit for bit.
enum class PairLoop { Plain, Sse2, Avx2 };

// The widest loop this machine runs (the processor is asked once).
PairLoop FastestPairLoop();
// Whether this machine can run `loop`.
bool CanRun(PairLoop loop);

void CopyChangedPairs(uint16_t* destination, const uint16_t* source, uint16_t* shadow, int32_t count);
// The same with a given loop, which must be one the machine can run: how the tests compare them.
void CopyChangedPairsWith(PairLoop loop, uint16_t* destination, const uint16_t* source, uint16_t* shadow,
                          int32_t count);
