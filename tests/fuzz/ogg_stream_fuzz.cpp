// Feeds arbitrary bytes to the music streams' path: the file is opened as a stream (not decoded
// whole, as samples are), its decoder thread fills the ring, and the mixer takes a few seconds of it
// at an output rate of its own, looping once. Nothing may read or write out of bounds, hang, or
// mix anything but finite numbers.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/sound_stream.h"
#include "tests/fuzz/memory_file.h"

// libvorbisfile keeps a few bytes of a stream it gives up on while opening (its own fault, 16 bytes
// per damaged file); only that library's leaks are let through.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbisfile.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    // The stream reads a file by its name.
    const MemoryFile file("stream.ogg", data, size);
    if (!file.IsOpen()) return 0;
    const std::string path = file.Path();
    std::unique_ptr<sys::SoundStream> stream(sys::SoundStream::Open(path.c_str()));
    if (stream) {
        stream->SetLoopCount(1);
        stream->Start();
        stream->SetPlaying(true);
        if (stream->LengthMs() < 0 || stream->Bytes() == 0) std::abort();
        std::vector<float> mix(2 * 1024);
        for (int turn = 0; turn < 64 && stream->IsPlaying(); ++turn) {
            std::fill(mix.begin(), mix.end(), 0.0f);
            stream->MixInto(mix.data(), 1024, turn % 2 == 0 ? 44100 : 22050);
            for (float value : mix) {
                if (!std::isfinite(value)) std::abort();
            }
            if (stream->TimeMs() < 0) std::abort();
        }
        stream->StopDecoder();
    }
    return 0;
}
