#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources/image_cache.h"
#include "engine/resources/image_loader.h"
#include "engine/system/fake/fake_message_boxes.h"
#include "engine/ui/language_table.h"
#include "game/base/game_state.h"
#include "game/play/game_mode.h"
#include "game/play/game_setup.h"
#include "game/play/level_flow.h"
#include "game/play/saved_game_store.h"
#include "game/world/game_object.h"
#include "game/world/score_display.h"
#include "game/world/tank.h"
#include "game/world/text_names.h"
#include "tests/game/level_files_fixture.h"
#include "tests/game/recording_front_end.h"
#include "tests/game/whole_screen.h"

namespace play_test {

struct Cell {
    unsigned x, y, look;
};

// A version 3 level file with no items.
inline std::string LevelFile(const std::vector<Cell>& cells) {
    Bytes b;
    b.U32(0x8143).U32(3).U32(72 + 6 * static_cast<uint32_t>(cells.size()));
    b.Zeros(32).Zeros(26);
    b.U16(static_cast<unsigned>(cells.size()));
    for (const Cell& c : cells) b.U16(c.x).U16(c.y).U16(c.look);
    return b.data;
}

// Images for every name: pictures (".jpg") 640 by 480, anything else 20 by 10, each filled with a
// colour of its own that is never black (the top-left pixel, the colour key, differs).
class PlayImageLoader final : public ResourceLoader<Image> {
public:
    Result Load(const String& name, Image** out, const char* /*packagePath*/) override {
        ++loads;
        const bool picture = name.Find(".jpg") >= 0;
        Image* image = new Image;
        image->Create(picture ? 640 : 20, picture ? 480 : 10);
        image->Fill(static_cast<uint16_t>(0x1000 + loads));
        image->pixels[0] = 0xF81F;
        *out = image;
        return kOk;
    }
    Result Free(const String& /*name*/, Image* image) override {
        delete image;
        return kOk;
    }
    int loads = 0;
};

// A game in a folder of its own: the user package "Test" of three levels (2, 3 and 1 plain bricks)
// as loose files, a saved game "tester" whose current entry is that package, a 640 by 480 screen,
// a recording front end, images from a fake loader, every language text n reading "T<n>" and message boxes that nobody
// sees.
class PlayTest : public LevelFilesTest, public gameplay_test::WithRecordingFrontEnd {
protected:
    static inline const std::vector<std::string> kLevels = {"one.lvl", "two.lvl", "three.lvl"};

    void SetUp() override {
        LevelFilesTest::SetUp();
        imageCache.ResetForTesting();
        imageCache.SetLoader(&images_);
        UseWholeScreen(640, 480);
        frontEnd.largeScreen = true;
        backBuffer.Create(640, 480);
        backBuffer.Clear();

        savedTexts_ = languageTable.strings;
        languageTable.strings.Free();
        for (int n = 0; n < Text::kCount; ++n) {
            languageTable.strings.Add(String(("T" + std::to_string(n)).c_str()));
        }

        WriteLoose("levels/Test/one.lvl", LevelFile({{100, 300, 0}, {200, 300, 0}}));
        WriteLoose("levels/Test/two.lvl", LevelFile({{100, 300, 0}, {200, 300, 0}, {300, 300, 0}}));
        WriteLoose("levels/Test/three.lvl", LevelFile({{320, 300, 0}}));
        gameState.levelNames.Free();
        for (const std::string& name : kLevels) gameState.levelNames.Add(String(name.c_str()));

        currentSavedGame.DeleteEntries();
        auto* entry = new PackageProgress;
        entry->name = "Test";
        entry->SetDefaults();
        entry->levelCount = static_cast<uint16_t>(kLevels.size());
        currentSavedGame.entries.Add(entry);
        currentSavedGame.currentPackage = 0;
        currentSavedGame.difficulty = 1;
        currentSavedGame.levelStarts = 0;
        gameState.savedGameName = "tester";

        gameState.chosenLevel = -1;
        gameState.cheatUsed = 0;
        gameState.paused = 0;
        gameState.xpRank = 0;
        gameState.ballLost = 0;
        levelOverride = -1;
        levelTransitionState = 0;
        startNextLevelAtOnce = 0;
        gameMode = GameMode::None;
    }

    void TearDown() override {
        ClearGameObjects();
        gameMode = GameMode::None;
        currentSavedGame.DeleteEntries();
        currentSavedGame.currentPackage = -1;
        gameState.levelNames.Free();
        gameState.chosenLevel = -1;
        languageTable.strings = savedTexts_;
        imageCache.ResetForTesting();
        imageCache.SetLoader(&imageLoader);
        LevelFilesTest::TearDown();
    }

    PackageProgress& Progress() { return *currentSavedGame.entries[0]; }

    // Level set-up as the loading step runs it.
    bool StartGame() {
        InitGameObjects();
        return InitGameLevel();
    }

    // The saved game as written to its file.
    void ReadBack(SavedGame* game) {
        String path;
        ASSERT_TRUE(GetSavedGamePath(&path, gameState.savedGameName));
        ASSERT_GT(LoadSavedGame(game, path.c_str()), 0);
    }

    static int CountOfType(ObjectType type) {
        int n = 0;
        for (GameObject* o = objectList.head; o != nullptr; o = o->next) n += o->type == static_cast<uint32_t>(type);
        return n;
    }

    PlayImageLoader images_;
    sys::FakeMessageBoxes boxes_;
    sys::ScopedService<sys::MessageBoxes> installedBoxes_{boxes_};
    Array<String> savedTexts_;
};

}  // namespace play_test
