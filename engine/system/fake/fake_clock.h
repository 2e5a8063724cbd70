#pragma once

#include <cstdint>
#include <vector>

#include "engine/system/clock.h"

namespace sys {

// A clock that only moves when the test says so. The tick count and the counter advance
// together by Advance; the public fields may also be set directly (a tick count just below the
// wrap, a counter that jumps), and the counter may run at the wrong speed or fail.
class ManualClock : public Clock {
public:
    // Answers.
    bool hasCounter = true;         // QueryPerformanceFrequency and ...Counter succeed
    int64_t frequency = 1'000'000;  // counts per second
    int64_t counter = 0;
    double counterSpeed = 1.0;         // 2.0: the counter runs twice too fast
    uint32_t tickCount = 0;            // set before use to start anywhere (e.g. near the wrap)
    bool failNextCounterCall = false;  // the next QueryPerformanceCounter fails, later ones work
    TimeRecord localTime;
    TimeRecord systemTime;

    // What the code under test did.
    std::vector<uint32_t> sleeps;  // every Sleep's argument, in order
    int framesPresented = 0;
    int counterCalls = 0;  // QueryPerformanceCounter calls, failed ones included

    void Advance(uint32_t milliseconds);
    void AdvanceMicroseconds(uint64_t microseconds);

    bool QueryPerformanceFrequency(int64_t& out) override;
    bool QueryPerformanceCounter(int64_t& out) override;
    uint32_t GetTickCount() override { return tickCount; }
    // Records the request and lets at least a millisecond pass, as fixed-step time does, so
    // loops that sleep until time has passed always end.
    void Sleep(uint32_t milliseconds) override;
    TimeRecord GetLocalTime() override { return localTime; }
    TimeRecord GetSystemTime() override { return systemTime; }
    // Advances 1/60 s.
    void OnFramePresented() override;

private:
    // Time is kept in 1/60,000,000 s so that milliseconds, microseconds and frames are whole.
    static constexpr uint64_t kUnitsPerSecond = 60'000'000;
    void AdvanceUnits(uint64_t units);

    uint64_t tickRemainder_ = 0;   // units not yet a whole millisecond
    double counterRemainder_ = 0;  // counts not yet whole
};

}  // namespace sys
