#include "game/world/ball.h"

#include <cmath>
#include <new>

#include "engine/core/fast_math.h"
#include "engine/core/random.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/effects/particle_pools.h"
#include "game/effects/pixel_particles.h"
#include "game/world/ball_draw_queue.h"
#include "game/world/collision_grid.h"
#include "game/world/playfield.h"

int32_t ballCount = 0;
int32_t maxBalls = 32;
int32_t drawnBallCount = 0;

namespace {

constexpr float kMadSeconds = 15.0f;
constexpr float kElectricSeconds = 5.0f;
constexpr float kItemFactorSeconds = 10.0f;
constexpr float kRenormPeriod = 2.0f;
constexpr float kTrailSeconds = 0.3f;
constexpr float kTrailFade = 800.0f;  // spark rate lost per second
constexpr float kSparkLife = 0.2f;
// Picks per owed spark before the trail gives up on a frame that is mostly black.
constexpr int32_t kPicksPerSpark = 8;

// An overlay sprite or animation frame follows the ball; its own previous position keeps the old one.
void PlaceAt(GameObject& member, const GameObject& ball) {
    member.prevX = member.x;
    member.prevY = member.y;
    member.x = ball.x;
    member.y = ball.y;
}

}  // namespace

Ball::Ball() {
    ++ballCount;
    lastHit = nullptr;
    type = static_cast<uint32_t>(ObjectType::Ball);
    layer = kLayer;
    speedFactorTimer = 0.0f;
    radius = 1.0f;
    sparkTime = 100.0f;
    modeTimer = 0.0f;
    mode = static_cast<uint32_t>(BallMode::Normal);
    sparkRate = 0.0f;
    sparkBudget = 0.0f;
    fromTanks = 0;
    renormTimer = 0.0f;
    speedFactor = 1.0f;
}

Ball::~Ball() {
    --ballCount;
    RemoveQueuedBall(this);
}

void Ball::LoadImages(const char* pattern) {
    animation.LoadFrames(pattern, 30, 30.0f, 0, 0.0f, true);
    electricAnimation.LoadFrames("effects\\elec00.bmp", 6, 20.0f, 0, 0.0f, true);
    madSprite.LoadImage("balls\\madball.bmp", true);
    fastSprite.LoadImage("balls\\ballfast.bmp", true);
    slowSprite.LoadImage("balls\\ballslow.bmp", true);
    width = animation.width;
    height = animation.height;
    radius = width * 0.5f;
}

void Ball::ReleaseImages() {
    madSprite.ReleaseImages();
    slowSprite.ReleaseImages();
    fastSprite.ReleaseImages();
    animation.ReleaseImages();
    electricAnimation.ReleaseImages();
}

void Ball::RestoreImages() {
    madSprite.RestoreImages();
    slowSprite.RestoreImages();
    fastSprite.RestoreImages();
    animation.RestoreImages();
    electricAnimation.RestoreImages();
}

void Ball::SetSpeedFactor(float factor, float seconds) {
    const float len = FastSqrt(vx * vx + vy * vy);
    // A ball without a direction keeps standing; scaling it would divide by nothing.
    if (!(std::fabs(len) > 0.00001f)) return;
    const float scale = factor / len * gameState.ballSpeed;
    vx *= scale;
    vy *= scale;
    speedFactor = factor;
    if (factor != 1.0f) speedFactorTimer = seconds;
}

void ApplyBallPowerItem(PowerItemKind kind) {
    GameObject* o = objectList.head;
    while (o != nullptr) {
        GameObject* following = o->next;
        // A ball lost in this frame (dead, not yet deleted) is gone: a copy of it would start below
        // the floor.
        if (o->type == static_cast<uint32_t>(ObjectType::Ball) && o->dead != 1) {
            Ball* ball = static_cast<Ball*>(o);
            switch (kind) {
                case PowerItemKind::BallFast: ball->SetSpeedFactor(1.4f, kItemFactorSeconds); break;
                case PowerItemKind::BallSlow: ball->SetSpeedFactor(0.6f, kItemFactorSeconds); break;
                case PowerItemKind::MultiBall: {
                    if (ballCount >= maxBalls) return;
                    Ball* copy = new (std::nothrow) Ball();
                    if (copy == nullptr) return;
                    copy->x = copy->prevX = ball->x;
                    copy->y = copy->prevY = ball->y;
                    copy->vx = -ball->vx;
                    copy->vy = -ball->vy;
                    copy->LoadImages("balls\\ball0000.bmp");
                    // Inserted before the balls already there, so this walk never meets it.
                    objectList.Insert(copy);
                    if (copy->vx == 0.0f && copy->vy == 0.0f) {
                        copy->vx = RandomUnit();
                        copy->vy = RandomUnit();
                        // Both draws can be 0: a copy must not stand still, so it leaves at 45 degrees.
                        if (copy->vx == 0.0f && copy->vy == 0.0f) copy->vx = copy->vy = 1.0f;
                    }
                    copy->SetSpeedFactor(1.0f, kItemFactorSeconds);
                    break;
                }
                case PowerItemKind::MadBall:
                    ball->mode = static_cast<uint32_t>(BallMode::Mad);
                    ball->modeTimer = kMadSeconds;
                    break;
                case PowerItemKind::ElectricBall:
                    ball->mode = static_cast<uint32_t>(BallMode::Electric);
                    ball->modeTimer = kElectricSeconds;
                    break;
                default: break;
            }
        }
        o = following;
    }
}

