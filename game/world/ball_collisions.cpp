// How a ball moves through one frame: the first thing its path crosses is found, the ball is
// reflected or passes through, and the search repeats on the rest of the step; then the walls, the
// fields of repelling and attracting bricks, and what each brick material sounds like and scores.

#include <cmath>

#include "engine/core/fast_math.h"
#include "engine/core/random.h"
#include "engine/core/vec2.h"
#include "engine/ui/language_table.h"
#include "game/base/front_end.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/effects/pixel_particles.h"
#include "game/play/hints.h"
#include "game/play/scoring.h"
#include "game/world/ball.h"
#include "game/world/brick.h"
#include "game/world/collision_grid.h"
#include "game/world/paddle.h"
#include "game/world/playfield.h"
#include "game/world/saucer.h"
#include "game/world/score_display.h"
#include "game/world/sound_names.h"
#include "game/world/text_names.h"

namespace {

constexpr float kNoHit = 99999.0f;
constexpr float kFieldStrength = 5000.0f;
constexpr float kAttractFactor = -3.0f;
constexpr float kFlatAngleShare = 0.1f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kPi = 3.14159265f;
constexpr uint16_t kRepelColour = 0x001F;
constexpr uint16_t kAttractColour = 0xF800;

// Every sound of the ball's physics, panned by the x of the object named.
void Sound(const char* name, float panX) {
    PlayWorldSound(name, panX);
    if (ballSoundObserver != nullptr) ballSoundObserver(name, panX);
}

bool IsType(const GameObject* o, ObjectType t) { return o->type == static_cast<uint32_t>(t); }

bool IsElectric(const Ball* ball) { return ball->mode == static_cast<uint32_t>(BallMode::Electric); }
bool IsMad(const Ball* ball) { return ball->mode == static_cast<uint32_t>(BallMode::Mad); }

// The fraction of this pass's step that lies beyond the hit point.
float StepBeyondHit(const Ball* ball, float distance) {
    const float mx = ball->x - ball->prevX;
    const float my = ball->y - ball->prevY;
    const float moved = FastSqrt(mx * mx + my * my);
    return moved > 0.0f ? 1.0f - distance / moved : 0.0f;
}

// Back along this pass's path to the hit point. On a frame's first pass the path is the velocity
// times the time step, so this is the same as going back by velocity x frac x dt; after a bounce
// the path is shorter than that, and going back by the velocity would overshoot the hit point,
// back into the object bounced off before.
void PutBackToHit(Ball* ball, float frac) {
    ball->x -= (ball->x - ball->prevX) * frac;
    ball->y -= (ball->y - ball->prevY) * frac;
}

float Clamp(float f, float lo, float hi) {
    // NaN (a base speed of 0) takes the lower bound rather than spreading into the velocity.
    if (!(f >= lo)) return lo;
    if (f > hi) return hi;
    return f;
}

}  // namespace

// Objects that are not taken again in the same frame: those whose response left the ball where it
// was (it passed through, or the response found no real contact), since the same crossing would be
// found on every remaining pass and hit, sound and score up to 50 times for one contact; and other
// balls (see RespondToHit).
struct Ball::PassedObjects {
    GameObject* objects[kMaxPasses];
    int count = 0;

    bool Contains(const GameObject* o) const {
        for (int i = 0; i < count; ++i) {
            if (objects[i] == o) return true;
        }
        return false;
    }
    void Add(GameObject* o) {
        if (count < kMaxPasses) objects[count++] = o;
    }
};

namespace {

// Deeper than this into a brick's contact box counts as inside (the hit points found by the
// passes lie on the contact edge up to rounding).
constexpr float kInsideDepth = 0.005f;

bool InsideContactBox(const Ball* ball, const GameObject* box, float atX, float atY) {
    return std::fabs(atX - box->x) < box->width / 2 + ball->radius - kInsideDepth &&
           std::fabs(atY - box->y) < box->height / 2 + ball->radius - kInsideDepth;
}

// Whether the ball now lies inside a solid brick that it was clear of at (fromX, fromY).
bool EndsInsideSolidBrick(const Ball* ball, float fromX, float fromY) {
    // The contact boxes that can hold the ball meet its radius around it (a pixel more, for the
    // rounding of the test below).
    const float reach = std::fabs(ball->radius) + 1.0f;
    for (const GameObject* o :
         collisionGrid.BricksNear(ball->x - reach, ball->x + reach, ball->y - reach, ball->y + reach)) {
        if (!IsType(o, ObjectType::Brick) || o->dead != 0 || !static_cast<const Brick*>(o)->IsSolid()) continue;
        if (InsideContactBox(ball, o, ball->x, ball->y) && !InsideContactBox(ball, o, fromX, fromY)) return true;
    }
    return false;
}

}  // namespace

