#pragma once

#include <cstdint>
#include <ctime>

#include "engine/system/service.h"

// Time: a high-resolution counter, a millisecond tick count that wraps at 2^32, sleeping, and the
// local and universal time as a 16-byte record. In fixed-step mode (scripted runs) time stands
// still except that every presented frame advances it by 1/60 s and a sleep by its length (at least
// a millisecond, so loops that sleep until a time has passed always end); runs then repeat exactly.
namespace sys {

struct TimeRecord {  // 16 bytes, as the saved records store it
    uint16_t year = 0;
    uint16_t month = 0;      // 1..12
    uint16_t dayOfWeek = 0;  // 0 Sunday .. 6
    uint16_t day = 0;        // 1..31
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;
};
static_assert(sizeof(TimeRecord) == 16);

// The record of a broken-down time (as localtime_r and gmtime_r give it); a leap second reads as
// second 59, since the record's users expect 0..59.
TimeRecord ToTimeRecord(const std::tm& parts, uint16_t milliseconds);

class Clock {
public:
    virtual ~Clock() = default;
    // Counts per second; false when there is no counter.
    virtual bool QueryPerformanceFrequency(int64_t& out) = 0;
    virtual bool QueryPerformanceCounter(int64_t& out) = 0;
    virtual uint32_t GetTickCount() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
    // A sleep to the microsecond where the clock can do it; by default whole milliseconds, rounded up.
    virtual void SleepMicroseconds(uint32_t microseconds) { Sleep((microseconds + 999) / 1000); }
    virtual TimeRecord GetLocalTime() = 0;
    virtual TimeRecord GetSystemTime() = 0;  // UTC
    // Called once per presented frame; moves fixed-step time on by 1/60 s.
    virtual void OnFramePresented() = 0;

    // The machine's clock, or fixed-step time once SetFixedStep(true) was called.
    static Clock& Real();
};

// Switches the real clock to fixed-step time (before anything reads it).
void SetFixedStep(bool on);
bool IsFixedStep();

inline Clock& Clocks() { return Service<Clock>::Get(); }

}  // namespace sys
