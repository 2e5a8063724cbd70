// The image surface's hot paths on a 640 x 480 frame, each beside a memcpy of the same bytes and
// beside SDL's own blitter working on the very same RGB 565 pixels: a whole frame of noise, a sheet
// of the data package's real sprites (balls and bricks), and a frame of 600 small sprites at
// scattered places, which is what the game draws.
//
// Every benchmark of our code also reports, measured in the same run with the candidates
// interleaved round by round:
//   ratio_vs_memcpy  our time / memcpy time of the frame's bytes (the floor for any full-frame
//   pass) ratio_vs_sdl     our time / SDL's time for the same operation (below 1: we are faster)
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/benchmark_main.h"
#include "bench/interleaved.h"
#include "engine/core/random.h"
#include "engine/files/file_system.h"
#include "engine/graphics/image.h"
#include "engine/resources/image_loader.h"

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

std::string packagePath;
constexpr int kScatteredSprites = 600;

// The package's real sprites: the balls and a row of bricks, each with an SDL surface over its
// pixels keyed by its top-left pixel as the game keys them, laid out side by side on a sheet the
// size of the frame, and 600 places scattered over the frame where they are drawn one by one.
struct Sprites {
    std::vector<Image> images;
    std::vector<SDL_Surface*> surfaces;
    Image sheet;
    SDL_Surface* sdlSheet = nullptr;
    struct Place {
        int sprite, x, y;
    };
    std::vector<Place> places;

    Sprites() {
        const char* const bricks[] = {"b_attract", "b_bdirt00", "b_bglass00", "b_bglow00", "b_bglowb00", "b_bglowc00"};
        std::vector<std::string> names;
        for (int i = 0; i < 16; ++i)
            names.push_back("balls\\ball00" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".bmp");
        for (const char* brick : bricks) names.push_back(std::string("bricks\\") + brick + ".bmp");
        for (const std::string& name : names) {
            Image image;
            if (packagePath.empty() || Failed(LoadImageFile(name.c_str(), &image, packagePath.c_str()))) continue;
            images.push_back(std::move(image));
        }
        sheet.Create(kWidth, kHeight);
        sheet.Fill(kColourKey);
        int x = 0, y = 0, rowHeight = 0;
        for (Image& image : images) {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels, image.width, image.height, 16,
                                                                      image.width * 2, SDL_PIXELFORMAT_RGB565);
            SDL_SetColorKey(surface, SDL_TRUE, image.GetPixel(0, 0));
            surfaces.push_back(surface);
        }
        // The sheet repeats the sprites row after row until it is full, keyed by the sheet's key.
        for (size_t i = 0; !images.empty(); i = (i + 1) % images.size()) {
            Image& image = images[i];
            if (x + image.width > kWidth) x = 0, y += rowHeight, rowHeight = 0;
            if (y + image.height > kHeight) break;
            for (int row = 0; row < image.height; ++row)
                for (int column = 0; column < image.width; ++column) {
                    const uint16_t p = image.GetPixel(column, row);
                    sheet.pixels[(y + row) * kWidth + x + column] = p == image.GetPixel(0, 0) ? kColourKey : p;
                }
            x += image.width;
            rowHeight = std::max(rowHeight, static_cast<int>(image.height));
        }
        sdlSheet =
            SDL_CreateRGBSurfaceWithFormatFrom(sheet.pixels, kWidth, kHeight, 16, kWidth * 2, SDL_PIXELFORMAT_RGB565);
        SDL_SetColorKey(sdlSheet, SDL_TRUE, kColourKey);
        ResetRandom();
        for (int i = 0; i < kScatteredSprites && !images.empty(); ++i)
            places.push_back(
                {Random() % static_cast<int>(images.size()), Random() % kWidth - 8, Random() % kHeight - 8});
    }
    ~Sprites() {
        for (SDL_Surface* surface : surfaces) SDL_FreeSurface(surface);
        SDL_FreeSurface(sdlSheet);
    }
    bool Ready() const { return !images.empty() && sdlSheet != nullptr; }
};

Sprites& TheSprites() {
    static Sprites sprites;
    return sprites;
}

void SheetBlit() {
    Frames& f = TheFrames();
    f.destination.BlitKeyed(TheSprites().sheet, 0, 0, kColourKey);
    benchmark::ClobberMemory();
}

void SdlSheetBlit() {
    SDL_BlitSurface(TheSprites().sdlSheet, nullptr, TheFrames().sdlDestination, nullptr);
    benchmark::ClobberMemory();
}