void Ball::Update(float dt) {
    // A broken time step would turn the position into NaN for good: such a frame does not move.
    if (!std::isfinite(dt)) dt = 0.0f;
    // A velocity that is no number anymore cannot be reflected or measured; the ball is sent
    // straight up at the base speed instead of vanishing from every collision test.
    if (!std::isfinite(vx) || !std::isfinite(vy)) {
        vx = 0.0f;
        vy = gameState.ballSpeed;
    }
    if (!std::isfinite(x) || !std::isfinite(y)) {
        x = static_cast<float>(playfieldLeft + playfieldRight) * 0.5f;
        y = static_cast<float>(screenHeight) - static_cast<float>(playfieldTop + playfieldBottom) * 0.5f;
    }

    GameObject::Update(dt);
    animation.Update(dt);

    if (speedFactorTimer > 0.0f) {
        speedFactorTimer -= dt;
    } else if (speedFactorTimer < 0.0f) {
        if (speedFactor != 1.0f) SetSpeedFactor(1.0f, kItemFactorSeconds);
        speedFactorTimer = 0.0f;
    } else {
        renormTimer += dt;
        if (renormTimer > kRenormPeriod) {
            renormTimer -= kRenormPeriod;
            SetSpeedFactor(1.0f, kItemFactorSeconds);
        }
    }

    if (modeTimer > 0.0f) {
        modeTimer -= dt;
    } else {
        mode = static_cast<uint32_t>(BallMode::Normal);
    }

    // A ball that stands (the one being materialised) neither collides nor trails.
    if (std::fabs(prevX - x) < 0.00001f && std::fabs(prevY - y) < 0.00001f) return;

    {
        const CollisionGrid::PlacesHeld placesHeld(collisionGrid);
        RunCollisionPasses(dt);
        ApplyBrickFields(dt);
    }

    if (sparkTime < kTrailSeconds) {
        sparkTime += dt;
        sparkBudget += sparkRate * dt;
        EmitSparks();
        if (sparkRate > 0.0f) sparkRate -= kTrailFade * dt;
    }

    if (mode == static_cast<uint32_t>(BallMode::Electric)) electricAnimation.Update(dt);
}

void Ball::EmitSparks() {
    const float limit = static_cast<float>(effectParticleLimit);
    if (sparkBudget > limit) sparkBudget = limit;
    if (!(sparkBudget > 0.0f)) return;

    const int32_t w = static_cast<int32_t>(width);
    const int32_t h = static_cast<int32_t>(height);
    // The colours come from the ball's own frame; without a picture there is nothing to take.
    Sprite* frame = animation.GetCurrentFrame();
    if (frame->GetLiveImage() == nullptr) return;
    // The transparent surround of a keyed picture is no colour of the ball: it is passed over like
    // black (the game's art keys with 0xF81F, which would otherwise spray magenta sparks).
    const uint16_t key = frame->colourKeyed ? animation.GetFramePixel(0, 0) : 0;
    int32_t picksLeft = (static_cast<int32_t>(sparkBudget) + 1) * kPicksPerSpark;
    while (sparkBudget > 0.0f) {
        if (picksLeft-- <= 0) {
            // A frame that is (almost) all black: the trail just has fewer sparks.
            sparkBudget = 0.0f;
            return;
        }
        const int32_t px = w > 0 ? Random() % w : 0;
        const int32_t py = h > 0 ? Random() % h : 0;
        const uint16_t colour = animation.GetFramePixel(px, py);
        if (colour == 0 || colour == key) continue;
        EmitOrReplace(effectParticles, effectParticleLimit, x - width / 2 + static_cast<float>(px),
                      static_cast<float>(screenHeight) - (y - height / 2) - static_cast<float>(py), vx * 0.1f,
                      vy * -0.1f, colour, kSparkLife);
        sparkBudget -= 1.0f;
    }
}

void Ball::Draw(int32_t) {
    ++drawnBallCount;
    if (gameState.ballOutline) {
        const int32_t r = static_cast<int32_t>(std::ceil(width * 0.5f)) + 1;
        const int32_t sx = static_cast<int32_t>(x);
        const int32_t sy = screenHeight - static_cast<int32_t>(y);
        backBuffer.DrawCircle(sx, sy, r, 0xFFFF, 255);
        backBuffer.DrawCircle(sx - 1, sy, r, 0xFFFF, 255);
        backBuffer.DrawCircle(sx, sy + 1, r, 0xFFFF, 255);
        backBuffer.DrawCircle(sx - 1, sy + 1, r, 0xFFFF, 255);
    }

    PlaceAt(animation, *this);
    animation.Draw(255);

    if (mode == static_cast<uint32_t>(BallMode::Mad)) {
        PlaceAt(madSprite, *this);
        madSprite.Draw(255);
    } else if (mode == static_cast<uint32_t>(BallMode::Electric)) {
        PlaceAt(electricAnimation, *this);
        electricAnimation.Draw(255);
    }

    const float s2 = vx * vx + vy * vy;
    const float b2 = gameState.ballSpeed * gameState.ballSpeed;
    if (s2 > 0.0f && s2 < 0.81f * b2) {
        PlaceAt(slowSprite, *this);
        slowSprite.Draw(255);
    } else if (s2 > 1.21f * b2) {
        PlaceAt(fastSprite, *this);
        fastSprite.Draw(255);
    }
}