void (*ballSoundObserver)(const char* name, float panX) = nullptr;

bool IntersectSegments(float p1x, float p1y, float p2x, float p2y, float q1x, float q1y, float q2x, float q2y,
                       float* outX, float* outY) {
    const float rx = p2x - p1x;
    const float ry = p2y - p1y;
    const float sx = q2x - q1x;
    const float sy = q2y - q1y;
    const float den = ry * sx - rx * sy;
    if (den == 0.0f) return false;
    const float t = ((q1y - p1y) * sx - (q1x - p1x) * sy) / den;
    const float u = (rx * (q1y - p1y) - ry * (q1x - p1x)) / den;
    if (outX != nullptr) *outX = p1x + t * rx;
    if (outY != nullptr) *outY = p1y + t * ry;
    return t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f;
}

bool Ball::SweepBox(float boxX, float boxY, float boxW, float boxH, float* distance, int* side) {
    const float minX = boxX - boxW / 2 - radius;
    const float maxX = boxX + boxW / 2 + radius;
    const float minY = boxY - boxH / 2 - radius;
    const float maxY = boxY + boxH / 2 + radius;
    // Edges in side order: lower, right, upper, left.
    const float edges[4][4] = {
        {minX, minY, maxX, minY},
        {maxX, minY, maxX, maxY},
        {minX, maxY, maxX, maxY},
        {minX, minY, minX, maxY},
    };
    int bestSide = -1;
    float bestSquared = 0.0f;
    for (int s = 0; s < 4; ++s) {
        float cx = 0.0f, cy = 0.0f;
        if (!IntersectSegments(prevX, prevY, x, y, edges[s][0], edges[s][1], edges[s][2], edges[s][3], &cx, &cy)) {
            continue;
        }
        const float dx = cx - prevX;
        const float dy = cy - prevY;
        const float squared = dx * dx + dy * dy;
        // Only a strictly nearer edge replaces the best, so the lower side number wins a tie.
        if (bestSide < 0 || squared < bestSquared) {
            bestSide = s;
            bestSquared = squared;
        }
    }
    if (bestSide < 0) return false;
    // A ball leaving through an edge is not reflected by it.
    const bool faces = (bestSide == 0 && prevY < y) || (bestSide == 1 && prevX > x) || (bestSide == 2 && prevY > y) ||
                       (bestSide == 3 && prevX < x);
    if (!faces) return false;
    if (distance != nullptr) *distance = FastSqrt(bestSquared);
    if (side != nullptr) *side = bestSide;
    return true;
}

void Ball::BounceOffBox(float dt, float distance, int side) {
    if (IsElectric(this)) return;
    const float frac = StepBeyondHit(this, distance);
    PutBackToHit(this, frac);
    if (side == 0 || side == 2) {
        vy = -vy;
    } else {
        vx = -vx;
    }
    if (IsMad(this)) RandomizeDirection();
    prevX = x;
    prevY = y;
    x += vx * frac * dt;
    y += vy * frac * dt;
}

void Ball::RandomizeDirection() {
    const float speed = FastSqrt(vx * vx + vy * vy);
    const float theta = std::atan2(vy, vx) - kPi / 8 + RandomUnit() * (kPi / 4);
    const float degrees = theta * kRadiansToDegrees;
    vx = CosDeg(degrees) * speed;
    vy = SinDeg(degrees) * speed;
}

void Ball::Push(float dx, float dy) {
    const float l0 = FastDistance(vx, vy);
    vx += dx;
    vy += dy;
    const float l1 = FastDistance(vx, vy);
    if (l1 != 0.0f) {
        vx *= l0 / l1;
        vy *= l0 / l1;
    }
}