void ScatteredBlits() {
    Frames& f = TheFrames();
    Sprites& s = TheSprites();
    for (const Sprites::Place& place : s.places) {
        const Image& image = s.images[static_cast<size_t>(place.sprite)];
        f.destination.BlitKeyed(image, place.x, place.y, image.GetPixel(0, 0));
    }
    benchmark::ClobberMemory();
}

void SdlScatteredBlits() {
    Frames& f = TheFrames();
    Sprites& s = TheSprites();
    for (const Sprites::Place& place : s.places) {
        SDL_Rect at{place.x, place.y, 0, 0};
        SDL_BlitSurface(s.surfaces[static_cast<size_t>(place.sprite)], nullptr, f.sdlDestination, &at);
    }
    benchmark::ClobberMemory();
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

constexpr int kTimedRuns = 4;
using bench_support::Median;

// Runs ours, memcpy and SDL's counterpart (when there is one) in turn, round after round, so that
// all of them see the same machine state, and reports the ratios of their median times.
template <typename Ours, typename Theirs>
void ReportRatios(benchmark::State& state, Ours ours, Theirs theirs, bool hasTheirs) {
    constexpr int kRounds = 101;
    std::vector<double> ourTimes, copyTimes, theirTimes;
    for (int i = 0; i < kRounds; ++i) {
        ourTimes.push_back(bench_support::SecondsPerRun(ours, kTimedRuns));
        copyTimes.push_back(bench_support::SecondsPerRun(CopyFrame, kTimedRuns));
        if (hasTheirs) theirTimes.push_back(bench_support::SecondsPerRun(theirs, kTimedRuns));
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

void BM_SpriteSheetBlit(benchmark::State& state) {
    if (!TheSprites().Ready()) {
        state.SkipWithError("the data package's sprites could not be read: build the game first");
        return;
    }
    Run(state, SheetBlit);
    ReportRatios(state, SheetBlit, SdlSheetBlit, true);
}

void BM_ScatteredSprites(benchmark::State& state) {
    if (!TheSprites().Ready()) {
        state.SkipWithError("the data package's sprites could not be read: build the game first");
        return;
    }
    Run(state, ScatteredBlits);
    ReportRatios(state, ScatteredBlits, SdlScatteredBlits, true);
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
BENCHMARK(BM_SpriteSheetBlit);
BENCHMARK(BM_ScatteredSprites);
BENCHMARK(BM_Fill);
BENCHMARK(BM_SdlFill);
BENCHMARK(BM_TranslucentFill);

}  // namespace

// Our blit against SDL's from the same destination: false (and why on stderr) when they differ in
// more than `tolerance` levels of any channel.
template <typename Ours, typename Theirs>
bool SameAsSdl(const char* what, Ours ours, Theirs theirs, int tolerance) {
    Frames& f = TheFrames();
    Image start;
    start.CopyFrom(f.destination);
    ours();
    Image mine;
    mine.CopyFrom(f.destination);
    std::memcpy(f.destination.pixels, start.pixels, kFrameBytes);
    theirs();
    int worst = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const int a = mine.pixels[i], b = f.destination.pixels[i];
        worst = std::max({worst, std::abs((a >> 11) - (b >> 11)), std::abs(((a >> 5) & 63) - ((b >> 5) & 63)),
                          std::abs((a & 31) - (b & 31))});
    }
    std::memcpy(f.destination.pixels, start.pixels, kFrameBytes);
    if (worst > tolerance) std::fprintf(stderr, "%s: ours and SDL's differ by up to %d levels\n", what, worst);
    return worst <= tolerance;
}

// Before timing anything: our blitters and SDL's must produce the same frame, or the comparison
// would be between different work. SDL blends translucent pixels by its own rounding, which may
// differ from ours by a level.
int main(int argc, char** argv) {
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", failed);
    const std::filesystem::path package = self.parent_path().parent_path() / "demo.zip";
    if (!failed && std::filesystem::exists(package)) packagePath = package.string();
    FileSystem::EnableZipPackages(true);
    Frames& f = TheFrames();
    f.UseSdlKey();
    bool same = SameAsSdl("keyed blits", KeyedBlit, SdlBlit, 0);
    if (TheSprites().Ready()) {
        same = SameAsSdl("the sprite sheet", SheetBlit, SdlSheetBlit, 0) && same;
        same = SameAsSdl("scattered sprites", ScatteredBlits, SdlScatteredBlits, 0) && same;
    }
    f.UseSdlAlpha();
    same = SameAsSdl("alpha blits", AlphaBlit, SdlBlit, 1) && same;
    if (!same) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const int status = bench_support::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return status;
}
