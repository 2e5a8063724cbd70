// The mixer's cost: ten seconds of 44.1 kHz stereo with all 36 channels busy (looping samples of
// several rates, mono and stereo, spread across the pans), alone and with the game's largest music
// module from the generated data package, mixed in 1024-frame buffers on a thread of their own as
// the audio thread does. The counter "x_realtime", printed last, is that thread's CPU time over the
// ten seconds of audio it mixed (the median of the runs): well below 1 is what keeps the audio
// thread from falling behind, and what it costs the battery.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/interleaved.h"
#include "engine/files/file_system.h"
#include "engine/system/sdl/sdl_sound_library.h"
#include "tests/support/sound_files.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;
constexpr int kSeconds = 10;
// The game's largest module.
constexpr const char* kModuleName = "music\\Vori do Reza.oxm";
std::string packagePath;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void MixSeconds(benchmark::State& state, bool withModule) {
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
    std::vector<uint8_t> module;
    if (withModule) {
        uint8_t* data = nullptr;
        int size = 0;
        if (packagePath.empty() || Failed(FileSystem::LoadFile(kModuleName, packagePath.c_str(), &data, &size))) {
            state.SkipWithError("the data package's largest module could not be read: build the game first");
            return;
        }
        module.assign(data, data + size);
        sys::SoundModule* song = library.MusicLoadSong(module.data(), 0, static_cast<int>(module.size()), 0x8002);
        if (song == nullptr) {
            state.SkipWithError("the module did not load");
            return;
        }
        library.MusicPlaySong(song);
    }

    std::vector<double> shares;
    for (auto _ : state) {
        std::thread mixer([&] {
            std::vector<int16_t> buffer(2 * kBufferFrames);
            const double start = ThreadSeconds();
            for (int done = 0; done < kRate * kSeconds; done += kBufferFrames) {
                library.Render(buffer.data(), std::min(kBufferFrames, kRate * kSeconds - done));
                benchmark::DoNotOptimize(buffer.data());
            }
            shares.push_back((ThreadSeconds() - start) / kSeconds);
        });
        mixer.join();
    }
    state.counters["cpu_ms_per_s"] = bench_support::Median(shares) * 1e3;
    state.counters["x_realtime"] = bench_support::Median(shares);
}

void BM_Mix36Channels(benchmark::State& state) { MixSeconds(state, false); }
void BM_Mix36ChannelsAndModule(benchmark::State& state) { MixSeconds(state, true); }

BENCHMARK(BM_Mix36Channels)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix36ChannelsAndModule)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Nothing is heard: the dummy driver opens a device that is never started.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", failed);
    const std::filesystem::path package = self.parent_path().parent_path() / "demo.zip";
    if (!failed && std::filesystem::exists(package)) packagePath = package.string();
    FileSystem::EnableZipPackages(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
