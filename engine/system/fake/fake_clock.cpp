/*
 * Moves a tick count and a performance counter forward from one shared step in fine time units.
 * Sleeps and presented frames end in that same step, so both readings advance together. Each keeps
 * its own remainder, so many small steps lose no time.
 */
#include "engine/system/fake/fake_clock.h"

#include <cmath>

namespace sys {

void ManualClock::Advance(uint32_t milliseconds) { AdvanceUnits(uint64_t{milliseconds} * (kUnitsPerSecond / 1000)); }

void ManualClock::AdvanceMicroseconds(uint64_t microseconds) {
    AdvanceUnits(microseconds * (kUnitsPerSecond / 1'000'000));
}

void ManualClock::AdvanceUnits(uint64_t units) {
    constexpr uint64_t kUnitsPerMillisecond = kUnitsPerSecond / 1000;
    // One frame is 1,000,000 units, or 16 ms with 40,000 left over; three frames make exactly 50
    // ms.
    tickRemainder_ += units;
    tickCount += static_cast<uint32_t>(tickRemainder_ / kUnitsPerMillisecond);  // wraps like the real one
    tickRemainder_ %= kUnitsPerMillisecond;

    counterRemainder_ += static_cast<double>(units) * static_cast<double>(frequency) * counterSpeed /
                         static_cast<double>(kUnitsPerSecond);
    const double wholeCounts = std::floor(counterRemainder_);
    counter += static_cast<int64_t>(wholeCounts);
    counterRemainder_ -= wholeCounts;
}

bool ManualClock::QueryPerformanceFrequency(int64_t& out) {
    if (!hasCounter) return false;
    out = frequency;
    return true;
}

bool ManualClock::QueryPerformanceCounter(int64_t& out) {
    ++counterCalls;
    // Fails one call only, and is used up even when there is no counter.
    if (failNextCounterCall) {
        failNextCounterCall = false;
        return false;
    }
    if (!hasCounter) return false;
    out = counter;
    return true;
}

void ManualClock::Sleep(uint32_t milliseconds) {
    sleeps.push_back(milliseconds);
    Advance(milliseconds > 0 ? milliseconds : 1);
}

void ManualClock::OnFramePresented() {
    ++framesPresented;
    AdvanceUnits(kUnitsPerSecond / 60);
}

}  // namespace sys
