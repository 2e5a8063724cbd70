/*
 * Decides what one press of the action key means at each moment of play, and runs the two timed
 * sequences it can begin. OnActionButton sets them going; UpdateBallCreation and
 * UpdateBrickBlaster then carry them on, frame by frame. A new ball passes through
 * ballCreationState from creation to hovering to release, paced by newBallHoldTime and paid for by
 * both tanks. The blaster counts brickBlasterTimer down and then strikes its target. The ball and
 * brick pointers are borrowed from the object list, so a destroy listener clears them when the
 * object goes.
 */
#include "game/play/new_ball.h"

#include <cstring>
#include <new>

#include "engine/core/random.h"
#include "engine/core/text_format.h"
#include "engine/ui/language_table.h"
#include "game/base/front_end.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/effects/particle_pools.h"
#include "game/effects/pixel_particles.h"
#include "game/play/banner.h"
#include "game/play/hints.h"
#include "game/play/level_flow.h"
#include "game/world/ball.h"
#include "game/world/brick.h"
#include "game/world/game_object.h"
#include "game/world/object_links.h"
#include "game/world/paddle.h"
#include "game/world/score_display.h"
#include "game/world/tank.h"
#include "game/world/text_names.h"

Ball* newBall = nullptr;
uint32_t ballCreationState = 0;
float newBallHoldTime = 0.0f;
float newBallDelay = 3.0f;
float brickBlasterTimer = 0.0f;
Brick* brickBlasterTarget = nullptr;
uint32_t brickBlasterRightTank = 0;
uint8_t introEnded = 0;

namespace {

// UpdateBallCreation handles one state per call, so a ball takes at least three updates: made in
// kCreate, hovering in kCharge, let go in kRelease.
enum CreationState : uint32_t { kNone = 0, kCreate = 1, kCharge = 2, kRelease = 3 };

constexpr float kChargeSeconds = 1.5f;
constexpr float kShortBannerSeconds = 5.0f;
constexpr float kLongBannerSeconds = 15.0f;
// Bounds the strike loop in UpdateBrickBlaster, so a brick whose hit points do not fall cannot
// hang the frame.
constexpr int32_t kMaxBlasterHits = 100;

// The ball being made and the blaster's target are held by pointer; they drop it when that
// object is destroyed by anyone (a cleared level, a ball or explosion destroying the target).
void ForgetDestroyedObject(GameObject* object) {
    if (object == nullptr) return;
    if (newBall != nullptr && object == static_cast<GameObject*>(newBall)) newBall = nullptr;
    if (brickBlasterTarget != nullptr && object == static_cast<GameObject*>(brickBlasterTarget)) {
        // brickBlasterTimer keeps running: UpdateBrickBlaster still has to remove the bolt when it
        // expires, and without a target it then charges neither tank.
        brickBlasterTarget = nullptr;
        brickBlasterRightTank = 0;
    }
}

// The bricks the blaster never targets are those a level can be won without.
bool IsIndestructible(uint32_t kind) { return !MustBeClearedToWin(static_cast<BrickKind>(kind)); }

bool TanksHold(float amount) {
    return leftTank != nullptr && rightTank != nullptr && leftTank->level >= amount && rightTank->level >= amount;
}

void ShowBanner(int text, float seconds) { SetBanner(languageTable.GetText(text), seconds); }

}  // namespace

void StartPlay() {
    playStarted = 1;
    introEnded = 1;
    morphParticles.particles.SetCount(0);
    StopSoundByName("levelon.wav");
    if (paddle != nullptr) paddle->startDelay = 0.0f;
    for (GameObject* o = objectList.head; o != nullptr; o = o->next) {
        if (o->type != static_cast<uint32_t>(ObjectType::Brick)) continue;
        Brick* brick = static_cast<Brick*>(o);
        brick->startDelay = 0.0f;
        brick->popupTimer = 0.0f;
        brick->popupDuration = 0.0f;
    }
}

