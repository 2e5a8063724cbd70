// The mixer's cost: ten seconds of 44.1 kHz stereo with all 36 channels busy (looping samples of
// several rates, mono and stereo, spread across the pans), alone and with each of the three music
// tracks that the game queues for play (app/startup.cpp) from the generated data package, mixed in
// 1024-frame buffers on a thread of their own as the audio thread does. The counter "x_realtime",
// printed last, is that thread's CPU time over the ten seconds of audio it mixed (the median of
// the runs): well below 1 is what keeps the audio thread from falling behind, and what it costs
// the battery. BM_Mix36ChannelsAndPlayTracks mixes the tracks in turns, round by round, gives each
// one's figure ("x_realtime_0" and on, in the order the game queues them) and reports the
// costliest as its label and its "x_realtime"; the largest file is not the costliest to mix.
//
// A share of a core read on one machine says little of another, so each benchmark also times, in
// turns with its mixes and on a thread of its own the same way, a reference over the same audio:
// the plainest mix of 36 channels ("sum_ms_per_s"), each channel's 16-bit stereo frames, already at
// the output rate, scaled by a gain and summed into float buffers of 1024 frames that are then
// clamped into 16 bits, with no resampling, panning or music. "x_sum", printed last, is the mixer's
// time over the reference's (the costliest track's, with the tracks): the figure that carries from
// machine to machine.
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

#include "bench/benchmark_main.h"
#include "bench/interleaved.h"
#include "engine/files/file_system.h"
#include "engine/system/sdl/sdl_sound_library.h"
#include "tests/support/sound_files.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;
constexpr int kSeconds = 10;
constexpr int kChannels = 36;
// The play tracks, in the order the game queues them.
constexpr const char* kPlayTracks[] = {"music\\Vori do Reza.oxm", "music\\Duravuv.oxm", "music\\Veziziri.it"};
constexpr int kTrackCount = static_cast<int>(std::size(kPlayTracks));
std::string packagePath;

// The library with its 36 channels busy; null (and the state skipped) when the device did not open.
std::unique_ptr<sys::SdlSoundLibrary> BusyLibrary(benchmark::State& state) {
    auto library = std::make_unique<sys::SdlSoundLibrary>(false);  // the device stays paused: we mix ourselves
    if (!library->Init(kRate, kChannels, 0)) {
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
    for (int i = 0; i < kChannels; ++i) {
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

// The reference's sources: four sounds of 16 buffers' length (64 KB each, about what the busy
// channels' four samples take), which the 36 channels read at offsets of their own.
constexpr int kSumSources = 4;
constexpr int kSumSourceFrames = 16 * kBufferFrames;

// The reference over kSeconds of audio, on a thread of its own as MixShare: its CPU time over the
// audio's length.
double PlainSumShare() {
    std::vector<std::vector<int16_t>> sources(kSumSources, std::vector<int16_t>(2 * kSumSourceFrames));
    for (int i = 0; i < kSumSources; ++i)
        for (size_t n = 0; n < sources[static_cast<size_t>(i)].size(); ++n)
            sources[static_cast<size_t>(i)][n] = static_cast<int16_t>((n * (2654435761u + 2u * i)) >> 17);
    double share = 0;
    std::thread summer([&] {
        std::vector<float> mix(2 * kBufferFrames);
        std::vector<int16_t> buffer(2 * kBufferFrames);
        int positions[kChannels];
        for (int c = 0; c < kChannels; ++c) positions[c] = (c * 5 * kBufferFrames) % kSumSourceFrames;
        const double start = bench_support::ThreadSeconds();
        for (int done = 0; done < kRate * kSeconds; done += kBufferFrames) {
            const int frames = std::min(kBufferFrames, kRate * kSeconds - done);
            std::fill(mix.begin(), mix.end(), 0.0f);
            for (int c = 0; c < kChannels; ++c) {
                const int16_t* from = sources[static_cast<size_t>(c % kSumSources)].data() + 2 * positions[c];
                const float gain = static_cast<float>(100 + c) / (255.0f * 32768.0f);
                for (int n = 0; n < 2 * frames; ++n) mix[static_cast<size_t>(n)] += static_cast<float>(from[n]) * gain;
                positions[c] = (positions[c] + kBufferFrames) % kSumSourceFrames;
            }
            for (int n = 0; n < 2 * frames; ++n)
                buffer[static_cast<size_t>(n)] =
                    static_cast<int16_t>(std::clamp(mix[static_cast<size_t>(n)], -1.0f, 1.0f) * 32767.0f);
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        }
        share = (bench_support::ThreadSeconds() - start) / kSeconds;
    });
    summer.join();
    return share;
}

void Report(benchmark::State& state, const std::vector<double>& shares, const std::vector<double>& sums) {
    const double mixed = bench_support::Median(shares), summed = bench_support::Median(sums);
    state.counters["cpu_ms_per_s"] = mixed * 1e3;
    state.counters["x_realtime"] = mixed;
    state.counters["sum_ms_per_s"] = summed * 1e3;
    state.counters["x_sum"] = summed > 0 ? mixed / summed : 0;
}

void BM_Mix36Channels(benchmark::State& state) {
    const std::unique_ptr<sys::SdlSoundLibrary> library = BusyLibrary(state);
    if (library == nullptr) return;
    std::vector<double> shares, sums;
    for (auto _ : state) {
        shares.push_back(MixShare(*library));
        sums.push_back(PlainSumShare());
    }
    Report(state, shares, sums);
}

void BM_Mix36ChannelsAndPlayTracks(benchmark::State& state) {
    // One device opens at a time: each track gets a library of its own in its turn, set up off the
    // clock (only the mixing thread's time counts).
    std::vector<double> shares[kTrackCount], sums;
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
        sums.push_back(PlainSumShare());
    }
    int costliest = 0;
    for (int i = 0; i < kTrackCount; ++i) {
        const double median = bench_support::Median(shares[i]);
        state.counters["x_realtime_" + std::to_string(i)] = median;
        if (median > bench_support::Median(shares[costliest])) costliest = i;
    }
    state.SetLabel(std::string("costliest: ") + kPlayTracks[costliest]);
    Report(state, shares[costliest], sums);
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
    return bench_support::BenchmarkMain(argc, argv);
}
