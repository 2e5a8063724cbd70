/*
 * Plays sounds through one of three library handles and starts the library that serves them. A
 * load first drops whatever the Sound held, then fills one handle, and later operations pick their
 * library calls by which handle is set. Samples also need the channel stored by Play, whose
 * current owner is checked before it is touched. Streams depend on GetProgress being called
 * regularly, since only that call sets the flag from which IsPlaying learns of their end.
 * SoundSystem tries the registry's settings first and then works through a list of mix rates.
 */
#include "engine/sound/sound.h"

#include <cstring>

#include "engine/core/log.h"
#include "engine/system/clock.h"
#include "engine/system/registry.h"

// Shared by every Sound: a GetProgress that computes a result overwrites both, so read them right
// after querying the sound you mean. The early exits for samples leave the values of an earlier
// query standing.
float soundLengthMs = 0;
float soundPositionMs = 0;

namespace {

sys::SoundLibrary& Library() { return sys::SoundLib(); }

constexpr uint32_t kSampleMode = sys::soundMode::LoadMemory | sys::soundMode::Signed | sys::soundMode::Mono |
                                 sys::soundMode::Bits16 | sys::soundMode::LoopOff;             // 0x8131
constexpr uint32_t kSongFromMemory = sys::soundMode::LoadMemory | sys::soundMode::LoopNormal;  // 0x8002
constexpr uint32_t kSongFromFile = sys::soundMode::LoopNormal;                                 // 2

}  // namespace

// ---- Sound ----

void Sound::Unload() {
    // A song is stopped before it is freed. Each handle is cleared after its release, so a second
    // call does nothing; SoundLoader::Free unloads and then deletes, which unloads again.
    if (module != nullptr) {
        Library().MusicStopSong(module);
        Library().MusicFreeSong(module);
        module = nullptr;
    }
    if (sample != nullptr) {
        Library().SampleFree(sample);
        sample = nullptr;
        channel = -1;
    }
    if (stream != nullptr) {
        Library().StreamClose(stream);
        stream = nullptr;
    }
}

bool Sound::LoadSample(const uint8_t* data, int size) {
    // Unloading first keeps the rule of one handle at a time. If the new load then fails, the old
    // sound is gone too and the object is empty.
    Unload();
    sample = Library().SampleLoad(sys::kSoundFree, data, kSampleMode, 0, size);
    return sample != nullptr;
}

bool Sound::LoadSong(const uint8_t* data, int size) {
    Unload();
    module = Library().MusicLoadSong(data, 0, size, kSongFromMemory);
    return module != nullptr;
}

bool Sound::Load(const char* path) {
    Unload();
    if (path == nullptr) return false;
    if (std::strstr(path, ".mp3") != nullptr || std::strstr(path, ".ogg") != nullptr ||
        std::strstr(path, ".wma") != nullptr) {
        stream = Library().StreamOpen(path, 0, 0, 0);
        return stream != nullptr;
    }
    module = Library().MusicLoadSong(path, 0, 0, kSongFromFile);
    return module != nullptr;
}

void Sound::Play(bool loop) {
    if (sample != nullptr) {
        channel = Library().PlaySound(sys::kSoundFree, sample);
        // No channel was given. The stored -1 makes the other methods treat the sample as not
        // started.
        if (channel == -1) return;
        Library().SetLoopMode(channel, loop ? sys::kLoopNormal : sys::kLoopOff);
    } else if (module != nullptr) {
        Library().MusicPlaySong(module);
        Library().MusicSetLooping(module, loop);
    } else if (stream != nullptr) {
        // A restarted stream begins again near 0. Without this reset the next GetProgress would
        // compare that with the old time, say 40 against 180000, and mark the new run as ended.
        lastStreamTimeMs = 0;
        streamEnded = 0;
        Library().StreamPlay(sys::kSoundFree, stream);
        if (!loop) Library().StreamSetLoopCount(stream, 0);
    }
}

void Sound::Stop() {
    if (module != nullptr) {
        Library().MusicStopSong(module);
    } else if (sample != nullptr) {
        if (channel != -1 && IsChannelValid()) Library().StopSound(channel);
    } else if (stream != nullptr) {
        Library().StreamStop(stream);
    }
}

// The null test matters: a null answer from the library would otherwise equal a null sample.
bool Sound::IsChannelValid() const { return sample != nullptr && Library().GetCurrentSample(channel) == sample; }

