// A language file is outside data: a translator may put "%s" where the game passes numbers. The
// texts the game formats are then shown as they stand, never handed to printf to read arguments
// that were not passed (a crash, or a finding under the sanitizers).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/language_table.h"
#include "game/play/hud.h"
#include "game/play/level.h"
#include "game/play/level_editor.h"
#include "game/world/text_names.h"
#include "tests/game/play_fixture.h"

namespace {

using play_test::PlayTest;

constexpr const char* kHostile = "%s%s %s %s%s";

// Every text of the game, each of them kHostile, read from a language file.
class HostileLanguageTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        savedName_ = languageTable.name;
        std::string file = "<LANGUAGE>Hostile</LANGUAGE>\r\n";
        for (int n = 0; n < Text::kCount; ++n)
            file += "<" + std::to_string(n) + ">" + kHostile + "</" + std::to_string(n) + ">\r\n";
        ASSERT_EQ(languageTable.LoadText(file.c_str(), "Hostile.txt"), kOk);
        ASSERT_EQ(languageTable.Count(), Text::kCount);
    }
    void TearDown() override {
        languageTable.name = savedName_;
        PlayTest::TearDown();
    }
    size_t HostileDrawn() const {
        return static_cast<size_t>(std::count(frontEnd.drawnTexts.begin(), frontEnd.drawnTexts.end(), kHostile));
    }

    String savedName_;
};

TEST_F(HostileLanguageTest, TheEditorsStatisticsShowTheTextsAsTheyStand) {
    EnterLevelEditor();
    currentLevel->SetCell(2, 81, 203);    // a brick to clear
    currentLevel->SetCell(21, 106, 203);  // metal
    currentLevel->itemCounts[4] = 2;
    frontEnd.drawnTexts.clear();
    RunLevelEditorFrame(0.01f);
    // The caption, the not-saved mark, the cells line (460) and the five item lines (461..465).
    EXPECT_EQ(HostileDrawn(), 8u);
}

TEST_F(HostileLanguageTest, TheHudAndTheResultsShowTheTextsAsTheyStand) {
    ASSERT_TRUE(StartGame());
    gameMode = GameMode::Playing;
    gameState.showLevelStats = 1;
    for (int32_t width : {640, 480}) {  // the long statistics line (241) and the short one (242)
        SCOPED_TRACE(width);
        UseWholeScreen(width, width * 3 / 4);
        ASSERT_TRUE(backBuffer.Create(width, width * 3 / 4));
        frontEnd.drawnTexts.clear();
        DrawHud(0.016f);
        EXPECT_EQ(HostileDrawn(), 1u);
    }
    UseWholeScreen(640, 480);
    ASSERT_TRUE(backBuffer.Create(640, 480));

    // A won level's results: the package's rating (396) and its medal counts (401) among the
    // heading, the advice and the key to go on.
    RemoveObjectsOfType(ObjectType::Brick, false);
    frontEnd.drawnTexts.clear();
    UpdateLevelEnd(0.1f, 0);
    EXPECT_EQ(gameState.levelOutcome, 2u);
    EXPECT_EQ(HostileDrawn(), 5u);

    // A lost level: its heading and the energy a new ball needs (440).
    ASSERT_TRUE(StartGame());
    leftTank->level = 0.0f;
    frontEnd.drawnTexts.clear();
    UpdateLevelEnd(0.1f, CountBricksToClear());
    EXPECT_EQ(gameState.levelOutcome, 1u);
    EXPECT_EQ(HostileDrawn(), 2u);
    gameState.showLevelStats = 0;
}

}  // namespace