void OnActionButton() {
    // A level ended before its play began (the console's "skip" in the intro) has no play left to
    // start: the key goes on to what follows it.
    if (!playStarted && gameState.levelEndTimer == 0.0f) {
        StartPlay();
        PlayMenuSound(1);
        return;
    }
    // Nothing left to clear means a won level. The key moves on once levelEndTimer runs; before
    // that the press is swallowed, so no ball or shot starts in between.
    if (CountBricksToClear() == 0) {
        if (gameState.levelEndTimer > 0.0f) ContinueAfterLevelComplete();
        return;
    }
    // Bricks remain although the end timer runs, so this is the lost screen and the key leaves it.
    if (gameState.levelEndTimer > 0.0f) {
        gameState.levelEndTimer = 0.0f;
        ExitToMenu();
        return;
    }
    // The order gives a press its meaning: a hovering ball is taken back before the gun can fire,
    // and a shot or blast comes before paying for another ball.
    if (CancelBallCreation()) return;
    if (paddle != nullptr && paddle->FireWeapon()) return;
    if (CanFireBrickBlaster() && FireBrickBlaster()) return;

    const float cost = static_cast<float>(gameState.ballCost);
    if (TanksHold(cost)) {
        // The reset starts both the hover and the wait for the ball after this one. The tanks are
        // not charged until the ball exists. If 1.2 of 3 seconds have passed, the banner is given
        // 3.0 - 1.2 = 1.8.
        if (newBallHoldTime > newBallDelay) {
            newBallHoldTime = 0.0f;
            ballCreationState = kCreate;
        } else {
            char text[kBannerTextSize];
            FormatText(text, languageTable.GetText(Text::WaitSeconds),
                       static_cast<double>(newBallDelay - newBallHoldTime));
            SetBanner(text, kShortBannerSeconds);
            PlayWorldSound("panel3.wav", -1.0f);
        }
        return;
    }

    // Reached when TanksHold failed, so at least one side is low, a missing tank included. The
    // right tank can therefore be the default text.
    const bool leftLow = leftTank == nullptr || leftTank->level < cost;
    const bool rightLow = rightTank == nullptr || rightTank->level < cost;
    int text = Text::RightTankLow;
    if (leftLow && rightLow) {
        text = Text::BothTanksLow;
    } else if (leftLow) {
        text = Text::LeftTankLow;
    }
    ShowBanner(text, kLongBannerSeconds);
    PlayWorldSound("panel3.wav", -1.0f);
}

