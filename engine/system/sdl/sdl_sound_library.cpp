/*
 * Plays samples, modules and streams through one software mixer, from which SDL's audio thread
 * pulls 16-bit stereo in AudioCallback. The library owns the sounds in three lists, the mixer
 * works with plain pointers to them, and a handle passed in is looked up with Has before it is
 * used. The device lock keeps calls that touch the mixer or a playing sound apart from the
 * callback. The lists and memory counts are changed outside that lock, so callers must not use the
 * library from several threads at once. Settings come before Init, loading after it, and Close
 * destroys whatever is still loaded.
 */
#include "engine/system/sound_library.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/audio/sound_module_player.h"
#include "engine/audio/sound_stream.h"
#include "engine/system/sdl/sdl_sound_library.h"
#include "engine/system/sound_wav.h"

namespace sys {
namespace {

constexpr int kDefaultBufferMs = 40;
constexpr size_t kMaxFileBytes = size_t{64} << 20;

// Data names keep their backslashes inside the program; the file system wants slashes.
std::string FilePath(const char* path) {
    // The path must not be null; Source and StreamOpen both test that before it gets here.
    std::string result = path;
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

bool ReadFile(const char* path, std::vector<uint8_t>& out) {
    FILE* file = std::fopen(FilePath(path).c_str(), "rb");
    if (file == nullptr) return false;
    // Each step runs only if the one before succeeded. An empty file, a failed ftell (-1) and a
    // file over 64 MiB all end as false, and the file is closed on every path.
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size > 0 && static_cast<size_t>(size) <= kMaxFileBytes && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        out.resize(static_cast<size_t>(size));
        // A short read fails as a whole, but out has been resized by then, so a caller must go by
        // the result and not by the size.
        ok = std::fread(out.data(), 1, out.size(), file) == out.size();
    }
    std::fclose(file);
    return ok;
}

// The device buffer in frames: a power of two near the asked length.
uint16_t BufferFrames(int rate, int milliseconds) {
    // 44100 Hz at 40 ms asks for 1764 frames, and doubling from 256 stops at 2048. The cap of
    // 32768 is the largest power of two that the uint16_t can hold.
    const int wanted = rate * (milliseconds > 0 ? milliseconds : kDefaultBufferMs) / 1000;
    int frames = 256;
    while (frames < wanted && frames < 32768) frames *= 2;
    return static_cast<uint16_t>(frames);
}

}  // namespace

SoundLibrary& SoundLibrary::Real() {
    // Never destroyed: sounds held by objects that outlive main (the sound manager's caches) may
    // still call it on their way out, and the audio thread may run until SDL shuts down.
    static SdlSoundLibrary* library = new SdlSoundLibrary;
    return *library;
}

// Keeps the audio callback out for the length of a scope. Device 0 means none is open, as SDL's
// ids start above it, so there is nothing to lock. Copying is forbidden because a copy would
// unlock a second time.
class SdlSoundLibrary::DeviceLock {
public:
    explicit DeviceLock(uint32_t device) : device_(device) {
        if (device_ != 0) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_ != 0) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    uint32_t device_;
};

// With runDevice false, Init still opens the device but leaves it paused, so the callback does not
// run and sound is made only through Render.
SdlSoundLibrary::SdlSoundLibrary(bool runDevice) : runDevice_(runDevice) {}

SdlSoundLibrary::~SdlSoundLibrary() { Close(); }

void SdlSoundLibrary::AudioCallback(void* self, uint8_t* stream, int bytes) {
    // SDL holds the device lock around this call.
    static_cast<SdlSoundLibrary*>(self)->RenderLocked(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

// Gives the caller the same sound the callback would get, and moves the mixer on by that many
// frames.
void SdlSoundLibrary::Render(int16_t* out, int frames) {
    if (out == nullptr || frames <= 0) return;
    DeviceLock lock(device_);
    RenderLocked(out, frames);
}

// The caller holds the device lock. The load is the time spent as a share of the time the frames
// last: 2048 frames at 44100 Hz last 46.4 ms, so mixing them in 0.464 ms counts as 1 percent.
void SdlSoundLibrary::RenderLocked(int16_t* out, int frames) {
    const auto start = std::chrono::steady_clock::now();
    mixer_.Render(out, frames);
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double length = static_cast<double>(frames) / mixer_.OutputRate();
    cpuPercent_.store(static_cast<float>(spent / length * 100.0));
}

// ---- the system ----

bool SdlSoundLibrary::SetOutput(int outputType) {
    if (running_ || outputType < 0 || outputType > 8) return false;
    outputType_ = outputType;
    return true;
}

bool SdlSoundLibrary::SetMixer(int mixer) {
    // Refused while running because Init reads the type once, when it configures the mixer.
    if (running_ || mixer < 0 || mixer > 16) return false;
    mixerType_ = mixer;
    return true;
}

bool SdlSoundLibrary::SetBufferSize(int milliseconds) {
    // The length is turned into a device buffer only in Init, so it too is refused while running.
    if (running_ || milliseconds < kMinBufferMs || milliseconds > kMaxBufferMs) return false;
    bufferMs_ = milliseconds;
    return true;
}

bool SdlSoundLibrary::Init(int mixRate, int channels, uint32_t /*flags*/) {
    // Closing comes before the arguments are checked: a second Init drops all loaded sounds even
    // if it then fails.
    Close();
    if (mixRate < kMinMixRate || mixRate > kMaxMixRate || channels < 1 || channels > kMaxSoundChannels) return false;
    // SDL counts these starts, so each success here is matched by one SDL_QuitSubSystem, either
    // below when the device does not open or in Close.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = mixRate;
    wanted.format = AUDIO_S16SYS;
    // The two output channels are left and right; the channels argument is the number of voices
    // the mixer gets.
    wanted.channels = 2;
    wanted.samples = BufferFrames(mixRate, bufferMs_);
    wanted.callback = AudioCallback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants, the mixer always makes
    // 16-bit stereo at the asked rate.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused, so the callback cannot reach the mixer before it is configured
    // here.
    mixer_.Configure(obtained.freq, channels, mixerType_ == kMixerMono);
    const char* driver = SDL_GetCurrentAudioDriver();
    driverName_ = driver != nullptr ? driver : "";
    device_ = device;
    running_ = true;
    if (runDevice_) SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlSoundLibrary::Close() {
    // Makes a repeated Close harmless, and also the one at the start of a first Init.
    if (!running_) return;
    // Closing the device ends the callback thread, so nothing below can meet the mixer.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    running_ = false;
    // The mixer is reset to no channels, at its old rate, before the lists that own the sounds are
    // cleared. All handles given out earlier are invalid from here on.
    mixer_.Configure(mixer_.OutputRate(), 0, false);
    streams_.clear();  // each stream's destructor ends its decoder thread
    modules_.clear();
    samples_.clear();
    // Only the current count starts again; the highest one lives on through a later Init.
    memoryNow_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlSoundLibrary::GetMaxChannels() { return mixer_.ChannelCount(); }

// The mixer keeps its last rate after Close, so running_ decides whether there is one to report.
int SdlSoundLibrary::GetOutputRate() { return running_ ? mixer_.OutputRate() : 0; }

// SDL's current driver is the only one listed, as number 0. The pointer goes into driverName_ and
// holds until the next Init sets that name.
const char* SdlSoundLibrary::GetDriverName(int driver) { return running_ && driver == 0 ? driverName_.c_str() : ""; }

bool SdlSoundLibrary::GetMemoryStats(uint32_t* current, uint32_t* highest) {
    // The counts are 64-bit inside and are cut to the largest uint32_t rather than wrapping.
    if (current != nullptr) *current = static_cast<uint32_t>(std::min<int64_t>(memoryNow_, UINT32_MAX));
    if (highest != nullptr) *highest = static_cast<uint32_t>(std::min<int64_t>(memoryHighest_, UINT32_MAX));
    return true;
}

// Loading passes a positive change and freeing the same amount as a negative one, so a sound has
// to report the same size both times for the count to come back.
void SdlSoundLibrary::CountMemory(int64_t change) {
    memoryNow_ += change;
    if (memoryNow_ < 0) memoryNow_ = 0;
    memoryHighest_ = std::max(memoryHighest_, memoryNow_);
}

// Compares addresses without reading through the pointer, so a null handle or one already freed
// can be asked about. The other two overloads work the same way.
bool SdlSoundLibrary::Has(const SoundSample* sample) const {
    return sample != nullptr &&
           std::any_of(samples_.begin(), samples_.end(), [&](const auto& held) { return held.get() == sample; });
}

bool SdlSoundLibrary::Has(const SoundModule* module) const {
    return module != nullptr &&
           std::any_of(modules_.begin(), modules_.end(), [&](const auto& held) { return held.get() == module; });
}

bool SdlSoundLibrary::Has(const SoundStream* stream) const {
    return stream != nullptr &&
           std::any_of(streams_.begin(), streams_.end(), [&](const auto& held) { return held.get() == stream; });
}

// With LoadMemory, bytes points into the caller's block at offset and file stays empty. Otherwise
// data is a path, offset and length are ignored, and bytes points into file, which must therefore
// live as long as bytes is used.
bool SdlSoundLibrary::Source(const void* data, int offset, int length, uint32_t mode, std::vector<uint8_t>& file,
                             const uint8_t*& bytes, size_t& size) {
    if (data == nullptr) return false;
    if (mode & soundMode::LoadMemory) {
        if (offset < 0 || length <= 0) return false;
        bytes = static_cast<const uint8_t*>(data) + offset;
        size = static_cast<size_t>(length);
        return true;
    }
    if (!ReadFile(static_cast<const char*>(data), file)) return false;
    bytes = file.data();
    size = file.size();
    return true;
}

// ---- samples ----

SoundSample* SdlSoundLibrary::SampleLoad(int /*index*/, const void* data, uint32_t mode, int offset, int length) {
    if (!running_ || samples_.size() >= static_cast<size_t>(kMaxLoadedSamples)) return nullptr;
    std::vector<uint8_t> file;
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    if (!Source(data, offset, length, mode, file, bytes, size)) return nullptr;
    std::unique_ptr<SoundSample> sample(DecodeSample(bytes, size));
    if (!sample) return nullptr;
    // Samples loop only when asked to, while modules loop unless LoopOff is given.
    sample->loops = (mode & soundMode::LoopNormal) != 0;
    CountMemory(static_cast<int64_t>(sample->Bytes()));
    // The mixer sees a sample only once a channel plays it, so no lock is needed to keep it.
    samples_.push_back(std::move(sample));
    return samples_.back().get();
}

void SdlSoundLibrary::SampleFree(SoundSample* sample) {
    if (!Has(sample)) return;
    {
        DeviceLock lock(device_);
        // Channels have to let go of the sample before it is erased, or the callback could read
        // freed memory. Once they have, the erasing itself needs no lock.
        mixer_.Forget(sample);
    }
    CountMemory(-static_cast<int64_t>(sample->Bytes()));
    samples_.erase(
        std::find_if(samples_.begin(), samples_.end(), [&](const auto& held) { return held.get() == sample; }));
}

bool SdlSoundLibrary::SampleGetDefaults(SoundSample* sample, int* frequency, int* volume, int* pan, int* priority) {
    if (!Has(sample)) return false;
    // Only the frequency comes from the sample; volume, pan and priority are the same for every
    // sample. Null pointers skip the values a caller does not want.
    if (frequency != nullptr) *frequency = sample->rate;
    if (volume != nullptr) *volume = 255;
    if (pan != nullptr) *pan = 128;
    if (priority != nullptr) *priority = 128;
    return true;
}

uint32_t SdlSoundLibrary::SampleGetLength(SoundSample* sample) { return Has(sample) ? sample->frames : 0; }

// ---- channels ----

int SdlSoundLibrary::PlaySound(int channel, SoundSample* sample) {
    // An unknown sample gives -1; otherwise the result is the mixer's answer to the channel asked
    // for.
    if (!Has(sample)) return -1;
    DeviceLock lock(device_);
    return mixer_.Play(channel, sample);
}

bool SdlSoundLibrary::StopSound(int channel) {
    DeviceLock lock(device_);
    return mixer_.Stop(channel);
}

bool SdlSoundLibrary::SetLoopMode(int channel, uint32_t loopMode) {
    // Any other loop mode is refused instead of being treated as one of these two.
    if (loopMode != kLoopOff && loopMode != kLoopNormal) return false;
    DeviceLock lock(device_);
    return mixer_.SetLooping(channel, loopMode == kLoopNormal);
}

bool SdlSoundLibrary::SetPaused(int channel, bool paused) {
    DeviceLock lock(device_);
    return mixer_.SetPaused(channel, paused);
}

bool SdlSoundLibrary::SetPan(int channel, int pan) {
    DeviceLock lock(device_);
    return mixer_.SetPan(channel, pan);
}

bool SdlSoundLibrary::SetVolume(int channel, int volume) {
    DeviceLock lock(device_);
    return mixer_.SetVolume(channel, volume);
}

bool SdlSoundLibrary::IsPlaying(int channel) {
    DeviceLock lock(device_);
    return mixer_.IsPlaying(channel);
}

SoundSample* SdlSoundLibrary::GetCurrentSample(int channel) {
    DeviceLock lock(device_);
    // The mixer hands back a const pointer, but the samples in samples_ are not const objects, so
    // the cast is allowed.
    return const_cast<SoundSample*>(mixer_.CurrentSample(channel));
}

uint32_t SdlSoundLibrary::GetCurrentPosition(int channel) {
    DeviceLock lock(device_);
    return mixer_.Position(channel);
}

// ---- modules ----

SoundModule* SdlSoundLibrary::MusicLoadSong(const void* data, int offset, int length, uint32_t mode) {
    if (!running_) return nullptr;
    std::vector<uint8_t> file;
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    if (!Source(data, offset, length, mode, file, bytes, size)) return nullptr;
    // Parsing is the slow part and touches nothing the mixer uses: it runs unlocked.
    std::unique_ptr<SoundModule> module(SoundModule::Create(bytes, size));
    if (!module) return nullptr;
    module->SetLooping((mode & soundMode::LoopOff) == 0);
    CountMemory(static_cast<int64_t>(module->bytes));
    // Taken before the move, which leaves the unique_ptr empty.
    SoundModule* result = module.get();
    modules_.push_back(std::move(module));
    DeviceLock lock(device_);
    // A module joins the mixer when it is loaded and stays until it is freed, so playing and
    // stopping change only the module's own state.
    mixer_.AddModule(result);
    return result;
}

bool SdlSoundLibrary::MusicFreeSong(SoundModule* module) {
    if (!Has(module)) return false;
    {
        DeviceLock lock(device_);
        // Taken out under the lock first, so that the callback is done with the module before it
        // is destroyed.
        mixer_.RemoveModule(module);
    }
    CountMemory(-static_cast<int64_t>(module->bytes));
    modules_.erase(
        std::find_if(modules_.begin(), modules_.end(), [&](const auto& held) { return held.get() == module; }));
    return true;
}

bool SdlSoundLibrary::MusicPlaySong(SoundModule* module) {
    if (!Has(module)) return false;
    DeviceLock lock(device_);
    module->Play();
    return true;
}

bool SdlSoundLibrary::MusicStopSong(SoundModule* module) {
    if (!Has(module)) return false;
    DeviceLock lock(device_);
    module->Stop();
    return true;
}

bool SdlSoundLibrary::MusicSetLooping(SoundModule* module, bool looping) {
    if (!Has(module)) return false;
    DeviceLock lock(device_);
    module->SetLooping(looping);
    return true;
}

bool SdlSoundLibrary::MusicSetPaused(SoundModule* module, bool paused) {
    if (!Has(module)) return false;
    DeviceLock lock(device_);
    module->SetPaused(paused);
    return true;
}

bool SdlSoundLibrary::MusicSetMasterVolume(SoundModule* module, int volume) {
    if (!Has(module)) return false;
    DeviceLock lock(device_);
    module->SetVolume(volume);
    return true;
}

bool SdlSoundLibrary::MusicIsFinished(SoundModule* module) {
    // An unknown module counts as finished, so code waiting for a song to end does not wait
    // forever on one that is gone.
    if (!Has(module)) return true;
    DeviceLock lock(device_);
    return module->IsFinished();
}

int SdlSoundLibrary::MusicGetNumOrders(SoundModule* module) {
    if (!Has(module)) return 0;
    DeviceLock lock(device_);
    return module->OrderCount();
}

bool SdlSoundLibrary::MusicSetOrder(SoundModule* module, int order) {
    if (!Has(module)) return false;
    DeviceLock lock(device_);
    return module->JumpToOrder(order);
}

int SdlSoundLibrary::MusicGetPatternLength(SoundModule* module, int order) {
    if (!Has(module)) return 0;
    DeviceLock lock(device_);
    return module->PatternRows(order);
}

int SdlSoundLibrary::MusicGetBPM(SoundModule* module) {
    if (!Has(module)) return 0;
    DeviceLock lock(device_);
    return module->Tempo();
}

int SdlSoundLibrary::MusicGetSpeed(SoundModule* module) {
    if (!Has(module)) return 0;
    DeviceLock lock(device_);
    return module->Speed();
}

int SdlSoundLibrary::MusicGetTime(SoundModule* module) {
    if (!Has(module)) return 0;
    DeviceLock lock(device_);
    return module->TimeMs();
}

int SdlSoundLibrary::MusicGetOrder(SoundModule* module) {
    // Order and row give -1 for an unknown module because 0 is a real position; the other numbers
    // fall back to 0.
    if (!Has(module)) return -1;
    DeviceLock lock(device_);
    return module->Order();
}

int SdlSoundLibrary::MusicGetRow(SoundModule* module) {
    if (!Has(module)) return -1;
    DeviceLock lock(device_);
    return module->Row();
}

// ---- streams ----

SoundStream* SdlSoundLibrary::StreamOpen(const char* path, uint32_t /*mode*/, int /*offset*/, int /*length*/) {
    // Streams always come from a file: the mode, offset and length are ignored, unlike in Source.
    if (!running_ || path == nullptr) return nullptr;
    std::unique_ptr<SoundStream> stream(SoundStream::Open(FilePath(path).c_str()));
    if (!stream) return nullptr;
    CountMemory(static_cast<int64_t>(stream->Bytes()));
    streams_.push_back(std::move(stream));
    return streams_.back().get();
}

bool SdlSoundLibrary::StreamClose(SoundStream* stream) {
    if (!Has(stream)) return false;
    // Takes the stream from the mixer and stops its decoder before the object is destroyed below.
    StreamStop(stream);
    CountMemory(-static_cast<int64_t>(stream->Bytes()));
    streams_.erase(
        std::find_if(streams_.begin(), streams_.end(), [&](const auto& held) { return held.get() == stream; }));
    return true;
}

int SdlSoundLibrary::StreamPlay(int /*channel*/, SoundStream* stream) {
    if (!Has(stream)) return -1;
    {
        DeviceLock lock(device_);
        // A stream may be playing already, so it is withdrawn first and a second StreamPlay starts
        // it from the beginning.
        mixer_.RemoveStream(stream);
        stream->Halt();
    }
    // Out of the mixer's hands now: rewinding and the first decoding need no lock.
    stream->Start();
    DeviceLock lock(device_);
    // Every play sets the count to -1 again, so StreamSetLoopCount has to come after StreamPlay to
    // have an effect.
    stream->SetLoopCount(-1);
    stream->SetPlaying(true);
    // The loop count, the playing state and the joining share one lock, so the callback cannot
    // meet a half-prepared stream.
    mixer_.AddStream(stream);
    // The 0 only reports success; no channel was handed to the mixer for the stream.
    return 0;
}

bool SdlSoundLibrary::StreamStop(SoundStream* stream) {
    if (!Has(stream)) return false;
    {
        DeviceLock lock(device_);
        mixer_.RemoveStream(stream);
        stream->Halt();
    }
    // Called after the lock is released, so the audio callback is not held up while the decoder
    // stops.
    stream->StopDecoder();
    return true;
}

bool SdlSoundLibrary::StreamSetLoopCount(SoundStream* stream, int count) {
    if (!Has(stream)) return false;
    DeviceLock lock(device_);
    stream->SetLoopCount(count);
    return true;
}

int SdlSoundLibrary::StreamGetLengthMs(SoundStream* stream) { return Has(stream) ? stream->LengthMs() : 0; }

int SdlSoundLibrary::StreamGetTime(SoundStream* stream) {
    if (!Has(stream)) return 0;
    // The time is read between two callbacks, not while one is rendering.
    DeviceLock lock(device_);
    return stream->TimeMs();
}

}  // namespace sys
