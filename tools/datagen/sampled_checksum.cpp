#include "tools/datagen/sampled_checksum.h"

#include <algorithm>
#include <array>

namespace datagen {

namespace {

std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t crc = byte << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        table[byte] = crc;
    }
    return table;
}

}  // namespace

uint32_t UpdateCrc32Mpeg2(uint32_t crc, const uint8_t* data, size_t length) {
    static const std::array<uint32_t, 256> table = MakeTable();
    for (size_t i = 0; i < length; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

uint32_t SampledChecksum(const std::vector<uint8_t>& file) {
    uint32_t crc = 0xFFFFFFFFu;
    const size_t stride = kChecksumSampleBytes + kChecksumSkippedBytes;
    for (size_t start = 0; start < file.size(); start += stride) {
        crc = UpdateCrc32Mpeg2(crc, file.data() + start, std::min(kChecksumSampleBytes, file.size() - start));
    }
    return crc;
}

}  // namespace datagen
