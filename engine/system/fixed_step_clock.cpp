/*
 * Tick count, performance counter and calendar time all come from one microsecond total, worked
 * out from the frame and sleep counts, so they agree with one another and reading them moves
 * nothing.
 */
#include "engine/system/fixed_step_clock.h"

#include <ctime>

namespace sys {
namespace {

constexpr int64_t kStartEpochSeconds = 1767225600 + 12 * 3600;  // 2026-01-01 12:00:00 UTC

}  // namespace

// Multiplying before dividing keeps the rounding from adding up: one frame gives 16666, three give
// 50000 rather than 49998.
uint64_t FixedStepClock::ElapsedMicroseconds() const { return frames_ * 1'000'000 / 60 + sleptMilliseconds_ * 1000; }

bool FixedStepClock::QueryPerformanceFrequency(int64_t& out) {
    out = 1'000'000;
    return true;
}

bool FixedStepClock::QueryPerformanceCounter(int64_t& out) {
    out = static_cast<int64_t>(ElapsedMicroseconds());
    return true;
}

uint32_t FixedStepClock::GetTickCount() { return static_cast<uint32_t>(ElapsedMicroseconds() / 1000); }

// A zero sleep still counts 1 ms, so a loop that polls the time with Sleep(0) gets on.
void FixedStepClock::Sleep(uint32_t milliseconds) { sleptMilliseconds_ += milliseconds == 0 ? 1 : milliseconds; }

TimeRecord FixedStepClock::GetSystemTime() {
    const uint64_t elapsed = ElapsedMicroseconds();
    const time_t seconds = static_cast<time_t>(kStartEpochSeconds + static_cast<int64_t>(elapsed / 1'000'000));
    struct tm parts {};
    gmtime_r(&seconds, &parts);
    return ToTimeRecord(parts, static_cast<uint16_t>(elapsed / 1000 % 1000));
}

TimeRecord FixedStepClock::GetLocalTime() { return GetSystemTime(); }

}  // namespace sys
