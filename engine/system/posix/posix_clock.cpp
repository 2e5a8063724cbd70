/*
 * Tells time either from the machine or from a virtual clock that runs in fixed steps, behind one
 * object that forwards each call to the clock in force. Spans are measured on the monotonic clock,
 * which a change of the date does not move; local and UTC times come from the realtime clock. The
 * flag that chooses between them is plain shared state without a lock.
 */
#include "engine/system/clock.h"

#include <cerrno>
#include <ctime>

#include "engine/system/fixed_step_clock.h"

namespace sys {

// std::tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 becomes year
// 2024, month 1. The weekday keeps its numbering, 0 for Sunday.
TimeRecord ToTimeRecord(const std::tm& parts, uint16_t milliseconds) {
    TimeRecord record;
    record.year = static_cast<uint16_t>(parts.tm_year + 1900);
    record.month = static_cast<uint16_t>(parts.tm_mon + 1);
    record.dayOfWeek = static_cast<uint16_t>(parts.tm_wday);
    record.day = static_cast<uint16_t>(parts.tm_mday);
    record.hour = static_cast<uint16_t>(parts.tm_hour);
    record.minute = static_cast<uint16_t>(parts.tm_min);
    record.second = static_cast<uint16_t>(parts.tm_sec > 59 ? 59 : parts.tm_sec);  // no leap second
    record.milliseconds = milliseconds;
    return record;
}

namespace {

// The machine's own clocks.
class MachineClock : public Clock {
public:
    bool QueryPerformanceFrequency(int64_t& out) override {
        // The counter below is in microseconds, hence a million counts a second.
        out = 1'000'000;
        return true;
    }
    bool QueryPerformanceCounter(int64_t& out) override {
        struct timespec now {};
        if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return false;
        // 2 s and 500,000,000 ns give 2,500,000.
        out = static_cast<int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
        return true;
    }
    // A span taken by unsigned 32-bit subtraction stays right across the wrap: 5 - 0xFFFFFFFB is
    // 10.
    uint32_t GetTickCount() override {
        struct timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1'000'000;
        return static_cast<uint32_t>(ms);  // wraps at 2^32 like the handheld's
    }
    // Widened before the multiplication, since from 4,294,968 ms on the product no longer fits 32
    // bits.
    void Sleep(uint32_t milliseconds) override { SleepFor(uint64_t{milliseconds} * 1000); }
    void SleepMicroseconds(uint32_t microseconds) override { SleepFor(microseconds); }
    static void SleepFor(uint64_t microseconds) {
        struct timespec wait {};
        wait.tv_sec = static_cast<time_t>(microseconds / 1'000'000);
        // nanosleep refuses a nanosecond part of a full second or more, hence the split: 1,500,000
        // microseconds become 1 s and 500,000,000 ns.
        wait.tv_nsec = static_cast<long>(microseconds % 1'000'000) * 1000;
        // nanosleep writes the time still to sleep back into wait, so a sleep broken by a signal
        // goes on for the rest only. Another error ends the loop.
        while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
        }
    }
    TimeRecord GetLocalTime() override {
        struct timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        struct tm parts {};
        localtime_r(&now.tv_sec, &parts);
        return ToTimeRecord(parts, static_cast<uint16_t>(now.tv_nsec / 1'000'000));
    }
    TimeRecord GetSystemTime() override {
        struct timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        struct tm parts {};
        gmtime_r(&now.tv_sec, &parts);
        return ToTimeRecord(parts, static_cast<uint16_t>(now.tv_nsec / 1'000'000));
    }
    // Real time passes by itself, so a presented frame moves nothing here.
    void OnFramePresented() override {}
};

bool fixedStep = false;

FixedStepClock& VirtualClock() {
    static FixedStepClock clock;
    return clock;
}

// What Real() hands out: the machine's clock or virtual time, chosen at each call so that
// SetFixedStep takes effect for callers that kept the reference.
class SwitchingClock : public Clock {
public:
    bool QueryPerformanceFrequency(int64_t& out) override { return Current().QueryPerformanceFrequency(out); }
    bool QueryPerformanceCounter(int64_t& out) override { return Current().QueryPerformanceCounter(out); }
    uint32_t GetTickCount() override { return Current().GetTickCount(); }
    void Sleep(uint32_t milliseconds) override { Current().Sleep(milliseconds); }
    void SleepMicroseconds(uint32_t microseconds) override { Current().SleepMicroseconds(microseconds); }
    TimeRecord GetLocalTime() override { return Current().GetLocalTime(); }
    TimeRecord GetSystemTime() override { return Current().GetSystemTime(); }
    void OnFramePresented() override { Current().OnFramePresented(); }

private:
    Clock& Current() {
        if (fixedStep) return VirtualClock();
        return machine_;
    }
    MachineClock machine_;
};

}  // namespace

void SetFixedStep(bool on) {
    // Virtual time restarts only on the change from off to on; switching on twice leaves a running
    // virtual clock where it is.
    if (on && !fixedStep) VirtualClock().Reset();
    fixedStep = on;
}

bool IsFixedStep() { return fixedStep; }

Clock& Clock::Real() {
    static SwitchingClock clock;
    return clock;
}

}  // namespace sys
