/*
 * Flies the paddle's shots and settles what they hit. SpawnProjectile puts a shot into the object
 * list; each Update then rebuilds its box and walks that same list for solid bricks and an active
 * saucer. A brick goes through HitBrick, which applies the hits first and then has ScoreBrickHit
 * read what is left of it. Setting dead stops the walk and marks the shot as finished.
 */
#include "game/world/projectile.h"

#include <new>

#include "engine/core/random.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/world/brick.h"
#include "game/world/paddle.h"
#include "game/world/playfield.h"
#include "game/world/saucer.h"
#include "game/world/score_display.h"

namespace {

// The cannon's blast: the bricks within each radius (virtual pixels) are hit once more, so the
// nearer a brick lies, the more often it is hit.
constexpr float kBlastRadii[3] = {100.0f, 50.0f, 30.0f};

bool IsKind(const GameObject* o, PowerItemKind kind) { return o->kind == static_cast<uint32_t>(kind); }

}  // namespace

// Half the height is taken off so that the shot's upper edge, not its centre, stops at the top: on
// a screen 480 high with playfieldTop at 82, a shot 20 high ends at 398 - 10 = 388.
float ShotCeiling(float shotHeight) {
    // The shot's y runs up from the bottom, the play field's top is counted down from the top.
    return static_cast<float>(screenHeight - playfieldTop) - shotHeight / 2;
}

Projectile::Projectile() {
    type = static_cast<uint32_t>(ObjectType::Projectile);
    layer = kLayer;
}

void Projectile::LoadAnimation(const char* pattern, int32_t frames, int32_t framesPerSecond) {
    animation.LoadFrames(pattern, frames, static_cast<float>(framesPerSecond), 0, 0.0f, true);
    // Needs the frame count and frame time of the loaded animation, so it must follow LoadFrames.
    RandomizePhase();
    width = animation.width;
    height = animation.height;
}

void Projectile::RandomizePhase() {
    animation.timeInCycle = RandomUnit() * (animation.secondsPerFrame * animation.frameCount);
}

// Edges that just touch count as overlapping. A box 40 by 20 at (100, 200) spans 80..120 and
// 190..210, so a shot whose left is 120 and whose top is 190 still meets it.
bool Projectile::OverlapsBox(float boxX, float boxY, float boxW, float boxH) const {
    return right >= static_cast<int32_t>(boxX - boxW / 2) && left <= static_cast<int32_t>(boxX + boxW / 2) &&
           static_cast<int32_t>(boxY - boxH / 2) <= top && top <= static_cast<int32_t>(boxY + boxH / 2);
}

bool Projectile::ScoreBrickHit(Brick* brick, int32_t pointsIfDestroyed, int32_t pointsIfLeft, const char* sound) {
    if (brick == nullptr) return false;
    // Callers must hit the brick before scoring it, because the outcome is read from the hit
    // points left. With a multiplier of 2, a dirt brick brings 20 points when destroyed and 10
    // when not.
    const bool destroyed = brick->hitPoints <= 0;
    if (destroyed) gameState.levelRecord.bricksByShots += 1;
    const int32_t points = gameState.scoreMultiplier * (destroyed ? pointsIfDestroyed : pointsIfLeft);
    if (scoreDisplay != nullptr) {
        scoreDisplay->levelScore += static_cast<uint32_t>(points);
        scoreDisplay->score += static_cast<uint32_t>(points);
    }
    if (destroyed) return false;
    PlayWorldSound(sound != nullptr ? sound : "ball_block.wav", x);
    return true;
}

