// Chained Ogg Vorbis files: links one after the other, each with its own layout. A sample holds
// every link, a stream follows each link's channel count, and a change of rate is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/audio/sound_vorbis.h"
#include "engine/system/sound_wav.h"
#include "ogg_encoder.h"

namespace {

using oggtest::Chain;
using oggtest::EncodeTone;

TEST(VorbisChain, SampleDecodesEveryLinkInTheWidestLayout) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int channels;
        uint32_t frames;
    };
    const std::vector<Case> cases = {
        {"mono, mono", Chain({EncodeTone(1, 22050, 3000, 1), EncodeTone(1, 22050, 2000, 2)}), 1, 5000},
        {"stereo, mono", Chain({EncodeTone(2, 22050, 3000, 1), EncodeTone(1, 22050, 2000, 2)}), 2, 5000},
        {"mono, stereo", Chain({EncodeTone(1, 22050, 3000, 1), EncodeTone(2, 22050, 2000, 2)}), 2, 5000},
        {"six channels, mono",
         Chain({EncodeTone(6, 22050, 1500, 1), EncodeTone(1, 22050, 2500, 2), EncodeTone(2, 22050, 1000, 3)}), 2, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.file.empty());
        sys::SoundSample* sample = sys::DecodeSample(c.file.data(), c.file.size());
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(sample->channels, c.channels);
        EXPECT_EQ(sample->rate, 22050);
        EXPECT_EQ(sample->frames, c.frames);
        // The tone is on every channel of every link: the last link is heard, not silence.
        int peakLast = 0;
        for (size_t i = static_cast<size_t>(c.frames - 500) * c.channels; i < sample->pcm.size(); ++i)
            peakLast = std::max(peakLast, std::abs(static_cast<int>(sample->pcm[i])));
        EXPECT_GT(peakLast, 4000);
        delete sample;
    }
}

TEST(VorbisChain, StreamFollowsEachLinkAndRefusesARateChange) {
    const std::vector<uint8_t> file = Chain({EncodeTone(2, 44100, 3000, 1), EncodeTone(1, 44100, 3000, 2)});
    sys::VorbisDecoder decoder;
    ASSERT_TRUE(decoder.OpenMemory(file.data(), file.size()));
    EXPECT_EQ(decoder.TotalFrames(), 6000);
    std::vector<int16_t> out(2 * 512);
    int64_t frames = 0;
    for (int got; (got = decoder.ReadStereo(out.data(), 512)) > 0;) {
        ASSERT_LE(got, 512);
        frames += got;
    }
    EXPECT_EQ(frames, 6000);

    const std::vector<uint8_t> rates = Chain({EncodeTone(1, 22050, 3000, 1), EncodeTone(1, 44100, 3000, 2)});
    sys::VorbisDecoder refused;
    EXPECT_FALSE(refused.OpenMemory(rates.data(), rates.size()));
    EXPECT_EQ(sys::DecodeSample(rates.data(), rates.size()), nullptr);
}

}  // namespace
