// The mixer's cost: one second of 44.1 kHz stereo with all 36 channels busy (looping samples of
// several rates, mono and stereo, spread across the pans) plus a tracker module, mixed in 1024-frame
// buffers as the audio thread does. The counter "x_realtime" is the time that second took over one
// second: well below 1 is what keeps the audio thread from falling behind.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/system/sdl_sound_library.h"
#include "tests/support/sound_files.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;

void MixOneSecond(benchmark::State& state, bool withModule) {
    sys::SdlSoundLibrary library(false);  // the device stays paused: we mix ourselves
    if (!library.Init(kRate, 36, 0)) {
        state.SkipWithError("the dummy audio device did not open");
        return;
    }
    std::vector<sys::SoundSample*> samples;
    const int rates[] = {11025, 22050, 32000, 44100};
    for (int i = 0; i < 4; ++i) {
        const int channels = i % 2 + 1;
        std::vector<uint8_t> wav =
            soundfiles::MakeWav(rates[i], channels, soundfiles::SquareWave(rates[i] * channels / 3, 40 + 10 * i, 3000));
        samples.push_back(library.SampleLoad(-1, wav.data(), 0x8131, 0, static_cast<int>(wav.size())));
    }
    for (int i = 0; i < 36; ++i) {
        const int channel = library.PlaySound(sys::kSoundFree, samples[static_cast<size_t>(i % 4)]);
        library.SetLoopMode(channel, sys::kLoopNormal);
        library.SetPan(channel, i * 7);
        library.SetVolume(channel, 100 + i);
    }
    if (withModule) {
        std::vector<uint8_t> xm =
            soundfiles::MakeXm({.orders = 4, .rows = 64, .speed = 3, .bpm = 140, .noteEveryRows = 2});
        sys::SoundModule* module = library.MusicLoadSong(xm.data(), 0, static_cast<int>(xm.size()), 0x8002);
        library.MusicPlaySong(module);
    }

    std::vector<int16_t> buffer(2 * kBufferFrames);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int done = 0; done < kRate; done += kBufferFrames) {
            library.Render(buffer.data(), done + kBufferFrames <= kRate ? kBufferFrames : kRate - done);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["x_realtime"] = seconds / static_cast<double>(state.iterations());
}

void BM_Mix36Channels(benchmark::State& state) { MixOneSecond(state, false); }
void BM_Mix36ChannelsAndModule(benchmark::State& state) { MixOneSecond(state, true); }

BENCHMARK(BM_Mix36Channels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix36ChannelsAndModule)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Nothing is heard: the dummy driver opens a device that is never started.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
