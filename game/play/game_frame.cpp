// The per-frame driver of a game: the frame set-up that every mode shares and the playing frame.
#include "game/play/game_frame.h"

#include <cstdio>

#include "engine/core/random.h"
#include "engine/graphics/bitmap_font.h"
#include "engine/graphics/image.h"
#include "engine/ui/language_table.h"
#include "game/base/front_end.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/effects/background_layers.h"
#include "game/effects/morph.h"
#include "game/effects/particle_pools.h"
#include "game/effects/pixel_particles.h"
#include "game/play/banner.h"
#include "game/play/control_actions.h"
#include "game/play/current_saved_game.h"
#include "game/play/debug_overlay.h"
#include "game/play/ending.h"
#include "game/play/game_input.h"
#include "game/play/game_mode.h"
#include "game/play/game_setup.h"
#include "game/play/hints.h"
#include "game/play/hud.h"
#include "game/play/level_editor.h"
#include "game/play/level_flow.h"
#include "game/play/new_ball.h"
#include "game/play/scoring.h"
#include "game/world/ball.h"
#include "game/world/ball_draw_queue.h"
#include "game/world/brick.h"
#include "game/world/creature.h"
#include "game/world/game_object.h"
#include "game/world/object_links.h"
#include "game/world/paddle.h"
#include "game/world/playfield.h"
#include "game/world/saucer.h"
#include "game/world/score_display.h"
#include "game/world/text_names.h"

Timer frameTimer;
Timer fpsTimer;
uint8_t firstGameFrame = 1;
float framesPerSecond = 0.0f;
uint32_t frameCounter = 0;
float saucerTimer = 0.0f;
float statsPollTimer = 0.0f;
float usageMinuteTimer = 0.0f;
float levelClockRemainder = 0.0f;
float multiBallTime = 0.0f;
int32_t multiBallLastBonus = 0;
float autoFireTimer = 0.0f;
float sparkleTimer = 0.0f;
uint8_t slowMotionRequest = 0;
uint8_t fireHeld = 0;
int32_t lastSteerKey = 0;
Timer steerRampTimer;
uint8_t retryLevelRequest = 0;

