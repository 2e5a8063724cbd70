#pragma once

#include <cstdint>

// An index outside a container is a programming error that must never read or write beside the
// storage, in release builds too. The containers call this, which writes one line to stderr
// naming the container, the index and the valid size, then aborts: the failure is loud and
// deterministic instead of silent memory corruption.
[[noreturn]] void FailIndexCheck(const char* container, int64_t index, int64_t size);