void Ball::SetDirection(float dx, float dy) {
    if (dx == 0.0f && dy == 0.0f) dy = 1.0f;
    const float speed = FastDistance(vx, vy);
    Vec2 direction(dx, dy);
    const float length = FastDistance(dx, dy);
    // A direction too short for the length measure has no usable length of its own; it is taken
    // by its larger component.
    if (length > 0.0f) {
        direction.Normalize();
    } else {
        direction =
            std::fabs(dx) >= std::fabs(dy) ? Vec2(dx > 0 ? 1.0f : -1.0f, 0.0f) : Vec2(0.0f, dy > 0 ? 1.0f : -1.0f);
    }
    vx = direction.x * speed;
    vy = direction.y * speed;
}

void Ball::OnWallHit() {
    sparkRate = 400.0f;
    sparkTime = 0.0f;
    SpawnParticles(Random() % 5, static_cast<int32_t>(x), static_cast<int32_t>(y), 10, 10, 0, 0.0f, 0.0f, 25.0f);
    Sound(IsElectric(this) ? kSoundBallWallElectro : soundNames[kSoundBallWall], x);
    if (IsMad(this)) RandomizeDirection();
    gameState.levelRecord.wallHits += 1;
    gameState.bricksSinceWall = 0;
}

void Ball::LoseBall() {
    dead = 1;
    Sound(soundNames[kSoundLoseBall], -1.0f);  // at the centre
    gameState.bricksSinceWall = 0;
    gameState.bricksSincePaddle = 0;
    gameState.pointItemStreak = 0;
    gameState.otherItemStreak = 0;
    gameState.ballLost = 1;
    ClearPaddleWeaponIfLastBall();
    // The dying ball is still counted: 1 means it was the last.
    if (ballCount == 1) ShowHintAtObject(HintCategory::General, GeneralHint::LastBallLost, *this, true);
}

void Ball::CollideWithBall(float dt, float distance, Ball* other) {
    if (other == nullptr || IsElectric(this) || IsElectric(other)) return;
    const float frac = StepBeyondHit(this, distance);
    const float speedA = FastSqrt(vx * vx + vy * vy);
    PutBackToHit(this, frac);

    // The line of centres; balls whose centres coincide have none, and the line of their relative
    // motion stands in for it (no motion either: nothing to exchange).
    float nx = x - other->x;
    float ny = y - other->y;
    if (nx == 0.0f && ny == 0.0f) {
        nx = other->vx - vx;
        ny = other->vy - vy;
    }
    const float n2 = nx * nx + ny * ny;
    const float oldBx = other->vx;
    const float oldBy = other->vy;
    if (n2 > 0.0f) {
        const float len = FastSqrt(n2);
        nx /= len;
        ny /= len;
        const float a = vx * nx + vy * ny;
        const float b = other->vx * nx + other->vy * ny;
        vx += (b - a) * nx;
        vy += (b - a) * ny;
        other->vx += (a - b) * nx;
        other->vy += (a - b) * ny;
    }

    const float fA = Clamp(speedA / gameState.ballSpeed, 0.6f, 1.4f);
    const float fB = Clamp(FastDistance(oldBx, oldBy) / gameState.ballSpeed, 0.6f, 1.4f);
    SetSpeedFactor(fA, speedFactorTimer);
    other->SetSpeedFactor(fB, other->speedFactorTimer);
    if (IsMad(this)) RandomizeDirection();
    if (IsMad(other)) other->RandomizeDirection();

    prevX = x;
    prevY = y;
    x += vx * frac * dt;
    y += vy * frac * dt;
}

