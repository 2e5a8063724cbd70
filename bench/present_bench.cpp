// The present path of the direct display: a 640 by 480 back buffer presented into the simulated
// handheld's portrait frame buffer and shown upright in the window, up to the upload into the
// window's texture, timed in turns with a memcpy of the same 600 KB round by round (medians). The
// window shows the frame buffer turned straight back, so the picture goes to it unturned; the turns
// are what other screens take (tests/platform prove both roads leave the same picture).
//
// The measured path stops at the texture upload; SDL's own drawing and showing of the uploaded
// picture is measured apart ("BM_SdlDrawing"). Cases: without the changed-pixel test; with it and
// every pixel changed each frame (two different frames in turn); with it and an unchanged frame.
// Counters: "ms" per present and "x_memcpy", its time over the memcpy's, printed last.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/headless_display.h"
#include "bench/interleaved.h"
#include "engine/platform/application.h"
#include "engine/system/sdl/sdl_window.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr size_t kPixels = size_t{kWidth} * kHeight;
constexpr int kRounds = 51;
constexpr int kRunsPerRound = 10;

// The window and the display live from main's start to its end.
GapiDisplay* display = nullptr;

struct Frames {
    std::vector<uint16_t> first = std::vector<uint16_t>(kPixels);
    std::vector<uint16_t> second = std::vector<uint16_t>(kPixels);
    std::vector<uint16_t> shadow = std::vector<uint16_t>(kPixels, 0);
    std::vector<uint16_t> copyTarget = std::vector<uint16_t>(kPixels);
    Frames() {
        // The second frame differs from the first in every pixel.
        for (size_t i = 0; i < kPixels; ++i) {
            first[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
            second[i] = static_cast<uint16_t>(~first[i]);
        }
    }
};

Frames& TheFrames() {
    static Frames frames;
    return frames;
}

void CopyFrame() {
    Frames& f = TheFrames();
    std::memcpy(f.copyTarget.data(), f.first.data(), kPixels * sizeof(uint16_t));
    benchmark::DoNotOptimize(f.copyTarget.data());
    benchmark::ClobberMemory();
}

// Reports the present's median time beside the memcpy's, measured in turns.
template <typename Op>
void Measure(benchmark::State& state, Op present) {
    if (!display || !display->open) {
        state.SkipWithError("the frame-buffer display did not open");
        return;
    }
    sys::sdl::SetPictureDrawing(false);
    std::vector<double> medians;
    for (auto _ : state) medians = bench_support::InterleavedMedians({present, CopyFrame}, kRounds, kRunsPerRound);
    sys::sdl::SetPictureDrawing(true);
    state.counters["ms"] = medians[0] * 1e3;
    state.counters["memcpy_ms"] = medians[1] * 1e3;
    state.counters["x_memcpy"] = medians[0] / medians[1];
}

void BM_PresentNoCompare(benchmark::State& state) {
    bool odd = false;
    Measure(state, [&] {
        Frames& f = TheFrames();
        odd = !odd;
        display->Present(odd ? f.first.data() : f.second.data(), kWidth, kHeight, PresentFlag::NoCompare, -1, -1, -1,
                         -1, f.shadow.data());
    });
}

void BM_PresentWithShadowAllChanged(benchmark::State& state) {
    bool odd = false;
    Measure(state, [&] {
        Frames& f = TheFrames();
        odd = !odd;
        display->Present(odd ? f.first.data() : f.second.data(), kWidth, kHeight, 0, -1, -1, -1, -1, f.shadow.data());
    });
}

void BM_PresentWithShadowUnchanged(benchmark::State& state) {
    Measure(state, [&] {
        Frames& f = TheFrames();
        display->Present(f.first.data(), kWidth, kHeight, 0, -1, -1, -1, -1, f.shadow.data());
    });
}

// SDL's part: drawing the uploaded picture into the window and showing it.
void BM_SdlDrawing(benchmark::State& state) {
    Measure(state, [] { sys::sdl::ShowPicture(); });
}

BENCHMARK(BM_PresentNoCompare)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentWithShadowAllChanged)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentWithShadowUnchanged)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlDrawing)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Measured off screen: the dummy video driver never waits for the display.
    return bench_support::RunBenchmarksWithDisplay(argc, argv, "Present Bench WndCls", "Present Bench", &display);
}