namespace {

bool loopStarted = false;

constexpr int32_t kMultiBallBonusPeriod = 10;  // seconds

// The number keys of a keypad device put the paddle at fixed fractions of its range; several held
// together average their places.
void PlacePaddleFromKeypad() {
    struct Place {
        int32_t key;
        float fraction;
    };
    static constexpr Place kPlaces[] = {{'4', 0.0f}, {'1', 0.25f}, {'2', 0.5f}, {'3', 0.75f}, {'6', 1.0f}};
    int32_t count = 0;
    float sum = 0.0f;
    for (const Place& place : kPlaces) {
        if (!IsKeyHeld(place.key)) continue;
        ++count;
        sum += place.fraction;
    }
    if (count == 0 || paddle == nullptr || gameState.paused) return;
    paddle->prevX = paddle->x;
    paddle->prevY = paddle->y;
    const float half = paddle->width * 0.5f;
    const float low = static_cast<float>(playfieldLeft) + half;
    const float high = static_cast<float>(playfieldRight) - half;
    paddle->x = low + (high - low) * (sum / static_cast<float>(count));
}

// The level clock, the played minutes and the multi-ball bonus count only while the level runs
// with a ball in play.
void UpdateLevelClocks(float dt) {
    LevelRecord& record = gameState.levelRecord;
    if (gameState.levelEndTimer == 0.0f && ballCount > 0) {
        levelClockRemainder += dt * 10.0f;
        timeSinceBrickHit += dt;
        usageMinuteTimer += dt;
        if (usageMinuteTimer >= 60.0f) {
            usageMinuteTimer -= 60.0f;
            TheFrontEnd().CountMinutePlayed();
        }
        if (timeSinceBrickHit > 20.0f) ShowHint(HintCategory::General, GeneralHint::NoBrickHitForAWhile, -1, -1, true);
        while (levelClockRemainder >= 1.0f) {
            record.timeTenths += 1;
            levelClockRemainder -= 1.0f;
            // The clock only runs once the paddle has returned a ball.
            if (record.paddleHits == 0) record.timeTenths = 0;
        }

        // The saucer never comes on the first two levels of a built-in package, and its countdown
        // stands still while the creature is out.
        const PackageProgress* progress = GetCurrentPackageProgress();
        const bool earlyBuiltInLevel = IsCurrentPackageBuiltIn() && progress != nullptr && progress->levelIndex < 2;
        if (creatureResolved == 1 && !earlyBuiltInLevel) {
            saucerTimer -= dt;
            if (saucerTimer < 0.0f) {
                LaunchSaucer(saucer);
                saucerTimer = 60.0f + 120.0f * RandomUnit();
            }
        }

        if (ballCount > 1) {
            multiBallTime += dt;
            const int32_t seconds = static_cast<int32_t>(multiBallTime);
            if (seconds > 0 && seconds % kMultiBallBonusPeriod == 0 && seconds != multiBallLastBonus) {
                multiBallLastBonus = seconds;
                record.events[kEventMultiBallBonus] += 1;
                AwardPoints(languageTable.GetText(Text::MultiBallBonus), ballCount * seconds * 10, 0.7f,
                            "squarepickup7.wav", true, 1);
                ShowHint(HintCategory::Event, kEventMultiBallBonus, -1, -1, true);
            }
        }
    }
    if (ballCount < 2) {
        multiBallLastBonus = 0;
        multiBallTime = 0.0f;
    }
    if (gameState.consoleOpen) record.consoleOpened = 1;
    if (ballCount > record.mostBalls) record.mostBalls = static_cast<uint8_t>(ballCount);
    if (scoreDisplay != nullptr) {
        record.points = static_cast<uint32_t>(scoreDisplay->score);
        record.levelPoints = static_cast<uint32_t>(scoreDisplay->levelScore);
    }
}

void UpdateAutoFire(float dt) {
    if (gameState.paused || !fireHeld || paddle == nullptr || ballCount <= 0 || CountBricksToClear() <= 0 ||
        !playStarted)
        return;
    autoFireTimer += dt;
    if (autoFireTimer > 0.2f) {
        paddle->FireWeapon();
        autoFireTimer -= 0.2f;
    }
}

void UpdateDoublePoints() {
    if (gameState.xpRank > 0) {
        gameState.scoreMultiplier = 2;
        gameState.levelRecord.doublePoints = 1;
        if (bannerTimer <= 0.0f) SetBanner(languageTable.GetText(Text::SkillsDoublePoints), 100.0f);
    } else {
        gameState.scoreMultiplier = 1;
    }
}

// Held steering keys drive the paddle; with both held the one pressed last wins, and the speed
// ramps up over the first moments of a press.
void SteerPaddleByKeys() {
    if (gameState.paused || paddle == nullptr || !playStarted) return;
    float ramp = 1.0f;
    if (gameState.keySteerRampSeconds > 0.0f) {
        const float share = steerRampTimer.GetSeconds() / gameState.keySteerRampSeconds;
        if (share < 1.0f) ramp = share;
    }
    const int32_t leftKey = GetActionKey(ControlAction::Left);
    const int32_t rightKey = GetActionKey(ControlAction::Right);
    const bool leftHeld = IsKeyHeld(leftKey);
    const bool rightHeld = IsKeyHeld(rightKey);
    bool goLeft = false;
    if (leftHeld && rightHeld) goLeft = lastSteerKey == leftKey;
    else if (leftHeld) goLeft = true;
    else if (!rightHeld) return;
    const float velocity = gameState.keySteerSpeed * ramp * paddle->speed;
    paddle->vx = goLeft ? -velocity : velocity;
}

// Every object moves; the dead go; balls wait in the queue so that they are drawn above all else.
void WalkObjects(float scaledDt) {
    queuedBalls.SetCount(0);
    drawnBallCount = 0;  // the balls drawn in this frame, counted by their Draw
    GameObject* object = objectList.First();
    while (object != nullptr) {
        object->Update(scaledDt);
        GameObject* following = object->next;
        if (object->dead == 1) {
            objectList.Delete(object);
        } else if (object->type == static_cast<uint32_t>(ObjectType::Ball)) {
            QueueBallDraw(scaledDt, static_cast<Ball*>(object));
        } else {
            object->Draw(255);
        }
        object = following;
    }
}

void DrawQueuedBalls() {
    for (int32_t i = 0; i < queuedBalls.Count(); ++i) {
        Ball* ball = queuedBalls[i].ball;
        if (ball != nullptr) ball->Draw(255);
    }
}

// The resume countdown runs on real time while the game stays frozen.
void UpdateResumeCountdown(float dt) {
    if (gameState.resumeCountdown <= 0.0f) return;
    gameState.resumeCountdown -= dt;
    if (gameState.resumeCountdown <= 0.0f) {
        gameState.resumeCountdown = 0.0f;
        gameState.paused = 0;
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "Resuming in %d...", static_cast<int32_t>(gameState.resumeCountdown) + 1);
    DrawTextFromBottom(GameFont::Text, text, screenWidth / 2, VirtualToScreenY(80), kTextCentre);
}

// False when the frame ended early: the next-level text stands alone, or a retry was asked for.
bool RunPlayingFrame(const GameFrameSteps& steps) {
    const float dt = steps.dt;
    const float scaledDt = steps.scaledDt;

    if (!UpdateLevelTransition()) return false;  // the next-level text stands alone
    // The background layers run on real time: the fast key and slow motion do not reach them.
    DrawBackgroundLayers(dt, steps.baseSpeed);
    RunFirstPlayHelp();

    const int32_t bricksLeft = CountBricksToClear();
    if (scoreDisplay != nullptr) {
        scoreDisplay->bricksLeft = bricksLeft;
        scoreDisplay->levelIndex = GetDisplayedLevelIndex();
    }
    UpdateBrickSparkle(dt);

    if (steps.speed > 0.0f) {
        bannerTimer -= dt;
        UpdateLevelClocks(dt);
    }
    UpdateAutoFire(dt);
    UpdateDoublePoints();
    SteerPaddleByKeys();
    morphParticles.Update(scaledDt, 0.0f, 0.0f);
    DrawXpPanel();
    DrawHud(scaledDt);

    WalkObjects(scaledDt);
    UpdateBallCreation(scaledDt);
    UpdateBrickBlaster(scaledDt);
    UpdateLevelIntro(dt);
    UpdateLevelEnd(dt, bricksLeft);

    // Each pool is drawn right after its update, which keeps its particles inside its clip rectangle.
    if (gameState.particlesEnabled) {
        effectParticles.Update(scaledDt, 0.0f, 0.0f);
        DrawFadingParticles(effectParticles, backBuffer);
    }
    if (gameState.shatterEnabled) {
        liquidParticles.Update(scaledDt * 0.5f, 0.0f, 0.0f);
        DrawSolidParticles(liquidParticles, backBuffer);
    }
    if (gameState.messagesEnabled) UpdateFloatingMessages(scaledDt);
    DrawMorphParticles(morphParticles, backBuffer, 0, 0);
    UpdateObjectLinks(scaledDt);

    DrawQueuedBalls();
    ShowPointedHelp();

    UpdateResumeCountdown(dt);
    if (retryLevelRequest) {
        // A lost level did not advance the package, so the same level is set up again, without
        // its intro.
        retryLevelRequest = 0;
        levelTransitionState = 1;
        startNextLevelAtOnce = 1;
        return false;
    }
    return true;
}

}  // namespace

