// The frame's own rules: which playing frames go out whole, the time step, the frame-rate cap, the
// one-second rate window, and the splash frame that comes before the one-time initialisation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "app/app.h"
#include "engine/system/clock.h"
#include "engine/system/fake/fake_clock.h"
#include "engine/system/service.h"
#include "game/base/game_state.h"
#include "game/play/game_mode.h"

namespace {

class FrameStepTest : public ::testing::Test {
protected:
    sys::ManualClock clock;
    sys::ScopedService<sys::Clock> clockService{clock};

    void SetUp() override {
        // The App's timers were started on the real clock when the program came up.
        app.frameTimer.Init();
        app.frameRateTimer.Init();
        app.fullRedraw = 0;
        app.refreshScreenCache = 0;
    }
    void TearDown() override {
        app.mode = AppMode::Startup;
        presentedFrames = 0;
    }
};

TEST_F(FrameStepTest, EveryIntervalthPlayingFrameGoesOutWhole) {
    const struct {
        AppMode mode;
        uint8_t playfieldOnly;
        int32_t interval;
        uint32_t frame;
        uint8_t fullRedraw;
        bool playfieldFrame;
        GameMode game = GameMode::Playing;
    } cases[] = {
        {AppMode::Playing, 1, 10, 10, 0, false},
        {AppMode::Playing, 1, 10, 11, 0, true},
        {AppMode::Playing, 1, 10, 19, 0, true},
        {AppMode::Playing, 1, 10, 20, 0, false},
        {AppMode::Playing, 1, 10, 0, 0, false},
        {AppMode::Playing, 1, 0, 7, 0, false},
        {AppMode::Playing, 1, 3, 7, 0, true},
        {AppMode::Playing, 1, 3, 9, 0, false},
        {AppMode::Playing, 1, 10, 11, 1, false},
        {AppMode::Playing, 0, 10, 11, 0, false},
        {AppMode::PauseMenu, 1, 10, 11, 0, false},
        {AppMode::TitleMenu, 1, 10, 11, 0, false},
        // The editor's palettes and the ending lie outside the play field: they go out whole.
        {AppMode::Playing, 1, 10, 11, 0, false, GameMode::LevelEditor},
        {AppMode::Playing, 1, 10, 11, 0, false, GameMode::Ending},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame) + " interval " + std::to_string(c.interval));
        app.mode = c.mode;
        gameState.playfieldUpdateOnly = c.playfieldOnly;
        gameState.fullFrameInterval = c.interval;
        presentedFrames = c.frame;
        app.fullRedraw = c.fullRedraw;
        gameMode = c.game;
        EXPECT_EQ(app.IsPlayfieldOnlyFrame(), c.playfieldFrame);
    }
    gameMode = GameMode::None;
}

TEST_F(FrameStepTest, LongStepIsKeptButForcesAFullRedraw) {
    clock.Advance(16);
    app.TakeTimeStep();
    EXPECT_NEAR(app.frameTime, 0.016f, 1e-4f);
    EXPECT_EQ(app.fullRedraw, 0);
    EXPECT_EQ(app.refreshScreenCache, 0);

    clock.Advance(1500);
    app.TakeTimeStep();
    EXPECT_NEAR(app.frameTime, 1.5f, 1e-4f);
    EXPECT_EQ(app.fullRedraw, 1);
    EXPECT_EQ(app.refreshScreenCache, 1);

    // The timer started again with the step.
    clock.Advance(5);
    app.TakeTimeStep();
    EXPECT_NEAR(app.frameTime, 0.005f, 1e-4f);
}

TEST_F(FrameStepTest, CapOf30MakesEveryFrameLastAtLeastOne31st) {
    gameState.frameRateCap = 30.0f;
    clock.Advance(5);
    app.WaitForFrameRateCap();
    const float lasted = app.frameTimer.GetSeconds();
    EXPECT_GE(lasted, 1.0f / 31.0f);
    EXPECT_LT(lasted, 1.0f / 31.0f + 0.002f);
    ASSERT_FALSE(clock.sleeps.empty());
    EXPECT_EQ(clock.sleeps[0], 1u);  // far from the target: one real sleep first

    // Already close to the target: no Sleep(1), one sleep to the deadline (2.26 ms, which the
    // millisecond clock rounds up) and no spinning on zero-length sleeps.
    clock.sleeps.clear();
    app.frameTimer.Reset();
    clock.Advance(30);
    app.WaitForFrameRateCap();
    EXPECT_EQ(clock.sleeps, std::vector<uint32_t>{3});
    EXPECT_GE(app.frameTimer.GetSeconds(), 1.0f / 31.0f);
}

