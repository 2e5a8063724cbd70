/*
 * Checks how much of an IMA ADPCM data length is left once a last block cut short is trimmed back
 * to whole groups. Format builds little-endian format chunk bodies as raw bytes, and both tests
 * run a table of such bodies through ImaAdpcmWholeGroupsLength together with a data length. The
 * first table expects trimmed lengths, the second the same length back for formats that the trim
 * leaves alone.
 */
#include "engine/system/ima_adpcm_trim.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/sound_files.h"

namespace sys {
namespace {

// A format chunk's body: the 16 bytes every format has, then for the extensible format its 24 more
// with the given sub-format tag.
std::vector<uint8_t> Format(uint16_t tag, uint16_t channels, uint16_t blockAlign, uint16_t subTag = 0) {
    std::vector<uint8_t> out;
    soundfiles::Put16(out, tag);
    soundfiles::Put16(out, channels);
    soundfiles::Put32(out, 11025);
    // Average bytes a second. A block of 256 bytes a channel holds 505 samples, one in its 4-byte
    // header and two in each of the other 252 bytes, so mono gives 11025 * 256 / 505 = 5588.
    soundfiles::Put32(out, 11025u * blockAlign / 505);
    soundfiles::Put16(out, blockAlign);
    soundfiles::Put16(out, 4);
    if (tag == 0xFFFE) {
        soundfiles::Put16(out, 22);
        soundfiles::Put16(out, 505);
        soundfiles::Put32(out, 0x3);
        const uint8_t guid[16] = {0, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        out.insert(out.end(), guid, guid + 16);
        // The tag takes the first two bytes of the GUID, low byte first, which start at 16 + 2 + 2
        // + 4 = 24.
        out[24] = static_cast<uint8_t>(subTag);
        out[25] = static_cast<uint8_t>(subTag >> 8);
    }
    return out;
}

TEST(ImaAdpcmTrim, ALastBlockCutShortKeepsItsWholeGroupsOfFourBytesAChannel) {
    const std::vector<uint8_t> mono = Format(0x11, 1, 256);
    const std::vector<uint8_t> stereo = Format(0x11, 2, 512);
    const std::vector<uint8_t> extensible = Format(0xFFFE, 2, 512, 0x11);
    std::vector<uint8_t> bigEndian = {0x00, 0x11, 0x00, 0x02};  // tag and channels, then the rest
    // The zeros leave the sample rate and the bit depth at 0, so the expected trim rests on tag,
    // channels and block align alone.
    bigEndian.resize(16);
    bigEndian[12] = 0x02;  // block align 512
    const struct {
        const char* name;
        const std::vector<uint8_t>& format;
        bool bigEndian;
        uint32_t length, expected;
    } cases[] = {
        {"mono, whole blocks", mono, false, 768, 768},
        {"mono, inside the header", mono, false, 512 + 3, 512},
        {"mono, the header whole", mono, false, 512 + 4, 512 + 4},
        {"mono, one byte into a group", mono, false, 512 + 9, 512 + 8},
        {"mono, the block's last byte missing", mono, false, 512 + 255, 512 + 252},
        {"mono, inside the first block's header", mono, false, 2, 0},
        {"stereo, whole blocks", stereo, false, 1024, 1024},
        {"stereo, inside the right channel's header", stereo, false, 1024 + 7, 1024},
        {"stereo, the header whole", stereo, false, 1024 + 8, 1024 + 8},
        {"stereo, a group's left half", stereo, false, 1024 + 12, 1024 + 8},
        {"stereo, inside a group's right half", stereo, false, 1024 + 22, 1024 + 16},
        {"stereo, the block's last byte missing", stereo, false, 1024 + 511, 1024 + 504},
        {"extensible, the block's last byte missing", extensible, false, 1024 + 511, 1024 + 504},
        {"big-endian fields", bigEndian, true, 1024 + 22, 1024 + 16},
    };
    // Mono 512 + 9 is two blocks of 256 and 9 bytes: the 4-byte header, one group of 4 and a stray
    // byte, so 512 + 8 stays. In stereo both header and group are 8 bytes, so 22 left over bytes
    // keep 8 + 8 = 16.
    for (const auto& c : cases) {
        EXPECT_EQ(ImaAdpcmWholeGroupsLength(c.format.data(), c.format.size(), c.bigEndian, c.length), c.expected)
            << c.name;
    }
}

TEST(ImaAdpcmTrim, OtherFormatsAndFormatChunksThatDoNotSayKeepTheirLength) {
    const std::vector<uint8_t> ima = Format(0x11, 1, 256);
    const std::vector<uint8_t> extensible = Format(0xFFFE, 1, 256, 0x11);
    const struct {
        const char* name;
        std::vector<uint8_t> format;
    } cases[] = {
        {"PCM", Format(0x01, 2, 4)},
        {"Microsoft ADPCM", Format(0x02, 1, 256)},
        {"extensible Microsoft ADPCM", Format(0xFFFE, 1, 256, 0x02)},
        {"extensible, its sub-format cut off", std::vector<uint8_t>(extensible.begin(), extensible.end() - 1)},
        {"IMA, shorter than a format", std::vector<uint8_t>(ima.begin(), ima.begin() + 15)},
        {"IMA, no channels", Format(0x11, 0, 256)},
        {"IMA, block align 0", Format(0x11, 1, 0)},
    };
    // A mono IMA format with 256-byte blocks would turn 512 + 9 into 512 + 8, so getting the same
    // length back shows that no trim took place.
    for (const auto& c : cases) {
        EXPECT_EQ(ImaAdpcmWholeGroupsLength(c.format.data(), c.format.size(), false, 512 + 9), 512u + 9) << c.name;
    }
}

}  // namespace
}  // namespace sys
