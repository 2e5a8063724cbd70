/*
 * Checks how Timer chooses between a fine performance counter and a coarse millisecond tick count.
 * Each test installs a ManualClock as the sys::Clock service before it builds a Timer, then moves
 * time by hand, so no test waits. The clock's counter can be sped up, shifted, made to fail or
 * removed while its ticks go on normally, and the value returned by GetSeconds reveals which
 * source was used.
 */
#include "engine/core/timer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/system/fake/fake_clock.h"

namespace {

class TimerTest : public ::testing::Test {
protected:
    // Must stay declared before useClock, which is constructed from it: members are built in this
    // order and destroyed in reverse.
    sys::ManualClock clock;
    sys::ScopedService<sys::Clock> useClock{clock};
};

// Multiplies in single precision, as Timer's tick reading is expected to, so that results can be
// compared exactly.
float TickSeconds(uint32_t ms) { return static_cast<float>(ms) * 0.001f; }

TEST_F(TimerTest, MeasuresFromConstructionAndFromEachReset) {
    Timer timer;
    clock.Advance(300);
    EXPECT_FLOAT_EQ(timer.GetSeconds(), 0.3f);
    clock.Advance(200);
    EXPECT_FLOAT_EQ(timer.GetSeconds(), 0.5f) << "reading does not reset";
    EXPECT_EQ(timer.GetElapsedTicks(), 500u);

    timer.Reset();
    clock.Advance(125);
    EXPECT_FLOAT_EQ(timer.GetSeconds(), 0.125f);
    EXPECT_EQ(timer.elapsedMs, 125u);
}

// Which reading wins: the counter's (to the microsecond) or the tick count's (whole ms).
TEST(TimerSources, PicksTheCounterOrTheTickCount) {
    struct Case {
        const char* what;
        int64_t frequency;
        double counterSpeed;
        uint64_t advanceUs;
        int64_t counterJump;  // counts added on top of the advance
        float expected;
    };
    // The counter is believed while it lies within 500 ms of the ticks, in either direction. At
    // double speed it says 2000 ms against 1000, so the ticks win. The count 4,300,000,500 exceeds
    // 4,294,967,295 and loses its fraction of a millisecond, while 4,000,000,500 keeps it.
    const Case cases[] = {
        {"counter agrees: its finer reading", 1'000'000, 1.0, 250'500, 0, 0.2505f},
        {"counter twice too fast: the ticks", 1'000'000, 2.0, 1'000'000, 0, TickSeconds(1000)},
        {"counter 500 ms ahead still counts", 1'000'000, 1.0, 1'000'000, 500'000, 1.5f},
        {"counter 501 ms ahead: the ticks", 1'000'000, 1.0, 1'000'000, 501'000, TickSeconds(1000)},
        {"counter 501 ms behind: the ticks", 1'000'000, 1.0, 1'000'000, -501'000, TickSeconds(1000)},
        // A frequency or a count beyond 32 bits: whole milliseconds from the counter.
        {"frequency above 32 bits", int64_t{1} << 33, 1.0, 20'500, 0, TickSeconds(20)},
        {"count above 32 bits", 1'000'000, 1.0, 4'300'000'500, 0, TickSeconds(4'300'000)},
        {"same count below 32 bits", 1'000'000, 1.0, 4'000'000'500, 0, static_cast<float>(4'000'000'500 / 1'000'000.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sys::ManualClock clock;
        sys::ScopedService<sys::Clock> useClock(clock);
        clock.frequency = c.frequency;
        clock.counterSpeed = c.counterSpeed;
        Timer timer;
        clock.AdvanceMicroseconds(c.advanceUs);
        // Added straight to the counter, so the ticks do not see the jump.
        clock.counter += c.counterJump;
        // Exact on purpose: near 4000 neighbouring floats are about 0.00024 apart, so 4000.0005 is
        // two steps from 4000 and EXPECT_FLOAT_EQ, which tolerates four, would accept either
        // source.
        EXPECT_EQ(timer.GetSeconds(), c.expected);
    }
}

TEST_F(TimerTest, CounterThatRunsWildFallsBackToTicksWithoutOverflow) {
    const int64_t extremes[] = {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(), -1};
    for (int64_t value : extremes) {
        SCOPED_TRACE(value);
        // Starting from 0 makes the elapsed count equal to the extreme value itself. Scaling that
        // to milliseconds in 64 bits without a check would overflow.
        clock.counter = 0;
        Timer timer;
        clock.Advance(1000);
        clock.counter = value;
        EXPECT_EQ(timer.GetSeconds(), TickSeconds(1000));
    }
}

TEST(TimerCounterFailure, ACounterThatFailsOnceIsNeverUsedAgain) {
    enum class FailAt { Construction, Reset, Reading };
    for (FailAt failAt : {FailAt::Construction, FailAt::Reset, FailAt::Reading}) {
        SCOPED_TRACE(static_cast<int>(failAt));
        sys::ManualClock clock;
        sys::ScopedService<sys::Clock> useClock(clock);
        // Each stage sets the flag to true or false, so exactly one of the three calls is made to
        // fail in a round.
        clock.failNextCounterCall = failAt == FailAt::Construction;
        Timer timer;
        clock.failNextCounterCall = failAt == FailAt::Reset;
        timer.Reset();
        clock.failNextCounterCall = failAt == FailAt::Reading;
        // The half millisecond tells the sources apart: the counter would give 0.1005 and the
        // ticks give 0.1.
        clock.AdvanceMicroseconds(100'500);
        EXPECT_EQ(timer.GetSeconds(), TickSeconds(100));
        EXPECT_EQ(timer.hasPerformanceCounter, 0u);

        // The counter works again and would now say 300 ms against 250 ms of ticks.
        clock.counterSpeed = 1.2;
        // The 50 ms gap is within the tolerance, so a counter still in use would win. The
        // unchanged number of calls shows that neither Reset nor the reading asks it again.
        const int callsBefore = clock.counterCalls;
        timer.Reset();
        clock.Advance(250);
        EXPECT_EQ(timer.GetSeconds(), TickSeconds(250));
        EXPECT_EQ(clock.counterCalls, callsBefore);
    }
}

TEST(TimerWithoutCounter, TheTicksAreUsed) {
    for (bool zeroFrequency : {false, true}) {
        SCOPED_TRACE(zeroFrequency ? "frequency 0" : "no counter");
        sys::ManualClock clock;
        sys::ScopedService<sys::Clock> useClock(clock);
        // A counter that reports frequency 0 is treated like none at all, since counts cannot be
        // divided by it.
        clock.hasCounter = zeroFrequency;
        clock.frequency = zeroFrequency ? 0 : 1'000'000;
        Timer timer;
        clock.AdvanceMicroseconds(20'900);
        // Seconds are milliseconds times 0.001 in single precision, which differs here from
        // the same product in double precision.
        ASSERT_NE(20.0f * 0.001f, static_cast<float>(20 * 0.001));
        EXPECT_EQ(timer.GetSeconds(), 20.0f * 0.001f);
        EXPECT_EQ(timer.hasPerformanceCounter, 0u);
    }
}

TEST_F(TimerTest, TickCountWrap) {
    clock.hasCounter = false;
    clock.tickCount = 0xFFFFFF00u;
    Timer timer;
    clock.Advance(0x200);
    ASSERT_EQ(clock.tickCount, 0x100u);
    EXPECT_EQ(timer.GetElapsedTicks(), (0xFFFFFFFFu - 0xFFFFFF00u) + 0x100u);
    EXPECT_EQ(timer.GetSeconds(), TickSeconds(0x1FF));

    // 0xFFFFFFF0 plus 0x0F is 0xFFFFFFFF, the largest tick value, so the plain difference of 15
    // must come out.
    clock.tickCount = 0xFFFFFFF0u;
    timer.Reset();
    clock.Advance(0x0F);
    EXPECT_EQ(timer.GetElapsedTicks(), 0x0Fu) << "no wrap yet at the last tick value";
}

TEST_F(TimerTest, ACopyMeasuresFromTheOriginalsStart) {
    Timer original;
    clock.Advance(100);
    Timer assigned;
    // What is taken over is the start, not a reading: assigned was built at 100 ms, but after 150
    // more it reports 250.
    assigned.Assign(original);
    Timer copied(original);
    Timer& self = assigned;
    // Both forms of self-assignment must leave that start untouched.
    assigned.Assign(self);
    assigned = self;
    clock.Advance(150);
    EXPECT_FLOAT_EQ(assigned.GetSeconds(), 0.25f);
    EXPECT_FLOAT_EQ(copied.GetSeconds(), 0.25f);
}

}  // namespace
