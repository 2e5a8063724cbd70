/*
 * Tests a clock that moves only when told to: a presented frame adds a sixtieth of a second and
 * Sleep adds its milliseconds, so readings can be compared exactly. The counter, the tick count
 * and the calendar date must all follow that same elapsed time. The shared real clock is then
 * switched to fixed steps and back, and a broken-down time is turned into a record.
 */
#include "engine/system/fixed_step_clock.h"

#include <gtest/gtest.h>

namespace sys {
namespace {

TEST(FixedStepClock, FramesAndSleepsAreExact) {
    FixedStepClock clock;
    int64_t frequency = 0, counter = -1;
    ASSERT_TRUE(clock.QueryPerformanceFrequency(frequency));
    EXPECT_EQ(frequency, 1'000'000);
    ASSERT_TRUE(clock.QueryPerformanceCounter(counter));
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(clock.GetTickCount(), 0u);

    // A sixtieth is 16,666.67 microseconds and reads as 16,666. The fraction has to be carried
    // between frames, since 3 x 16,666 would give 49,998.
    clock.OnFramePresented();
    clock.QueryPerformanceCounter(counter);
    EXPECT_EQ(counter, 16'666);
    clock.OnFramePresented();
    clock.OnFramePresented();
    clock.QueryPerformanceCounter(counter);
    EXPECT_EQ(counter, 50'000) << "three frames are 1/20 s, not three rounded sixtieths";
    EXPECT_EQ(clock.GetTickCount(), 50u);

    // An hour of frames still ends exactly on the hour.
    FixedStepClock hour;
    // That is 216,000 frames; losing two thirds of a microsecond on each would end 144,000 short.
    for (int i = 0; i < 60 * 60 * 60; ++i) hour.OnFramePresented();
    EXPECT_EQ(hour.ElapsedMicroseconds(), 3'600'000'000ull);

    clock.Sleep(0);  // at least a millisecond, so waiting loops end
    clock.Sleep(250);
    EXPECT_EQ(clock.GetTickCount(), 50u + 1 + 250);
}

TEST(FixedStepClock, DateStartsAtNewYearNoon) {
    FixedStepClock clock;
    TimeRecord start = clock.GetLocalTime();
    EXPECT_EQ(start.year, 2026);
    EXPECT_EQ(start.month, 1);
    EXPECT_EQ(start.day, 1);
    EXPECT_EQ(start.dayOfWeek, 4);  // a Thursday
    EXPECT_EQ(start.hour, 12);
    EXPECT_EQ(start.minute, 0);
    EXPECT_EQ(start.second, 0);
    EXPECT_EQ(start.milliseconds, 0);

    // 3,663 frames / 60 = 61.05 s, which takes noon to 12:01:01.050.
    for (int i = 0; i < 61 * 60 + 3; ++i) clock.OnFramePresented();  // 61.05 s
    const TimeRecord later = clock.GetSystemTime();
    EXPECT_EQ(later.minute, 1);
    EXPECT_EQ(later.second, 1);
    EXPECT_EQ(later.milliseconds, 50);
    EXPECT_EQ(clock.GetLocalTime().second, later.second) << "local time is universal time";
}

TEST(FixedStepClock, RealClockSwitchesToFixedStep) {
    SetFixedStep(true);
    Clock& clock = Clock::Real();
    int64_t before = 0, after = 0;
    clock.QueryPerformanceCounter(before);
    clock.OnFramePresented();
    clock.QueryPerformanceCounter(after);
    // Only the difference is compared, as the shared clock may have run before. It is 16,666 when
    // the frames already counted are a multiple of three; a second frame adds 16,667.
    EXPECT_EQ(after - before, 16'666);
    EXPECT_EQ(clock.GetSystemTime().year, 2026);
    // The switch holds for the whole process, so it is turned off again for the tests that follow.
    SetFixedStep(false);
    EXPECT_FALSE(IsFixedStep());
}

TEST(TimeRecord, ComesFromBrokenDownTimeWithoutALeapSecond) {
    std::tm parts{};
    parts.tm_year = 2026 - 1900;
    parts.tm_mon = 11;  // December
    parts.tm_mday = 31;
    parts.tm_wday = 4;
    parts.tm_hour = 23;
    parts.tm_min = 59;
    // std::tm allows 60 for a leap second; the record must hold it at 59 and not roll into the
    // next year.
    parts.tm_sec = 60;
    const TimeRecord record = ToTimeRecord(parts, 999);
    EXPECT_EQ(record.year, 2026);
    EXPECT_EQ(record.month, 12);
    EXPECT_EQ(record.day, 31);
    EXPECT_EQ(record.dayOfWeek, 4);
    EXPECT_EQ(record.hour, 23);
    EXPECT_EQ(record.minute, 59);
    EXPECT_EQ(record.second, 59);
    EXPECT_EQ(record.milliseconds, 999);
}

}  // namespace
}  // namespace sys
