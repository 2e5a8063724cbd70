#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/system/sound_library.h"

namespace sys {

// A sound library that plays nothing and writes down every call. It keeps just enough state to
// answer like the real one: channels remember the sample last started on them, modules know their
// orders, rows and tempo, streams their length and time. Tests set the answers through the public
// fields and move time on by hand (FinishChannel, module.timeMs, stream.timeMs ...).
//
// Install it with ScopedService<SoundLibrary>. Handles are small numbers in disguise: sample n
// is recorded as "s<n>", module n as "m<n>", stream n as "t<n>" (from 1).
class FakeSoundLibrary : public SoundLibrary {
public:
    struct Sample {
        int frequency = 22050;
        uint32_t length = 22050;     // frames
        std::vector<uint8_t> bytes;  // what the load was given (copied)
        bool loaded = true;
    };
    struct Module {
        std::vector<int> patternRows = {64, 64};  // rows of each order
        int bpm = 125;
        int speed = 6;
        int timeMs = 0;
        int order = 0;
        int row = 0;
        int volume = 255;
        bool playing = false;
        bool paused = false;
        bool looping = true;
        std::vector<uint8_t> bytes;  // memory loads
        std::string path;            // file loads
        bool loaded = true;
    };
    struct Stream {
        int lengthMs = 10000;
        int timeMs = 0;
        int loopCount = -1;
        bool playing = false;
        std::string path;
        bool loaded = true;
    };
    struct Channel {
        SoundSample* sample = nullptr;
        bool playing = false;
        bool paused = false;
        int volume = 255;
        int pan = 128;
        uint32_t loopMode = kLoopOff;
        uint32_t position = 0;
    };

    // ---- answers ----
    float version = kSoundLibraryVersion;
    // Init's answer for each call; unset: every Init succeeds.
    std::function<bool(int mixRate, int channels)> initAnswer;
    bool failLoads = false;
    // Templates for what later loads produce.
    Sample nextSample;
    Module nextModule;
    Stream nextStream;
    // PlaySound's answer for kSoundFree when set (>= 0 or -1); otherwise the lowest free channel.
    int forcedChannel = -2;

    // ---- records and state ----
    std::vector<std::string> calls;
    bool initialised = false;
    int outputRate = 0;
    std::vector<Channel> channels;  // sized by Init
    std::vector<Sample> samples;    // by handle number - 1
    std::vector<Module> modules;
    std::vector<Stream> streams;

    int CountCalls(const std::string& prefix) const;
    // Calls made since the last ClearCalls.
    void ClearCalls() { calls.clear(); }
    // The sound on a channel came to its end: the channel is free but remembers the sample.
    void FinishChannel(int channel);
    Sample* SampleOf(SoundSample* handle);
    Module* ModuleOf(SoundModule* handle);
    Stream* StreamOf(SoundStream* handle);
    static std::string Name(const SoundSample* handle);
    static std::string Name(const SoundModule* handle);
    static std::string Name(const SoundStream* handle);

    float GetVersion() override;
    bool SetOutput(int outputType) override;
    bool SetMixer(int mixer) override;
    bool SetBufferSize(int milliseconds) override;
    bool Init(int mixRate, int channels, uint32_t flags) override;
    void Close() override;
    int GetMaxChannels() override;
    int GetMaxSamples() override;
    int GetOutputRate() override;
    int GetDriver() override;
    const char* GetDriverName(int driver) override;
    float GetCpuUsage() override;
    bool GetMemoryStats(uint32_t* current, uint32_t* highest) override;

    SoundSample* SampleLoad(int index, const void* data, uint32_t mode, int offset, int length) override;
    void SampleFree(SoundSample* sample) override;
    bool SampleGetDefaults(SoundSample* sample, int* frequency, int* volume, int* pan, int* priority) override;
    uint32_t SampleGetLength(SoundSample* sample) override;

    int PlaySound(int channel, SoundSample* sample) override;
    bool StopSound(int channel) override;
    bool SetLoopMode(int channel, uint32_t loopMode) override;
    bool SetPaused(int channel, bool paused) override;
    bool SetPan(int channel, int pan) override;
    bool SetVolume(int channel, int volume) override;
    bool IsPlaying(int channel) override;
    SoundSample* GetCurrentSample(int channel) override;
    uint32_t GetCurrentPosition(int channel) override;

    SoundModule* MusicLoadSong(const void* data, int offset, int length, uint32_t mode) override;
    bool MusicFreeSong(SoundModule* module) override;
    bool MusicPlaySong(SoundModule* module) override;
    bool MusicStopSong(SoundModule* module) override;
    bool MusicSetLooping(SoundModule* module, bool looping) override;
    bool MusicSetPaused(SoundModule* module, bool paused) override;
    bool MusicSetMasterVolume(SoundModule* module, int volume) override;
    bool MusicIsFinished(SoundModule* module) override;
    int MusicGetNumOrders(SoundModule* module) override;
    bool MusicSetOrder(SoundModule* module, int order) override;
    int MusicGetPatternLength(SoundModule* module, int order) override;
    int MusicGetBPM(SoundModule* module) override;
    int MusicGetSpeed(SoundModule* module) override;
    int MusicGetTime(SoundModule* module) override;
    int MusicGetOrder(SoundModule* module) override;
    int MusicGetRow(SoundModule* module) override;

    SoundStream* StreamOpen(const char* path, uint32_t mode, int offset, int length) override;
    bool StreamClose(SoundStream* stream) override;
    int StreamPlay(int channel, SoundStream* stream) override;
    bool StreamStop(SoundStream* stream) override;
    bool StreamSetLoopCount(SoundStream* stream, int count) override;
    int StreamGetLengthMs(SoundStream* stream) override;
    int StreamGetTime(SoundStream* stream) override;

private:
    void Record(const std::string& call) { calls.push_back(call); }
    Channel* ChannelAt(int channel);
};

}  // namespace sys
