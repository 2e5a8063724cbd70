#include "game/play/game_setup.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/timer.h"
#include "engine/sound/sound_manager.h"
#include "engine/system/clock.h"
#include "game/base/front_end.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/effects/background_pictures.h"
#include "game/effects/morph.h"
#include "game/effects/particle_pools.h"
#include "game/effects/space_gas.h"
#include "game/play/banner.h"
#include "game/play/game_frame.h"
#include "game/play/game_input.h"
#include "game/play/game_mode.h"
#include "game/play/level.h"
#include "game/play/level_flow.h"
#include "game/play/new_ball.h"
#include "game/play/scoring.h"
#include "game/world/ball_draw_queue.h"
#include "game/world/brick.h"
#include "game/world/creature.h"
#include "game/world/object_links.h"
#include "game/world/paddle.h"
#include "game/world/playfield.h"
#include "game/world/power_item.h"
#include "game/world/saucer.h"
#include "game/world/score_display.h"
#include "game/world/tank.h"

#include <cstdio>
#include <new>

AnimatedObject* leftTankLiquid = nullptr;
AnimatedObject* rightTankLiquid = nullptr;

Image* ledOnImage = nullptr;
Image* ledOffImage = nullptr;
Image* xpOffImage = nullptr;
Image* gemTankImage = nullptr;
Image* goodItemHighlight = nullptr;
Image* badItemHighlight = nullptr;
Image* borderImage = nullptr;
Rect borderBlackField;
const uint16_t* borderBlackPixels = nullptr;
Image* borderBottomImage = nullptr;
Image messageLineImage;

namespace {

// Room for every ball the multi-ball limit allows, so queuing never grows the queue during play.
constexpr int kQueuedBallCapacity = 32;

// The liquid globals must not point at objects the list has deleted.
void ForgetDestroyedLiquid(GameObject* object) {
    if (object == leftTankLiquid) leftTankLiquid = nullptr;
    if (object == rightTankLiquid) rightTankLiquid = nullptr;
}

Image* KeepImage(const char* name) {
    Image* image = nullptr;
    if (!GetImage(name, &image)) return nullptr;
    return image;
}

void WarmImage(const char* name) {
    Image* image = nullptr;
    GetImage(name, &image);
}

AnimatedObject* MakeTankLiquid(const char* pattern, float fps, float startDelay, int32_t x, int32_t y) {
    AnimatedObject* liquid = new (std::nothrow) AnimatedObject;
    if (liquid == nullptr) return nullptr;
    liquid->LoadFrames(pattern, 1, fps, 0, 0.0f, false);
    liquid->startDelay = startDelay;
    liquid->x = static_cast<float>(VirtualToScreenX(x));
    liquid->y = static_cast<float>(VirtualToScreenY(y));
    liquid->layer = 2;
    objectList.Insert(liquid);
    return liquid;
}

Tank* MakeTank(const char* image, int32_t x, int32_t y) {
    Tank* tank = new (std::nothrow) Tank;
    if (tank == nullptr) return nullptr;
    tank->Init(image, VirtualToScreenX(x), VirtualToScreenY(y));
    objectList.Insert(tank);
    return tank;
}

// The border frames the field: the part of the picture under the play field becomes black. The
// picture is drawn with its top left at the virtual origin, so the field is shifted by that.
void LoadBorders() {
    borderImage = KeepImage("gui\\border.jpg");
    borderBlackField = Rect{};
    borderBlackPixels = nullptr;
    if (borderImage != nullptr) {
        const int32_t dx = VirtualToScreenX(0);
        const int32_t dy = VirtualToScreenY(0);
        borderImage->FillRect(playfieldLeft - dx, playfieldTop - dy, playfieldRight - dx, playfieldBottom - dy, 0, 255);
        // As far as the fill reached: the picture's clip rectangle.
        borderBlackField = Rect{std::max(playfieldLeft - dx, static_cast<int32_t>(borderImage->clipLeft)),
                                std::max(playfieldTop - dy, static_cast<int32_t>(borderImage->clipTop)),
                                std::min(playfieldRight - dx, static_cast<int32_t>(borderImage->clipRight)),
                                std::min(playfieldBottom - dy, static_cast<int32_t>(borderImage->clipBottom))};
        borderBlackPixels = borderImage->pixels;
    }
    borderBottomImage = KeepImage("gui\\border bottom.jpg");
}

void WarmPlayImages() {
    static const char* const kWarmedAfterBalls[] = {
        "balls\\madball.bmp",
        "balls\\ballfast.bmp",
        "balls\\ballslow.bmp",
        "gui\\bolt red.bmp",
        "gui\\bolt red small.bmp",
        "gui\\bolt blue.bmp",
        "gui\\bolt blue small.bmp",
        "gui\\bolt cyan small.bmp",
        "gui\\bolt green small.bmp",
        "gui\\pad1.bmp",
        "gui\\pad3.bmp",
        "gui\\trophy small gold.bmp",
        "gui\\trophy small silver.bmp",
        "gui\\trophy small bronze.bmp",
    };
    WarmImage("gui\\zumbo left.bmp");
    WarmImage("gui\\zumbo right.bmp");
    char name[32];
    for (int i = 0; i < 30; ++i) {
        std::snprintf(name, sizeof name, "balls\\ball%04d.bmp", i);
        WarmImage(name);
    }
    for (int i = 0; i < 6; ++i) {
        std::snprintf(name, sizeof name, "effects\\elec%02d.bmp", i);
        WarmImage(name);
    }
    for (const char* warmed : kWarmedAfterBalls) WarmImage(warmed);
}

void LogStep(Timer& timer, const char* format) {
    Log(format, static_cast<double>(timer.GetSeconds()));
    timer.Reset();
}

}  // namespace

