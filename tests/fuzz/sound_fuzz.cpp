// Feeds arbitrary bytes to the sound layer as a sample (WAV or Ogg Vorbis) and as a tracker
// module, then mixes a little of what loaded: nothing may read or write out of bounds, and a
// sample's sizes must agree.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/system/sdl/sdl_sound_library.h"
#include "engine/system/sound_wav.h"

namespace {

constexpr uint32_t kSampleMode = 0x8131;
constexpr uint32_t kSongMode = 0x8002;

sys::SdlSoundLibrary& Library() {
    static sys::SdlSoundLibrary* library = [] {
        auto* made = new sys::SdlSoundLibrary(false);
        made->Init(22050, 8, 0);
        return made;
    }();
    return *library;
}

}  // namespace

// libvorbisfile keeps a few bytes of a stream it gives up on while opening (its own fault, 16 bytes
// per damaged file); only that library's leaks are let through.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbisfile.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (4u << 20)) return 0;
    if (sys::SoundSample* sample = sys::DecodeSample(data, size)) {
        if (sample->channels < 1 || sample->channels > 2 || sample->rate < 1 ||
            sample->pcm.size() != static_cast<size_t>(sample->frames) * sample->channels)
            std::abort();
        delete sample;
    }
    sys::SdlSoundLibrary& library = Library();
    std::vector<uint8_t> copy(data, data + size);
    std::vector<int16_t> mixed(2 * 2048);
    if (sys::SoundSample* sample = library.SampleLoad(-1, copy.data(), kSampleMode, 0, static_cast<int>(copy.size()))) {
        library.PlaySound(sys::kSoundFree, sample);
        library.Render(mixed.data(), 2048);
        library.SampleFree(sample);
    }
    if (sys::SoundModule* module = library.MusicLoadSong(copy.data(), 0, static_cast<int>(copy.size()), kSongMode)) {
        library.MusicPlaySong(module);
        library.Render(mixed.data(), 2048);
        library.MusicFreeSong(module);
    }
    return 0;
}
