#pragma once

#include <cstdint>

// CRC-32 with the MPEG-2 parameters: polynomial 0x04C11DB7, most significant bit first, initial
// value 0xFFFFFFFF, no reflection and no final inversion. It ties a result record to the level file
// it was earned on, and every checksum of the saved games is a sum of such values.
constexpr uint32_t kLevelCrcInitial = 0xFFFFFFFFu;

// Continues a CRC over length more bytes (data may be null only when length is 0).
uint32_t UpdateLevelCrc(uint32_t crc, const void* data, uint32_t length);

// The CRC of one block from the initial value.
inline uint32_t LevelCrc(const void* data, uint32_t length) { return UpdateLevelCrc(kLevelCrcInitial, data, length); }
