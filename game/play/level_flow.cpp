#include "game/play/level_flow.h"

#include <cstring>

#include "engine/core/log.h"
#include "engine/core/text_format.h"
#include "engine/core/timer.h"
#include "engine/graphics/bitmap_font.h"
#include "engine/system/clock.h"
#include "engine/ui/language_table.h"
#include "engine/ui/popup_queue.h"
#include "game/base/front_end.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/play/banner.h"
#include "game/play/current_saved_game.h"
#include "game/play/ending.h"
#include "game/play/game_input.h"
#include "game/play/game_mode.h"
#include "game/play/game_setup.h"
#include "game/play/game_frame.h"
#include "game/play/hints.h"
#include "game/play/level.h"
#include "game/play/level_editor.h"
#include "game/play/new_ball.h"
#include "game/play/results.h"
#include "game/world/brick.h"
#include "game/world/guns.h"
#include "game/world/object_links.h"
#include "game/world/playfield.h"
#include "game/world/score_display.h"
#include "game/world/tank.h"
#include "game/world/text_names.h"

int32_t levelOverride = -1;
uint32_t levelTransitionState = 0;
uint8_t startNextLevelAtOnce = 0;

namespace {

struct DifficultyRow {
    int32_t ballCost;
    float ballSpeed;
    int32_t tankRefill;
    float itemFallSpeed;
    float saucerSpeed;
};

constexpr DifficultyRow kDifficulty[4] = {
    {10, 230.0f, 10, -100.0f, -80.0f},
    {20, 260.0f, 5, -110.0f, -100.0f},
    {20, 320.0f, 5, -130.0f, -120.0f},
    {25, 400.0f, 5, -160.0f, -140.0f},
};

uint32_t CurrentDifficulty() {
    const uint32_t stored = currentSavedGame.difficulty;
    return stored > 3 ? 3 : stored;
}

// The tank's level at the start of a level: never below one ball's cost, never above full.
void EnterTankLevel(Tank* tank, uint8_t stored) {
    if (tank == nullptr) return;
    float level = static_cast<float>(stored);
    if (level < static_cast<float>(gameState.ballCost)) level = static_cast<float>(gameState.ballCost);
    if (level > Tank::kFull) level = Tank::kFull;
    if (level < 0.0f) level = 0.0f;
    tank->level = level;
    tank->shownLevel = level;
    tank->falling = 0;
    tank->rising = 0;
}

float TankLevel(const Tank* tank) { return tank != nullptr ? tank->level : 0.0f; }

void StopLevelSounds() {
    StopSoundByName("flyingsaucersample.wav");
    StopSoundByName("arc_weld.wav");
}

void DrawCentred(int32_t font, const char* text, int32_t virtualY) {
    DrawTextFromBottom(font, text, VirtualToScreenX(320), VirtualToScreenY(virtualY), kTextCentre);
}

}  // namespace

bool EnsureLevelRecord(PackageProgress* progress, int32_t index) {
    if (progress == nullptr || index < 0) return false;
    const int32_t have = progress->records.Count();
    if (have > index) return true;
    if (!progress->records.SetCapacity(index + 1, true) || !progress->records.SetCount(index + 1)) return false;
    for (int32_t i = have; i <= index; ++i) ClearLevelRecord(&progress->records[i]);
    return true;
}

void RestoreCarriedXp(const PackageProgress& progress) {
    uint16_t* counters[6] = {&gameState.bricksSinceWall, &gameState.bricksSincePaddle, &gameState.pointItemStreak,
                             &gameState.otherItemStreak, &gameState.sameLookStreak,    &gameState.lastBrickLook};
    for (int i = 0; i < 6; ++i) {
        *counters[i] = static_cast<uint16_t>(progress.xpCounters[2 * i] | (progress.xpCounters[2 * i + 1] << 8));
    }
    std::memcpy(gameState.xpSkills, progress.xpSkills, sizeof gameState.xpSkills);
    gameState.xpRank = progress.xpSkills[5];
}