void Sound::Pause() {
    if (module != nullptr) {
        Library().MusicSetPaused(module, true);
    } else if (sample != nullptr && channel != -1 && IsChannelValid()) {
        Library().SetPaused(channel, true);
    }
}

void Sound::Resume() {
    if (module != nullptr) {
        Library().MusicSetPaused(module, false);
    } else if (sample != nullptr && channel != -1 && IsChannelValid()) {
        Library().SetPaused(channel, false);
    }
}

void Sound::SetPan(int pan) {
    if (sample == nullptr || channel == -1 || !IsChannelValid()) return;
    // Single precision, as the pans were tuned: -100, 0 and 100 give 0, 127 and 255.
    Library().SetPan(channel, static_cast<int>(static_cast<float>(pan + 100) * 1.275f));
}

void Sound::SetOrder(float position) {
    if (module == nullptr) return;
    const int orders = Library().MusicGetNumOrders(module);
    if (orders < 1) return;
    // The end of the range means the last order, not one past it.
    int order = static_cast<int>(static_cast<float>(orders) * position);
    // With 20 orders, 0.5 selects order 10, while 1.0 gives 20 and is pulled back to 19.
    if (order >= orders) order = orders - 1;
    if (order < 0) order = 0;
    Library().MusicSetOrder(module, order);
}

void Sound::SetVolume(int percent) {
    // Single precision: 100 percent is 255 (in double it would come out as 254).
    const int value = static_cast<int>(static_cast<float>(percent) * 2.55f);
    // A sample's volume belongs to its running channel, so a call before Play has no effect and is
    // not remembered for the next start. 50 percent becomes 127.
    if (sample != nullptr) {
        if (channel != -1 && IsChannelValid() && Library().IsPlaying(channel)) Library().SetVolume(channel, value);
    } else if (module != nullptr) {
        Library().MusicSetMasterVolume(module, value);
    }
}

bool Sound::IsPlaying() {
    // This reads a flag instead of asking the library, so the answer is only as fresh as the last
    // GetProgress.
    if (stream != nullptr) return streamEnded == 0;
    if (module != nullptr) return !Library().MusicIsFinished(module);
    if (sample != nullptr) return channel != -1 && IsChannelValid() && Library().IsPlaying(channel);
    return false;
}

float Sound::GetProgress() {
    if (sample != nullptr && channel != -1) {
        if (!IsChannelValid()) return 0;
        int frequency = 0;
        Library().SampleGetDefaults(sample, &frequency, nullptr, nullptr, nullptr);
        if (frequency < 1) return 0;
        const uint32_t position = Library().GetCurrentPosition(channel);
        const uint32_t length = Library().SampleGetLength(sample);
        if (length < 1) return 0;
        // Length and position are counted in samples here: 44100 samples at 22050 Hz last 2000 ms,
        // and position 11025 is 500 ms, a fraction of 0.25.
        soundLengthMs = static_cast<float>(length) * 1000.0f / static_cast<float>(frequency);
        soundPositionMs = static_cast<float>(position) * 1000.0f / static_cast<float>(frequency);
        return static_cast<float>(position) / static_cast<float>(length);
    }
    if (module != nullptr) {
        const int bpm = Library().MusicGetBPM(module);
        const int speed = Library().MusicGetSpeed(module);
        float length = 0;
        // A tempo of 0 would make every row endless; such a module reports no length.
        if (bpm > 0 && speed > 0) {
            // The divisor is ticks per second and a row lasts speed ticks: bpm 125 and speed 6
            // give 20 ms per tick and 120 ms per row, so 64 rows come to 7680 ms. The tempo of
            // this moment is applied to the whole module, so the length is an estimate that shifts
            // if the module changes tempo.
            const float msPerRow = 1000.0f / (static_cast<float>(bpm * 2) * 0.2f) * static_cast<float>(speed);
            int rows = 0;
            const int orders = Library().MusicGetNumOrders(module);
            for (int order = 0; order < orders; ++order) rows += Library().MusicGetPatternLength(module, order);
            length = static_cast<float>(rows) * msPerRow;
        }
        if (Library().MusicIsFinished(module)) {
            soundLengthMs = length;
            soundPositionMs = length;
            return 1;
        }
        const float position = static_cast<float>(Library().MusicGetTime(module));
        if (position >= 0 && length > 0) {
            soundLengthMs = length;
            soundPositionMs = position;
            return position / length;
        }
        soundLengthMs = 0;
        soundPositionMs = 0;
        return 0;
    }
    if (stream != nullptr) {
        const float length = static_cast<float>(Library().StreamGetLengthMs(stream));
        const float position = static_cast<float>(Library().StreamGetTime(stream));
        soundLengthMs = length;
        soundPositionMs = position;
        // The position only goes backwards when the stream ended (and started over, or stopped).
        if (position < lastStreamTimeMs) streamEnded = 1;
        lastStreamTimeMs = position;
        return length > 0 ? position / length : 0;
    }
    return 0;
}

