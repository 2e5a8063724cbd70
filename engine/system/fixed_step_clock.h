#pragma once

#include <cstdint>

#include "engine/system/clock.h"

// Virtual time for scripted runs: it starts at tick 0, counter 0 and 2026-01-01 12:00:00 (local
// time equals universal time), and moves only when a frame is presented (1/60 s) or the program
// sleeps (the sleep's length, at least 1 ms). Frames are counted rather than summed, so sixty
// frames are exactly one second however long the run.
namespace sys {

class FixedStepClock : public Clock {
public:
    bool QueryPerformanceFrequency(int64_t& out) override;
    bool QueryPerformanceCounter(int64_t& out) override;
    uint32_t GetTickCount() override;
    void Sleep(uint32_t milliseconds) override;
    TimeRecord GetLocalTime() override;
    TimeRecord GetSystemTime() override;
    void OnFramePresented() override { ++frames_; }

    // Microseconds since the start.
    uint64_t ElapsedMicroseconds() const;
    void Reset() {
        frames_ = 0;
        sleptMilliseconds_ = 0;
    }

private:
    uint64_t frames_ = 0;
    uint64_t sleptMilliseconds_ = 0;
};

}  // namespace sys
