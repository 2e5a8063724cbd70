#include "engine/system/ima_adpcm_trim.h"

#include <cstring>

namespace sys {
namespace {

constexpr uint16_t kImaAdpcm = 0x0011;
constexpr uint16_t kExtensible = 0xFFFE;
// The sub-format of an extensible IMA ADPCM file: the format tag, then the fixed tail that every
// tag's identifier shares.
constexpr uint8_t kImaAdpcmGuid[16] = {0x11, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t Read16(const uint8_t* at, bool bigEndian) {
    return static_cast<uint16_t>(bigEndian ? at[0] << 8 | at[1] : at[1] << 8 | at[0]);
}

bool IsImaAdpcm(const uint8_t* format, size_t formatSize, bool bigEndian) {
    const uint16_t tag = Read16(format, bigEndian);
    if (tag == kImaAdpcm) return true;
    // The extensible layout: 18 bytes as above, 6 of valid bits and channel mask, the sub-format.
    return tag == kExtensible && formatSize >= 40 && std::memcmp(format + 24, kImaAdpcmGuid, 16) == 0;
}

}  // namespace

// An IMA ADPCM block is a header of 4 bytes a channel (the first frame and the step index), then
// groups of 4 bytes a channel, each holding 8 frames. SDL's decoder, set to drop only the
// incomplete frame, keeps one frame for each whole group of a last block that ends inside a group,
// and in stereo reads the right channel of that partial group wrongly; a last block of whole
// groups it decodes fully. So the partial group goes (at most 6 frames) and a partial header with
// it (its frame cannot be started).
uint32_t ImaAdpcmWholeGroupsLength(const uint8_t* format, size_t formatSize, bool bigEndian, uint32_t dataLength) {
    if (format == nullptr || formatSize < 16 || !IsImaAdpcm(format, formatSize, bigEndian)) return dataLength;
    const uint32_t channels = Read16(format + 2, bigEndian);
    const uint32_t blockAlign = Read16(format + 12, bigEndian);
    if (channels == 0 || blockAlign == 0) return dataLength;  // SDL refuses these itself
    const uint32_t group = 4 * channels;
    const uint32_t lastBlock = dataLength % blockAlign;
    return dataLength - lastBlock % group;
}

}  // namespace sys