void SetPlayfieldBounds() {
    playfieldLeft = VirtualToScreenX(63);
    playfieldRight = VirtualToScreenX(577);
    playfieldTop = VirtualToScreenY(82);
    playfieldBottom = VirtualToScreenY(448);
    brickFloorY = VirtualToScreenY(150);
}

void ClearGameScreenImages() {
    ledOnImage = nullptr;
    ledOffImage = nullptr;
    xpOffImage = nullptr;
    gemTankImage = nullptr;
    goodItemHighlight = nullptr;
    badItemHighlight = nullptr;
}

namespace {

// The new level's counters and timers, the random numbers seeded afresh, and silence.
void ResetPlayState() {
    SeedRandom(sys::Clocks().GetTickCount());

    newBallHoldTime = newBallDelay;
    if (queuedBalls.Capacity() < kQueuedBallCapacity) queuedBalls.SetCapacity(kQueuedBallCapacity, true);
    gameMode = GameMode::Playing;

    StopAllSounds();
    StopSoundByName("flyingsaucersample.wav");
    StopSoundByName("arc_weld.wav");

    ballCreationState = 0;
    bannerTimer = 0.0f;
    bannerText[0] = '\0';
    brickBlasterRightTank = 0;
    brickBlasterTarget = nullptr;
    brickBlasterTimer = 0.0f;
    timeSinceBrickHit = 0.0f;
    creatureTimer = 60.0f + 300.0f * RandomUnit();
}

// The particle pools and the message line's picture, one small-font line high.
void ResetEffectPools(Timer& timer) {
    ResetParticlePools(gameState.playfieldUpdateOnly != 0);
    const int32_t lineHeight = GetFontHeight(GameFont::Small);
    const int32_t lineWidth = playfieldRight - playfieldLeft;
    if (lineHeight <= 0 || lineWidth <= 0 || !messageLineImage.Create(lineWidth, lineHeight)) messageLineImage.Free();
    LogStep(timer, "Init particle systems in %f seconds.\n");
}

// Clears the objects of the last level and makes the background of the next; its index.
int32_t ClearForLevel() {
    RemoveAllObjectLinks();
    ResetFloatingMessages();
    ClearGameObjects();
    // The pictures and the gas follow the number of the level about to be played, which a "goto"
    // or a replay makes another than the package's next one.
    TakeLevelOverride();
    const int32_t levelIndex = LevelIndexToPlay();
    CreateBackgroundObjects(levelIndex);
    return levelIndex;
}

// The HUD's own pictures: the brick star, the danger eye and the borders.
void LoadHudPictures() {
    const char* star = "gui\\brick star.bmp";
    if (screenWidth < 240) star = "gui\\smaller brick star.bmp";
    else if (screenWidth <= 320) star = "gui\\small brick star.bmp";
    brickStarSprite.LoadImage(star, true);

    eyeIndicator.LoadFrames("gui\\eye00.bmp", 5, 1.0f, 0, 0.0f, true);
    // The screen height less 311 is taken as a virtual y, as the HUD layout was tuned: virtual 169
    // on a 480-pixel-high screen, 9 on a 320-pixel-high one.
    eyeIndicator.x = static_cast<float>(VirtualToScreenX(14));
    eyeIndicator.y = static_cast<float>(VirtualToScreenY(screenHeight - 311));

    LoadBorders();
}

// The paddle, the tanks and their liquids, the score display, the saucer and the empty level;
// the creature and the game input start afresh.
void CreatePlayObjects() {
    paddle = new (std::nothrow) Paddle;
    if (paddle != nullptr) {
        paddle->LoadImages("gui\\pad2.bmp");
        paddle->RebuildImage();
        paddle->x = static_cast<float>(screenWidth / 2);
        paddle->y = static_cast<float>(VirtualToScreenY(50));
        paddle->layer = 50;
        objectList.Insert(paddle);
    }
    firstGameFrame = 1;

    AddObjectDestroyedListener(ForgetDestroyedLiquid);
    leftTankLiquid = MakeTankLiquid("effects\\liqr0000.bmp", 15.0f, 0.0f, 30, 127);
    rightTankLiquid = MakeTankLiquid("effects\\liqy0000.bmp", 17.0f, 0.2f, 609, 127);

    ResetCreature(currentSavedGame.difficulty);

    ClearGameInput();

    leftTank = MakeTank("gui\\tankRed.bmp", 9, 229);
    rightTank = MakeTank("gui\\tankBlue.bmp", 611, 229);

    scoreDisplay = new (std::nothrow) ScoreDisplay;
    if (scoreDisplay != nullptr) objectList.Insert(scoreDisplay);

    saucer = new (std::nothrow) Saucer;
    if (saucer != nullptr) {
        saucer->Init();
        objectList.Insert(saucer);
    }

    currentLevel = new (std::nothrow) Level;
    if (currentLevel != nullptr) {
        currentLevel->InitPrototypes();
        objectList.Insert(currentLevel);
    }
}

// The debris and item templates and the HUD pictures kept for the level.
void LoadEffectPictures(Timer& timer) {
    debrisTemplates[0].LoadFrames("effects\\aspark500.bmp", 7, 25.0f, 1, 0.0f, true);
    debrisTemplates[1].LoadFrames("effects\\abrspark00.bmp", 5, 25.0f, 1, 0.0f, true);
    debrisTemplates[2].LoadFrames("effects\\aspark00.bmp", 7, 25.0f, 1, 0.0f, true);

    ledOnImage = KeepImage("gui\\led on.bmp");
    ledOffImage = KeepImage("gui\\led off.bmp");
    xpOffImage = KeepImage("gui\\xpoff.bmp");
    gemTankImage = KeepImage("gui\\gem tank.bmp");
    goodItemHighlight = KeepImage("gui\\good item highlight.bmp");
    badItemHighlight = KeepImage("gui\\bad item highlight.bmp");
    WarmPlayImages();
    LogStep(timer, "Loaded misc items in %f seconds.\n");

    for (int kind = 0; kind < kPowerItemKinds; ++kind) {
        SetPowerItemLook(&powerItemTemplates[kind], static_cast<PowerItemKind>(kind), 4);
    }
    LogStep(timer, "Loaded power items in %f seconds.\n");
}

// The level's space gas, the sounds and the next music track.
void LoadLevelMedia(int32_t levelIndex, Timer& timer) {
    spaceGas.Load(levelIndex);
    LogStep(timer, "Loaded spacegases in %f seconds.\n");

    PreloadAllSounds();
    LogStep(timer, "Preloaded sounds in %f seconds.\n");

    if (soundManager.Update(true) == 0) LogStep(timer, "New track loaded in %f seconds.\n");
}

}  // namespace

bool InitGameObjects() {
    consoleLine[0] = '\0';
    SetPlayfieldBounds();
    SetEffectLimits(IsLargeScreen());
    InstallPowerItemEffects();

    ShowGameCursor(false);
    Timer timer;
    ResetPlayState();
    ResetEffectPools(timer);
    const int32_t levelIndex = ClearForLevel();
    LoadHudPictures();
    CreatePlayObjects();
    LoadEffectPictures(timer);
    LoadLevelMedia(levelIndex, timer);
    return true;
}
