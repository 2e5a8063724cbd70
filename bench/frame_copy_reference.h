#pragma once

// The reference that the benchmarks measuring the running game from outside set its CPU time
// beside: the share of one core that copying the game's 640 by 480 RGB 565 frame sixty times a
// second takes ("the frame's copy at 60 Hz"), timed in the benchmark's own thread while the game
// runs, so that both meet the same machine (its cores' speed, its memory, whatever else runs
// there). It is that frame at every window scale, not the window's surface (1280 by 960 by 4
// bytes, 4.9 MB, at scale 2): the one copy the game's frames all have in common. A share of a core
// read on one machine says little of another; the game's share over this reference carries further.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "bench/interleaved.h"

namespace bench_support {

constexpr int kFrameCopyWidth = 640;
constexpr int kFrameCopyHeight = 480;
constexpr int kFrameCopiesPerSecond = 60;

// Waits `duration` of wall time, copying the frame once every sixtieth of a second meanwhile, as the
// game meets its frames: after a sleep, with the buffers gone from the caches as far as others' work
// took them. Each copy is timed in this thread's CPU time; the median copy times sixty is the copy's
// share of a core at 60 Hz.
inline double FrameCopyShareDuring(std::chrono::steady_clock::duration duration) {
    std::vector<uint16_t> from(static_cast<size_t>(kFrameCopyWidth) * kFrameCopyHeight, 0x1234);
    std::vector<uint16_t> to(from.size());
    std::vector<double> copies;
    const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / kFrameCopiesPerSecond));
    const auto end = std::chrono::steady_clock::now() + duration;
    for (auto next = std::chrono::steady_clock::now(); next < end; next += step) {
        std::this_thread::sleep_until(next);
        const double start = ThreadSeconds();
        std::memcpy(to.data(), from.data(), to.size() * sizeof(uint16_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        copies.push_back(ThreadSeconds() - start);
    }
    std::this_thread::sleep_until(end);
    return Median(copies) * kFrameCopiesPerSecond;
}

}  // namespace bench_support