void StoreCarriedXp(PackageProgress* progress) {
    if (progress == nullptr) return;
    const uint16_t counters[6] = {gameState.bricksSinceWall, gameState.bricksSincePaddle, gameState.pointItemStreak,
                                  gameState.otherItemStreak, gameState.sameLookStreak,    gameState.lastBrickLook};
    for (int i = 0; i < 6; ++i) {
        progress->xpCounters[2 * i] = static_cast<uint8_t>(counters[i] & 0xFF);
        progress->xpCounters[2 * i + 1] = static_cast<uint8_t>(counters[i] >> 8);
    }
    std::memcpy(progress->xpSkills, gameState.xpSkills, sizeof gameState.xpSkills);
    progress->xpSkills[5] = gameState.xpRank;
}

void ApplyDifficulty() {
    const DifficultyRow& row = kDifficulty[CurrentDifficulty()];
    gameState.ballCost = row.ballCost;
    gameState.ballSpeed = ScaleByScreenSize(row.ballSpeed);
    gameState.tankRefill = row.tankRefill;
    gameState.itemFallSpeed = static_cast<int32_t>(ScaleByScreenSize(row.itemFallSpeed));
    gameState.saucerSpeed = static_cast<int32_t>(ScaleByScreenSize(row.saucerSpeed));
    gameState.levelResultsStored = 0;
    gameState.levelEndTimer = 0.0f;
    gameState.levelAge = 0.0f;
    gameState.levelOutcome = 0;
}

void TakeLevelOverride() {
    if (levelOverride == -1) return;
    PackageProgress* progress = GetCurrentPackageProgress();
    // The console's "goto" may name any number: only a level of the package is taken.
    if (progress != nullptr && levelOverride >= 0 && levelOverride < gameState.levelNames.Count()) {
        progress->levelIndex = static_cast<uint16_t>(levelOverride);
    }
    levelOverride = -1;
}

int32_t LevelIndexToPlay() {
    if (gameState.chosenLevel != -1) return gameState.chosenLevel;
    const PackageProgress* progress = GetCurrentPackageProgress();
    return progress != nullptr ? progress->levelIndex : 0;
}

bool InitGameLevel() {
    PackageProgress* progress = GetCurrentPackageProgress();
    if (progress == nullptr) {
        Log("No current level package to play\n");
        ExitToMenu();
        return false;
    }
    ApplyDifficulty();

    TakeLevelOverride();

    int32_t index = 0;
    uint8_t redTank = 0, blueTank = 0;
    if (gameState.chosenLevel != -1) {
        index = gameState.chosenLevel;
        std::memset(gameState.xpSkills, 0, sizeof gameState.xpSkills);
        gameState.xpRank = 0;
        gameState.bricksSinceWall = gameState.bricksSincePaddle = gameState.pointItemStreak = 0;
        gameState.otherItemStreak = gameState.sameLookStreak = gameState.lastBrickLook = 0;
        if (scoreDisplay != nullptr) scoreDisplay->score = scoreDisplay->levelScore = 0;
        // A level chosen for a replay that was never entered has no record yet: it starts as a
        // zeroed record would (empty tanks, raised to one ball below, and no ammunition).
        LevelRecord stored{};
        ClearLevelRecord(&stored);
        if (const LevelRecord* record = progress->records.At(index)) stored = *record;
        SetAmmo(stored.ammoAtStart);
        redTank = stored.redTankAtStart;
        blueTank = stored.blueTankAtStart;
    } else {
        index = progress->levelIndex;
        RestoreCarriedXp(*progress);
        SetAmmo(progress->ammo);
        redTank = progress->redTank;
        blueTank = progress->blueTank;
        if (scoreDisplay != nullptr) {
            scoreDisplay->score = progress->score;
            scoreDisplay->levelScore = 0;
        }
    }

    EnterTankLevel(leftTank, redTank);
    EnterTankLevel(rightTank, blueTank);

    if (index < 0 || index >= gameState.levelNames.Count()) {
        Log("Level %d is not in the package\n", index);
        ExitToMenu();
        return false;
    }
    const char* name = gameState.levelNames[index].c_str();
    if (!LoadLevel(name, nullptr, 0)) {
        Log("Failed to load level %s\n", name);
        ExitToMenu();
        return false;
    }
    brickSoundSet = index % 5;

    if (!EnsureLevelRecord(progress, index)) {
        Log("Out of memory for the result of level %d\n", index);
        ExitToMenu();
        return false;
    }

    currentSavedGame.lastPlayed = sys::Clocks().GetSystemTime();
    currentSavedGame.counterB = 0;
    currentSavedGame.levelStarts += 1;
    // A failure is logged by the save itself; the level is still worth playing, and the result
    // is saved again when it is won.
    SaveCurrentGame();

    const uint16_t levelsWithNewBall = progress->records[index].levelsWithNewBall;
    LevelRecord& live = gameState.levelRecord;
    ClearLevelRecord(&live);
    live.levelsWithNewBall = levelsWithNewBall;
    live.difficulty = static_cast<uint8_t>(CurrentDifficulty());
    live.redTankAtStart = redTank;
    live.blueTankAtStart = blueTank;
    std::memcpy(live.ammoAtStart, gameState.ammo, sizeof live.ammoAtStart);
    return true;
}

