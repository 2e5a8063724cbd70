/*
 * Reports an index outside its container on stderr, then ends the process without returning to the
 * caller.
 */
#include "engine/core/index_check.h"

#include <cstdio>
#include <cstdlib>

void FailIndexCheck(const char* container, int64_t index, int64_t size) {
    std::fprintf(stderr, "%s: index %lld out of range (size %lld)\n", container, static_cast<long long>(index),
                 static_cast<long long>(size));
    std::fflush(stderr);
    std::abort();
}
