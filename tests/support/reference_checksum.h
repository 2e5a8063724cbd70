#pragma once

// A second, independent computation of the data package's sampled checksum, written from the
// description of the check rather than from the engine's code: bit by bit, over a file read
// as the game reads it (1024 bytes, then a seek 10240 bytes on, until a read gives nothing).
#include <cstdint>
#include <cstdio>
#include <string>

namespace reference {

inline uint32_t Crc32Mpeg2Byte(uint32_t crc, uint8_t byte) {
    crc ^= uint32_t(byte) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : (crc << 1);
    return crc;
}

inline bool SampledChecksumOfFile(const std::string& path, uint32_t* checksum, uint32_t* size = nullptr) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    uint32_t crc = 0xFFFFFFFFu;
    for (;;) {
        uint8_t block[1024];
        const size_t got = std::fread(block, 1, sizeof block, file);
        if (got == 0) break;
        for (size_t i = 0; i < got; ++i) crc = Crc32Mpeg2Byte(crc, block[i]);
        if (std::fseek(file, 10240, SEEK_CUR) != 0) break;
    }
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long end = std::ftell(file);
    std::fclose(file);
    if (!ok || end < 0) return false;
    if (size != nullptr) *size = static_cast<uint32_t>(end);
    *checksum = crc;
    return true;
}

}  // namespace reference
