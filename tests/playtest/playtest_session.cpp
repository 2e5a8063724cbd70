#include "tests/playtest/playtest_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <system_error>

#include "app/app.h"
#include "engine/core/fast_math.h"
#include "engine/core/random.h"
#include "engine/files/file_system.h"
#include "engine/graphics/image.h"
#include "engine/resources/image_cache.h"
#include "engine/resources/image_loader.h"
#include "engine/sound/sound_loader.h"
#include "engine/sound/sound_manager.h"
#include "engine/system/keys.h"
#include "engine/system/paths.h"
#include "engine/ui/key_bindings.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/play/control_actions.h"
#include "game/play/current_saved_game.h"
#include "game/play/game_frame.h"
#include "game/play/game_input.h"
#include "game/play/game_mode.h"
#include "game/play/game_setup.h"
#include "game/play/level_flow.h"
#include "game/play/new_ball.h"
#include "game/world/ball.h"
#include "game/world/brick.h"
#include "game/world/game_object.h"
#include "game/world/paddle.h"
#include "game/world/score_display.h"
#include "game/world/tank.h"
#include "tests/game/whole_screen.h"
#include "tools/datagen/levels.h"

namespace playtest {

namespace fs = std::filesystem;

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// The player looks at the game every this many frames and may press the action key.
constexpr int kActionPeriodFrames = 45;
// New balls are made while both tanks hold this much more than a ball costs: the rest is kept for
// the brick blaster.
constexpr float kBlasterReserve = 10.0f;
// How far from the paddle's centre the ball is taken, as a share of the paddle's width either way.
constexpr float kOffsetShare = 0.4f;
// At most this many standing bricks are named when a level is not won.
constexpr int kBricksNamed = 12;

const char* const kBrickKindNames[] = {
    "plain",
    "metal",
    "dirt",
    "glass",
    "red liquid",
    "blue liquid",
    "glow",
    "light",
    "swing right",
    "swing up",
    "swing left",
    "swing down",
    "slide horizontal",
    "slide vertical",
    "explode",
    "ghost",
    "mad",
    "repel",
    "attract",
    "bounce fast",
    "bounce slow",
    "bounce fast metal",
    "bounce slow metal",
    "slot",
    "window",
    "key",
    "door A",
    "door B",
    "switch A",
    "switch B",
    "sequence",
};

const char* BrickKindName(uint32_t kind) {
    return kind < sizeof kBrickKindNames / sizeof kBrickKindNames[0] ? kBrickKindNames[kind] : "unknown";
}

bool IsBall(const GameObject* object) { return object->type == static_cast<uint32_t>(ObjectType::Ball); }
bool IsBrick(const GameObject* object) { return object->type == static_cast<uint32_t>(ObjectType::Brick); }

// The cell of the level source (row 1 at the top, column 1 at the left) where a brick stood at the
// start: on the 640 by 480 screen, screen and virtual positions agree.
void DescribeCell(std::ostringstream& out, const Brick* brick) {
    const float x = brick->homeX != 0.0f || brick->homeY != 0.0f ? brick->homeX : brick->x;
    const float y = brick->homeX != 0.0f || brick->homeY != 0.0f ? brick->homeY : brick->y;
    const int column = static_cast<int>((x - datagen::LevelCellX(0)) / 25.0f + 0.5f);
    const int rowFromBottom = static_cast<int>((y - datagen::LevelCellY(0)) / 14.0f + 0.5f);
    out << "row " << (datagen::kLevelRows - rowFromBottom) << " column " << (column + 1);
}

// The bricks that still had to be cleared, with their kinds and cells.
std::string DescribeStandingBricks() {
    std::ostringstream out;
    out << CountBricksToClear() << " bricks left to clear:";
    int named = 0;
    int doors = 0, keys = 0, switches = 0;
    for (GameObject* object = objectList.First(); object != nullptr; object = object->next) {
        if (!IsBrick(object)) continue;
        const auto kind = static_cast<BrickKind>(object->kind);
        keys += kind == BrickKind::Key ? 1 : 0;
        switches += kind == BrickKind::SwitchA || kind == BrickKind::SwitchB ? 1 : 0;
        doors += kind == BrickKind::DoorA || kind == BrickKind::DoorB ? 1 : 0;
        if (named >= kBricksNamed) continue;
        const Brick* brick = static_cast<const Brick*>(object);
        if (!MustBeClearedToWin(kind)) continue;
        ++named;
        out << "\n    " << BrickKindName(object->kind) << " (look " << brick->look << ", " << brick->hitPoints
            << " hit points, " << (brick->IsSolid() ? "solid" : "not solid") << ") at ";
        DescribeCell(out, brick);
    }
    out << "\n    (doors " << doors << ", keys " << keys << ", switches " << switches << ")";
    return out.str();
}

// The game keeps the data package's path for the program's life, so every session of one run uses
// the same folder; runs side by side (ctest -j) each have their own.
const std::string& ProgramFolderOfThisRun() {
    static const std::string folder = [] {
        std::random_device device;
        return (fs::path(::testing::TempDir()) / ("glimmer_playtest_" + std::to_string(device()))).string() + "/";
    }();
    return folder;
}

}  // namespace

