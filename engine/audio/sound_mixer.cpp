#include "engine/audio/sound_mixer.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/audio/sound_module_player.h"
#include "engine/audio/sound_stream.h"

namespace sys {
namespace {

constexpr uint64_t kOne = uint64_t{1} << 32;
constexpr float kToUnit = 1.0f / 32768.0f;
constexpr float kFraction = 1.0f / 4294967296.0f;  // 32.32 fraction to [0, 1)

int Clamp255(int value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }

struct Gains {
    float left, right;
};

inline float FractionOf(uint64_t position) { return static_cast<float>(position & (kOne - 1)) * kFraction; }

inline float Lerp(float from, float to, float t) { return from + (to - from) * t; }

// How many frames, at most `limit`, start before `end` when the first is at `position` (< end).
inline int FramesBefore(uint64_t position, uint64_t end, uint64_t step, int limit) {
    if (step == 0) return limit;
    const uint64_t frames = (end - position - 1) / step + 1;
    return frames < static_cast<uint64_t>(limit) ? static_cast<int>(frames) : limit;
}

// The runs below mix `frames` frames that all lie before the sample's last frame, so each one's
// following frame is the next in memory. The vector versions compute every frame exactly as the
// plain loops do, lane by lane, and leave the remainder to them.
void MixMonoRunPlain(const int16_t* pcm, uint64_t position, uint64_t step, Gains gains, float* mix, int frames) {
    for (int i = 0; i < frames; ++i) {
        const uint32_t index = static_cast<uint32_t>(position >> 32);
        const float value = Lerp(pcm[index], pcm[index + 1], FractionOf(position));
        mix[2 * i] += value * gains.left;
        mix[2 * i + 1] += value * gains.right;
        position += step;
    }
}

void MixStereoRunPlain(const int16_t* pcm, uint64_t position, uint64_t step, Gains gains, float* mix, int frames) {
    for (int i = 0; i < frames; ++i) {
        const uint32_t index = static_cast<uint32_t>(position >> 32);
        const float t = FractionOf(position);
        mix[2 * i] += Lerp(pcm[2 * index], pcm[2 * index + 2], t) * gains.left;
        mix[2 * i + 1] += Lerp(pcm[2 * index + 1], pcm[2 * index + 3], t) * gains.right;
        position += step;
    }
}

#if defined(__SSE2__)

// The fractions of four positions as floats in [0, 1). SSE2 converts only signed 32-bit integers,
// so the top and bottom halves are converted apart: both are exact, and their sum rounds once, to
// the same float as the conversion of the whole fraction.
inline __m128 Fractions(__m128i fractions) {
    const __m128 high = _mm_cvtepi32_ps(_mm_srli_epi32(fractions, 16));
    const __m128 low = _mm_cvtepi32_ps(_mm_and_si128(fractions, _mm_set1_epi32(0xFFFF)));
    return _mm_mul_ps(_mm_add_ps(_mm_mul_ps(high, _mm_set1_ps(65536.0f)), low), _mm_set1_ps(kFraction));
}

// The fractions of the four frames from `position` on; adding four steps' fractions moves them on.
inline __m128i StartFractions(uint64_t position, uint64_t step) {
    return _mm_setr_epi32(static_cast<int32_t>(static_cast<uint32_t>(position)),
                          static_cast<int32_t>(static_cast<uint32_t>(position + step)),
                          static_cast<int32_t>(static_cast<uint32_t>(position + 2 * step)),
                          static_cast<int32_t>(static_cast<uint32_t>(position + 3 * step)));
}

inline int32_t LoadPair(const int16_t* p) {
    int32_t pair;
    std::memcpy(&pair, p, sizeof pair);
    return pair;
}

inline __m128 Lerp(__m128 from, __m128 to, __m128 t) { return _mm_add_ps(from, _mm_mul_ps(_mm_sub_ps(to, from), t)); }

// Adds `value * gain` into four floats of the mix.
inline void Accumulate(float* mix, __m128 value, __m128 gain) {
    _mm_storeu_ps(mix, _mm_add_ps(_mm_loadu_ps(mix), _mm_mul_ps(value, gain)));
}

void MixMonoRun(const int16_t* pcm, uint64_t position, uint64_t step, Gains gains, float* mix, int frames) {
    const __m128 gain = _mm_setr_ps(gains.left, gains.right, gains.left, gains.right);
    const __m128i fourSteps = _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(4 * step)));
    __m128i fractions = StartFractions(position, step);
    int i = 0;
    for (; i + 4 <= frames; i += 4) {
        // Each lane holds a frame's sample (low half) and the one after it (high half).
        const int32_t a = LoadPair(pcm + (position >> 32));
        const int32_t b = LoadPair(pcm + ((position + step) >> 32));
        const int32_t c = LoadPair(pcm + ((position + 2 * step) >> 32));
        const int32_t d = LoadPair(pcm + ((position + 3 * step) >> 32));
        const __m128i pairs = _mm_setr_epi32(a, b, c, d);
        const __m128 from = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_slli_epi32(pairs, 16), 16));
        const __m128 to = _mm_cvtepi32_ps(_mm_srai_epi32(pairs, 16));
        const __m128 value = Lerp(from, to, Fractions(fractions));
        Accumulate(mix + 2 * i, _mm_unpacklo_ps(value, value), gain);
        Accumulate(mix + 2 * i + 4, _mm_unpackhi_ps(value, value), gain);
        fractions = _mm_add_epi32(fractions, fourSteps);
        position += 4 * step;
    }
    MixMonoRunPlain(pcm, position, step, gains, mix + 2 * i, frames - i);
}

