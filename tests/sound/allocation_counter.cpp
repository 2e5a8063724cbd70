#include "allocation_counter.h"

#include <cstddef>

namespace {
thread_local bool counting = false;
thread_local long allocations = 0;
thread_local size_t largest = 0;
}  // namespace

// Sanitizer builds bring their own allocator, which must not be replaced: nothing is counted there.
// gcc names the sanitizers with macros; clang answers only through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ALLOCATOR_OF_A_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ALLOCATOR_OF_A_SANITIZER 1
#endif

#if !defined(ALLOCATOR_OF_A_SANITIZER)

// glibc's own allocator entry points, which the replacements below hand every request to.
extern "C" void* __libc_malloc(size_t size) noexcept;
extern "C" void* __libc_calloc(size_t count, size_t size) noexcept;
extern "C" void* __libc_realloc(void* block, size_t size) noexcept;

void Note(size_t size) {
    ++allocations;
    if (size > largest) largest = size;
}

extern "C" void* malloc(size_t size) noexcept {
    if (counting) Note(size);
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) noexcept {
    if (counting) Note(count * size);
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, size_t size) noexcept {
    if (counting) Note(size);
    return __libc_realloc(block, size);
}

bool ScopedAllocationCounter::Available() { return true; }

#else

bool ScopedAllocationCounter::Available() { return false; }

#endif

ScopedAllocationCounter::ScopedAllocationCounter() {
    allocations = 0;
    largest = 0;
    counting = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter() { counting = false; }

long ScopedAllocationCounter::Count() const { return allocations; }

size_t ScopedAllocationCounter::Largest() const { return largest; }
