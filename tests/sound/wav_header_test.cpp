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

// An ADPCM WAV of `blocks` blocks of 256 bytes a channel at 11025 Hz, IMA (format 0x11, or the
// extensible format with the IMA sub-format: a header of 4 bytes a channel with one frame, then
// groups of 4 bytes a channel with 8 frames each, 505 a block) or Microsoft (format 2: a header of
// 7 bytes a channel with two frames, then a nibble a sample, 500 a block). Any nibbles decode, so
// the sound is a pattern of bytes. A second format chunk, of 16-bit PCM, may follow the first: SDL
// reads the first.
struct AdpcmFile {
    bool ima = true;
    int channels = 1;
    bool extensible = false;
    bool secondFormat = false;
};

std::vector<uint8_t> MakeAdpcmWav(const AdpcmFile& file, int blocks) {
    using soundfiles::Put16;
    using soundfiles::Put32;
    const uint32_t channels = static_cast<uint32_t>(file.channels);
    const uint32_t blockAlign = 256 * channels;
    const uint32_t framesPerBlock = file.ima ? 505 : 500;
    const uint32_t dataBytes = blockAlign * static_cast<uint32_t>(blocks);
    std::vector<uint8_t> format;
    Put16(format, file.extensible ? 0xFFFE : file.ima ? 0x11 : 0x02);
    Put16(format, channels);
    Put32(format, 11025);
    Put32(format, 11025 * blockAlign / framesPerBlock);
    Put16(format, blockAlign);
    Put16(format, 4);
    const int16_t coefficients[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
    Put16(format, file.extensible ? 22 : file.ima ? 2 : 2 + 2 + 7 * 4);
    Put16(format, framesPerBlock);
    if (file.extensible) {
        Put32(format, channels == 1 ? 0x4 : 0x3);  // the speakers: centre, or left and right
        const uint8_t imaAdpcm[16] = {0x11, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        format.insert(format.end(), imaAdpcm, imaAdpcm + 16);
    } else if (!file.ima) {
        Put16(format, 7);
        for (const auto& pair : coefficients) {
            Put16(format, static_cast<uint16_t>(pair[0]));
            Put16(format, static_cast<uint16_t>(pair[1]));
        }
    }
    std::vector<uint8_t> second;
    if (file.secondFormat) {
        soundfiles::PutText(second, "fmt ", 4);
        Put32(second, 16);
        Put16(second, 1);
        Put16(second, channels);
        Put32(second, 11025);
        Put32(second, 11025 * 2 * channels);
        Put16(second, 2 * channels);
        Put16(second, 16);
    }
    std::vector<uint8_t> out;
    soundfiles::PutText(out, "RIFF", 4);
    Put32(out, static_cast<uint32_t>(4 + 8 + format.size() + second.size() + 8 + dataBytes));
    soundfiles::PutText(out, "WAVE", 4);
    soundfiles::PutText(out, "fmt ", 4);
    Put32(out, static_cast<uint32_t>(format.size()));
    out.insert(out.end(), format.begin(), format.end());
    out.insert(out.end(), second.begin(), second.end());
    soundfiles::PutText(out, "data", 4);
    Put32(out, dataBytes);
    for (uint32_t block = 0; block < static_cast<uint32_t>(blocks); ++block) {
        const size_t start = out.size();
        if (file.ima) {
            for (uint32_t c = 0; c < channels; ++c) {
                Put16(out, block * 1000 + c * 300);                   // the first frame
                out.push_back(static_cast<uint8_t>(20 + block + c));  // the step index
                out.push_back(0);
            }
        } else {
            for (uint32_t c = 0; c < channels; ++c) out.push_back(static_cast<uint8_t>((block + c) % 7));  // predictors
            for (uint32_t c = 0; c < channels; ++c) Put16(out, 300 + c * 50);                              // deltas
            for (uint32_t c = 0; c < channels; ++c) Put16(out, block * 1000 + c * 300);
            for (uint32_t c = 0; c < channels; ++c) Put16(out, block * 900 + c * 200);
        }
        for (size_t i = out.size() - start; i < blockAlign; ++i) out.push_back(static_cast<uint8_t>(i * 37 + block));
    }
    return out;
}

// Other decoders keep the frames of an ADPCM block up to where the file was cut; so does this one,
// instead of dropping the whole last block, at whatever byte of it the file ends. Of an IMA block
// that is every frame up to its last whole group of 4 bytes a channel (at most the 6 frames of a
// partial group go, and a partial header's one); of a Microsoft block every frame up to the cut.
TEST(WavHeader, AnAdpcmFileCutInsideABlockKeepsTheFramesBeforeTheCut) {
    const struct {
        const char* name;
        AdpcmFile file;
        size_t header;  // of the file, before the first block
    } cases[] = {
        {"IMA ADPCM, mono", {true, 1, false}, 12 + 8 + 20 + 8},
        {"IMA ADPCM, stereo", {true, 2, false}, 12 + 8 + 20 + 8},
        {"IMA ADPCM, extensible, stereo", {true, 2, true}, 12 + 8 + 40 + 8},
        {"IMA ADPCM, stereo, a PCM format chunk after it", {true, 2, false, true}, 12 + 8 + 20 + 8 + 16 + 8},
        {"Microsoft ADPCM, mono", {false, 1, false}, 12 + 8 + 50 + 8},
        {"Microsoft ADPCM, stereo", {false, 2, false}, 12 + 8 + 50 + 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> wav = MakeAdpcmWav(c.file, 3);
        const std::unique_ptr<sys::SoundSample> whole = Decode(wav);
        ASSERT_NE(whole, nullptr);
        const uint32_t framesPerBlock = c.file.ima ? 505 : 500;
        ASSERT_EQ(whole->frames, 3 * framesPerBlock);
        const size_t channels = static_cast<size_t>(c.file.channels);
        const size_t blockAlign = 256 * channels;
        std::vector<size_t> wrongCuts;  // bytes into the last block
        for (size_t into = 0; into < blockAlign; ++into) {
            uint32_t kept = 0;  // of the last block
            if (c.file.ima) {
                const size_t groups = into / (4 * channels);  // the header's counted
                kept = groups == 0 ? 0 : static_cast<uint32_t>(1 + 8 * (groups - 1));
            } else if (into >= 7 * channels) {
                kept = static_cast<uint32_t>(2 + (into - 7 * channels) * 2 / channels);
            }
            const std::vector<uint8_t> cut(wav.begin(), wav.begin() + c.header + 2 * blockAlign + into);
            const std::unique_ptr<sys::SoundSample> sample = Decode(cut);
            if (sample == nullptr || sample->frames != 2 * framesPerBlock + kept ||
                !std::equal(sample->pcm.begin(), sample->pcm.end(), whole->pcm.begin())) {
                wrongCuts.push_back(into);
            }
        }
        EXPECT_EQ(wrongCuts, std::vector<size_t>{}) << "cuts whose frames differ from the whole file's";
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
