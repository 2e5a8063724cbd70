/*
 * Walks the file once, alternating a short read that feeds the running CRC with a seek over the
 * bytes left out, and sets both outputs only at the end.
 */
#include "engine/files/sampled_checksum.h"

#include <cerrno>
#include <cstdio>

#include "engine/core/crc32_mpeg2.h"
#include "engine/system/files.h"

Result ComputeFileSampledChecksum(const std::string& nativePath, uint32_t* checksum, uint64_t* size) {
    errno = 0;
    if (nativePath.empty() || checksum == nullptr || size == nullptr) return kInvalidArgument;
    uint64_t fileSize = 0;
    if (!sys::GetFileSize(nativePath, fileSize)) return kFail;
    std::FILE* file = std::fopen(nativePath.c_str(), "rb");
    if (file == nullptr) return kFail;

    uint32_t crc = kCrc32Mpeg2Initial;
    uint8_t sample[kChecksumSampleBytes];
    for (;;) {
        const size_t read = std::fread(sample, 1, sizeof sample, file);
        if (read == 0) break;
        crc = UpdateCrc32Mpeg2(crc, sample, read);
        // A file of 12000 bytes gives samples at 0 (1024 bytes) and 11264 (736 bytes); seeking
        // past the end succeeds, and the next read of 0 bytes ends the loop.
        if (std::fseek(file, static_cast<long>(kChecksumSkippedBytes), SEEK_CUR) != 0) break;
    }
    std::fclose(file);
    *checksum = crc;
    *size = fileSize;
    return kOk;
}