TEST_F(FrameStepTest, TheWaitAfterACappedFrameTakesTheCapsRestSoTheNextFrameDoesNotSleep) {
    gameState.frameRateCap = 60.0f;
    clock.Advance(5);  // the frame's work
    const double rest = app.SecondsBeforeNextFrame();
    EXPECT_GE(rest, 1.0 / 61.0 - 0.005);
    EXPECT_LT(rest, 1.0 / 61.0 - 0.005 + 1e-4);
    // The display's wait sleeps that long: the cap's check at the next frame finds its time up.
    clock.AdvanceMicroseconds(static_cast<uint64_t>(std::ceil(rest * 1e6)));
    clock.sleeps.clear();
    app.WaitForFrameRateCap();
    EXPECT_TRUE(clock.sleeps.empty());

    // A frame past the cap's length asks for no more, and neither does a run without a cap.
    clock.Advance(30);
    EXPECT_EQ(app.SecondsBeforeNextFrame(), 0.0);
    app.frameTimer.Reset();
    gameState.frameRateCap = 0.0f;
    EXPECT_EQ(app.SecondsBeforeNextFrame(), 0.0);
}

TEST_F(FrameStepTest, CapBelow10OrNotANumberOnlyYields) {
    for (float cap : {0.0f, 9.9f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(cap);
        clock.sleeps.clear();
        gameState.frameRateCap = cap;
        app.WaitForFrameRateCap();
        EXPECT_EQ(clock.sleeps, std::vector<uint32_t>{0});
    }
    gameState.frameRateCap = 0.0f;
}

TEST_F(FrameStepTest, RateWindowWithoutPresentsKeepsTheAveragePresentTime) {
    gameState.frameRateCap = 0.0f;
    gameState.showFrameRate = 0;
    app.mode = AppMode::GamesScreen;  // a mode whose frame draws nothing yet
    app.frameCount = 30;
    presentCount = 0;
    presentSecondsSum = 0.0;
    averagePresentSeconds = 0.004;
    clock.Advance(1000);
    app.UpdateFrame();
    EXPECT_NEAR(app.frameRate, 30.0f, 0.01f);
    EXPECT_EQ(appFrameRate, app.frameRate);
    EXPECT_EQ(app.frameCount, 1);
    EXPECT_DOUBLE_EQ(averagePresentSeconds, 0.004);

    presentCount = 4;
    presentSecondsSum = 0.02;
    clock.Advance(1000);
    app.UpdateFrame();
    EXPECT_DOUBLE_EQ(averagePresentSeconds, 0.005);
    EXPECT_EQ(presentCount, 0u);
}

TEST_F(FrameStepTest, FirstFrameShowsTheSplashOnWhiteWithoutInitialising) {
    ASSERT_TRUE(backBuffer.Create(8, 8));
    Image splash;
    ASSERT_TRUE(splash.Create(4, 2));
    splash.Fill(0x1234);
    app.width = 8;
    app.height = 8;
    app.mode = AppMode::Splash;
    app.splashImage = &splash;
    app.oneTimeInitPending = 1;
    presentedFrames = 0;
    app.UpdateFrame();
    EXPECT_EQ(app.oneTimeInitPending, 1);
    EXPECT_EQ(app.mode, AppMode::Splash);
    EXPECT_EQ(backBuffer.GetPixel(0, 0), 0xFFFF);
    EXPECT_EQ(backBuffer.GetPixel(1, 3), 0xFFFF);
    EXPECT_EQ(backBuffer.GetPixel(2, 3), 0x1234);  // centred: ((8 - 4) / 2, (8 - 2) / 2)
    EXPECT_EQ(backBuffer.GetPixel(5, 4), 0x1234);
    EXPECT_EQ(backBuffer.GetPixel(6, 4), 0xFFFF);
    app.splashImage = nullptr;
    backBuffer.Free();
}

}  // namespace