// ---- SoundSystem ----

namespace {

// A registry value that would make no sense to the library is brought into its range (0 keeps
// the default), and the change is logged; it is never passed on as it stands.
int RangedSetting(const char* name, uint32_t value, int fallback, int low, int high) {
    if (value == 0) {
        Log("Sound setting \"%s\" is 0, using %d\n", name, fallback);
        return fallback;
    }
    if (value < static_cast<uint32_t>(low)) {
        Log("Sound setting \"%s\" %u is below %d, using %d\n", name, value, low, low);
        return low;
    }
    // Comparing as unsigned catches huge registry values: 0xFFFFFFFF is above the limit here,
    // while as an int it would be -1.
    if (value > static_cast<uint32_t>(high)) {
        Log("Sound setting \"%s\" %u is above %d, using %d\n", name, value, high, high);
        return high;
    }
    return static_cast<int>(value);
}

}  // namespace

bool SoundSystem::Init(bool hardware, int mixRate, bool keepMixer) {
    sys::SoundLibrary& library = Library();
    if (library.GetVersion() < kMinimumVersion) return false;
    // Registry settings that work win over all three arguments, which count only when the key is
    // absent or its settings fail.
    if (InitFromRegistry()) return true;
    if (library.NoDevice()) return false;
    if (!hardware) library.SetOutput(sys::kOutputWaveOut);
    if (!keepMixer) library.SetMixer(sys::kMixerMono);
    // The caller's rate goes first. Nine entries with six tries and five pauses each make at most
    // 54 attempts and 4.5 seconds of pauses; a missing device ends the search early.
    const int rates[] = {mixRate, 22050, 22050, 16000, 11025, 8000, 44100, 48000, 32000};
    for (int rate : rates) {
        for (int attempt = 0; attempt < kTriesPerRate; ++attempt) {
            if (attempt > 0) sys::Clocks().Sleep(kRetryPauseMs);
            if (library.Init(rate, kChannels, 0)) return true;
            if (library.NoDevice()) return false;  // the game plays silent
        }
    }
    return false;
}

bool SoundSystem::InitFromRegistry() {
    sys::RegistryKey key;
    if (!key.Open(sys::RegistryRoot::CurrentUser, kRegistryKey)) return false;
    uint32_t hardware = 0, buffer = 0, frequency = 44100, channels = kChannels;
    key.ReadDword("hardware", hardware);
    key.ReadDword("buffer", buffer);
    key.ReadDword("frequency", frequency);
    key.ReadDword("channels", channels);
    // A buffer of 0 keeps the library's own size. It bypasses RangedSetting, which would log it,
    // and InitWithSettings then skips SetBufferSize.
    const uint32_t bufferMs =
        buffer == 0 ? 0
                    : static_cast<uint32_t>(RangedSetting("buffer", buffer, 0, sys::kMinBufferMs, sys::kMaxBufferMs));
    return InitWithSettings(hardware, bufferMs,
                            RangedSetting("frequency", frequency, 44100, sys::kMinMixRate, sys::kMaxMixRate),
                            RangedSetting("channels", channels, kChannels, 1, sys::kMaxSoundChannels));
}

bool SoundSystem::InitWithSettings(uint32_t hardware, uint32_t buffer, int frequency, int channels) {
    sys::SoundLibrary& library = Library();
    // The library takes its output and buffer size before Init starts it, so this order must stay.
    if (hardware == 0) library.SetOutput(sys::kOutputWaveOut);
    if (buffer != 0) library.SetBufferSize(static_cast<int>(buffer));
    return library.Init(frequency, channels, 0);
}

bool SoundSystem::Close() {
    Library().Close();
    return true;
}
