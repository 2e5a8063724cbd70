#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/sound_sample.h"

namespace sys {

struct SoundModule;
struct SoundStream;

// The software mixer: a fixed set of sample channels plus the modules and streams that play,
// mixed into 16-bit stereo at the output rate.
//
// Threads: Render runs on the audio thread (SDL's callback, or a test's or benchmark's own call)
// and every other operation on the game thread, each with the audio device locked, so the two never
// overlap. The device lock is held by the audio thread only for the mixing of one buffer, and by
// the game thread only for one operation. Render allocates nothing and takes no lock of its own:
// every buffer it uses is a member sized at construction.
class SoundMixer {
public:
    static constexpr int kChunkFrames = 512;  // frames mixed at a time

    SoundMixer();

    // Sets the output up with `channels` silent channels; forgets all modules and streams.
    void Configure(int outputRate, int channels, bool mono);
    int OutputRate() const { return rate_; }
    int ChannelCount() const { return static_cast<int>(channels_.size()); }

    // Channels. An unknown channel does nothing and reports failure.
    int Play(int channel, const SoundSample* sample);  // the channel, or -1 when none is free
    bool Stop(int channel);
    bool SetLooping(int channel, bool looping);
    bool SetPaused(int channel, bool paused);
    bool SetPan(int channel, int pan);
    bool SetVolume(int channel, int volume);
    bool IsPlaying(int channel) const;
    const SoundSample* CurrentSample(int channel) const;
    uint32_t Position(int channel) const;
    // Stops every channel that plays the sample and clears their memory of it (before it is freed).
    void Forget(const SoundSample* sample);

    void AddModule(SoundModule* module);
    void RemoveModule(SoundModule* module);
    void AddStream(SoundStream* stream);
    void RemoveStream(SoundStream* stream);

    // Mixes `frames` interleaved stereo frames into out.
    void Render(int16_t* out, int frames);

private:
    struct Channel {
        const SoundSample* sample = nullptr;  // the last one started, kept after it ends
        uint64_t position = 0;                // 32.32 frames into the sample
        uint64_t step = 0;                    // 32.32 sample frames per output frame
        int volume = 255;
        int pan = 128;
        bool looping = false;
        bool paused = false;
        bool playing = false;
    };
    Channel* Find(int channel);
    const Channel* Find(int channel) const;
    void MixChannel(Channel& channel, float* mix, int frames);

    std::vector<Channel> channels_;
    std::vector<SoundModule*> modules_;
    std::vector<SoundStream*> streams_;
    int rate_ = 44100;
    bool mono_ = false;
    float mix_[kChunkFrames * 2];
    float scratch_[kChunkFrames * 2];
};

}  // namespace sys
