// The ending: its pages and their timing, the return to the title menu, a second ending in the same
// run, and the fireworks with their thunder.
#include <gtest/gtest.h>

#include "engine/system/keys.h"
#include "game/effects/particle_pools.h"
#include "game/play/ending.h"
#include "tests/game/game_loop_fixture.h"

namespace {

using game_loop_test::GameLoopTest;

class EndingTest : public GameLoopTest {
protected:
    void SetUp() override {
        GameLoopTest::SetUp();
        gameState.messagesEnabled = 1;
        SetEffectLimits(false);
        ResetParticlePools(false);
        endingBurstTimer = 0.0f;
        StartEnding();
    }
    void TearDown() override {
        bonusParticles.Clear();
        gameState.messagesEnabled = 0;
        SetEffectLimits(true);
        endingPage = 0;
        endingPageTimer = 8.0f;
        GameLoopTest::TearDown();
    }
    // One frame of dt seconds; the number of text lines it drew.
    size_t Frame(float dt) {
        const size_t before = frontEnd.drawnTexts.size();
        RunEnding(dt);
        return frontEnd.drawnTexts.size() - before;
    }
};

TEST_F(EndingTest, TenPagesThenTheTitleMenuAfterSeventyOneSeconds) {
    EXPECT_EQ(gameMode, GameMode::Ending);
    EXPECT_TRUE(objectList.IsEmpty()) << "the game's objects are cleared away";
    // Steps of 1/8 s add up exactly: page 0 stands 64 frames, every further page 56.
    const size_t linesOfPage[] = {2, 5, 4, 3, 2, 1, 3, 2, 2, 2};
    for (int frame = 1; frame < 568; ++frame) {
        const int page = frame < 64 ? 0 : 1 + (frame - 64) / 56;
        ASSERT_EQ(Frame(0.125f), linesOfPage[page]) << "frame " << frame;
        ASSERT_EQ(endingPage, page) << "frame " << frame;
    }
    EXPECT_EQ(frontEnd.Count("ShowTitleMenu"), 0);
    // Frame 568, at 71 seconds: the ending closes.
    EXPECT_EQ(Frame(0.125f), 0u);
    EXPECT_EQ(frontEnd.Count("ShowTitleMenu"), 1);
    EXPECT_EQ(gameMode, GameMode::None);

    // A second ending in the same run starts on page 0 with its 8 seconds again, also after one
    // that was left half-way.
    StartEnding();
    EXPECT_EQ(endingPage, 0);
    EXPECT_FLOAT_EQ(endingPageTimer, 8.0f);
    for (int i = 0; i < 100; ++i) Frame(0.125f);
    EXPECT_EQ(endingPage, 1);
    StartEnding();
    EXPECT_EQ(Frame(0.125f), linesOfPage[0]);
    EXPECT_EQ(endingPage, 0);
}

TEST_F(EndingTest, FireworksBurstAtRandomIntervalsWithTheStoredThunder) {
    UseWholeScreen(240, 320);
    ResetParticlePools(false);
    std::vector<float> bursts;
    float time = 0.0f;
    int32_t mostParticles = 0;
    for (int i = 0; i < 6000 && gameMode == GameMode::Ending; ++i) {
        const size_t before = frontEnd.calls.size();
        Frame(0.01f);
        time += 0.01f;
        if (bonusParticles.particles.Count() > mostParticles) mostParticles = bonusParticles.particles.Count();
        for (size_t c = before; c < frontEnd.calls.size(); ++c) {
            const std::string& call = frontEnd.calls[c];
            if (call.rfind("PlaySound", 0) != 0) continue;
            EXPECT_TRUE(call == "PlaySound slapthunder1.wav" || call == "PlaySound slapthunder2.wav") << call;
            EXPECT_GE(frontEnd.pans[frontEnd.pans.size() - 1], -37);
            EXPECT_LE(frontEnd.pans[frontEnd.pans.size() - 1], 37);
            bursts.push_back(time);
        }
    }
    ASSERT_GT(bursts.size(), 20u);
    EXPECT_GT(mostParticles, 0) << "the burst pictures shatter";
    for (size_t i = 1; i < bursts.size(); ++i) {
        EXPECT_GE(bursts[i] - bursts[i - 1], 0.5f - 1e-3f);
        EXPECT_LE(bursts[i] - bursts[i - 1], 2.0f + 0.02f);
    }
    // A burst at the left edge sounds from the left: on a 240-pixel-wide screen at pan -37.
    frontEnd.pans.clear();
    PlayWorldSound("slapthunder1.wav", 0.0f);
    PlayWorldSound("slapthunder1.wav", 239.0f);
    EXPECT_EQ(frontEnd.pans, (std::vector<int32_t>{-37, 37}));
    UseWholeScreen(640, 480);
}

TEST_F(EndingTest, TheConsoleWordStartsTheEnding) {
    gameMode = GameMode::Playing;
    endingPage = 4;
    gameState.consoleOpen = 1;
    TypeLine("ending");
    EXPECT_EQ(gameMode, GameMode::Ending);
    EXPECT_EQ(endingPage, 0);
    EXPECT_EQ(paddle, nullptr) << "the objects are cleared";
}

}  // namespace
