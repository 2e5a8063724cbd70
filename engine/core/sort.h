#pragma once

#include <cstdint>

#include "engine/core/fixed64.h"

// Sort keys[first..last] (inclusive) in place and carry the companion entries (indices, usually)
// along with their keys; companion may be null. An empty range (last < first) is left alone.
// The particle culls use these to find their oldest particles.
void SortFloatsWithIndex(float* keys, int first, int last, bool ascending, uint32_t* companion);
void SortFixed64WithIndex(Fixed64* keys, int first, int last, bool ascending, uint32_t* companion);