void ResetGameFrameLoop() {
    loopStarted = false;
    firstGameFrame = 1;
    framesPerSecond = 0.0f;
    frameCounter = 0;
    saucerTimer = 0.0f;
    statsPollTimer = 0.0f;
    usageMinuteTimer = 0.0f;
    levelClockRemainder = 0.0f;
    multiBallTime = 0.0f;
    multiBallLastBonus = 0;
    autoFireTimer = 0.0f;
    sparkleTimer = 0.0f;
    slowMotionRequest = 0;
    fireHeld = 0;
    lastSteerKey = 0;
    retryLevelRequest = 0;
    steerRampTimer.Init();
}

GameFrameSteps BeginGameFrame() {
    if (!loopStarted) {
        loopStarted = true;
        frameTimer.Init();
        fpsTimer.Init();
        saucerTimer = 10.0f + 110.0f * RandomUnit();
    }

    GameFrameSteps steps;
    if (firstGameFrame) {
        // However long the set-up took, the first frame of a level takes one even step.
        firstGameFrame = 0;
        framesPerSecond = 100.0f;
        steps.dt = 0.01f;
        frameTimer.Reset();
        fpsTimer.Reset();
    } else {
        steps.dt = frameTimer.GetSeconds();
        frameTimer.Reset();
        const float windowSeconds = fpsTimer.GetSeconds();
        if (windowSeconds > 1.0f) {
            framesPerSecond = static_cast<float>(frameCounter) / windowSeconds;
            fpsTimer.Reset();
            frameCounter = 0;
        }
    }
    frameCounter += 1;
    pointerIdleTime += steps.dt;

    steps.baseSpeed = static_cast<float>(gameState.gameSpeedPercent) * 0.01f;
    steps.speed = steps.baseSpeed;
    if (IsKeypadDevice()) PlacePaddleFromKeypad();
    if (IsKeyHeld(GetActionKey(ControlAction::Fast))) steps.speed *= 1.4f;
    if (slowMotionRequest) {
        steps.speed *= 0.5f;
        slowMotionRequest = 0;
    }
    steps.scaledDt = steps.speed * steps.dt;
    if (gameState.paused) {
        steps.speed = 0.0f;
        steps.scaledDt = 0.0f;
        steps.baseSpeed = 0.0f;
    }

    if (statsPollTimer <= 0.0f) {
        TheFrontEnd().ApplyStatsUploadResults();
        statsPollTimer = 1.0f;
    }
    statsPollTimer -= steps.dt;
    return steps;
}

