#pragma once

// Timing candidates against a reference in the same run: the candidates take turns round by round,
// so that every one of them sees the same machine state (other programs, the clock's speed, the
// caches), and each reports the median of its rounds.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace bench_support {

inline double Median(std::vector<double> times) {
    if (times.empty()) return 0.0;
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
    return times[times.size() / 2];
}

// Seconds per call of op: one untimed call brings its memory into the state a steady loop of it
// would see, then `runs` calls are timed.
template <typename Op>
double SecondsPerRun(Op&& op, int runs) {
    op();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) op();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

// The calling thread's CPU time so far, in seconds: what a loaded machine disturbs less than the
// wall clock, since time the thread spends waiting for a core does not count.
inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// As SecondsPerRun, in the thread's CPU time.
template <typename Op>
double ThreadSecondsPerRun(Op&& op, int runs) {
    op();
    const double start = ThreadSeconds();
    for (int i = 0; i < runs; ++i) op();
    return (ThreadSeconds() - start) / runs;
}

// The median seconds per call of each candidate over `rounds` rounds of `runs` calls each.
inline std::vector<double> InterleavedMedians(const std::vector<std::function<void()>>& candidates, int rounds,
                                              int runs) {
    std::vector<std::vector<double>> times(candidates.size());
    for (int round = 0; round < rounds; ++round)
        for (size_t i = 0; i < candidates.size(); ++i) times[i].push_back(SecondsPerRun(candidates[i], runs));
    std::vector<double> medians;
    for (const std::vector<double>& t : times) medians.push_back(Median(t));
    return medians;
}

}  // namespace bench_support