void UpdateBallCreation(float dt) {
    if (!(dt > 0.0f)) return;
    const float cost = static_cast<float>(gameState.ballCost);

    newBallHoldTime += dt;
    // The ready message may replace the wait message but no other banner, hence the match on the
    // first five characters of the wait text.
    if (newBallHoldTime > newBallDelay && TanksHold(cost) &&
        std::strncmp(bannerText, languageTable.GetText(Text::WaitPrefix), 5) == 0) {
        ShowBanner(Text::BallReady, kShortBannerSeconds);
    }

    switch (ballCreationState) {
        case kCreate: {
            Ball* ball = new (std::nothrow) Ball;
            if (ball == nullptr) return;  // tried again next frame
            AddObjectDestroyedListener(ForgetDestroyedObject);
            newBall = ball;
            ball->fromTanks = 1;
            ball->vx = 0.0f;
            ball->vy = 0.0f;
            ball->LoadImages("balls\\ball0000.bmp");
            const int32_t jitterX = Random() % 6 - 3;
            const int32_t jitterY = Random() % 6 - 3;
            ball->x = static_cast<float>(VirtualToScreenX(320) + jitterX);
            ball->y = static_cast<float>(VirtualToScreenY(140) + jitterY);
            ball->prevX = ball->x;
            ball->prevY = ball->y;
            objectList.Insert(ball);
            // Paying here and not at the key press means that a ball that could not be allocated
            // costs nothing. CancelBallCreation gives back the same amount.
            if (leftTank != nullptr) leftTank->SetLevel(leftTank->level - cost);
            if (rightTank != nullptr) rightTank->SetLevel(rightTank->level - cost);
            // Asked again after paying, this tells whether another ball could follow: with a cost
            // of 30, a tank at 50 drops to 20 and the warning appears.
            if (!TanksHold(cost)) {
                PlayWorldSound("ziren.wav", -1.0f);
                ShowBanner(Text::TanksNowLow, kLongBannerSeconds);
            }
            ShowHintAtObject(HintCategory::General, 9, *ball, true);
            if (ballCount > 1) ShowHintAtObject(HintCategory::General, 17, *ball, true);
            AddNewBallBolts(ball);
            PlayWorldSound("electricity.wav", -1.0f);
            ballCreationState = kCharge;
            break;
        }
        case kCharge: {
            if (newBall == nullptr) {
                // The ball went before it was released (the objects were cleared): nothing is
                // being made any more, so the action button and the blaster are free again.
                ballCreationState = kNone;
                break;
            }
            newBall->prevX = newBall->x;
            newBall->prevY = newBall->y;
            const float r1 = RandomUnit();
            const float r2 = RandomUnit();
            const float homeX =
                gameState.newBallAtPaddle && paddle != nullptr ? paddle->x : static_cast<float>(VirtualToScreenX(320));
            // The ball trembles around its home: a draw of 0.5 lands exactly on it, a draw of 0
            // three pixels short. Home is worked out anew each frame, so with newBallAtPaddle set
            // the ball follows the paddle sideways.
            newBall->x = homeX + r1 * 6.0f - 3.0f;
            newBall->y = static_cast<float>(VirtualToScreenY(135)) + r2 * 6.0f - 3.0f;
            if (newBallHoldTime > kChargeSeconds) {
                ballCreationState = kRelease;
                SpawnParticles(15, static_cast<int32_t>(newBall->x), static_cast<int32_t>(newBall->y),
                               ScaleToScreenX(10), ScaleToScreenY(10), 0, 0.0f, 0.0f, 25.0f);
            }
            break;
        }
        case kRelease: {
            if (newBall == nullptr) {
                ballCreationState = kNone;
                break;
            }
            ShowHintAtObject(HintCategory::General, 0, *newBall, true);
            newBall->vx = 0.0f;
            newBall->vy = -60.0f;
            newBall->SetSpeedFactor(1.0f, 10.0f);
            PlayWorldSound("power2.wav", -1.0f);
            // The ball stays in the object list as an ordinary one. With the pointer gone,
            // CancelBallCreation can no longer remove or refund it.
            newBall = nullptr;
            ballCreationState = kNone;
            RemoveObjectLinks(kLinkNewBall, nullptr);
            LevelRecord& record = gameState.levelRecord;
            if (record.newBalls == 0) record.levelsWithNewBall = static_cast<uint16_t>(record.levelsWithNewBall + 1);
            record.newBalls = static_cast<uint16_t>(record.newBalls + 1);
            break;
        }
        default: break;
    }
}

void AddNewBallBolts(Ball* ball) {
    // The bolts replace the tractor beams (and their looping sound).
    StopTractorBeams();
    // A bolt tied to the ball starts out at the screen's middle at the tank's height; the link then
    // follows the ball.
    const float leftX = static_cast<float>(VirtualToScreenX(53));
    const float rightX = static_cast<float>(VirtualToScreenX(586));
    const float rowY = static_cast<float>(VirtualToScreenY(355));
    const float middleX = static_cast<float>(screenWidth / 2);
    struct Pair {
        const char* red;
        const char* blue;
        float spacing;
    };
    const Pair big = {"gui\\bolt red.bmp", "gui\\bolt blue.bmp", 4.0f};
    const Pair small = {"gui\\bolt red small.bmp", "gui\\bolt blue small.bmp", 2.0f};
    const int32_t smallPairs = AppFrameRate() < 40.0f ? 1 : 2;
    // Pass 0 lays the thick red and blue pair, later passes the thin ones: six links at 60 frames
    // a second, four when the rate is below 40.
    for (int32_t i = 0; i <= smallPairs; ++i) {
        const Pair& pair = i == 0 ? big : small;
        AddObjectLink(pair.red, leftX, rowY, middleX, rowY, nullptr, ball, 0.0f, 0.0f, 0.0f, 0.0f, kLinkNewBall,
                      pair.spacing, 5);
        AddObjectLink(pair.blue, middleX, rowY, rightX, rowY, ball, nullptr, 0.0f, 0.0f, 0.0f, 0.0f, kLinkNewBall,
                      pair.spacing, 5);
    }
}

bool CancelBallCreation() {
    if (newBall == nullptr) return false;
    RemoveObjectLinks(kLinkNewBall, nullptr);
    objectList.Delete(newBall);
    newBall = nullptr;
    ballCreationState = kNone;
    // newBallHoldTime is not put back, so a ball cancelled one second after the press leaves two
    // of the three seconds to wait.
    const float cost = static_cast<float>(gameState.ballCost);
    if (leftTank != nullptr) leftTank->AddLevel(cost);
    if (rightTank != nullptr) rightTank->AddLevel(cost);
    StopSoundByName("electricity.wav");
    PlayWorldSound("panel3.wav", -1.0f);
    ShowBanner(Text::NewBallCancelled, kLongBannerSeconds);
    return true;
}