void MixStereoRun(const int16_t* pcm, uint64_t position, uint64_t step, Gains gains, float* mix, int frames) {
    const __m128 gain = _mm_setr_ps(gains.left, gains.right, gains.left, gains.right);
    const __m128i fourSteps = _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(4 * step)));
    __m128i fractions = StartFractions(position, step);
    int i = 0;
    for (; i + 4 <= frames; i += 4) {
        // Each 64 bits hold a frame (left, right) and the one after it.
        const auto frame = [pcm](uint64_t at) {
            return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pcm + 2 * (at >> 32)));
        };
        const __m128i ab = _mm_unpacklo_epi64(frame(position), frame(position + step));
        const __m128i cd = _mm_unpacklo_epi64(frame(position + 2 * step), frame(position + 3 * step));
        // Frames first, the ones after them next, as 32-bit (left, right) pairs.
        const __m128i abSorted = _mm_shuffle_epi32(ab, _MM_SHUFFLE(3, 1, 2, 0));
        const __m128i cdSorted = _mm_shuffle_epi32(cd, _MM_SHUFFLE(3, 1, 2, 0));
        const auto widen = [](__m128i halves) { return _mm_cvtepi32_ps(_mm_srai_epi32(halves, 16)); };
        const __m128 t = Fractions(fractions);
        const __m128 abValue = Lerp(widen(_mm_unpacklo_epi16(abSorted, abSorted)),
                                    widen(_mm_unpackhi_epi16(abSorted, abSorted)), _mm_unpacklo_ps(t, t));
        const __m128 cdValue = Lerp(widen(_mm_unpacklo_epi16(cdSorted, cdSorted)),
                                    widen(_mm_unpackhi_epi16(cdSorted, cdSorted)), _mm_unpackhi_ps(t, t));
        Accumulate(mix + 2 * i, abValue, gain);
        Accumulate(mix + 2 * i + 4, cdValue, gain);
        fractions = _mm_add_epi32(fractions, fourSteps);
        position += 4 * step;
    }
    MixStereoRunPlain(pcm, position, step, gains, mix + 2 * i, frames - i);
}

#else

