#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/result.h"

// The game checks its data package at start by a CRC-32/MPEG-2 (engine/core/crc32_mpeg2.h) over
// samples of it: the first 1024 bytes of every 11264, the last sample as far as the file goes. That
// is enough to notice a damaged or replaced package without reading it all. The generator runs this
// same code over the package it wrote, and the game links the result.
constexpr size_t kChecksumSampleBytes = 1024;
constexpr size_t kChecksumSkippedBytes = 10240;

// The sampled checksum of the file at a native path (engine/system/files.h), read sample by sample.
// kOk with the checksum in *checksum and the file's size in *size (both untouched on failure);
// kInvalidArgument for an empty path or a null output; kFail when the file cannot be measured or
// opened. errno is cleared first, so the reason a caller reports with a failure is this call's own.
Result ComputeFileSampledChecksum(const std::string& nativePath, uint32_t* checksum, uint64_t* size);
