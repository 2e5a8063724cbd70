#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The game checks its data package at start by a CRC-32/MPEG-2 (polynomial 0x04C11DB7, most
// significant bit first, start 0xFFFFFFFF, no reflection, no final XOR) over samples of it: the
// first 1024 bytes of every 11264, the last sample as far as the file goes. The generator computes
// the same over the package it wrote, and the game links the result.
namespace datagen {

constexpr size_t kChecksumSampleBytes = 1024;
constexpr size_t kChecksumSkippedBytes = 10240;

uint32_t SampledChecksum(const std::vector<uint8_t>& file);

}  // namespace datagen
