#pragma once

// The bytes a record saves as, for fuzzers that check a load against a save: the fuzzer stops at
// once when the record cannot say its size or writes another.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/archive.h"

inline std::vector<uint8_t> SavedBytes(Serializable& record) {
    const int32_t size = record.GetSerializedSize();
    if (size <= 0) std::abort();
    std::vector<uint8_t> out(static_cast<size_t>(size));
    if (record.SerializeBuffer(out.data(), static_cast<uint32_t>(size), false) != size) std::abort();
    return out;
}
