// The image surface's hot paths on a 640 x 480 frame, each beside a memcpy of the same bytes and
// beside SDL's own blitter working on the very same RGB 565 pixels.
//
// Every benchmark of our code also reports, measured in the same run with the candidates
// interleaved round by round:
//   ratio_vs_memcpy  our time / memcpy time of the frame's bytes (the floor for any full-frame
//   pass) ratio_vs_sdl     our time / SDL's time for the same operation (below 1: we are faster)
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/random.h"
#include "engine/graphics/image.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr size_t kFrameBytes = size_t{kWidth} * kHeight * 2;
constexpr uint8_t kAlpha = 128;
constexpr uint16_t kFillColour = 0x39E7;

// One set of pictures shared by every benchmark: a sprite sheet-like source with about a quarter
// of its pixels keyed out, a destination, and SDL surfaces over the same memory.
struct Frames {
    Image source;
    Image destination;
    std::vector<uint16_t> copyTarget = std::vector<uint16_t>(size_t{kWidth} * kHeight);
    SDL_Surface* sdlSource = nullptr;
    SDL_Surface* sdlDestination = nullptr;

    Frames() {
        ResetRandom();
        source.Create(kWidth, kHeight);
        destination.Create(kWidth, kHeight);
        for (int i = 0; i < kWidth * kHeight; ++i) {
            const uint16_t colour = static_cast<uint16_t>(Random() << 1 | (Random() & 1));
            source.pixels[i] = Random() % 4 == 0 ? kColourKey : (colour == kColourKey ? 0 : colour);
            destination.pixels[i] = static_cast<uint16_t>(Random() << 1);
        }
        sdlSource =
            SDL_CreateRGBSurfaceWithFormatFrom(source.pixels, kWidth, kHeight, 16, kWidth * 2, SDL_PIXELFORMAT_RGB565);
        sdlDestination = SDL_CreateRGBSurfaceWithFormatFrom(destination.pixels, kWidth, kHeight, 16, kWidth * 2,
                                                            SDL_PIXELFORMAT_RGB565);
        if (!sdlSource || !sdlDestination) std::fprintf(stderr, "SDL surfaces: %s\n", SDL_GetError());
    }
    ~Frames() {
        SDL_FreeSurface(sdlSource);
        SDL_FreeSurface(sdlDestination);
    }

    void UseSdlKey() {
        SDL_SetColorKey(sdlSource, SDL_TRUE, kColourKey);
        SDL_SetSurfaceAlphaMod(sdlSource, 255);
        SDL_SetSurfaceBlendMode(sdlSource, SDL_BLENDMODE_NONE);
    }
    void UseSdlAlpha() {
        SDL_SetColorKey(sdlSource, SDL_FALSE, 0);
        SDL_SetSurfaceBlendMode(sdlSource, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(sdlSource, kAlpha);
    }
};

Frames& TheFrames() {
    static Frames frames;
    return frames;
}

void CopyFrame() {
    Frames& f = TheFrames();
    std::memcpy(f.copyTarget.data(), f.source.pixels, kFrameBytes);
    benchmark::DoNotOptimize(f.copyTarget.data());
    benchmark::ClobberMemory();
}

void KeyedBlit() {
    Frames& f = TheFrames();
    f.destination.BlitKeyed(f.source, 0, 0, kColourKey);
    benchmark::ClobberMemory();
}

void AlphaBlit() {
    Frames& f = TheFrames();
    f.destination.BlitAlpha(f.source, 0, 0, kAlpha);
    benchmark::ClobberMemory();
}

void FillFrame() {
    Frames& f = TheFrames();
    f.destination.FillRect(0, 0, kWidth, kHeight, kFillColour, 255);
    benchmark::ClobberMemory();
}

void TranslucentFill() {
    Frames& f = TheFrames();
    f.destination.FillRect(0, 0, kWidth, kHeight, kFillColour, kAlpha);
    benchmark::ClobberMemory();
}

void SdlBlit() {
    Frames& f = TheFrames();
    SDL_BlitSurface(f.sdlSource, nullptr, f.sdlDestination, nullptr);
    benchmark::ClobberMemory();
}

void SdlFill() {
    Frames& f = TheFrames();
    SDL_FillRect(f.sdlDestination, nullptr, kFillColour);
    benchmark::ClobberMemory();
}

// One candidate's time per operation: a first, untimed run brings its memory into the state a
// steady loop of it would see, then a few runs are timed.
template <typename Op>
double SecondsPerRun(Op op) {
    constexpr int kTimedRuns = 4;
    op();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kTimedRuns; ++i) op();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kTimedRuns;
}

