#pragma once

#include <cstddef>
#include <cstdint>

struct openmpt_module;

namespace sys {

// One tracker module (IT, XM, OXM and whatever else libopenmpt reads), rendered by the mixer.
// libopenmpt keeps its own copy of what it parsed, so the bytes may go as soon as Create returns.
// Everything here runs with the audio device locked (the mixer's Render holds it for the whole
// buffer); Render itself neither allocates nor locks.
struct SoundModule {
    // Null when libopenmpt cannot read the bytes.
    static SoundModule* Create(const uint8_t* data, size_t size);
    ~SoundModule();
    SoundModule(const SoundModule&) = delete;
    SoundModule& operator=(const SoundModule&) = delete;

    void Play();  // from the first order, unpaused
    void Stop();
    void SetLooping(bool on);
    bool IsFinished() const { return !playing_; }
    bool IsPaused() const { return paused_; }
    void SetPaused(bool on) { paused_ = on; }
    int Volume() const { return volume_; }
    void SetVolume(int volume) { volume_ = volume < 0 ? 0 : (volume > 255 ? 255 : volume); }

    int OrderCount() const;
    bool JumpToOrder(int order);       // false for an order the song does not have
    int PatternRows(int order) const;  // 0 for an order the song does not have
    int Tempo() const;                 // beats per minute
    int Speed() const;                 // ticks per row
    int TimeMs() const;
    int Order() const;
    int Row() const;

    // Adds `frames` stereo frames at `rate`, scaled by the master volume, into `mix` (interleaved,
    // full scale 1.0), using `scratch` (2 * frames floats) for libopenmpt's output. Marks the
    // module finished when the song ends inside the buffer.
    void MixInto(float* mix, float* scratch, int frames, int rate);

    size_t bytes = 0;  // the size of the file it came from, for the memory figures

private:
    explicit SoundModule(openmpt_module* module) : module_(module) {}
    openmpt_module* module_;
    bool playing_ = false;
    bool paused_ = false;
    bool looping_ = true;
    int volume_ = 255;
};

}  // namespace sys
