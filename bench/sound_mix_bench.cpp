// The mixer's cost: ten seconds of 44.1 kHz stereo with all 36 channels busy (looping samples of
// several rates, mono and stereo, spread across the pans), alone and with each of the three music
// tracks that the game queues for play (app/startup.cpp) from the generated data package, mixed in
// 1024-frame buffers on a thread of their own as the audio thread does. The counter "x_realtime",
// printed last, is that thread's CPU time over the ten seconds of audio it mixed (the median of
// the runs): well below 1 is what keeps the audio thread from falling behind, and what it costs
// the battery. BM_Mix36ChannelsAndPlayTracks mixes the tracks in turns, round by round, gives each
// one's figure ("x_realtime_0" and on, in the order the game queues them) and reports the
// costliest as its label and its "x_realtime"; the largest file is not the costliest to mix.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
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
// The play tracks, in the order the game queues them.
constexpr const char* kPlayTracks[] = {"music\\Vori do Reza.oxm", "music\\Duravuv.oxm", "music\\Veziziri.it"};
constexpr int kTrackCount = static_cast<int>(std::size(kPlayTracks));
std::string packagePath;

// The library with its 36 channels busy; null (and the state skipped) when the device did not open.
std::unique_ptr<sys::SdlSoundLibrary> BusyLibrary(benchmark::State& state) {
    auto library = std::make_unique<sys::SdlSoundLibrary>(false);  // the device stays paused: we mix ourselves
    if (!library->Init(kRate, 36, 0)) {
        state.SkipWithError("the dummy audio device did not open");
        return nullptr;
    }
    const int rates[] = {11025, 22050, 32000, 44100};
    std::vector<sys::SoundSample*> samples;
    for (int i = 0; i < 4; ++i) {
        const int channels = i % 2 + 1;
        std::vector<uint8_t> wav =
            soundfiles::MakeWav(rates[i], channels, soundfiles::SquareWave(rates[i] * channels / 3, 40 + 10 * i, 3000));
        samples.push_back(library->SampleLoad(-1, wav.data(), 0x8131, 0, static_cast<int>(wav.size())));
    }
    for (int i = 0; i < 36; ++i) {
        const int channel = library->PlaySound(sys::kSoundFree, samples[static_cast<size_t>(i % 4)]);
        library->SetLoopMode(channel, sys::kLoopNormal);
        library->SetPan(channel, i * 7);
        library->SetVolume(channel, 100 + i);
    }
    return library;
}

// The track's module from the package, playing in the library (false when it could not be).
bool PlayTrack(sys::SdlSoundLibrary& library, const char* name, std::vector<uint8_t>& module) {
    uint8_t* data = nullptr;
    int size = 0;
    if (packagePath.empty() || Failed(FileSystem::LoadFile(name, packagePath.c_str(), &data, &size))) return false;
    module.assign(data, data + size);
    sys::SoundModule* song = library.MusicLoadSong(module.data(), 0, static_cast<int>(module.size()), 0x8002);
    if (song == nullptr) return false;
    library.MusicPlaySong(song);
    return true;
}

// Mixes kSeconds of audio on a thread of its own, as the audio thread does: its CPU time over the
// audio's length.
double MixShare(sys::SdlSoundLibrary& library) {
    double share = 0;
    std::thread mixer([&] {
        std::vector<int16_t> buffer(2 * kBufferFrames);
        const double start = bench_support::ThreadSeconds();
        for (int done = 0; done < kRate * kSeconds; done += kBufferFrames) {
            library.Render(buffer.data(), std::min(kBufferFrames, kRate * kSeconds - done));
            benchmark::DoNotOptimize(buffer.data());
        }
        share = (bench_support::ThreadSeconds() - start) / kSeconds;
    });
    mixer.join();
    return share;
}

void Report(benchmark::State& state, const std::vector<double>& shares) {
    state.counters["cpu_ms_per_s"] = bench_support::Median(shares) * 1e3;
    state.counters["x_realtime"] = bench_support::Median(shares);
}

void BM_Mix36Channels(benchmark::State& state) {
    const std::unique_ptr<sys::SdlSoundLibrary> library = BusyLibrary(state);
    if (library == nullptr) return;
    std::vector<double> shares;
    for (auto _ : state) shares.push_back(MixShare(*library));
    Report(state, shares);
}

void BM_Mix36ChannelsAndPlayTracks(benchmark::State& state) {
    // One device opens at a time: each track gets a library of its own in its turn, set up off the
    // clock (only the mixing thread's time counts).
    std::vector<double> shares[kTrackCount];
    for (auto _ : state) {
        for (int i = 0; i < kTrackCount; ++i) {
            const std::unique_ptr<sys::SdlSoundLibrary> library = BusyLibrary(state);
            if (library == nullptr) return;
            std::vector<uint8_t> module;
            if (!PlayTrack(*library, kPlayTracks[i], module)) {
                state.SkipWithError(
                    "a play track could not be read or loaded from the data package: build the game first");
                return;
            }
            shares[i].push_back(MixShare(*library));
        }
    }
    int costliest = 0;
    for (int i = 0; i < kTrackCount; ++i) {
        const double median = bench_support::Median(shares[i]);
        state.counters["x_realtime_" + std::to_string(i)] = median;
        if (median > bench_support::Median(shares[costliest])) costliest = i;
    }
    state.SetLabel(std::string("costliest: ") + kPlayTracks[costliest]);
    Report(state, shares[costliest]);
}

BENCHMARK(BM_Mix36Channels)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix36ChannelsAndPlayTracks)->Iterations(5)->Unit(benchmark::kMillisecond);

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