void Ball::ScoreBrickHit(Brick* brick, int32_t pointsIfDestroyed, int32_t pointsIfLeft) {
    if (brick == nullptr) return;
    int32_t points = 0;
    if (brick->hitPoints <= 0) {
        gameState.levelRecord.bricksByBalls += 1;
        if (!IsElectric(this)) {
            CountBrickMilestones();
            if (brick->look == gameState.lastBrickLook) {
                gameState.sameLookStreak += 1;
                if (gameState.sameLookStreak % 10 == 0) {
                    AwardPoints(languageTable.GetText(Text::SameBrickStreak), gameState.sameLookStreak * 20, 0.7f,
                                "squarepickup6.wav", true, 1);
                    gameState.levelRecord.events[kEventSameLookCombo] += 1;
                    ShowHintAtObject(HintCategory::Event, kEventSameLookCombo, *brick, true);
                }
            } else {
                gameState.sameLookStreak = 1;
            }
        }
        gameState.lastBrickLook = static_cast<uint16_t>(brick->look);
        if (IsElectric(this)) brick->BreakEffect(vx * 0.1f, vy * 0.1f);
        points = gameState.scoreMultiplier * pointsIfDestroyed;
    } else {
        points = gameState.scoreMultiplier * pointsIfLeft;
    }
    if (scoreDisplay != nullptr) {
        scoreDisplay->levelScore += static_cast<uint32_t>(points);
        scoreDisplay->score += static_cast<uint32_t>(points);
    }
}

void Ball::RespondToBrick(Brick* brick, float dt, float distance, int side) {
    BounceOffBox(dt, distance, side);
    brick->Hit(false, 0.0f, 0.0f);
    if (brick->kind == static_cast<uint32_t>(BrickKind::Mad)) {
        Sound(soundNames[kSoundBallBlock], x);
        RandomizeDirection();
    }
    // A brick touched again without another contact in between, and still standing, is hit but
    // neither sounds nor scores again.
    if (lastHit == brick && brick->hitPoints >= 1) return;

    const float bx = brick->x;
    // Plain and glowing bricks: an electric ball buzzes on its first contact only, any other ball
    // knocks (panned by blockPanX).
    const auto blockOrElectroSound = [&](float blockPanX) {
        if (!IsElectric(this)) {
            Sound(soundNames[kSoundBallBlock], blockPanX);
        } else if (lastHit != brick) {
            Sound(soundNames[kSoundBallElectro], bx);
        }
    };
    switch (static_cast<BrickKind>(brick->kind)) {
        case BrickKind::Metal:
            ShowMetalShine(brick, brick->x, brick->y);
            ScoreBrickHit(brick, 150, 0);
            break;
        case BrickKind::Dirt:
            Sound(soundNames[kSoundBallCrack], bx);
            ScoreBrickHit(brick, 10, 5);
            break;
        case BrickKind::Glass:
            Sound(soundNames[kSoundBallGlass], bx);
            SpawnGlassSplinters(*brick);
            ScoreBrickHit(brick, 10, 5);
            break;
        case BrickKind::LiquidRed:
        case BrickKind::LiquidBlue:
            Sound(soundNames[kSoundBallLiquid], bx);
            ScoreBrickHit(brick, 50, 5);
            break;
        case BrickKind::Glow:
            blockOrElectroSound(bx);
            ScoreBrickHit(brick, 50, 5);
            break;
        case BrickKind::Light:
            Sound(soundNames[kSoundBallLight], bx);
            ScoreBrickHit(brick, 50, 5);
            break;
        case BrickKind::BounceFast:
            ScoreBrickHit(brick, 50, 5);
            Sound(soundNames[kSoundRubberWall], bx);
            SetSpeedFactor(1.2f, 2.0f);
            break;
        case BrickKind::BounceSlow:
            ScoreBrickHit(brick, 50, 5);
            Sound(soundNames[kSoundRubberWall], bx);
            SetSpeedFactor(0.8f, 2.0f);
            break;
        case BrickKind::BounceFastMetal:
            Sound(soundNames[kSoundRubberWall], bx);
            SetSpeedFactor(1.2f, 2.0f);
            break;
        case BrickKind::BounceSlowMetal:
            Sound(soundNames[kSoundRubberWall], bx);
            SetSpeedFactor(0.8f, 2.0f);
            break;
        case BrickKind::Key:
            Sound(soundNames[kSoundSwitch], bx);
            ScoreBrickHit(brick, 5, 5);
            break;
        default:
            blockOrElectroSound(x);
            ScoreBrickHit(brick, 5, 5);
            break;
    }
}

