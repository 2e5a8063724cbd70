// The mixer's channels against the plain walk it was written as: one frame at a time, the end and
// the loop checked at every frame. The runs without checks must give the very same output.
#include "engine/audio/sound_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/random.h"

namespace sys {
namespace {

// Renders the same voices through SoundMixer and through a plain reference loop and demands
// identical 16-bit stereo output. Walk is the reference, and Mix drives the real mixer in buffers
// of changing size. The test fills samples with random values, compares each voice alone and then
// all of them together. As the comparison is exact, the grouping and order of the float operations
// in Walk are part of what is checked: a regrouped product or sum may round differently and fail.
struct Voice {
    const SoundSample* sample;
    int volume, pan;
};

// The voices mixed frame by frame, each added in channel order; output as Render makes it.
std::vector<int16_t> Walk(const std::vector<Voice>& voices, int rate, int frames) {
    // Positions are 32.32 fixed point: the upper 32 bits are the frame, the lower 32 the fraction,
    // and this constant is one whole frame.
    const uint64_t one = uint64_t{1} << 32;
    std::vector<float> mix(2 * static_cast<size_t>(frames), 0.0f);
    for (const Voice& voice : voices) {
        const SoundSample& sample = *voice.sample;
        const uint64_t length = static_cast<uint64_t>(sample.frames) << 32;
        // Sample frames per output frame, rounded down. A 22050 Hz sample at 44100 Hz steps by
        // exactly half a frame.
        const uint64_t step = (static_cast<uint64_t>(sample.rate) << 32) / static_cast<uint64_t>(rate);
        const float volume = static_cast<float>(voice.volume) * (1.0f / 255.0f) * (1.0f / 32768.0f);
        // Pan 128 leaves both sides at full strength. Moving away from it weakens the opposite
        // side alone: pan 64 gives right 0.5 and left 1, pan 255 gives left 0.
        const float left = volume * (voice.pan <= 128 ? 1.0f : static_cast<float>(255 - voice.pan) / 127.0f);
        const float right = volume * (voice.pan >= 128 ? 1.0f : static_cast<float>(voice.pan) / 128.0f);
        // Needs at least one frame, since 0 - 1 would wrap round to a huge index.
        const uint32_t last = sample.frames - 1;
        const bool looping = sample.loops;
        uint64_t position = 0;
        for (size_t i = 0; i < static_cast<size_t>(frames); ++i) {
            if (position >= length) {
                if (!looping) break;
                // The remainder keeps the fraction, so a five-frame loop that arrives at 5.25 goes
                // on at 0.25 without a jump.
                position %= length;
            }
            const uint32_t index = static_cast<uint32_t>(position >> 32);
            // The frame to blend towards. After the last frame a loop blends into its first one,
            // while a sample that plays once repeats its last frame and never reads past the end.
            const uint32_t following = index < last ? index + 1 : (looping ? 0 : last);
            const float t = static_cast<float>(position & (one - 1)) * (1.0f / 4294967296.0f);
            float l, r;
            if (sample.channels == 2) {
                const float l0 = sample.pcm[2 * index], l1 = sample.pcm[2 * following];
                const float r0 = sample.pcm[2 * index + 1], r1 = sample.pcm[2 * following + 1];
                l = l0 + (l1 - l0) * t;
                r = r0 + (r1 - r0) * t;
            } else {
                const float s0 = sample.pcm[index], s1 = sample.pcm[following];
                l = r = s0 + (s1 - s0) * t;
            }
            mix[2 * i] += l * left;
            mix[2 * i + 1] += r * right;
            position += step;
        }
    }
    std::vector<int16_t> out;
    for (float value : mix) out.push_back(static_cast<int16_t>(std::clamp(value * 32767.0f, -32768.0f, 32767.0f)));
    return out;
}

std::vector<int16_t> Mix(const std::vector<Voice>& voices, int rate, int frames) {
    SoundMixer mixer;
    mixer.Configure(rate, static_cast<int>(voices.size()), false);
    // Voice i goes to channel i, so the mixer adds the voices in the same order as Walk.
    for (size_t i = 0; i < voices.size(); ++i) {
        const int channel = static_cast<int>(i);
        EXPECT_EQ(mixer.Play(channel, voices[i].sample), channel);
        mixer.SetVolume(channel, voices[i].volume);
        mixer.SetPan(channel, voices[i].pan);
    }
    // Two values per frame. The buffers below take 1, 4, 13, 40, 121, 364, 93 frames and so on;
    // for 3000 frames the last one is cut from 720 to the 146 that are left, so Render stays
    // inside this vector.
    std::vector<int16_t> out(2 * static_cast<size_t>(frames));
    // Uneven buffers, as the audio device asks for them.
    for (int done = 0, n = 1; done < frames; done += n, n = n * 3 % 1000 + 1)
        mixer.Render(out.data() + 2 * done, std::min(n, frames - done));
    return out;
}

TEST(SoundMixerTest, ChannelsMixExactlyAsTheFrameByFrameWalk) {
    ResetRandom();
    struct Case {
        int channels, rate;
        uint32_t frames;
        bool loops;
        int volume, pan;
    };
    // The rates lie below, at and above the output rate. Two frames at 96000 Hz are over after one
    // output frame, while 4001 frames at 44100 Hz outlast the whole run.
    const Case cases[] = {
        {1, 22050, 1000, false, 255, 128}, {1, 22050, 1000, true, 200, 0},  {2, 44100, 777, true, 255, 128},
        {2, 11025, 300, false, 17, 255},   {1, 48000, 5, true, 255, 64},    {2, 32000, 1, true, 99, 200},
        {1, 96000, 2, false, 255, 129},    {2, 88200, 1501, true, 255, 1},  {1, 8000, 40, true, 128, 128},
        {2, 7919, 2000, false, 250, 127},  {1, 44100, 4001, false, 60, 90},
    };
    constexpr int kOutputRate = 44100, kFrames = 3000;
    // Sized once and never grown, because the voices in `all` keep pointers to its elements.
    std::vector<SoundSample> samples(std::size(cases));
    std::vector<Voice> all;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SoundSample& sample = samples[i];
        sample.channels = c.channels;
        sample.rate = c.rate;
        sample.frames = c.frames;
        sample.loops = c.loops;
        for (uint32_t k = 0; k < c.frames * static_cast<uint32_t>(c.channels); ++k)
            sample.pcm.push_back(static_cast<int16_t>(Random() * 2 - 32768));
        sample.pcm.shrink_to_fit();  // so that the sanitizer build sees a read past the last frame
        const std::vector<Voice> alone = {{&sample, c.volume, c.pan}};
        SCOPED_TRACE(testing::Message() << c.channels << " channels at " << c.rate << ", " << c.frames << " frames"
                                        << (c.loops ? ", looping" : "") << ", volume " << c.volume << ", pan "
                                        << c.pan);
        EXPECT_EQ(Mix(alone, kOutputRate, kFrames), Walk(alone, kOutputRate, kFrames));
        all.push_back(alone[0]);
    }
    // All at once: the channels add up in their order, quiet enough together not to clip.
    for (Voice& voice : all) voice.volume /= 4;
    // Dividing by 4 cuts the volumes to whole numbers, 17 to 4 for instance, but both sides
    // receive the same voices.
    EXPECT_EQ(Mix(all, kOutputRate, kFrames), Walk(all, kOutputRate, kFrames));
}

}  // namespace
}  // namespace sys
