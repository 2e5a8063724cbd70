/*
 * Runs one CRC on through the sampled blocks without restarting it: a 12000-byte file contributes
 * bytes 0 to 1023 and 11264 to 11999, and an empty file gives the initial value.
 */
#include "tools/datagen/sampled_checksum.h"

#include <algorithm>

#include "engine/core/crc32_mpeg2.h"

namespace datagen {

uint32_t SampledChecksum(const std::vector<uint8_t>& file) {
    uint32_t crc = kCrc32Mpeg2Initial;
    const size_t stride = kChecksumSampleBytes + kChecksumSkippedBytes;
    for (size_t start = 0; start < file.size(); start += stride) {
        crc = UpdateCrc32Mpeg2(crc, file.data() + start, std::min(kChecksumSampleBytes, file.size() - start));
    }
    return crc;
}

}  // namespace datagen