bool Ball::FindNearestHit(const PassedObjects& passed, float halfW, float halfH, NearestHit* nearest) {
    const float sweptMinX = (prevX < x ? prevX : x) - halfW;
    const float sweptMaxX = (prevX < x ? x : prevX) + halfW;
    const float sweptMinY = (prevY < y ? prevY : y) - halfH;
    const float sweptMaxY = (prevY < y ? y : prevY) + halfH;

    nearest->distance = kNoHit;
    nearest->side = 0;
    nearest->object = nullptr;
    bool hit = false;
    // The grid hands over every object the box test below can let through, in list order, so
    // that the first of equally near hits wins as it did in a walk of the whole list.
    for (GameObject* o :
         collisionGrid.SweepCandidates(sweptMinX, sweptMaxX, sweptMinY, sweptMaxY, gameState.ballCollisions != 0)) {
        if (o == this) continue;
        if (IsType(o, ObjectType::Ball)) {
            if (!gameState.ballCollisions) continue;
        } else if (IsType(o, ObjectType::Brick)) {
            if (o->dead != 0 || !static_cast<Brick*>(o)->IsSolid()) continue;
        } else if (IsType(o, ObjectType::Saucer)) {
            if (!static_cast<Saucer*>(o)->active) continue;
        } else if (!IsType(o, ObjectType::Paddle)) {
            continue;
        }
        if (passed.Contains(o)) continue;
        if (o->x - o->width / 2 > sweptMaxX || o->x + o->width / 2 < sweptMinX || o->y - o->height / 2 > sweptMaxY ||
            o->y + o->height / 2 < sweptMinY) {
            continue;
        }
        float distance = 0.0f;
        int side = 0;
        if (!SweepBox(o->x, o->y, o->width, o->height, &distance, &side)) continue;
        // Any hit asks for another pass. (Keeping only the last candidate's result would end the
        // passes whenever the last box tested was missed, and the rest of the step after a
        // bounce would go untested, straight into whatever lies there.)
        hit = true;
        if (distance < nearest->distance) {
            nearest->distance = distance;
            nearest->side = side;
            nearest->object = o;
        }
    }
    return hit;
}

void Ball::RespondToHit(const NearestHit& nearest, float* stepDt, PassedObjects* passed) {
    GameObject* const object = nearest.object;
    const float beforeX = x, beforeY = y, beforePrevX = prevX, beforePrevY = prevY;
    const float frac = StepBeyondHit(this, nearest.distance);
    if (IsType(object, ObjectType::Ball)) {
        Ball* other = static_cast<Ball*>(object);
        CollideWithBall(*stepDt, nearest.distance, other);
        const bool electroSound = IsElectric(this);
        if (!electroSound || lastHit != other) {
            Sound(soundNames[electroSound ? kSoundBallElectro : kSoundBallWall], other->x);
        }
    } else if (IsType(object, ObjectType::Brick)) {
        RespondToBrick(static_cast<Brick*>(object), *stepDt, nearest.distance, nearest.side);
    } else if (IsType(object, ObjectType::Saucer)) {
        BounceOffBox(*stepDt, nearest.distance, nearest.side);
        static_cast<Saucer*>(object)->Deactivate(false, vx * 0.1f, vy * -0.1f);
    } else {
        static_cast<Paddle*>(object)->BounceBall(this, false, true);
    }
    lastHit = object;
    // Another ball is met once per frame: it is not moved by the exchange, and a ball that
    // gets its own speed back can run into it again on every pass, until the passes run out
    // and whatever lies behind is never tested.
    const bool unmoved = x == beforeX && y == beforeY && prevX == beforePrevX && prevY == beforePrevY;
    if (unmoved || IsType(object, ObjectType::Ball)) passed->Add(object);
    if (!unmoved && !IsType(object, ObjectType::Paddle)) *stepDt *= frac;
}

