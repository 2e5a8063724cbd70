#include "tests/core/alloc_failure.h"

#include <dlfcn.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

bool failing = false;
Allocations refusing = Allocations::Nothrow;
int allowedLeft = 0;
int refusalsLeft = -1;  // negative: no end
int refused = 0;
long nothrowAllocations = 0;

// Set while the allocation functions behind these ones run: the C++ library's new[] calls its new,
// which is this file's again, and that one call is no allocation of its own.
thread_local bool forwarding = false;

bool Refuse(bool nothrow) {
    if (forwarding) return false;
    if (nothrow) ++nothrowAllocations;
    if (!failing) return false;
    if (refusing != Allocations::Both && (refusing == Allocations::Nothrow) != nothrow) return false;
    if (allowedLeft > 0) {
        --allowedLeft;
        return false;
    }
    if (refusalsLeft == 0) return false;
    if (refusalsLeft > 0) --refusalsLeft;
    ++refused;
    return true;
}

// The ordinary new that this file stands in front of (the C++ library's, or a sanitizer's), so that
// the default deletes still match what was allocated.
using NewFunction = void* (*)(std::size_t);
void* NextNew(std::size_t size, bool array) {
    static const auto single = reinterpret_cast<NewFunction>(dlsym(RTLD_NEXT, "_Znwm"));
    static const auto several = reinterpret_cast<NewFunction>(dlsym(RTLD_NEXT, "_Znam"));
    NewFunction next = array ? several : single;
    if (next == nullptr) std::abort();
    struct Forwarding {
        Forwarding() { forwarding = true; }
        ~Forwarding() { forwarding = false; }
    } during;
    return next(size);
}

void* Allocate(std::size_t size, bool array) {
    if (Refuse(false)) throw std::bad_alloc();
    return NextNew(size, array);
}

void* AllocateOrNull(std::size_t size, bool array) noexcept {
    if (Refuse(true)) return nullptr;
    try {
        return NextNew(size, array);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

ScopedAllocationFailure::ScopedAllocationFailure(int allowed, int refusals, Allocations which) {
    failing = true;
    refusing = which;
    allowedLeft = allowed;
    refusalsLeft = refusals;
    refused = 0;
}

ScopedAllocationFailure::~ScopedAllocationFailure() { failing = false; }

int ScopedAllocationFailure::Refused() const { return refused; }

ScopedAllocationPause::ScopedAllocationPause() : wasFailing_(failing) { failing = false; }

ScopedAllocationPause::~ScopedAllocationPause() { failing = wasFailing_; }

long NothrowAllocationCount() { return nothrowAllocations; }

void* operator new(std::size_t size) { return Allocate(size, false); }
void* operator new[](std::size_t size) { return Allocate(size, true); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size, false); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size, true); }