double Median(std::vector<double>& times) {
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// Runs ours, memcpy and SDL's counterpart (when there is one) in turn, round after round, so that
// all of them see the same machine state, and reports the ratios of their median times.
template <typename Ours, typename Theirs>
void ReportRatios(benchmark::State& state, Ours ours, Theirs theirs, bool hasTheirs) {
    constexpr int kRounds = 101;
    std::vector<double> ourTimes, copyTimes, theirTimes;
    for (int i = 0; i < kRounds; ++i) {
        ourTimes.push_back(SecondsPerRun(ours));
        copyTimes.push_back(SecondsPerRun(CopyFrame));
        if (hasTheirs) theirTimes.push_back(SecondsPerRun(theirs));
    }
    const double ourMedian = Median(ourTimes);
    state.counters["ratio_vs_memcpy"] = ourMedian / Median(copyTimes);
    if (hasTheirs) state.counters["ratio_vs_sdl"] = ourMedian / Median(theirTimes);
}

template <typename Op>
void Run(benchmark::State& state, Op op) {
    for (auto _ : state) op();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFrameBytes));
}

void BM_Memcpy(benchmark::State& state) { Run(state, CopyFrame); }

void BM_KeyedBlit(benchmark::State& state) {
    TheFrames().UseSdlKey();
    Run(state, KeyedBlit);
    ReportRatios(state, KeyedBlit, SdlBlit, true);
}

void BM_SdlKeyedBlit(benchmark::State& state) {
    TheFrames().UseSdlKey();
    Run(state, SdlBlit);
}

void BM_AlphaBlit(benchmark::State& state) {
    TheFrames().UseSdlAlpha();
    Run(state, AlphaBlit);
    ReportRatios(state, AlphaBlit, SdlBlit, true);
}

void BM_SdlAlphaBlit(benchmark::State& state) {
    TheFrames().UseSdlAlpha();
    Run(state, SdlBlit);
}

void BM_Fill(benchmark::State& state) {
    Run(state, FillFrame);
    ReportRatios(state, FillFrame, SdlFill, true);
}

void BM_SdlFill(benchmark::State& state) { Run(state, SdlFill); }

// SDL has no translucent fill of a surface; only the memcpy floor applies.
void BM_TranslucentFill(benchmark::State& state) {
    Run(state, TranslucentFill);
    ReportRatios(state, TranslucentFill, TranslucentFill, false);
}

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_KeyedBlit);
BENCHMARK(BM_SdlKeyedBlit);
BENCHMARK(BM_AlphaBlit);
BENCHMARK(BM_SdlAlphaBlit);
BENCHMARK(BM_Fill);
BENCHMARK(BM_SdlFill);
BENCHMARK(BM_TranslucentFill);

}  // namespace

// Before timing anything: both keyed blitters must produce the same frame, or the comparison
// would be between different work.
int main(int argc, char** argv) {
    Frames& f = TheFrames();
    f.UseSdlKey();
    Image ours;
    ours.CopyFrom(f.destination);
    ours.BlitKeyed(f.source, 0, 0, kColourKey);
    SDL_BlitSurface(f.sdlSource, nullptr, f.sdlDestination, nullptr);
    if (std::memcmp(ours.pixels, f.destination.pixels, kFrameBytes) != 0) {
        std::fprintf(stderr, "keyed blits differ between our blitter and SDL's\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
