// WAV files whose chunk sizes lie: a few hundred bytes whose headers claim gigabytes are refused
// before the decoder allocates anything for them, a data chunk longer than the file is read as far
// as the file goes (an ADPCM block cut short too), and honest files with extra chunks still load.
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

// An ADPCM WAV of `blocks` mono blocks of 256 bytes at 11025 Hz, IMA (format 0x11: a 4-byte
// header with one frame, then two frames a byte, 505 a block) or Microsoft (format 2: a 7-byte
// header with two frames, then two a byte, 500 a block). Any nibbles decode, so the sound is a
// pattern of bytes.
std::vector<uint8_t> MakeAdpcmWav(bool ima, int blocks) {
    using soundfiles::Put16;
    using soundfiles::Put32;
    constexpr uint32_t kBlockAlign = 256;
    const uint32_t framesPerBlock = ima ? 505 : 500;
    const uint32_t dataBytes = kBlockAlign * static_cast<uint32_t>(blocks);
    std::vector<uint8_t> format;
    Put16(format, ima ? 0x11 : 0x02);
    Put16(format, 1);
    Put32(format, 11025);
    Put32(format, 11025 * kBlockAlign / framesPerBlock);
    Put16(format, kBlockAlign);
    Put16(format, 4);
    const int16_t coefficients[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
    Put16(format, ima ? 2 : 2 + 2 + 7 * 4);
    Put16(format, framesPerBlock);
    if (!ima) {
        Put16(format, 7);
        for (const auto& pair : coefficients) {
            Put16(format, static_cast<uint16_t>(pair[0]));
            Put16(format, static_cast<uint16_t>(pair[1]));
        }
    }
    std::vector<uint8_t> out;
    soundfiles::PutText(out, "RIFF", 4);
    Put32(out, static_cast<uint32_t>(4 + 8 + format.size() + 8 + dataBytes));
    soundfiles::PutText(out, "WAVE", 4);
    soundfiles::PutText(out, "fmt ", 4);
    Put32(out, static_cast<uint32_t>(format.size()));
    out.insert(out.end(), format.begin(), format.end());
    soundfiles::PutText(out, "data", 4);
    Put32(out, dataBytes);
    for (int block = 0; block < blocks; ++block) {
        const size_t start = out.size();
        if (ima) {
            Put16(out, static_cast<uint16_t>(block * 1000));  // the first frame
            out.push_back(static_cast<uint8_t>(20 + block));  // the step index
            out.push_back(0);
        } else {
            out.push_back(static_cast<uint8_t>(block % 7));  // the predictor
            Put16(out, 300);                                 // the delta
            Put16(out, static_cast<uint16_t>(block * 1000));
            Put16(out, static_cast<uint16_t>(block * 900));
        }
        for (size_t i = out.size() - start; i < kBlockAlign; ++i) out.push_back(static_cast<uint8_t>(i * 37 + block));
    }
    return out;
}

// Other decoders keep the frames of an ADPCM block up to where the file was cut; so does this one,
// instead of dropping the whole last block.
TEST(WavHeader, AnAdpcmFileCutInsideABlockKeepsTheFramesBeforeTheCut) {
    const struct {
        const char* name;
        bool ima;
        size_t header;          // of the file, before the first block
        uint32_t headerFrames;  // in a block's header
        uint32_t framesPerBlock;
    } cases[] = {
        {"IMA ADPCM", true, 12 + 8 + 20 + 8, 1, 505},
        {"Microsoft ADPCM", false, 12 + 8 + 50 + 8, 2, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> wav = MakeAdpcmWav(c.ima, 3);
        const std::unique_ptr<sys::SoundSample> whole = Decode(wav);
        ASSERT_NE(whole, nullptr);
        ASSERT_EQ(whole->frames, 3 * c.framesPerBlock);
        // Cut 100 bytes into the last block's nibbles: two frames a byte are whole before the cut.
        const size_t blockHeader = c.ima ? 4 : 7;
        const std::vector<uint8_t> cut(wav.begin(), wav.begin() + c.header + 2 * 256 + blockHeader + 100);
        const std::unique_ptr<sys::SoundSample> sample = Decode(cut);
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(sample->frames, 2 * c.framesPerBlock + c.headerFrames + 200);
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
