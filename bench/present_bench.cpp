// The present path of the direct display: a 640 by 480 back buffer turned into the simulated
// handheld's portrait frame buffer and from there into the window's texture, beside a plain memcpy
// of the same bytes. The counter "x_memcpy" is the present's time over memcpy's, measured in the
// same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/headless_display.h"
#include "engine/platform/application.h"
#include "engine/system/device.h"
#include "engine/system/window.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
double memcpyNanoseconds = 0;

double NanosecondsPerIteration(std::chrono::steady_clock::duration total, benchmark::State& state) {
    return std::chrono::duration<double, std::nano>(total).count() / static_cast<double>(state.iterations());
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint16_t> source(kWidth * kHeight, 0x1234), target(kWidth * kHeight);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size() * 2);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    memcpyNanoseconds = NanosecondsPerIteration(std::chrono::steady_clock::now() - start, state);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size() * 2));
}

// The window and the display live from main's start to its end.
GapiDisplay* display = nullptr;

void Present(benchmark::State& state, uint32_t flags) {
    if (!display || !display->open) {
        state.SkipWithError("the frame-buffer display did not open");
        return;
    }
    std::vector<uint16_t> backBuffer(kWidth * kHeight);
    for (size_t i = 0; i < backBuffer.size(); ++i) backBuffer[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
    std::vector<uint16_t> shadow(backBuffer.size(), 0);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Every pixel changes each frame, so the changed-pixel test saves nothing here.
        backBuffer[0] ^= 1;
        display->Present(backBuffer.data(), kWidth, kHeight, flags, -1, -1, -1, -1, shadow.data());
    }
    double ns = NanosecondsPerIteration(std::chrono::steady_clock::now() - start, state);
    if (memcpyNanoseconds > 0) state.counters["x_memcpy"] = ns / memcpyNanoseconds;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(backBuffer.size() * 2));
}

void BM_PresentNoCompare(benchmark::State& state) { Present(state, PresentFlag::NoCompare); }
void BM_PresentWithShadow(benchmark::State& state) { Present(state, 0); }

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_PresentNoCompare);
BENCHMARK(BM_PresentWithShadow);

}  // namespace

int main(int argc, char** argv) {
    // Measured off screen: the dummy video driver never waits for the display.
    return bench_support::RunBenchmarksWithDisplay(argc, argv, "Present Bench WndCls", "Present Bench", &display);
}
