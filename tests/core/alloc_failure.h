#pragma once

// The engine allocates with new (std::nothrow) and treats a null result as out of memory; the C++
// library's containers allocate with the ordinary new, which throws std::bad_alloc when memory runs
// out. A test program that links alloc_failure.cpp replaces both so that a test can make them fail:
// while a ScopedAllocationFailure lives, the first `allowed` allocations of the kinds it refuses
// succeed and every later one fails, or only the next `refusals` ones when that is not negative.
// Allocations of the other kind are neither counted nor refused.
enum class Allocations {
    Nothrow,   // new (std::nothrow): returns null
    Ordinary,  // the ordinary new: throws std::bad_alloc
    Both,
};

class ScopedAllocationFailure {
public:
    explicit ScopedAllocationFailure(int allowed = 0, int refusals = -1, Allocations which = Allocations::Nothrow);
    ~ScopedAllocationFailure();
    ScopedAllocationFailure(const ScopedAllocationFailure&) = delete;
    ScopedAllocationFailure& operator=(const ScopedAllocationFailure&) = delete;

    // Allocations refused so far by this scope.
    int Refused() const;
};

// While one lives, no allocation is counted or refused: a test double that records what the code
// under test hands it stands apart from that code's allocations.
class ScopedAllocationPause {
public:
    ScopedAllocationPause();
    ~ScopedAllocationPause();
    ScopedAllocationPause(const ScopedAllocationPause&) = delete;
    ScopedAllocationPause& operator=(const ScopedAllocationPause&) = delete;

private:
    bool wasFailing_;
};

// Nothrow allocations made by the whole program so far, successful or not.
long NothrowAllocationCount();
