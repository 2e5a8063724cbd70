#pragma once

#include <cstdint>

#include "engine/system/service.h"

// The sound library: a software mixer of a fixed number of channels that plays samples, tracker
// modules (IT, XM, OXM) and streamed music files. The game reaches it only through this interface;
// the real one mixes on SDL's audio thread, a recording fake stands in for it in unit tests.
//
// Handles are opaque and never dereferenced by callers; a failed load gives a null handle and a
// failed start channel -1. Operations on a null or already freed handle, or on a channel that does
// not exist, do nothing and report failure (false, 0, -1). Volumes and pans run from 0 to 255
// (pan 128 is the centre). Every load copies or decodes the bytes it is given before it returns:
// the caller may reuse them at once.
namespace sys {

struct SoundSample;
struct SoundModule;
struct SoundStream;

constexpr int kSoundFree = -1;  // "any free channel" where a channel is asked for; "none" as a result

// Load modes of samples, modules and streams (bits).
namespace soundMode {
constexpr uint32_t LoopOff = 0x1;
constexpr uint32_t LoopNormal = 0x2;
constexpr uint32_t Bits16 = 0x10;
constexpr uint32_t Mono = 0x20;
constexpr uint32_t Signed = 0x100;
constexpr uint32_t LoadMemory = 0x8000;  // the data argument is a block of bytes, not a path
}  // namespace soundMode

// Channel loop modes (SetLoopMode).
constexpr uint32_t kLoopOff = soundMode::LoopOff;
constexpr uint32_t kLoopNormal = soundMode::LoopNormal;

// Output types and mixers, set before Init. Every output goes to the desktop's audio device; the
// mono mixer folds the mix to one channel heard on both speakers.
constexpr int kOutputWaveOut = 1;
constexpr int kMixerMono = 8;

// The version this library reports.
constexpr float kSoundLibraryVersion = 3.75f;

// What Init and SetBufferSize accept.
constexpr int kMinMixRate = 8000;
constexpr int kMaxMixRate = 48000;
constexpr int kMaxSoundChannels = 256;
constexpr int kMinBufferMs = 10;
constexpr int kMaxBufferMs = 1000;
constexpr int kMaxLoadedSamples = 1024;

class SoundLibrary {
public:
    virtual ~SoundLibrary() = default;

    // ---- the system ----
    virtual float GetVersion() = 0;
    // Before Init only (false afterwards or for an unknown value).
    virtual bool SetOutput(int outputType) = 0;
    virtual bool SetMixer(int mixer) = 0;
    // The device's buffer in milliseconds, kMinBufferMs..kMaxBufferMs; before Init only.
    virtual bool SetBufferSize(int milliseconds) = 0;
    // Opens the audio device at mixRate with `channels` sample channels. A running library is
    // closed first. False leaves it closed; it may be tried again, unless NoDevice says it is
    // no use.
    virtual bool Init(int mixRate, int channels, uint32_t flags) = 0;
    // True once the desktop's audio device could not be opened at all: another rate or another
    // try will not find one in this run, and every later Init fails at once.
    virtual bool NoDevice() { return false; }
    // Stops all sound, frees every sample, module and stream, closes the device.
    virtual void Close() = 0;
    virtual int GetMaxChannels() = 0;
    virtual int GetMaxSamples() = 0;
    virtual int GetOutputRate() = 0;
    virtual int GetDriver() = 0;
    virtual const char* GetDriverName(int driver) = 0;  // never null
    // Share of the audio thread's time spent mixing, in percent of real time.
    virtual float GetCpuUsage() = 0;
    // Bytes the library holds for sound data now and at most so far.
    virtual bool GetMemoryStats(uint32_t* current, uint32_t* highest) = 0;

