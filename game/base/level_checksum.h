#pragma once

#include <cstdint>

#include "engine/core/crc32_mpeg2.h"

// The level checksums are CRC-32/MPEG-2: it ties a result record to the level file it was earned
// on, and every checksum of the saved games is a sum of such values.
constexpr uint32_t kLevelCrcInitial = kCrc32Mpeg2Initial;

inline uint32_t UpdateLevelCrc(uint32_t crc, const void* data, uint32_t length) {
    return UpdateCrc32Mpeg2(crc, data, length);
}

// The CRC of one block from the initial value.
inline uint32_t LevelCrc(const void* data, uint32_t length) { return UpdateLevelCrc(kLevelCrcInitial, data, length); }