PlaytestSession::PlaytestSession(const std::string& packagePath) {
    // A frame is a whole number of counter steps, so that every frame measures the same time
    // step whatever was played before (at a million counts a second, frames alternate between
    // 16666 and 16667 counts).
    clock_.frequency = 6'000'000;
    // A program folder of its own: the package linked in, the save folder created inside.
    folder_ = ProgramFolderOfThisRun();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    fs::create_directories(folder_);
    const fs::path package = fs::path(folder_) / "demo.zip";
    std::error_code failed;
    fs::create_symlink(fs::absolute(packagePath), package, failed);
    if (failed) fs::copy_file(packagePath, package, failed);
    if (failed) error_ = "the data package could not be placed in " + folder_;
    sys::SetProgramFolderForTesting(folder_);
    FileSystem::ResetForTesting();
    FileSystem::EnableZipPackages(true);

    imageCache.ResetForTesting();
    imageCache.SetLoader(&imageLoader);
    soundManager.effects.ResetForTesting();
    soundManager.music.ResetForTesting();
    soundManager.effects.SetLoader(&soundLoader);
    soundManager.music.SetLoader(&soundLoader);
    if (Failed(soundManager.Init(false, 22050, true))) error_ = "the sound manager did not start";

    InitMathTables();
    SetDefaultSettings();
    // Sound effects play (into the fake library); there is no music to play.
    gameState.effectsVolume = 100;
    gameState.musicVolume = 0;
    app.soundOn = 1;
    app.musicOn = 0;
    appFrameRate = static_cast<float>(kFramesPerSecond);
    keypadDevice = 0;

    app.width = kScreenWidth;
    app.height = kScreenHeight;
    UseWholeScreen(kScreenWidth, kScreenHeight);
    largeScreen = 1;
    backBuffer.Free();
    if (!backBuffer.Create(kScreenWidth, kScreenHeight)) error_ = "no back buffer";
    if (error_.empty() && !app.LoadFonts()) error_ = "the fonts did not load: " + std::string(app.fatalError.c_str());
    app.SetDefaultControls();
}