namespace {

// No hint about the level just ended stands over its results: the waiting ones come another time.
// When they were what held the game still, it goes on.
void EndLevelHints() {
    const int32_t before = popups.GetCount();
    WithdrawWaitingHints();
    if (before > 0 && popups.GetCount() == 0 && gameState.paused && !IsPauseMenuShown()) BeginResume();
}

}  // namespace

void UpdateLevelEnd(float dt, int32_t bricksLeft) {
    const bool won = bricksLeft == 0;
    if (won) {
        if (gameState.cheatUsed) {
            DrawCentred(GameFont::Text, languageTable.GetText(Text::LoadedLevelNotKept), 300);
        } else {
            DrawCentred(GameFont::Text, languageTable.GetText(Text::PressSpaceToContinue), 320);
            DrawPackageTrophies();
        }
        DrawCentred(GameFont::Title, languageTable.GetText(Text::LevelComplete), 350);
        if (gameState.levelResultsStored == 0) {
            gameState.levelResultsStored = 1;
            gameState.levelOutcome = 2;
            ClearBanner();  // what play said (the blaster ready) is over; the results say their own
            EndLevelHints();
            ShowGameCursor(true);
            PlaySound("leveldone.wav", 0, 0, false, 100);
            if (!gameState.cheatUsed) StoreLevelResults();
            RemoveFallingItems();
            PlayEffectOnObjectsOfType(ObjectType::Ball);
            RemoveObjectsOfType(ObjectType::Ball, true);
            RemoveObjectsOfType(ObjectType::Brick, true);
            RemoveAllObjectLinks();
            StopLevelSounds();
        }
        gameState.levelEndTimer += dt;
    }

    // A won level has no balls left after its clearing; with low tanks it would also read as lost,
    // telling the player "game over" over the results. Only a level with bricks left is lost.
    const float cost = static_cast<float>(gameState.ballCost);
    const bool lost = !won && CountBalls() == 0 && (TankLevel(leftTank) < cost || TankLevel(rightTank) < cost);
    if (lost) {
        DrawCentred(GameFont::Title, languageTable.GetText(Text::OutOfEnergy), 150);
        char text[256];
        FormatText(text, languageTable.GetText(Text::BallCost), gameState.ballCost);
        DrawCentred(GameFont::Text, text, 120);
        if (gameState.levelEndTimer == 0.0f) {
            gameState.levelOutcome = 1;
            ClearBanner();
            EndLevelHints();
            RemoveFallingItems();
            RemoveObjectsOfType(ObjectType::Ball, true);
            RemoveAllObjectLinks();
            StopLevelSounds();
            PlaySound("gameover.wav", 0, 0, false, 100);
            ShowGameCursor(true);
        }
        gameState.levelEndTimer += dt;
    } else if (!won && CountBalls() == 0 && gameState.levelRecord.newBalls == 0) {
        // Until the first ball comes the line says how to bring it, however long the player waits:
        // with no ball and no word a player is stuck. On the first level the tour tells it first,
        // and the pause menu's items stand where the line would run through them.
        const int32_t index = GetDisplayedLevelIndex();
        const bool tourShows = index == 0 && popups.GetCount() > 0;
        if (!tourShows && !IsPauseMenuShown() && index < gameState.levelNames.Count()) {
            DrawCentred(GameFont::Text, languageTable.GetText(Text::FirstBallOf), 170);
            DrawCentred(GameFont::Title, gameState.levelTitle.c_str(), 140);
        }
    }
    gameState.levelAge += dt;
}