bool Ball::BounceOffWalls(float halfW, float halfH) {
    const float left = static_cast<float>(playfieldLeft) + halfW;
    const float right = static_cast<float>(playfieldRight) - halfW;
    const float top = static_cast<float>(screenHeight - playfieldTop) - halfH;
    const float bottom = static_cast<float>(screenHeight - playfieldBottom) + halfH;
    // A wall puts the ball back on one axis only, so what is left of the path (along the wall)
    // has not been tested yet: a wall hit asks for another pass as a hit does.
    bool hit = false;
    if (x < left) {
        x = prevX = left;
        OnWallHit();
        vx = -vx;
        hit = true;
    }
    if (x > right) {
        x = prevX = right;
        OnWallHit();
        vx = -vx;
        hit = true;
    }
    if (y > top) {
        y = prevY = top;
        OnWallHit();
        vy = -vy;
        hit = true;
    }
    if (y < bottom) {
        if (gameState.safetyFloor || gameState.autoPlay) {
            y = prevY = bottom;
            OnWallHit();
            vy = -vy;
            hit = true;
        } else if (dead != 1) {
            // Lost once: the remaining passes of the frame must not lose it again.
            LoseBall();
        }
    }
    return hit;
}

void Ball::TipFlatPath() {
    // A ball moving (nearly) flat would cross the field for ever: it is tipped by a tenth of its
    // speed, keeping the speed.
    const float s = FastSqrt(vx * vx + vy * vy);
    const float m = kFlatAngleShare * s;
    if (-m < vy && vy < m) {
        if (vy > 0.0f) {
            vy += m;
            vx -= m;
        } else {
            vy -= m;
            vx += m;
        }
        const float now = FastSqrt(vx * vx + vy * vy);
        if (now > 0.0f) {
            vx *= s / now;
            vy *= s / now;
        }
    }
}

void Ball::RunCollisionPasses(float dt) {
    const float startX = prevX, startY = prevY, startVx = vx, startVy = vy;
    PassedObjects passed;
    // The time this pass's path stands for: the whole step at first, then what was left beyond
    // each hit point (the responses move the ball on by the rest of the step, not a whole step).
    float stepDt = dt;
    bool hit = false;
    int passes = 0;
    do {
        const float halfW = width / 2;
        const float halfH = height / 2;
        NearestHit nearest;
        hit = FindNearestHit(passed, halfW, halfH, &nearest);
        if (nearest.object == nullptr) {
            lastHit = nullptr;
        } else {
            RespondToHit(nearest, &stepDt, &passed);
        }
        if (BounceOffWalls(halfW, halfH)) hit = true;
        TipFlatPath();
        ++passes;
    } while (hit && passes < kMaxPasses);

    // The passes can run out inside a pocket of bricks (or a corridor exactly one ball wide, where
    // the ball bounces between two edges without getting anywhere). A ball is never left inside a
    // solid brick: it goes back to where the frame began and the way it came, which it has just
    // travelled. A brick that moved onto the ball is left for the ball to leave.
    if (dead != 1 && EndsInsideSolidBrick(this, startX, startY)) {
        x = prevX = startX;
        y = prevY = startY;
        vx = -startVx;
        vy = -startVy;
    }
}

void Ball::ApplyBrickFields(float dt) {
    if (fieldBrickCount <= 0) return;  // no field in the level: not even the grid is asked
    const float reach = ScaleByScreenSize(width * 5.0f);
    const float reach2 = reach * reach;
    for (GameObject* o : collisionGrid.FieldBricks()) {
        const bool repel = o->kind == static_cast<uint32_t>(BrickKind::Repel);
        const bool attract = o->kind == static_cast<uint32_t>(BrickKind::Attract);
        if (!repel && !attract) continue;
        const float dx = x - o->x;
        const float dy = y - o->y;
        const float d2 = dx * dx + dy * dy;
        if (!(d2 < reach2)) continue;
        const float d = FastSqrt(d2);
        const float k = (1.0f - d / reach) * kFieldStrength * dt;
        const int32_t cx = static_cast<int32_t>(o->x);
        const int32_t cy = screenHeight - static_cast<int32_t>(o->y);
        const uint16_t colour = repel ? kRepelColour : kAttractColour;
        if (AppFrameRate() >= 30.0f) {
            backBuffer.FillCircle(cx, cy, static_cast<int32_t>(reach), colour, 64);
        } else {
            backBuffer.DrawCircle(cx, cy, static_cast<int32_t>(reach), colour, 200);
        }
        // A ball right on the brick's centre has no direction to be pushed in.
        if (!(d > 0.0f)) continue;
        float px = dx / d * k;
        float py = dy / d * k;
        if (attract) {
            px *= kAttractFactor;
            py *= kAttractFactor;
        }
        Push(px, py);
    }
}
