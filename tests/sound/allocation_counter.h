#pragma once

#include <cstddef>

// Counts the heap allocations made on the calling thread while a scope lives: this test program
// replaces malloc, calloc and realloc (operator new ends in malloc), so allocations inside the
// libraries count as well.
class ScopedAllocationCounter {
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();
    ScopedAllocationCounter(const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator=(const ScopedAllocationCounter&) = delete;

    long Count() const;
    // The largest single request, in bytes.
    size_t Largest() const;
    // False in sanitizer builds, whose allocator is not replaced.
    static bool Available();
};
