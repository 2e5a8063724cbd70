#include "game/play/hud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/ui/language_table.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/play/banner.h"
#include "game/play/game_mode.h"
#include "game/world/text_names.h"
#include "tests/game/recording_front_end.h"
#include "tests/game/whole_screen.h"
#include "tests/support/engine_services_fixture.h"

namespace {

using engine_services_test::EngineServicesTest;

// A 640 by 480 play screen on black; the fixture's pictures are 8 by 8 squares of 0x1234.
class HudTest : public EngineServicesTest, public gameplay_test::WithRecordingFrontEnd {
protected:
    void SetUp() override {
        EngineServicesTest::SetUp();
        UseWholeScreen(640, 480);
        ASSERT_TRUE(backBuffer.Create(640, 480));
        backBuffer.Fill(0);
        bannerText[0] = '\0';
        bannerTimer = 0.0f;
        hudPulseTime = 0.0f;
        std::memset(gameState.ammo, 0, sizeof gameState.ammo);
    }
    void TearDown() override {
        backBuffer.Free();
        bannerText[0] = '\0';
        bannerTimer = 0.0f;
        EngineServicesTest::TearDown();
    }
};

TEST(DangerEye, FrameFollowsTheFirstBallsHeight) {
    const struct {
        bool ball;
        float y;
        int32_t frame;
    } cases[] = {{false, 0, 2},  {true, 479, 0}, {true, 385, 0}, {true, 384, 1}, {true, 289, 1}, {true, 288, 2},
                 {true, 193, 2}, {true, 192, 3}, {true, 97, 3},  {true, 96, 4},  {true, 0, 4}};
    for (const auto& c : cases) EXPECT_EQ(DangerEyeFrame(c.ball, c.y, 480), c.frame) << c.y;
}

TEST_F(HudTest, GaugesFillByAmmunitionWithATickPerShot) {
    gameState.ammo[0] = 100;  // zapper: full
    gameState.ammo[1] = 50;   // gluon: half
    gameState.ammo[2] = 100;  // laser: 20 a shot
    DrawHud(0.0f);

    // Columns right of each gauge's left edge (the left edge carries the shot ticks).
    const int32_t bottom = 375 + 79;
    EXPECT_EQ(backBuffer.GetPixel(609, bottom), 0x0640);
    EXPECT_EQ(backBuffer.GetPixel(614, 376 + 8), 0x0640);  // below the tank picture, near the full gauge's top
    // Half a gauge: 40 of 80 rows from the bottom.
    EXPECT_EQ(backBuffer.GetPixel(620, bottom), 0x0659);
    EXPECT_EQ(backBuffer.GetPixel(620, 375 + 41), 0x0659);
    EXPECT_EQ(backBuffer.GetPixel(620, 375 + 40), 0);
    // The laser's four ticks darken the gauge's left column at 16, 32, 48 and 64 rows up.
    for (int h : {16, 32, 48, 64}) EXPECT_NE(backBuffer.GetPixel(630, 375 + 80 - h), 0xC819) << h;
    EXPECT_EQ(backBuffer.GetPixel(630, 375 + 80 - 24), 0xC819);
    EXPECT_EQ(backBuffer.GetPixel(631, 375 + 80 - 16), 0xC819);  // only the left column
}

TEST_F(HudTest, TheGemTankIsOpaqueSoItsBlackWellsHoldTheGauges) {
    Image* tank = nullptr;
    ASSERT_TRUE(GetImage("gui\\gem tank.bmp", &tank));
    tank->Fill(0);            // a picture of black wells
    backBuffer.Fill(0x7BEF);  // whatever lies under the HUD
    gameState.ammo[0] = 100;
    DrawHud(0.0f);
    EXPECT_EQ(backBuffer.GetPixel(607, 378), 0);       // the picture's black, not what lies under it
    EXPECT_EQ(backBuffer.GetPixel(609, 378), 0x0640);  // the gauge added onto the black well
}

TEST_F(HudTest, ZapperTicksFallOnWholeShotsBelowTheTop) {
    gameState.ammo[0] = 100;  // 2 a shot: a tick every 1.6 rows
    DrawHud(0.0f);
    // The gauge's left column (608) carries the ticks; its neighbour shows the plain fill.
    std::vector<int32_t> ticks;
    for (int32_t y = 375; y <= 375 + 79; ++y) {
        if (backBuffer.GetPixel(608, y) != backBuffer.GetPixel(609, y)) ticks.push_back(y);
    }
    EXPECT_EQ(ticks.size(), 49u);  // 49 shots' worth lie below a full gauge's top
    ASSERT_GE(ticks.size(), 5u);
    const std::vector<int32_t> lowest(ticks.rbegin(), ticks.rbegin() + 5);
    EXPECT_EQ(lowest, (std::vector<int32_t>{454, 452, 451, 449, 447}));  // 1, 3, 4, 6 and 8 rows up
}

TEST_F(HudTest, AnExpiredBannerIsClearedAndARunningOneStays) {
    SetBanner("Hold on", 3.0f);
    DrawHud(0.016f);
    EXPECT_STREQ(bannerText, "Hold on");

    bannerTimer = -0.01f;
    DrawHud(0.016f);
    EXPECT_EQ(bannerText[0], '\0');
    EXPECT_EQ(bannerTimer, 0.0f);
}

TEST_F(HudTest, OnAWideScreenTheStatisticsGiveWayOnlyToABannerThatWouldRunIntoThem) {
    // Five pixels a character: the statistics line of 40 characters is 200 wide, centred at 320, so
    // it begins at 220; a banner starts at 60 and must end 12 before that, so 29 characters fit.
    const std::string statistics(40, 's');
    const Array<String> savedTexts = languageTable.strings;
    languageTable.strings.Free();
    for (int n = 0; n < Text::kCount; ++n) languageTable.strings.Add(String(n == 241 ? statistics.c_str() : ""));
    frontEnd.charWidth = 5;
    gameMode = GameMode::Playing;
    gameState.showLevelStats = 1;
    const struct {
        std::string banner;
        bool statisticsDrawn;
    } cases[] = {{"", true}, {std::string(29, 'b'), true}, {std::string(30, 'b'), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.banner.size());
        frontEnd.drawnTexts.clear();
        SetBanner(c.banner.c_str(), 3.0f);
        DrawHud(0.0f);
        const auto& drawn = frontEnd.drawnTexts;
        EXPECT_EQ(std::find(drawn.begin(), drawn.end(), statistics) != drawn.end(), c.statisticsDrawn);
        if (!c.banner.empty()) {
            EXPECT_NE(std::find(drawn.begin(), drawn.end(), c.banner), drawn.end());
        }
    }
    gameMode = GameMode::None;
    gameState.showLevelStats = 0;
    languageTable.strings = savedTexts;
}

TEST_F(HudTest, PulseIsATriangleOfTwoSeconds) {
    const struct {
        float step;
        uint8_t alpha;
    } steps[] = {{0.5f, 127}, {0.5f, 255}, {0.5f, 127}, {0.6f, 0}};
    for (const auto& s : steps) {
        DrawHud(s.step);
        EXPECT_EQ(hudPulseAlpha, s.alpha) << hudPulseTime;
    }
}

TEST_F(HudTest, NothingIsDrawnOnAPlayFieldOnlyFrame) {
    gameState.ammo[0] = 100;
    frontEnd.playfieldOnly = true;
    DrawHud(0.016f);
    frontEnd.playfieldOnly = false;
    EXPECT_EQ(backBuffer.GetPixel(608, 454), 0);
}

}  // namespace
