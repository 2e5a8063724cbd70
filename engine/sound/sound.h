#pragma once

#include <cstdint>

#include "engine/system/sound_library.h"

// One playable sound of the game: a sample (effects from WAV, OGG or MP3 files), a tracker module
// (the music) or a stream (a music file played while it is read), behind one set of operations.
// Exactly one of the three handles is set while a sound is loaded.
//
// A sample's channel may be taken over by another sample once this one has ended, so every
// operation on the channel first asks the library which sample the channel now plays
// (IsChannelValid) and leaves the channel alone when it is not this one.
class Sound {
public:
    Sound() = default;
    // Frees what the sound still holds in the library.
    ~Sound() { Unload(); }
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    void Unload();
    // The library copies the bytes; they may be reused as soon as a load returns.
    bool LoadSample(const uint8_t* data, int size);
    bool LoadSong(const uint8_t* data, int size);
    // A path naming ".mp3", ".ogg" or ".wma" opens a stream, any other a module file.
    bool Load(const char* path);

    void Play(bool loop);
    void Stop();
    bool IsChannelValid() const;
    // Streams are not paused.
    void Pause();
    void Resume();
    // -100 left .. 100 right.
    void SetPan(int pan);
    // 0 .. 1 through the module's orders.
    void SetOrder(float position);
    // Percent.
    void SetVolume(int percent);
    bool IsPlaying();
    // The fraction played, 0 .. 1; also sets soundLengthMs and soundPositionMs.
    float GetProgress();

    sys::SoundModule* module = nullptr;
    sys::SoundSample* sample = nullptr;
    sys::SoundStream* stream = nullptr;
    int32_t channel = -1;        // where the sample was last started
    float lastStreamTimeMs = 0;  // the stream position the last progress query saw
    uint8_t streamEnded = 0;     // the stream's position went backwards: it ended
};

// Length and position found by the last Sound::GetProgress, in milliseconds (the music
// information shows them).
extern float soundLengthMs;
extern float soundPositionMs;

// Starts and stops the sound library.
class SoundSystem {
public:
    // Where the optional settings live (HKEY_CURRENT_USER); the key is never created.
    static constexpr const char* kRegistryKey = "Software\\Brevant Graphics\\fmod";
    static constexpr float kMinimumVersion = 3.72f;
    static constexpr int kChannels = 36;
    static constexpr int kTriesPerRate = 6;
    static constexpr uint32_t kRetryPauseMs = 100;

    // Starts the library: with the registry's settings when its key exists and they work, else
    // at the first of a list of mix rates that works (each tried six times, 100 ms apart).
    static bool Init(bool hardware, int mixRate, bool keepMixer);
    static bool InitFromRegistry();
    static bool InitWithSettings(uint32_t hardware, uint32_t buffer, int frequency, int channels);
    static bool Close();
};
