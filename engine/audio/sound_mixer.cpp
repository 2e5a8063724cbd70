#include "engine/audio/sound_mixer.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/sound_module_player.h"
#include "engine/audio/sound_stream.h"

namespace sys {
namespace {

constexpr uint64_t kOne = uint64_t{1} << 32;
constexpr float kToUnit = 1.0f / 32768.0f;

int Clamp255(int value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }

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
    const float left = volume * (channel.pan <= 128 ? 1.0f : static_cast<float>(255 - channel.pan) / 127.0f);
    const float right = volume * (channel.pan >= 128 ? 1.0f : static_cast<float>(channel.pan) / 128.0f);
    const int16_t* pcm = sample.pcm.data();
    const bool stereo = sample.channels == 2;
    const uint32_t last = sample.frames - 1;

    uint64_t position = channel.position;
    for (int i = 0; i < frames; ++i) {
        if (position >= length) {
            if (!channel.looping) {
                channel.playing = false;
                break;
            }
            position %= length;
        }
        const uint32_t index = static_cast<uint32_t>(position >> 32);
        const uint32_t following = index < last ? index + 1 : (channel.looping ? 0 : last);
        const float t = static_cast<float>(position & (kOne - 1)) * (1.0f / 4294967296.0f);
        float l, r;
        if (stereo) {
            const float l0 = pcm[2 * index], l1 = pcm[2 * following];
            const float r0 = pcm[2 * index + 1], r1 = pcm[2 * following + 1];
            l = l0 + (l1 - l0) * t;
            r = r0 + (r1 - r0) * t;
        } else {
            const float s0 = pcm[index], s1 = pcm[following];
            l = r = s0 + (s1 - s0) * t;
        }
        mix[2 * i] += l * left;
        mix[2 * i + 1] += r * right;
        position += channel.step;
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
