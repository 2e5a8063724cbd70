#include "engine/system/frame_pacer.h"

#include <gtest/gtest.h>

namespace sys {
namespace {

constexpr double kPeriod = 1.0 / 60.0;

// Runs `frames` frames that each take `work` seconds and end with a picture (changed or not; an
// unchanged one is not presented unless skipStill is off), sleeping the waits the pacer asks for;
// returns the time at the end.
double RunFrames(FramePacer& pacer, double now, int frames, double work, bool changed, double* waited = nullptr,
                 bool skipStill = true) {
    for (int i = 0; i < frames; ++i) {
        now += work;
        pacer.OnPresented(changed, changed || !skipStill, now);
        const FramePacer::Wait wait = pacer.NextWait(now);
        if (waited != nullptr) *waited += wait.seconds;
        now += wait.seconds;
    }
    return now;
}

TEST(FramePacer, WithoutVsyncTheLoopKeepsToTheRefreshRate) {
    FramePacer pacer;
    pacer.Configure(60.0, false);
    const double end = RunFrames(pacer, 10.0, 121, 0.002, true);
    // The first frame starts the count; 120 more take two seconds, however short the work.
    EXPECT_NEAR(end - 10.0, 2.0 + 0.002, 1e-9);

    // A frame longer than the period is not made up for by a burst of frames afterwards.
    FramePacer slow;
    slow.Configure(60.0, false);
    double now = RunFrames(slow, 0.0, 2, 0.002, true);
    now += 0.1;
    slow.OnPresented(true, true, now);
    EXPECT_EQ(slow.NextWait(now).seconds, 0.0);
    now += 0.002;
    slow.OnPresented(true, true, now);
    EXPECT_NEAR(slow.NextWait(now).seconds, kPeriod - 0.002, 1e-9);
}

TEST(FramePacer, ALeastWaitLengthensTheWaitButKeepsTheDeadlines) {
    FramePacer pacer;
    pacer.Configure(60.0, false);
    double now = RunFrames(pacer, 0.0, 2, 0.002, true) + 0.002;
    pacer.OnPresented(true, true, now);
    const double wait = pacer.NextWait(now, kPeriod).seconds;
    EXPECT_NEAR(wait, kPeriod, 1e-9);
    // The next frame is still due one period after this one was, not one after the longer wait.
    now += wait + 0.002;
    pacer.OnPresented(true, true, now);
    EXPECT_NEAR(pacer.NextWait(now).seconds, kPeriod - 0.004, 1e-9);

    // A late frame, due at once, still waits what is asked.
    now += 0.1;
    pacer.OnPresented(true, true, now);
    EXPECT_NEAR(pacer.NextWait(now, 0.003).seconds, 0.003, 1e-9);
}

TEST(FramePacer, PresentsThatWaitAreNotPacedUnlessTheyTurnOutNotTo) {
    FramePacer pacer;
    pacer.Configure(60.0, true);
    double waited = 0.0;
    double now = RunFrames(pacer, 0.0, 200, kPeriod, true, &waited);
    EXPECT_EQ(waited, 0.0);
    EXPECT_TRUE(pacer.PresentsWait());
    EXPECT_FALSE(pacer.TakeVsyncDoubt());

    // A frame that was not presented (its picture was on the window already) waited for nothing.
    now += 0.001;
    pacer.OnPresented(false, false, now);
    EXPECT_NEAR(pacer.NextWait(now).seconds, kPeriod - 0.001, 1e-9);

    // A driver that claims vertical sync and returns at once is found out, said once, and paced.
    FramePacer claims;
    claims.Configure(60.0, true);
    now = RunFrames(claims, 0.0, FramePacer::kShortPresentsToDoubt + 1, 0.001, true);
    EXPECT_FALSE(claims.PresentsWait());
    EXPECT_TRUE(claims.TakeVsyncDoubt());
    EXPECT_FALSE(claims.TakeVsyncDoubt());
    const double start = now;
    now = RunFrames(claims, now, 60, 0.001, true);
    EXPECT_NEAR(now - start, 1.0, 0.01);
}

TEST(FramePacer, AStillPictureSlowsTheLoopUntilItChanges) {
    for (const bool presentsWait : {false, true}) {
        SCOPED_TRACE(presentsWait ? "with vsync" : "without vsync");
        FramePacer pacer;
        pacer.Configure(60.0, presentsWait);
        double now = RunFrames(pacer, 0.0, FramePacer::kFramesBeforeIdle, 0.001, false);
        now += 0.001;
        pacer.OnPresented(false, false, now);
        const FramePacer::Wait idle = pacer.NextWait(now);
        EXPECT_TRUE(idle.untilInput);
        EXPECT_GT(idle.seconds, FramePacer::kIdleFrameSeconds / 2);
        EXPECT_LE(idle.seconds, FramePacer::kIdleFrameSeconds);

        // Input ends the wait at once; a changed picture brings the full rate back.
        now += 0.01;
        pacer.Woken(now);
        now += 0.001;
        pacer.OnPresented(true, true, now);
        const FramePacer::Wait busy = pacer.NextWait(now);
        EXPECT_FALSE(busy.untilInput);
        EXPECT_LE(busy.seconds, kPeriod);
    }
}

TEST(FramePacer, UnknownRefreshRatesCountAsSixtyHertz) {
    for (const double hz : {0.0, -1.0, 5.0, 100000.0}) {
        FramePacer pacer;
        pacer.Configure(hz, false);
        EXPECT_DOUBLE_EQ(pacer.RefreshHz(), 60.0) << hz;
    }
    FramePacer fast;
    fast.Configure(144.0, false);
    EXPECT_DOUBLE_EQ(fast.RefreshHz(), 144.0);
}

}  // namespace
}  // namespace sys
