#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/sound_mixer.h"
#include "engine/system/sound_library.h"

namespace sys {

// The real sound library: the mixer on an SDL audio device. Every operation of the game thread
// locks the device for its own length, so it never meets the audio callback halfway; loads
// decode outside the lock and only hand the finished object over under it.
//
// Tests and benchmarks make their own with runDevice false: Init then opens the device (SDL's
// dummy driver in tests) but keeps it paused, and nothing is mixed except by Render, which the
// owner calls on its own thread.
class SdlSoundLibrary : public SoundLibrary {
public:
    explicit SdlSoundLibrary(bool runDevice = true);
    ~SdlSoundLibrary() override;
    SdlSoundLibrary(const SdlSoundLibrary&) = delete;
    SdlSoundLibrary& operator=(const SdlSoundLibrary&) = delete;

    // Mixes `frames` stereo frames into out on the caller's thread, with the device locked.
    void Render(int16_t* out, int frames);

    float GetVersion() override { return kSoundLibraryVersion; }
    bool SetOutput(int outputType) override;
    bool SetMixer(int mixer) override;
    bool SetBufferSize(int milliseconds) override;
    bool Init(int mixRate, int channels, uint32_t flags) override;
    void Close() override;
    int GetMaxChannels() override;
    int GetMaxSamples() override { return kMaxLoadedSamples; }
    int GetOutputRate() override;
    int GetDriver() override { return 0; }
    const char* GetDriverName(int driver) override;
    float GetCpuUsage() override { return cpuPercent_.load(); }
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
    class DeviceLock;
    static void AudioCallback(void* self, uint8_t* stream, int bytes);
    void RenderLocked(int16_t* out, int frames);
    bool Has(const SoundSample* sample) const;
    bool Has(const SoundModule* module) const;
    bool Has(const SoundStream* stream) const;
    // The bytes a load names: a block of memory, or a file read whole into `file`.
    bool Source(const void* data, int offset, int length, uint32_t mode, std::vector<uint8_t>& file,
                const uint8_t*& bytes, size_t& size);
    void CountMemory(int64_t change);

    const bool runDevice_;
    SoundMixer mixer_;
    uint32_t device_ = 0;
    bool running_ = false;
    int outputType_ = kOutputWaveOut;
    int mixerType_ = 0;
    int bufferMs_ = 0;
    std::string driverName_;
    std::vector<std::unique_ptr<SoundSample>> samples_;
    std::vector<std::unique_ptr<SoundModule>> modules_;
    std::vector<std::unique_ptr<SoundStream>> streams_;
    std::atomic<float> cpuPercent_{0.0f};
    int64_t memoryNow_ = 0;
    int64_t memoryHighest_ = 0;
};

}  // namespace sys