void Projectile::HitBrick(Brick* brick) {
    const float pushX = vx * 0.1f;
    const float pushY = vy * 0.1f;
    dead = 1;
    int32_t hits = 1;
    if (IsKind(this, PowerItemKind::Laser)) {
        // The beam flies on, and whatever can be destroyed goes at once.
        dead = 0;
        // The count is fixed before the first hit: a brick with 3 hit points is hit 3 times, one
        // that need not be cleared just once.
        if (MustBeClearedToWin(static_cast<BrickKind>(brick->kind))) hits = brick->hitPoints;
    } else if (IsKind(this, PowerItemKind::Gluon)) {
        hits = 2;
    }
    for (int32_t i = 0; i < hits; ++i) brick->Hit(true, pushX, pushY);
    // The blast comes before the scoring below, so the struck brick is judged by its state after
    // it. A brick 40 virtual pixels away lies within 100 and 50 but not 30, and takes two hits.
    if (IsKind(this, PowerItemKind::Cannon)) {
        for (float radius : kBlastRadii) HitBricksInRadius(x, y, ScaleByScreenSize(radius), 0.0f);
    }

    switch (static_cast<BrickKind>(brick->kind)) {
        case BrickKind::Metal:
            ShowMetalShine(brick, brick->x, brick->y);
            ScoreBrickHit(brick, 150, 0, nullptr);
            break;
        case BrickKind::Dirt: ScoreBrickHit(brick, 10, 5, "ball_crack.wav"); break;
        case BrickKind::Glass:
            SpawnGlassSplinters(*brick);
            ScoreBrickHit(brick, 10, 5, "ball_glass.wav");
            break;
        case BrickKind::LiquidRed:
        case BrickKind::LiquidBlue: ScoreBrickHit(brick, 50, 5, "ball_liquid.wav"); break;
        case BrickKind::Glow: ScoreBrickHit(brick, 50, 5, "ball_block.wav"); break;
        case BrickKind::Light: ScoreBrickHit(brick, 50, 5, "ball_light.wav"); break;
        default: ScoreBrickHit(brick, 5, 5, nullptr); break;
    }
}

void Projectile::Update(float dt) {
    GameObject::Update(dt);
    animation.Update(dt);
    left = static_cast<int32_t>(x - width / 2);
    bottom = static_cast<int32_t>(y - height / 2);
    right = static_cast<int32_t>(x + width / 2);
    top = static_cast<int32_t>(y + height / 2);

    // Bricks are met in list order, not by distance. A shot still alive after a brick, as the
    // laser is, goes on to the next object in the same update.
    for (GameObject* o = objectList.head; o != nullptr && dead == 0; o = o->next) {
        if (o == this || o->dead != 0) continue;
        if (o->type == static_cast<uint32_t>(ObjectType::Brick)) {
            Brick* brick = static_cast<Brick*>(o);
            if (brick->IsSolid() && OverlapsBox(brick->x, brick->y, brick->width, brick->height)) HitBrick(brick);
        }
        if (o->type == static_cast<uint32_t>(ObjectType::Saucer)) {
            Saucer* target = static_cast<Saucer*>(o);
            if (target->active && OverlapsBox(target->x, target->y, target->width, target->height)) {
                target->Deactivate(false, 0.0f, 0.0f);
                // The saucer stops every kind of shot, the laser included.
                dead = 1;
            }
        }
    }

    const float ceiling = ShotCeiling(height);
    // Tested after the collisions, so a shot that reaches the top in this update can still hit
    // something there.
    if (y > ceiling) {
        y = prevY = ceiling;
        dead = 1;
        vy = 0.0f;
    }
}

void Projectile::Draw(int32_t /*alpha*/) {
    animation.prevX = animation.x;
    animation.prevY = animation.y;
    animation.x = x;
    animation.y = y;
    animation.DrawBlended(static_cast<int32_t>(BlendMode::Add));
}

Projectile* SpawnProjectile(Paddle* shooter, const char* pattern, float speed, float xOffset, PowerItemKind kind,
                            int32_t frames, float framesPerSecond) {
    if (shooter == nullptr) return nullptr;
    Projectile* shot = new (std::nothrow) Projectile;
    if (shot == nullptr) return nullptr;
    // The rate loses its fraction here: 12.5 becomes 12.
    shot->LoadAnimation(pattern, frames, static_cast<int32_t>(framesPerSecond));
    shot->x = shot->prevX = shooter->x + xOffset;
    shot->y = shot->prevY = shooter->y + shooter->height;
    shot->vx = 0.0f;
    shot->vy = ScaleByScreenSize(speed);
    shot->kind = static_cast<uint32_t>(kind);
    objectList.Insert(shot);
    return shot;
}