bool CanFireBrickBlaster() {
    if (scoreDisplay == nullptr || scoreDisplay->bricksLeft > kBrickBlasterMaxBricks) return false;
    if (leftTank == nullptr || rightTank == nullptr) return false;
    // Tests the state and not newBall, because in kCreate a ball is already ordered while the
    // pointer is still null.
    if (ballCreationState != kNone) return false;
    if (CountBalls() < 1) return false;
    return leftTank->level >= kBrickBlasterCost || rightTank->level >= kBrickBlasterCost;
}

bool FireBrickBlaster() {
    // A bolt in flight counts as success, so a repeated press is used up here and does not start a
    // ball.
    if (brickBlasterTimer > 0.0f) return true;
    if (leftTank == nullptr || rightTank == nullptr) return false;
    Brick* target = nullptr;
    for (GameObject* o = objectList.head; o != nullptr; o = o->next) {
        if (o->type != static_cast<uint32_t>(ObjectType::Brick)) continue;
        Brick* brick = static_cast<Brick*>(o);
        if (brick->IsSolid() && !IsIndestructible(brick->kind)) {
            target = brick;
            break;
        }
    }
    if (target == nullptr) return false;

    AddObjectDestroyedListener(ForgetDestroyedObject);
    brickBlasterTimer = kBrickBlasterFlightSeconds;
    brickBlasterTarget = target;
    // The fuller tank pays: with 3 on the left and 12 on the right, the right one. At equal levels
    // of 20 the target's half of the screen decides, so on an 800 wide screen a brick at x 500
    // picks the right tank.
    if (leftTank->level != rightTank->level) {
        brickBlasterRightTank = rightTank->level > leftTank->level ? 1 : 0;
    } else {
        const bool rightSide = target->x >= static_cast<float>(screenWidth) / 2;
        brickBlasterRightTank = rightSide && rightTank->level > 4.0f ? 1 : 0;
    }
    const bool right = brickBlasterRightTank != 0;
    AddObjectLink(right ? "gui\\bolt blue small.bmp" : "gui\\bolt red small.bmp", target->x,
                  static_cast<float>(screenHeight) - target->y, static_cast<float>(VirtualToScreenX(right ? 586 : 53)),
                  static_cast<float>(VirtualToScreenY(355)), nullptr, nullptr, 0.0f, 0.0f, 0.0f, 0.0f,
                  kLinkBrickBlaster, 2.0f, 5);
    PlayWorldSound("brick blaster.wav", -1.0f);
    return true;
}

void UpdateBrickBlaster(float dt) {
    if (brickBlasterTimer == 0.0f) return;
    brickBlasterTimer -= dt;
    if (brickBlasterTimer > 0.0f) return;
    brickBlasterTimer = 0.0f;
    RemoveObjectLinks(kLinkBrickBlaster, nullptr);

    // A target destroyed during the flight costs nothing: once deleted it has dropped itself, and
    // one that a ball destroyed in this very frame (bricks are walked before balls) still waits in
    // the list, dead, for the next walk.
    if (brickBlasterTarget == nullptr || !objectList.Contains(brickBlasterTarget) || brickBlasterTarget->dead != 0) {
        brickBlasterTarget = nullptr;
        brickBlasterRightTank = 0;
        return;
    }
    // The pointer is tested before every hit, because ForgetDestroyedObject clears it if the brick
    // is deleted along the way.
    for (int32_t i = 0; i < kMaxBlasterHits && brickBlasterTarget != nullptr && brickBlasterTarget->hitPoints > 0;
         ++i) {
        brickBlasterTarget->Hit(true, 0.0f, 0.0f);
    }
    Tank* payer = brickBlasterRightTank ? rightTank : leftTank;
    // The energy is taken at the strike and not at the shot, which is what lets a target lost in
    // flight cost nothing.
    if (payer != nullptr) payer->SetLevel(payer->level - kBrickBlasterCost);
    brickBlasterTarget = nullptr;
    brickBlasterRightTank = 0;
}