PlaytestSession::~PlaytestSession() {
    ClearGameObjects();
    gameMode = GameMode::None;
    for (BitmapFont& font : app.fonts) font.Free();
    soundManager.Shutdown();
    soundManager.effects.ResetForTesting();
    soundManager.music.ResetForTesting();
    imageCache.ResetForTesting();
    backBuffer.Free();
    FileSystem::ResetForTesting();
    sys::SetProgramFolderForTesting("");
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

bool PlaytestSession::UsePackage(const char* package) {
    SavedGame fresh;
    currentSavedGame.Swap(fresh);
    gameState.savedGameName = "Playtest";
    if (!AddPackage(package)) return false;
    currentSavedGame.currentPackage = currentSavedGame.entries.Count() - 1;
    return RefreshCurrentPackageInfo();
}

int PlaytestSession::LevelCount() const { return static_cast<int>(gameState.levelNames.Count()); }

void PlaytestSession::Press(int32_t key) {
    HandleGameKeyDown(key);
    HandleGameKeyUp(key);
}

void PlaytestSession::TypeConsoleWord(const char* word) {
    // The console opens and closes with Ctrl+Shift+F12 and reads letters as they are released.
    const auto toggle = [] {
        HandleGameKeyDown(sys::key::Control);
        HandleGameKeyDown(sys::key::Shift);
        HandleGameKeyDown(sys::key::F12);
        HandleGameKeyUp(sys::key::F12);
        HandleGameKeyUp(sys::key::Shift);
        HandleGameKeyUp(sys::key::Control);
    };
    toggle();
    for (const char* c = word; *c != '\0'; ++c) Press(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c);
    Press(sys::key::Enter);
    toggle();
}

void PlaytestSession::FollowLowestBall() {
    if (paddle == nullptr) return;
    const GameObject* lowest = nullptr;
    for (GameObject* object = objectList.First(); object != nullptr; object = object->next) {
        if (!IsBall(object) || object == newBall || object->dead) continue;
        if (lowest == nullptr || object->y < lowest->y) lowest = object;
    }
    if (lowest == nullptr) return;
    // A new offset at every paddle hit, so that the ball leaves the paddle at changing angles.
    if (gameState.levelRecord.paddleHits != lastPaddleHits_) {
        lastPaddleHits_ = gameState.levelRecord.paddleHits;
        followSeed_ = followSeed_ * 1103515245u + 12345u;
        const float unit = static_cast<float>((followSeed_ >> 16) & 0x7FFF) / 32767.0f;
        followOffset_ = (unit * 2.0f - 1.0f) * kOffsetShare * paddle->width;
    }
    GamePointerEvent move;
    move.kind = 6;
    move.x = static_cast<int32_t>(lowest->x + followOffset_);
    move.y = screenHeight - static_cast<int32_t>(paddle->y);
    HandleGameStylus(move);
}

bool PlaytestSession::WantsAction() const {
    if (!playStarted || ballCreationState != 0 || brickBlasterTimer > 0.0f) return false;
    if (CountBricksToClear() <= kBrickBlasterMaxBricks) return true;
    const float wanted = static_cast<float>(gameState.ballCost) + kBlasterReserve;
    return leftTank != nullptr && rightTank != nullptr && leftTank->level >= wanted && rightTank->level >= wanted;
}

void PlaytestSession::RunFrame() {
    RunGameFrame();
    clock_.OnFramePresented();
    ++frame_;
}

LevelRun PlaytestSession::PlayLevel(int index, int maxFrames) {
    LevelRun run;
    run.index = index;
    if (const String* name = gameState.levelNames.At(index)) run.name = name->c_str();

    // Every level starts from the state a new saved game enters its first level with, and from
    // seeds of its own.
    PackageProgress* progress = GetCurrentPackageProgress();
    if (progress == nullptr) {
        run.failure = "no current package";
        return run;
    }
    progress->SetDefaults();
    progress->levelIndex = static_cast<uint16_t>(index);
    gameState.chosenLevel = -1;
    gameState.autoPlay = 0;
    gameState.consoleOpen = 0;
    gameState.cheatUsed = 0;
    gameState.paused = 0;
    levelOverride = -1;
    levelTransitionState = 0;
    startNextLevelAtOnce = 0;
    ResetGameFrameLoop();
    ResetRandom();
    clock_.tickCount = 1000u + static_cast<uint32_t>(index);
    followSeed_ = 7u + static_cast<uint32_t>(index);
    followOffset_ = 0.0f;
    lastPaddleHits_ = 0;
    frame_ = 0;
    sounds_.ClearCalls();

    if (!InitGameObjects() || !InitGameLevel()) {
        run.failure = "the level could not be set up";
        return run;
    }
    RunFrame();
    TypeConsoleWord("auto");
    if (gameState.autoPlay != 1) {
        run.failure = "the console did not take \"auto\"";
        return run;
    }
    // The bricks left at the start and after every minute tell a slow level from a stuck one.
    std::ostringstream trail;
    trail << "bricks to clear at each minute: " << CountBricksToClear();
    const int32_t actionKey = controls.primaryKeys[ControlAction::Action];
    Press(actionKey);  // ends the intro

    while (frame_ < maxFrames) {
        FollowLowestBall();
        if (frame_ % kActionPeriodFrames == 0 && WantsAction()) Press(actionKey);
        RunFrame();
        if (frame_ % (60 * kFramesPerSecond) == 0) trail << ' ' << CountBricksToClear();
        if (gameState.levelOutcome == 2) {
            run.won = true;
            break;
        }
        if (gameState.levelOutcome == 1) {
            run.failure = "lost (no ball in play and a tank below the ball cost); " + DescribeStandingBricks();
            break;
        }
        if (gameMode != GameMode::Playing) {
            run.failure = "the game left play";
            break;
        }
    }
    run.frames = frame_;
    run.score = scoreDisplay != nullptr ? scoreDisplay->levelScore : 0;
    if (!run.won && run.failure.empty()) {
        run.failure = "not won in " + std::to_string(maxFrames / kFramesPerSecond) + " s (" + trail.str() + "); " +
                      DescribeStandingBricks();
    }
    return run;
}

}  // namespace playtest
