// The mixer's channels against the plain walk it was written as: one frame at a time, the end and
// the loop checked at every frame. The runs without checks must give the very same output.
#include "engine/audio/sound_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/random.h"

namespace sys {
namespace {

// One channel at full volume and centre pan, mixed frame by frame; output as Render makes it.
std::vector<int16_t> Walk(const SoundSample& sample, int rate, int frames) {
    const uint64_t one = uint64_t{1} << 32;
    const uint64_t length = static_cast<uint64_t>(sample.frames) << 32;
    const uint64_t step = (static_cast<uint64_t>(sample.rate) << 32) / static_cast<uint64_t>(rate);
    const float volume = 255.0f * (1.0f / 255.0f) * (1.0f / 32768.0f);
    const uint32_t last = sample.frames - 1;
    const bool looping = sample.loops;
    std::vector<int16_t> out;
    uint64_t position = 0;
    bool playing = true;
    for (int i = 0; i < frames; ++i) {
        float l = 0, r = 0;
        if (playing && position >= length) {
            if (!looping) playing = false;
            else position %= length;
        }
        if (playing) {
            const uint32_t index = static_cast<uint32_t>(position >> 32);
            const uint32_t following = index < last ? index + 1 : (looping ? 0 : last);
            const float t = static_cast<float>(position & (one - 1)) * (1.0f / 4294967296.0f);
            if (sample.channels == 2) {
                const float l0 = sample.pcm[2 * index], l1 = sample.pcm[2 * following];
                const float r0 = sample.pcm[2 * index + 1], r1 = sample.pcm[2 * following + 1];
                l = (l0 + (l1 - l0) * t) * volume;
                r = (r0 + (r1 - r0) * t) * volume;
            } else {
                const float s0 = sample.pcm[index], s1 = sample.pcm[following];
                l = r = (s0 + (s1 - s0) * t) * volume;
            }
            position += step;
        }
        out.push_back(static_cast<int16_t>(std::clamp((0.0f + l) * 32767.0f, -32768.0f, 32767.0f)));
        out.push_back(static_cast<int16_t>(std::clamp((0.0f + r) * 32767.0f, -32768.0f, 32767.0f)));
    }
    return out;
}

TEST(SoundMixerTest, ChannelsMixExactlyAsTheFrameByFrameWalk) {
    ResetRandom();
    struct Case {
        int channels, rate;
        uint32_t frames;
        bool loops;
    };
    const Case cases[] = {
        {1, 22050, 1000, false}, {1, 22050, 1000, true}, {2, 44100, 777, true}, {2, 11025, 300, false},
        {1, 48000, 5, true},     {2, 32000, 1, true},    {1, 96000, 2, false},  {2, 88200, 1501, true},
    };
    constexpr int kOutputRate = 44100, kFrames = 3000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels at " << c.rate << ", " << c.frames << " frames"
                                        << (c.loops ? ", looping" : ""));
        SoundSample sample;
        sample.channels = c.channels;
        sample.rate = c.rate;
        sample.frames = c.frames;
        sample.loops = c.loops;
        for (uint32_t i = 0; i < c.frames * static_cast<uint32_t>(c.channels); ++i)
            sample.pcm.push_back(static_cast<int16_t>(Random() * 2 - 32768));
        SoundMixer mixer;
        mixer.Configure(kOutputRate, 4, false);
        ASSERT_EQ(mixer.Play(0, &sample), 0);
        std::vector<int16_t> out(2 * kFrames);
        // Uneven buffers, as the audio device asks for them.
        for (int done = 0, n = 1; done < kFrames; done += n, n = n * 3 % 1000 + 1)
            mixer.Render(out.data() + 2 * done, std::min(n, kFrames - done));
        EXPECT_EQ(out, Walk(sample, kOutputRate, kFrames));
    }
}

}  // namespace
}  // namespace sys
