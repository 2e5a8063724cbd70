#pragma once

// The engine allocates with new (std::nothrow) and treats a null result as out of memory. A test
// program that links alloc_failure.cpp replaces the nothrow allocation functions so that a test can
// make them fail: while a ScopedAllocationFailure lives, the first `allowed` nothrow allocations
// succeed and every later one returns null, or only the next `refusals` ones when that is not
// negative. Ordinary (throwing) allocations are never affected.
class ScopedAllocationFailure {
public:
    explicit ScopedAllocationFailure(int allowed = 0, int refusals = -1);
    ~ScopedAllocationFailure();
    ScopedAllocationFailure(const ScopedAllocationFailure&) = delete;
    ScopedAllocationFailure& operator=(const ScopedAllocationFailure&) = delete;

    // Nothrow allocations refused so far by this scope.
    int Refused() const;
};

// Nothrow allocations made by the whole program so far, successful or not.
long NothrowAllocationCount();