void MixMonoRun(const int16_t* pcm, uint64_t position, uint64_t step, Gains gains, float* mix, int frames) {
    MixMonoRunPlain(pcm, position, step, gains, mix, frames);
}

void MixStereoRun(const int16_t* pcm, uint64_t position, uint64_t step, Gains gains, float* mix, int frames) {
    MixStereoRunPlain(pcm, position, step, gains, mix, frames);
}

#endif

}  // namespace

SoundMixer::SoundMixer() {
    std::memset(mix_, 0, sizeof mix_);
    std::memset(scratch_, 0, sizeof scratch_);
    modules_.reserve(16);
    streams_.reserve(8);
}

void SoundMixer::Configure(int outputRate, int channels, bool mono) {
    rate_ = outputRate > 0 ? outputRate : 44100;
    mono_ = mono;
    channels_.assign(static_cast<size_t>(channels > 0 ? channels : 0), Channel{});
    modules_.clear();
    streams_.clear();
}

SoundMixer::Channel* SoundMixer::Find(int channel) {
    return channel >= 0 && channel < ChannelCount() ? &channels_[static_cast<size_t>(channel)] : nullptr;
}

const SoundMixer::Channel* SoundMixer::Find(int channel) const {
    return channel >= 0 && channel < ChannelCount() ? &channels_[static_cast<size_t>(channel)] : nullptr;
}

int SoundMixer::Play(int channel, const SoundSample* sample) {
    if (sample == nullptr || sample->frames == 0) return -1;
    if (channel < 0) {
        // The lowest channel that is not busy: a channel whose sound ended is taken over at once.
        channel = -1;
        for (int i = 0; i < ChannelCount(); ++i) {
            if (!channels_[static_cast<size_t>(i)].playing) {
                channel = i;
                break;
            }
        }
        if (channel < 0) return -1;
    }
    Channel* target = Find(channel);
    if (target == nullptr) return -1;
    *target = Channel{};
    target->sample = sample;
    target->step = (static_cast<uint64_t>(sample->rate) << 32) / static_cast<uint64_t>(rate_);
    target->looping = sample->loops;
    target->playing = true;
    return channel;
}

bool SoundMixer::Stop(int channel) {
    Channel* target = Find(channel);
    if (target == nullptr) return false;
    target->playing = false;
    return true;
}

bool SoundMixer::SetLooping(int channel, bool looping) {
    Channel* target = Find(channel);
    if (target == nullptr) return false;
    target->looping = looping;
    return true;
}

bool SoundMixer::SetPaused(int channel, bool paused) {
    Channel* target = Find(channel);
    if (target == nullptr) return false;
    target->paused = paused;
    return true;
}

bool SoundMixer::SetPan(int channel, int pan) {
    Channel* target = Find(channel);
    if (target == nullptr) return false;
    target->pan = Clamp255(pan);
    return true;
}

bool SoundMixer::SetVolume(int channel, int volume) {
    Channel* target = Find(channel);
    if (target == nullptr) return false;
    target->volume = Clamp255(volume);
    return true;
}

bool SoundMixer::IsPlaying(int channel) const {
    const Channel* target = Find(channel);
    return target != nullptr && target->playing;
}

const SoundSample* SoundMixer::CurrentSample(int channel) const {
    const Channel* target = Find(channel);
    return target != nullptr ? target->sample : nullptr;
}

uint32_t SoundMixer::Position(int channel) const {
    const Channel* target = Find(channel);
    return target != nullptr ? static_cast<uint32_t>(target->position >> 32) : 0;
}

void SoundMixer::Forget(const SoundSample* sample) {
    for (Channel& channel : channels_) {
        if (channel.sample == sample) channel = Channel{};
    }
}

void SoundMixer::AddModule(SoundModule* module) {
    if (std::find(modules_.begin(), modules_.end(), module) == modules_.end()) modules_.push_back(module);
}

