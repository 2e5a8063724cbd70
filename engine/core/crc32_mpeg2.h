#pragma once

#include <cstddef>
#include <cstdint>

// CRC-32 with the MPEG-2 parameters: polynomial 0x04C11DB7, most significant bit first, initial
// value 0xFFFFFFFF, no reflection and no final inversion. The data package's sampled check, the
// level checksums that tie result records to their level files and the saved games' sums all use it.
constexpr uint32_t kCrc32Mpeg2Initial = 0xFFFFFFFFu;

// Continues a CRC over length more bytes (data may be null only when length is 0).
uint32_t UpdateCrc32Mpeg2(uint32_t crc, const void* data, size_t length);
