/*
 * Imitates a sound library in memory: most entry points write a line into `calls`, then look up
 * the object behind a handle or channel number and read or change its fields. Init sizes the
 * channel table and must succeed before loads do; a load appends a copy of its template
 * (nextSample, nextModule, nextStream) to the matching vector. A handle is the position in that
 * vector plus one, so this code never erases entries: freeing and Close clear `loaded`, after
 * which the lookup returns null. No time passes by itself; positions and times move when a test
 * sets them or a call resets them.
 */
#include "engine/system/fake/fake_sound_library.h"

#include <cstdio>

namespace sys {
namespace {

// Adds one so that index 0 does not become a null handle. The result points at no object and must
// not be dereferenced; IndexOf turns it back into an index.
template <class Handle>
Handle* HandleFor(size_t index) {
    return reinterpret_cast<Handle*>(static_cast<uintptr_t>(index + 1));
}

// Undoes HandleFor. Null would wrap around to the largest size_t, so callers test for null first.
template <class Handle>
size_t IndexOf(const Handle* handle) {
    return static_cast<size_t>(reinterpret_cast<uintptr_t>(handle)) - 1;
}

// The longest result, "0x" and eight digits with the terminator, takes 11 characters, so the
// buffer has room. Zero gives "0x0".
std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

// Booleans convert to long here, so true is recorded as 1 and false as 0.
std::string Number(long value) { return std::to_string(value); }

}  // namespace

// Compares the start of the recorded text, so "SetPan 3" also counts channel 30; "SetPan 3 " with
// a trailing space counts channel 3 alone. An empty prefix counts every call.
int FakeSoundLibrary::CountCalls(const std::string& prefix) const {
    int count = 0;
    for (const std::string& call : calls) {
        if (call.compare(0, prefix.size(), prefix) == 0) ++count;
    }
    return count;
}

// Changes the channel as StopSound does, but leaves no line in `calls`, so a test can end a sound
// without disturbing the record. A number out of range is ignored.
void FakeSoundLibrary::FinishChannel(int channel) {
    if (Channel* target = ChannelAt(channel)) target->playing = false;
}

// Gives null for a null handle, a number beyond the loaded samples and a freed sample, so callers
// need one check. The pointer goes into the vector: do not keep it across a load, which may move
// the elements.
FakeSoundLibrary::Sample* FakeSoundLibrary::SampleOf(SoundSample* handle) {
    if (handle == nullptr || IndexOf(handle) >= samples.size()) return nullptr;
    Sample& sample = samples[IndexOf(handle)];
    return sample.loaded ? &sample : nullptr;
}

FakeSoundLibrary::Module* FakeSoundLibrary::ModuleOf(SoundModule* handle) {
    if (handle == nullptr || IndexOf(handle) >= modules.size()) return nullptr;
    Module& module = modules[IndexOf(handle)];
    return module.loaded ? &module : nullptr;
}

FakeSoundLibrary::Stream* FakeSoundLibrary::StreamOf(SoundStream* handle) {
    if (handle == nullptr || IndexOf(handle) >= streams.size()) return nullptr;
    Stream& stream = streams[IndexOf(handle)];
    return stream.loaded ? &stream : nullptr;
}

// Works from the number alone, without a lookup, so a call on a freed handle is still recorded
// under its old name.
std::string FakeSoundLibrary::Name(const SoundSample* handle) {
    return handle == nullptr ? "null" : "s" + Number(static_cast<long>(IndexOf(handle) + 1));
}
std::string FakeSoundLibrary::Name(const SoundModule* handle) {
    return handle == nullptr ? "null" : "m" + Number(static_cast<long>(IndexOf(handle) + 1));
}
std::string FakeSoundLibrary::Name(const SoundStream* handle) {
    return handle == nullptr ? "null" : "t" + Number(static_cast<long>(IndexOf(handle) + 1));
}

// With an empty table, as after Close or a failed Init, every number gives null and the channel
// calls report failure.
FakeSoundLibrary::Channel* FakeSoundLibrary::ChannelAt(int channel) {
    return channel >= 0 && channel < static_cast<int>(channels.size()) ? &channels[static_cast<size_t>(channel)]
                                                                       : nullptr;
}

// ---- the system ----

float FakeSoundLibrary::GetVersion() {
    Record("GetVersion");
    return version;
}

// Output, mixer and buffer size are accepted only while the library is not initialised. The value
// is kept nowhere but in the recorded line.
bool FakeSoundLibrary::SetOutput(int outputType) {
    Record("SetOutput " + Number(outputType));
    return !initialised;
}

bool FakeSoundLibrary::SetMixer(int mixer) {
    Record("SetMixer " + Number(mixer));
    return !initialised;
}

bool FakeSoundLibrary::SetBufferSize(int milliseconds) {
    Record("SetBufferSize " + Number(milliseconds));
    return !initialised && milliseconds >= kMinBufferMs && milliseconds <= kMaxBufferMs;
}

bool FakeSoundLibrary::Init(int mixRate, int channelCount, uint32_t flags) {
    Record("Init " + Number(mixRate) + " " + Number(channelCount) + " " + Number(flags));
    // initAnswer sees the rate and channel count but not the flags, so a test can refuse some
    // combinations and accept others.
    const bool ok = initAnswer ? initAnswer(mixRate, channelCount) : true;
    // Every Init replaces the earlier state: success resets all channels, failure leaves rate 0
    // and no channels. Loaded objects are not touched.
    initialised = ok;
    outputRate = ok ? mixRate : 0;
    channels.assign(ok && channelCount > 0 ? static_cast<size_t>(channelCount) : 0, Channel{});
    return ok;
}

void FakeSoundLibrary::Close() {
    Record("Close");
    initialised = false;
    channels.clear();
    // The entries stay in place, so loads after another Init continue the numbering and an old
    // handle cannot come to mean a new object.
    for (Sample& sample : samples) sample.loaded = false;
    for (Module& module : modules) module.loaded = false;
    for (Stream& stream : streams) stream.loaded = false;
}

// The queries from here to GetMemoryStats leave no line in `calls`, so CountCalls cannot see them.
int FakeSoundLibrary::GetMaxChannels() { return static_cast<int>(channels.size()); }
int FakeSoundLibrary::GetMaxSamples() { return kMaxLoadedSamples; }
int FakeSoundLibrary::GetOutputRate() { return outputRate; }
int FakeSoundLibrary::GetDriver() { return 0; }
const char* FakeSoundLibrary::GetDriverName(int) { return initialised ? "fake" : ""; }
float FakeSoundLibrary::GetCpuUsage() { return 0.0f; }

bool FakeSoundLibrary::GetMemoryStats(uint32_t* current, uint32_t* highest) {
    if (current != nullptr) *current = 0;
    if (highest != nullptr) *highest = 0;
    return true;
}

// ---- samples ----

SoundSample* FakeSoundLibrary::SampleLoad(int index, const void* data, uint32_t mode, int offset, int length) {
    Record("SampleLoad " + Number(index) + " " + Hex(mode) + " " + Number(offset) + " " + Number(length));
    // The call is already recorded here, so refused loads show up in `calls` too.
    if (failLoads || !initialised || data == nullptr) return nullptr;
    Sample sample = nextSample;
    // Copying lets the caller release its buffer afterwards. With offset 44 and length 100, bytes
    // 44 to 143 are kept. `length` of the sample is not derived from them; it stays the template's
    // frame count.
    if ((mode & soundMode::LoadMemory) && length > 0) {
        const auto* bytes = static_cast<const uint8_t*>(data) + offset;
        sample.bytes.assign(bytes, bytes + length);
    }
    samples.push_back(sample);
    return HandleFor<SoundSample>(samples.size() - 1);
}

void FakeSoundLibrary::SampleFree(SoundSample* handle) {
    Record("SampleFree " + Name(handle));
    Sample* sample = SampleOf(handle);
    if (sample == nullptr) return;
    sample->loaded = false;
    // Resets channels that still name this sample, so GetCurrentSample does not return it after
    // the free. Their volume, pan and loop mode return to the defaults as well.
    for (Channel& channel : channels) {
        if (channel.sample == handle) channel = Channel{};
    }
}

bool FakeSoundLibrary::SampleGetDefaults(SoundSample* handle, int* frequency, int* volume, int* pan, int* priority) {
    Record("SampleGetDefaults " + Name(handle));
    Sample* sample = SampleOf(handle);
    if (sample == nullptr) return false;
    // A caller passes null for values it does not want. The frequency is the sample's own; the
    // other three are the same for every sample.
    if (frequency != nullptr) *frequency = sample->frequency;
    if (volume != nullptr) *volume = 255;
    if (pan != nullptr) *pan = 128;
    if (priority != nullptr) *priority = 128;
    return true;
}

uint32_t FakeSoundLibrary::SampleGetLength(SoundSample* handle) {
    Record("SampleGetLength " + Name(handle));
    Sample* sample = SampleOf(handle);
    return sample != nullptr ? sample->length : 0;
}

// ---- channels ----

int FakeSoundLibrary::PlaySound(int channel, SoundSample* handle) {
    Record("PlaySound " + Number(channel) + " " + Name(handle));
    // Refused before a channel is chosen, so whatever the channel was playing goes on.
    if (SampleOf(handle) == nullptr) return -1;
    if (channel == kSoundFree) {
        channel = -1;
        // The default of -2 means search. With -1 the call fails as if no channel were free, and a
        // value such as 3 is used even when channel 3 is playing.
        if (forcedChannel >= -1) {
            channel = forcedChannel;
        } else {
            // Takes the lowest idle channel; a paused one still counts as playing. When all are
            // busy, `channel` stays -1 and the call returns -1.
            for (size_t i = 0; i < channels.size(); ++i) {
                if (!channels[i].playing) {
                    channel = static_cast<int>(i);
                    break;
                }
            }
        }
    }
    // A channel asked for by number is taken over even while it plays. It is then reset, so
    // volume, pan, loop mode and pause have to be set after PlaySound, not before.
    Channel* target = ChannelAt(channel);
    if (target == nullptr) return -1;
    *target = Channel{};
    target->sample = handle;
    target->playing = true;
    return channel;
}

bool FakeSoundLibrary::StopSound(int channel) {
    Record("StopSound " + Number(channel));
    Channel* target = ChannelAt(channel);
    if (target == nullptr) return false;
    target->playing = false;
    return true;
}

// Like the other channel setters, this works on an idle channel and stores the value unchecked;
// false means that the channel does not exist.
bool FakeSoundLibrary::SetLoopMode(int channel, uint32_t loopMode) {
    Record("SetLoopMode " + Number(channel) + " " + Number(loopMode));
    Channel* target = ChannelAt(channel);
    if (target == nullptr) return false;
    target->loopMode = loopMode;
    return true;
}

// Leaves `playing` alone, so IsPlaying stays true for a paused sound.
bool FakeSoundLibrary::SetPaused(int channel, bool paused) {
    Record("SetPaused " + Number(channel) + " " + Number(paused));
    Channel* target = ChannelAt(channel);
    if (target == nullptr) return false;
    target->paused = paused;
    return true;
}

bool FakeSoundLibrary::SetPan(int channel, int pan) {
    Record("SetPan " + Number(channel) + " " + Number(pan));
    Channel* target = ChannelAt(channel);
    if (target == nullptr) return false;
    target->pan = pan;
    return true;
}

bool FakeSoundLibrary::SetVolume(int channel, int volume) {
    Record("SetVolume " + Number(channel) + " " + Number(volume));
    Channel* target = ChannelAt(channel);
    if (target == nullptr) return false;
    target->volume = volume;
    return true;
}

bool FakeSoundLibrary::IsPlaying(int channel) {
    Record("IsPlaying " + Number(channel));
    Channel* target = ChannelAt(channel);
    return target != nullptr && target->playing;
}

// Still answers after the sound has stopped; null when nothing was started on the channel or its
// sample was freed.
SoundSample* FakeSoundLibrary::GetCurrentSample(int channel) {
    Record("GetCurrentSample " + Number(channel));
    Channel* target = ChannelAt(channel);
    return target != nullptr ? target->sample : nullptr;
}

uint32_t FakeSoundLibrary::GetCurrentPosition(int channel) {
    Record("GetCurrentPosition " + Number(channel));
    Channel* target = ChannelAt(channel);
    return target != nullptr ? target->position : 0;
}

// ---- modules ----

SoundModule* FakeSoundLibrary::MusicLoadSong(const void* data, int offset, int length, uint32_t mode) {
    Record("MusicLoadSong " + Hex(mode) + " " + Number(offset) + " " + Number(length));
    if (failLoads || !initialised || data == nullptr) return nullptr;
    Module module = nextModule;
    // The mode decides what `data` is: a byte buffer with LoadMemory, otherwise a zero-terminated
    // path. For a path, offset and length are recorded but not used.
    if (mode & soundMode::LoadMemory) {
        const auto* bytes = static_cast<const uint8_t*>(data) + offset;
        if (length > 0) module.bytes.assign(bytes, bytes + length);
    } else {
        module.path = static_cast<const char*>(data);
    }
    modules.push_back(module);
    return HandleFor<SoundModule>(modules.size() - 1);
}

bool FakeSoundLibrary::MusicFreeSong(SoundModule* handle) {
    Record("MusicFreeSong " + Name(handle));
    Module* module = ModuleOf(handle);
    if (module == nullptr) return false;
    module->loaded = false;
    module->playing = false;
    return true;
}

// Starts from the top, so a MusicSetOrder made before this call is lost. Looping and volume keep
// their values.
bool FakeSoundLibrary::MusicPlaySong(SoundModule* handle) {
    Record("MusicPlaySong " + Name(handle));
    Module* module = ModuleOf(handle);
    if (module == nullptr) return false;
    module->playing = true;
    module->paused = false;
    module->timeMs = 0;
    module->order = 0;
    module->row = 0;
    return true;
}

// Time, order and row stay where they were, whereas StreamStop sets the time back to 0.
bool FakeSoundLibrary::MusicStopSong(SoundModule* handle) {
    Record("MusicStopSong " + Name(handle));
    Module* module = ModuleOf(handle);
    if (module == nullptr) return false;
    module->playing = false;
    return true;
}

bool FakeSoundLibrary::MusicSetLooping(SoundModule* handle, bool looping) {
    Record("MusicSetLooping " + Name(handle) + " " + Number(looping));
    Module* module = ModuleOf(handle);
    if (module == nullptr) return false;
    module->looping = looping;
    return true;
}

bool FakeSoundLibrary::MusicSetPaused(SoundModule* handle, bool paused) {
    Record("MusicSetPaused " + Name(handle) + " " + Number(paused));
    Module* module = ModuleOf(handle);
    if (module == nullptr) return false;
    module->paused = paused;
    return true;
}

bool FakeSoundLibrary::MusicSetMasterVolume(SoundModule* handle, int volume) {
    Record("MusicSetMasterVolume " + Name(handle) + " " + Number(volume));
    Module* module = ModuleOf(handle);
    if (module == nullptr) return false;
    module->volume = volume;
    return true;
}

// An unknown or freed module counts as finished, so a caller waiting for the end is not held up. A
// paused module is not finished, because pausing leaves `playing` set.
bool FakeSoundLibrary::MusicIsFinished(SoundModule* handle) {
    Record("MusicIsFinished " + Name(handle));
    Module* module = ModuleOf(handle);
    return module == nullptr || !module->playing;
}

// There is one patternRows entry for each order: the default {64, 64} gives 2, with orders 0 and 1
// valid.
int FakeSoundLibrary::MusicGetNumOrders(SoundModule* handle) {
    Record("MusicGetNumOrders " + Name(handle));
    Module* module = ModuleOf(handle);
    return module != nullptr ? static_cast<int>(module->patternRows.size()) : 0;
}

// An order out of range changes nothing. A valid one restarts at row 0 but leaves the time and the
// playing state alone.
bool FakeSoundLibrary::MusicSetOrder(SoundModule* handle, int order) {
    Record("MusicSetOrder " + Name(handle) + " " + Number(order));
    Module* module = ModuleOf(handle);
    if (module == nullptr || order < 0 || order >= static_cast<int>(module->patternRows.size())) return false;
    module->order = order;
    module->row = 0;
    return true;
}

int FakeSoundLibrary::MusicGetPatternLength(SoundModule* handle, int order) {
    Record("MusicGetPatternLength " + Name(handle) + " " + Number(order));
    Module* module = ModuleOf(handle);
    if (module == nullptr || order < 0 || order >= static_cast<int>(module->patternRows.size())) return 0;
    return module->patternRows[static_cast<size_t>(order)];
}

int FakeSoundLibrary::MusicGetBPM(SoundModule* handle) {
    Record("MusicGetBPM " + Name(handle));
    Module* module = ModuleOf(handle);
    return module != nullptr ? module->bpm : 0;
}

int FakeSoundLibrary::MusicGetSpeed(SoundModule* handle) {
    Record("MusicGetSpeed " + Name(handle));
    Module* module = ModuleOf(handle);
    return module != nullptr ? module->speed : 0;
}

int FakeSoundLibrary::MusicGetTime(SoundModule* handle) {
    Record("MusicGetTime " + Name(handle));
    Module* module = ModuleOf(handle);
    return module != nullptr ? module->timeMs : 0;
}

// Answers -1 for a missing module because 0 is a valid order; MusicGetRow does the same for rows.
int FakeSoundLibrary::MusicGetOrder(SoundModule* handle) {
    Record("MusicGetOrder " + Name(handle));
    Module* module = ModuleOf(handle);
    return module != nullptr ? module->order : -1;
}

int FakeSoundLibrary::MusicGetRow(SoundModule* handle) {
    Record("MusicGetRow " + Name(handle));
    Module* module = ModuleOf(handle);
    return module != nullptr ? module->row : -1;
}

// ---- streams ----

SoundStream* FakeSoundLibrary::StreamOpen(const char* path, uint32_t mode, int offset, int length) {
    Record(std::string("StreamOpen ") + (path != nullptr ? path : "null") + " " + Hex(mode) + " " + Number(offset) +
           " " + Number(length));
    // No file is touched: any path but null opens once the library is initialised. Mode, offset
    // and length survive only in the recorded line.
    if (failLoads || !initialised || path == nullptr) return nullptr;
    Stream stream = nextStream;
    stream.path = path;
    streams.push_back(stream);
    return HandleFor<SoundStream>(streams.size() - 1);
}

bool FakeSoundLibrary::StreamClose(SoundStream* handle) {
    Record("StreamClose " + Name(handle));
    Stream* stream = StreamOf(handle);
    if (stream == nullptr) return false;
    stream->loaded = false;
    return true;
}

// Each start sets the loop count to -1, so StreamSetLoopCount has to follow this call to take
// effect. The channel argument is only recorded: streams take up no entry in `channels`, and a
// loaded stream gets 0 as its answer.
int FakeSoundLibrary::StreamPlay(int channel, SoundStream* handle) {
    Record("StreamPlay " + Number(channel) + " " + Name(handle));
    Stream* stream = StreamOf(handle);
    if (stream == nullptr) return -1;
    stream->playing = true;
    stream->timeMs = 0;
    stream->loopCount = -1;
    return 0;
}

bool FakeSoundLibrary::StreamStop(SoundStream* handle) {
    Record("StreamStop " + Name(handle));
    Stream* stream = StreamOf(handle);
    if (stream == nullptr) return false;
    stream->playing = false;
    stream->timeMs = 0;
    return true;
}

bool FakeSoundLibrary::StreamSetLoopCount(SoundStream* handle, int count) {
    Record("StreamSetLoopCount " + Name(handle) + " " + Number(count));
    Stream* stream = StreamOf(handle);
    if (stream == nullptr) return false;
    stream->loopCount = count;
    return true;
}

// An answer of 0 can also mean that the stream is closed or unknown.
int FakeSoundLibrary::StreamGetLengthMs(SoundStream* handle) {
    Record("StreamGetLengthMs " + Name(handle));
    Stream* stream = StreamOf(handle);
    return stream != nullptr ? stream->lengthMs : 0;
}

int FakeSoundLibrary::StreamGetTime(SoundStream* handle) {
    Record("StreamGetTime " + Name(handle));
    Stream* stream = StreamOf(handle);
    return stream != nullptr ? stream->timeMs : 0;
}

}  // namespace sys
