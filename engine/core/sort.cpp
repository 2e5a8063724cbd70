/*
 * Sorts a key array in place, in either direction, and repeats each swap on an optional companion
 * array so that entries stay beside their keys. Both public functions pass their key type's
 * less-than to one template. Equal keys may change order.
 */
#include "engine/core/sort.h"

#include <utility>

namespace {

// Hoare-style quicksort on the middle element: the left part recurses, the right part is taken
// by the loop, so the stack only grows with the left parts.
template <typename Key, typename Less>
void SortWithIndex(Key* keys, int lo, int hi, bool ascending, uint32_t* companion, Less less) {
    if (hi < lo) return;
    for (;;) {
        const Key pivot = keys[(static_cast<int64_t>(lo) + hi) / 2];
        int i = lo;
        int j = hi;
        do {
            if (ascending) {
                while (less(keys[i], pivot)) ++i;
                while (less(pivot, keys[j])) --j;
            } else {
                while (less(pivot, keys[i])) ++i;
                while (less(keys[j], pivot)) --j;
            }
            // Sorting 3 1 2 upwards: the pivot is 1, j stops on it, the swap gives 1 3 2 and the
            // indices cross. The loop then takes 3 2, whose swap ends it.
            if (j < i) break;
            if (j != i) {
                std::swap(keys[i], keys[j]);
                if (companion != nullptr) std::swap(companion[i], companion[j]);
            }
            --j;
            ++i;
        } while (i <= j);
        if (lo < j) SortWithIndex(keys, lo, j, ascending, companion, less);
        if (i >= hi) return;
        lo = i;
    }
}

}  // namespace

void SortFloatsWithIndex(float* keys, int first, int last, bool ascending, uint32_t* companion) {
    SortWithIndex(keys, first, last, ascending, companion, [](float a, float b) { return a < b; });
}

void SortFixed64WithIndex(Fixed64* keys, int first, int last, bool ascending, uint32_t* companion) {
    SortWithIndex(keys, first, last, ascending, companion, [](Fixed64 a, Fixed64 b) { return Fixed64::IsLess(a, b); });
}