void ContinueAfterLevelComplete() {
    if (CountBricksToClear() != 0 || gameState.levelEndTimer == 0.0f) return;
    gameState.levelEndTimer = 0.0f;
    if (gameState.cheatUsed || gameState.chosenLevel != -1) {
        ExitToMenu();
        return;
    }
    const PackageProgress* progress = GetCurrentPackageProgress();
    if (progress == nullptr) {
        ExitToMenu();
    } else if (progress->levelIndex >= gameState.levelNames.Count()) {
        FinishPackage();
    } else {
        levelTransitionState = 1;
    }
}

bool UpdateLevelTransition() {
    switch (levelTransitionState) {
        case 1:
            backBuffer.FillRect(playfieldLeft, playfieldTop, playfieldRight, playfieldBottom, 0, 255);
            DrawTextFromBottom(GameFont::Small, languageTable.GetText(Text::Loading), screenWidth / 2, screenHeight / 2,
                               kTextCentre);
            levelTransitionState = 2;
            return false;
        case 2: {
            levelTransitionState = 0;
            Timer timer;
            InitGameObjects();
            Log("INIT GAME OBJECTS in %f seconds.\n", static_cast<double>(timer.GetSeconds()));
            timer.Reset();
            // A level that could not be set up has already left for the menu: nothing of it may
            // run this frame, or its empty field would count as won.
            if (!InitGameLevel()) {
                startNextLevelAtOnce = 0;
                return false;
            }
            Log("INIT GAME LEVEL in %f seconds.\n", static_cast<double>(timer.GetSeconds()));
            if (startNextLevelAtOnce) {
                startNextLevelAtOnce = 0;
                StartPlay();
            }
            return true;
        }
        default: return true;
    }
}

void FinishPackage() {
    PackageProgress* progress = GetCurrentPackageProgress();
    if (progress == nullptr) {
        ExitToMenu();
        return;
    }
    if (progress->levelIndex >= progress->levelCount) {
        progress->levelIndex = progress->levelCount > 0 ? static_cast<uint16_t>(progress->levelCount - 1) : 0;
    }
    progress->completions += 1;
    SaveProgressOrWarn();
    if (gameState.onlineStatsEnabled) TheFrontEnd().SubmitOnlineStats();
    StartEnding();
}

void ExitToMenu() {
    WithdrawWaitingHints();
    gameState.chosenLevel = -1;
    gameState.cheatUsed = 0;
    gameMode = GameMode::None;
    // A transition asked for by the level just left must not carry into the next game.
    levelTransitionState = 0;
    startNextLevelAtOnce = 0;
    StopAllSounds();
    ShowGameCursor(true);
    ClearGameObjects();
    ShowTitleMenu();
}

// The pause menu's End Game stands over the level editor too: a changed level is asked about
// there as on the editor's own leave, and stays unless the author lets it go.
void ExitGameToMenu() {
    if (ConfirmLeavingLevelEditor()) ExitToMenu();
}
