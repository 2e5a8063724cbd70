#include "tests/core/alloc_failure.h"

#include <cstddef>
#include <new>

namespace {

bool failing = false;
int allowedLeft = 0;
int refusalsLeft = -1;  // negative: no end
int refused = 0;
long allocations = 0;

bool Refuse() {
    ++allocations;
    if (!failing) return false;
    if (allowedLeft > 0) {
        --allowedLeft;
        return false;
    }
    if (refusalsLeft == 0) return false;
    if (refusalsLeft > 0) --refusalsLeft;
    ++refused;
    return true;
}

}  // namespace

ScopedAllocationFailure::ScopedAllocationFailure(int allowed, int refusals) {
    failing = true;
    allowedLeft = allowed;
    refusalsLeft = refusals;
    refused = 0;
}

ScopedAllocationFailure::~ScopedAllocationFailure() { failing = false; }

int ScopedAllocationFailure::Refused() const { return refused; }

long NothrowAllocationCount() { return allocations; }

// The replacements forward to the ordinary allocation functions, so the default deletes match.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (Refuse()) return nullptr;
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (Refuse()) return nullptr;
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}
