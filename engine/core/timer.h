#pragma once

#include <cstdint>

// Seconds since the last reset, as a float. The high-resolution counter is preferred, but it is
// cross-checked against the millisecond tick count: when the two disagree by more than half a
// second, the tick count wins (some counters run at the wrong speed). A counter call that fails
// once is never trusted again by that timer.
//
// Timers are plain values: copied field by field, kept as members and in arrays.
class Timer {
public:
    Timer() { Init(); }
    Timer(const Timer& other) = default;
    Timer& operator=(const Timer& other) { return Assign(other); }

    // Asks for the counter's frequency and starts a measurement.
    void Init();
    // Starts a new measurement.
    void Reset();
    // Seconds since the last reset; does not reset.
    float GetSeconds();
    // Milliseconds since the last reset, from the tick count.
    uint32_t GetElapsedTicks() const;
    Timer& Assign(const Timer& other);

    int64_t frequency = 0;   // counts per second
    int64_t startCount = 0;  // counter at the last reset
    uint32_t startTick = 0;  // tick count at the last reset
    uint32_t hasPerformanceCounter = 0;
    int64_t nowCount = 0;      // counter at the last reading
    int64_t elapsedCount = 0;  // nowCount - startCount at the last reading
    uint32_t elapsedMs = 0;    // tick-count milliseconds at the last reading
};
