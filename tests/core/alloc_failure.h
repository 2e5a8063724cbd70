#pragma once

// The engine allocates with new (std::nothrow) and treats a null result as out of memory. This
// test program replaces the nothrow allocation functions so that a test can make them fail:
// while a ScopedAllocationFailure lives, the first `allowed` nothrow allocations succeed and every
// later one returns null. Ordinary (throwing) allocations are never affected.
class ScopedAllocationFailure {
public:
    explicit ScopedAllocationFailure(int allowed = 0);
    ~ScopedAllocationFailure();
    ScopedAllocationFailure(const ScopedAllocationFailure&) = delete;
    ScopedAllocationFailure& operator=(const ScopedAllocationFailure&) = delete;

    // Nothrow allocations refused so far by this scope.
    int Refused() const;
};

// Nothrow allocations made by the whole program so far, successful or not.
long NothrowAllocationCount();
