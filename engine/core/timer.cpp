#include "engine/core/timer.h"

#include "engine/system/clock.h"

namespace {

// Differences and products of counter values are taken modulo 2^64, as the hardware would: a
// counter that jumps or runs backwards gives a nonsense value (which the tick cross-check then
// rejects), never undefined behaviour.
int64_t WrappingSubtract(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

int64_t WrappingMultiply(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}

bool HighWordIsZero(int64_t value) { return (static_cast<uint64_t>(value) >> 32) == 0; }

}  // namespace

void Timer::Init() {
    frequency = 0;
    startCount = 0;
    startTick = 0;
    elapsedMs = 0;
    nowCount = 0;
    elapsedCount = 0;
    hasPerformanceCounter = sys::Clocks().QueryPerformanceFrequency(frequency) ? 1 : 0;
    // A frequency that is not positive cannot turn counts into time.
    if (frequency <= 0) hasPerformanceCounter = 0;
    Reset();
}

void Timer::Reset() {
    sys::Clock& clock = sys::Clocks();
    startTick = clock.GetTickCount();
    if (hasPerformanceCounter) hasPerformanceCounter = clock.QueryPerformanceCounter(startCount) ? 1 : 0;
}

uint32_t Timer::GetElapsedTicks() const {
    const uint32_t now = sys::Clocks().GetTickCount();
    if (now < startTick) return (0xFFFFFFFFu - startTick) + now;  // the tick count wrapped
    return now - startTick;
}

float Timer::GetSeconds() {
    elapsedMs = GetElapsedTicks();
    const float tickSeconds = static_cast<float>(elapsedMs) * 0.001f;
    if (!hasPerformanceCounter) return tickSeconds;
    if (!sys::Clocks().QueryPerformanceCounter(nowCount)) {
        hasPerformanceCounter = 0;
        return tickSeconds;
    }
    elapsedCount = WrappingSubtract(nowCount, startCount);
    // frequency is positive here, so the division cannot overflow. The milliseconds are kept
    // unsigned like the tick count's: a counter that ran backwards then disagrees by far more
    // than half a second instead of giving negative time.
    const uint32_t ms = static_cast<uint32_t>(WrappingMultiply(elapsedCount, 1000) / frequency);
    const int64_t disagreement = static_cast<int64_t>(ms) - static_cast<int64_t>(elapsedMs);
    if (disagreement > 500 || disagreement < -500) return tickSeconds;
    if (HighWordIsZero(elapsedCount) && HighWordIsZero(frequency)) {
        return static_cast<float>(static_cast<double>(elapsedCount) / static_cast<double>(frequency));
    }
    return static_cast<float>(ms) * 0.001f;
}

Timer& Timer::Assign(const Timer& other) {
    if (this == &other) return *this;
    frequency = other.frequency;
    startCount = other.startCount;
    startTick = other.startTick;
    hasPerformanceCounter = other.hasPerformanceCounter;
    nowCount = other.nowCount;
    elapsedCount = other.elapsedCount;
    elapsedMs = other.elapsedMs;
    return *this;
}
