// WAV files whose chunk sizes lie: a few hundred bytes whose headers claim gigabytes are refused
// before the decoder allocates anything for them, a data chunk longer than the file is read as far
// as the file goes, and honest files with extra chunks still load.
#include <gtest/gtest.h>

#include <algorithm>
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

// The largest single allocation decoding the bytes made (0 where it cannot be counted).
size_t LargestAllocation(const std::vector<uint8_t>& bytes, std::unique_ptr<sys::SoundSample>* sample) {
    ScopedAllocationCounter counter;
    *sample = Decode(bytes);
    return ScopedAllocationCounter::Available() ? counter.Largest() : 0;
}

TEST(WavHeader, HeadersThatCannotBeRightAreRefusedWithoutAllocatingWhatTheyClaim) {
    // 908 bytes: 44 of header and 432 frames.
    const std::vector<uint8_t> wav = soundfiles::MakeWav(22050, 1, soundfiles::SquareWave(432, 40, 9000));
    ASSERT_EQ(wav.size(), 908u);
    ASSERT_NE(Decode(wav), nullptr);

    std::vector<uint8_t> dataFirst = wav;  // the data chunk before the format
    std::swap_ranges(dataFirst.begin() + 12, dataFirst.begin() + 16, dataFirst.begin() + 36);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"fmt chunk of 4 GB", With32(wav, 16, 0xFFFFFF00u)},
        {"fmt chunk a byte longer than the file", With32(wav, 16, 908 - 20 + 1)},
        {"no data chunk", std::vector<uint8_t>(wav.begin(), wav.begin() + 36)},
        {"data before the format", dataFirst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<sys::SoundSample> sample;
        EXPECT_LT(LargestAllocation(c.bytes, &sample), size_t{1} << 20);
        EXPECT_EQ(sample, nullptr);
    }
}

// Other decoders read the sound that is there: a file cut short, or one whose data length was never
// filled in by the writer that streamed it (0xFFFFFFFF, often with the RIFF size so too).
TEST(WavHeader, DataClaimingMoreThanTheFileHoldsIsReadToTheFileEnd) {
    const std::vector<uint8_t> wav = soundfiles::MakeWav(22050, 1, soundfiles::SquareWave(432, 40, 9000));
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t frames;
    } cases[] = {
        {"one byte short", std::vector<uint8_t>(wav.begin(), wav.end() - 1), 431},
        {"data length 0xFFFFFFFF", With32(wav, 40, 0xFFFFFFFFu), 432},
        {"RIFF and data lengths 0xFFFFFFFF", With32(With32(wav, 40, 0xFFFFFFFFu), 4, 0xFFFFFFFFu), 432},
        {"data a byte longer than the file", With32(wav, 40, 865), 432},
        {"cut in the middle", With32(std::vector<uint8_t>(wav.begin(), wav.begin() + 44 + 200), 40, 0xFFFFFFFFu), 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<sys::SoundSample> sample;
        EXPECT_LT(LargestAllocation(c.bytes, &sample), size_t{1} << 20);
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(sample->frames, c.frames);
        const std::unique_ptr<sys::SoundSample> whole = Decode(wav);
        EXPECT_TRUE(std::equal(sample->pcm.begin(), sample->pcm.end(), whole->pcm.begin())) << "the same sound";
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
