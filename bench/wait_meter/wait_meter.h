#pragma once

// What the wait meter, preloaded into the game by a benchmark, counts of the game's main thread:
// the processor time the thread spends inside its sleeps, and how many sleeps there were. Frame
// work is then the thread's processor time less its waits, measured in the very run it is about.
//
// The meter writes the counts into the file that the environment variable below names (made by
// the benchmark, at least sizeof(WaitMeterRecord) long), mapped shared, so that the benchmark reads
// them while the game runs.
#include <atomic>
#include <cstdint>

namespace wait_meter {

constexpr const char* kFileVariable = "GLIMMERBALL_WAIT_METER";

struct WaitMeterRecord {
    std::atomic<int64_t> waitNanoseconds{0};  // the main thread's processor time inside sleeps
    std::atomic<int64_t> waits{0};
};
static_assert(std::atomic<int64_t>::is_always_lock_free, "the record is shared between processes");

}  // namespace wait_meter
