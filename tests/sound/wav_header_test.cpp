// WAV files whose chunk sizes lie: a few hundred bytes that claim gigabytes are refused before the
// decoder allocates anything for them, and honest files with extra chunks still load.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "allocation_counter.h"
#include "engine/system/sound_wav.h"
#include "tests/support/sound_files.h"

namespace {

std::vector<uint8_t> With32(std::vector<uint8_t> bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
}

std::unique_ptr<sys::SoundSample> Decode(const std::vector<uint8_t>& bytes) {
    return std::unique_ptr<sys::SoundSample>(sys::DecodeSample(bytes.data(), bytes.size()));
}

TEST(WavHeader, SizesBeyondTheFileAreRefusedWithoutAllocatingThem) {
    // 908 bytes: 44 of header and 432 frames.
    const std::vector<uint8_t> wav = soundfiles::MakeWav(22050, 1, soundfiles::SquareWave(432, 40, 9000));
    ASSERT_EQ(wav.size(), 908u);
    ASSERT_NE(Decode(wav), nullptr);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"data chunk of 4 GB", With32(wav, 40, 0xFFFFFFF0u)},
        {"data chunk a byte too long", With32(wav, 40, 865)},
        {"fmt chunk of 4 GB", With32(wav, 16, 0xFFFFFF00u)},
        {"no data chunk", std::vector<uint8_t>(wav.begin(), wav.begin() + 36)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t largest = 0;
        {
            ScopedAllocationCounter counter;
            EXPECT_EQ(Decode(c.bytes), nullptr);
            largest = counter.Largest();
        }
        if (ScopedAllocationCounter::Available()) {
            EXPECT_LT(largest, size_t{1} << 20);
        }
    }
}

TEST(WavHeader, ExtraChunksAndAMissingPadByteStillLoad) {
    std::vector<uint8_t> wav = soundfiles::MakeWav(22050, 1, soundfiles::SquareWave(431, 40, 9000));
    // A three-byte "LIST" chunk, padded to four, before the data; the RIFF size follows.
    const std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    wav.insert(wav.begin() + 36, list.begin(), list.end());
    wav = With32(wav, 4, static_cast<uint32_t>(wav.size() - 8));
    auto sample = Decode(wav);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->frames, 431u);

    // An odd-sized data chunk at the very end may lack its pad byte.
    std::vector<uint8_t> odd = soundfiles::MakeWav(22050, 1, soundfiles::SquareWave(431, 40, 9000));
    odd.push_back(0x7F);
    odd = With32(With32(odd, 40, 863), 4, static_cast<uint32_t>(odd.size() - 8));
    ASSERT_NE(Decode(odd), nullptr);
}

}  // namespace