void SoundMixer::RemoveModule(SoundModule* module) {
    modules_.erase(std::remove(modules_.begin(), modules_.end(), module), modules_.end());
}

void SoundMixer::AddStream(SoundStream* stream) {
    if (std::find(streams_.begin(), streams_.end(), stream) == streams_.end()) streams_.push_back(stream);
}

void SoundMixer::RemoveStream(SoundStream* stream) {
    streams_.erase(std::remove(streams_.begin(), streams_.end(), stream), streams_.end());
}

void SoundMixer::MixChannel(Channel& channel, float* mix, int frames) {
    const SoundSample& sample = *channel.sample;
    const uint64_t length = static_cast<uint64_t>(sample.frames) << 32;
    // Pan 128 is the centre, heard at full volume on both sides; either end silences the other
    // side.
    const float volume = static_cast<float>(channel.volume) * (1.0f / 255.0f) * kToUnit;
    const Gains gains{volume * (channel.pan <= 128 ? 1.0f : static_cast<float>(255 - channel.pan) / 127.0f),
                      volume * (channel.pan >= 128 ? 1.0f : static_cast<float>(channel.pan) / 128.0f)};
    const int16_t* pcm = sample.pcm.data();
    const bool stereo = sample.channels == 2;
    const uint32_t last = sample.frames - 1;
    // Before the last frame the next frame is always the following one and the end is not near, so
    // whole runs up to there are mixed without a check per frame; only the last frame's stretch and
    // the wrap of a loop take the frame-by-frame walk below.
    const uint64_t runEnd = static_cast<uint64_t>(last) << 32;
    const uint64_t step = channel.step;

    uint64_t position = channel.position;
    int i = 0;
    while (i < frames) {
        if (position < runEnd) {
            const int n = FramesBefore(position, runEnd, step, frames - i);
            if (stereo) MixStereoRun(pcm, position, step, gains, mix + 2 * i, n);
            else MixMonoRun(pcm, position, step, gains, mix + 2 * i, n);
            position += static_cast<uint64_t>(n) * step;
            i += n;
            continue;
        }
        if (position >= length) {
            if (!channel.looping) {
                channel.playing = false;
                break;
            }
            position %= length;
            continue;
        }
        // The last frame: it leads into the first again when looping, and holds when not.
        const uint32_t index = last;
        const uint32_t following = channel.looping ? 0 : last;
        const float t = FractionOf(position);
        float l, r;
        if (stereo) {
            l = Lerp(pcm[2 * index], pcm[2 * following], t);
            r = Lerp(pcm[2 * index + 1], pcm[2 * following + 1], t);
        } else {
            l = r = Lerp(pcm[index], pcm[following], t);
        }
        mix[2 * i] += l * gains.left;
        mix[2 * i + 1] += r * gains.right;
        position += step;
        ++i;
    }
    channel.position = position;
}

void SoundMixer::Render(int16_t* out, int frames) {
    while (frames > 0) {
        const int n = frames < kChunkFrames ? frames : kChunkFrames;
        std::memset(mix_, 0, sizeof(float) * 2 * static_cast<size_t>(n));
        for (Channel& channel : channels_) {
            if (channel.playing && !channel.paused) MixChannel(channel, mix_, n);
        }
        for (SoundModule* module : modules_) module->MixInto(mix_, scratch_, n, rate_);
        for (SoundStream* stream : streams_) stream->MixInto(mix_, n, rate_);
        for (int i = 0; i < n; ++i) {
            float l = mix_[2 * i], r = mix_[2 * i + 1];
            if (mono_) l = r = (l + r) * 0.5f;
            l = std::clamp(l * 32767.0f, -32768.0f, 32767.0f);
            r = std::clamp(r * 32767.0f, -32768.0f, 32767.0f);
            out[2 * i] = static_cast<int16_t>(l);
            out[2 * i + 1] = static_cast<int16_t>(r);
        }
        out += 2 * n;
        frames -= n;
    }
}

}  // namespace sys