bool RunGameFrame() {
    const GameFrameSteps steps = BeginGameFrame();
    switch (gameMode) {
        case GameMode::Playing:
            if (!RunPlayingFrame(steps)) return true;
            break;
        case GameMode::LevelEditor:
            NotifyModeFrame(5);
            RunLevelEditorFrame(steps.scaledDt);
            break;
        case GameMode::Ending:
            NotifyModeFrame(0);
            RunEnding(steps.dt);
            break;
        default: break;
    }
    DrawDebugOverlay();
    return true;
}

void BeginResume() {
    for (GameObject* object = objectList.First(); object != nullptr; object = object->next) {
        if (object->type != static_cast<uint32_t>(ObjectType::Ball)) continue;
        if (object->vy < 0.0f && object->y < static_cast<float>(screenHeight) * 0.5f) {
            // A ball is on its way down in the lower half: the player gets a moment to reach it.
            gameState.resumeCountdown = 3.0f;
            return;
        }
    }
    gameState.paused = 0;
}

void UpdateBrickSparkle(float dt) {
    if (AppFrameRate() < 30.0f || gameState.paused) return;
    sparkleTimer -= dt;
    if (sparkleTimer >= 0.0f) return;
    const int32_t plain = CountPlainBricks();
    const int32_t pick = plain > 0 ? Random() % plain : 0;
    int32_t index = 0;
    for (GameObject* object = objectList.First(); object != nullptr; object = object->next) {
        if (object->type != static_cast<uint32_t>(ObjectType::Brick) ||
            object->kind != static_cast<uint32_t>(BrickKind::Plain))
            continue;
        if (index++ != pick) continue;
        sparkleTimer = plain < 5 ? 2.0f + 3.0f * RandomUnit() : 3.0f * RandomUnit();
        SpawnParticles(1, static_cast<int32_t>(object->x) - ScaleToScreenX(2),
                       static_cast<int32_t>(object->y) + ScaleToScreenY(5), 0, 0, 4, 0.0f, 0.0f, 10.0f);
        return;
    }
    // No plain brick: the timer stays negative and the next frame tries again.
}