    // ---- samples ----
    // index kSoundFree; with soundMode::LoadMemory `data` is `length` bytes from `offset`, else a
    // path. The format (WAV, Ogg Vorbis) comes from the data itself.
    virtual SoundSample* SampleLoad(int index, const void* data, uint32_t mode, int offset, int length) = 0;
    // Stops every channel that plays the sample; those channels no longer name it afterwards.
    virtual void SampleFree(SoundSample* sample) = 0;
    // Any of the outputs may be null.
    virtual bool SampleGetDefaults(SoundSample* sample, int* frequency, int* volume, int* pan, int* priority) = 0;
    virtual uint32_t SampleGetLength(SoundSample* sample) = 0;  // in sample frames

    // ---- channels ----
    // Starts the sample on `channel`, or on the lowest free one for kSoundFree, at the sample's
    // default volume and pan, loop mode from its load mode. The channel, or -1 when none is free.
    virtual int PlaySound(int channel, SoundSample* sample) = 0;
    virtual bool StopSound(int channel) = 0;
    // kLoopOff or kLoopNormal; also on a channel that already plays.
    virtual bool SetLoopMode(int channel, uint32_t loopMode) = 0;
    virtual bool SetPaused(int channel, bool paused) = 0;
    virtual bool SetPan(int channel, int pan) = 0;
    virtual bool SetVolume(int channel, int volume) = 0;
    // True while the channel holds a sound that has not ended (paused or not).
    virtual bool IsPlaying(int channel) = 0;
    // The sample last started on the channel, kept after it ended; null when none.
    virtual SoundSample* GetCurrentSample(int channel) = 0;
    virtual uint32_t GetCurrentPosition(int channel) = 0;  // in sample frames

    // ---- tracker modules ----
    // With soundMode::LoadMemory `data` is `length` bytes from `offset`, else a path.
    virtual SoundModule* MusicLoadSong(const void* data, int offset, int length, uint32_t mode) = 0;
    virtual bool MusicFreeSong(SoundModule* module) = 0;
    // From the start, unpaused.
    virtual bool MusicPlaySong(SoundModule* module) = 0;
    virtual bool MusicStopSong(SoundModule* module) = 0;
    virtual bool MusicSetLooping(SoundModule* module, bool looping) = 0;
    virtual bool MusicSetPaused(SoundModule* module, bool paused) = 0;
    virtual bool MusicSetMasterVolume(SoundModule* module, int volume) = 0;
    // True when the module does not play: not started, stopped, or at its end.
    virtual bool MusicIsFinished(SoundModule* module) = 0;
    virtual int MusicGetNumOrders(SoundModule* module) = 0;
    virtual bool MusicSetOrder(SoundModule* module, int order) = 0;
    virtual int MusicGetPatternLength(SoundModule* module, int order) = 0;  // rows
    virtual int MusicGetBPM(SoundModule* module) = 0;
    virtual int MusicGetSpeed(SoundModule* module) = 0;  // ticks per row
    virtual int MusicGetTime(SoundModule* module) = 0;   // ms into the song
    virtual int MusicGetOrder(SoundModule* module) = 0;
    virtual int MusicGetRow(SoundModule* module) = 0;

    // ---- streams ----
    // A music file read while it plays (Ogg Vorbis); it loops until SetLoopCount says otherwise.
    virtual SoundStream* StreamOpen(const char* path, uint32_t mode, int offset, int length) = 0;
    virtual bool StreamClose(SoundStream* stream) = 0;
    // From the start; the channel it plays on, or -1.
    virtual int StreamPlay(int channel, SoundStream* stream) = 0;
    virtual bool StreamStop(SoundStream* stream) = 0;
    // How many more times the stream starts over after its end: 0 plays it once, -1 for ever.
    virtual bool StreamSetLoopCount(SoundStream* stream, int count) = 0;
    virtual int StreamGetLengthMs(SoundStream* stream) = 0;
    // ms into the current pass: it goes back to the start when the stream starts over, and to 0
    // when it ends.
    virtual int StreamGetTime(SoundStream* stream) = 0;

    // The SDL mixer.
    static SoundLibrary& Real();
};

inline SoundLibrary& SoundLib() { return Service<SoundLibrary>::Get(); }

}  // namespace sys
