// Balls thrown at the fastest speed the game allows, from random places and angles, against rows of
// static solid bricks: after every frame no ball lies inside a brick or outside the play field.

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/random.h"
#include "tests/game/ball_fixture.h"

namespace {

using ball_test::BallFixture;

// The fastest ball: the base speed of the hardest difficulty, times the largest factor a ball can
// hold (the fast item's 1.4; bouncing bricks and ball collisions stay within it), moved by a frame
// step that the fast key stretches by 1.4.
constexpr float kHardestBaseSpeed = 400.0f;
constexpr float kLargestFactor = 1.4f;
constexpr float kFastKey = 1.4f;

constexpr float kBallSize = 16.0f;  // the ball's picture at 640 by 480
constexpr float kBrickW = 32.0f;
constexpr float kBrickH = 16.0f;
// Inside means deeper than this into a brick's contact box (brick grown by the radius): a ball
// that comes to rest exactly on the contact edge touches but is not inside.
constexpr float kDepth = 0.01f;

struct Layout {
    const char* name;
    int columns;
    int rows;
    float gapX, gapY;  // between neighbouring bricks; 0: a closed wall of bricks
    float left, top;   // centre of the first brick
};

class BallPropertyTest : public BallFixture {
protected:
    void Build(const Layout& layout) {
        for (int row = 0; row < layout.rows; ++row) {
            for (int column = 0; column < layout.columns; ++column) {
                const float bx = layout.left + column * (kBrickW + layout.gapX);
                const float by = layout.top - row * (kBrickH + layout.gapY);
                if (bx + kBrickW / 2 > playfieldRight) continue;
                // Metal: solid and never cleared; its hit points are topped up so none ever breaks.
                Brick* brick = MakeSizedBrick(21, bx, by, kBrickW, kBrickH);
                brick->hitPoints = 1 << 30;
                bricks.push_back(brick);
            }
        }
    }

    bool InsideABrick(const Ball* ball, const Brick** which, float depth = kDepth) const {
        for (const Brick* brick : bricks) {
            if (std::fabs(ball->x - brick->x) < brick->width / 2 + ball->radius - depth &&
                std::fabs(ball->y - brick->y) < brick->height / 2 + ball->radius - depth) {
                *which = brick;
                return true;
            }
        }
        return false;
    }

    void ThrowBalls(int count, bool collisions) {
        gameState.ballCollisions = collisions ? 1 : 0;
        for (int i = 0; i < count; ++i) {
            Ball* ball = nullptr;
            const Brick* unused = nullptr;
            do {
                if (ball != nullptr) objectList.Delete(ball);
                const float bx =
                    playfieldLeft + kBallSize / 2 + RandomUnit() * (playfieldRight - playfieldLeft - kBallSize);
                const float by = kBottom + kBallSize / 2 + RandomUnit() * (kTop - kBottom - kBallSize);
                const float angle = RandomUnit() * 360.0f;
                ball = MakeBall(bx, by, CosDeg(angle), SinDeg(angle), kBallSize);
            } while (InsideABrick(ball, &unused, -1.0f));  // clear of every brick by a pixel
            ball->SetSpeedFactor(kLargestFactor, 1.0e9f);
            balls.push_back(ball);
        }
    }

    // Runs the frames; false at the first ball that ends a frame where it must not be.
    bool Run(int frames, float dt) {
        const float minX = playfieldLeft + kBallSize / 2, maxX = playfieldRight - kBallSize / 2;
        const float minY = kBottom + kBallSize / 2, maxY = kTop - kBallSize / 2;
        for (int frame = 0; frame < frames; ++frame) {
            for (Ball* ball : balls) {
                const float fromX = ball->x, fromY = ball->y, fromVx = ball->vx, fromVy = ball->vy;
                ball->Update(dt);
                const Brick* brick = nullptr;
                const bool inField = ball->x >= minX && ball->x <= maxX && ball->y >= minY && ball->y <= maxY;
                if (!inField || InsideABrick(ball, &brick) || ball->dead) {
                    ADD_FAILURE() << "frame " << frame << ": ball from (" << fromX << ", " << fromY << ") v (" << fromVx
                                  << ", " << fromVy << ") ended at (" << ball->x << ", " << ball->y << ")"
                                  << (inField ? "" : " outside the field") << (brick ? " inside the brick at " : "")
                                  << (brick ? brick->x : 0.0f) << ", " << (brick ? brick->y : 0.0f);
                    return false;
                }
                // Every ball keeps the fastest speed for the whole run.
                ball->speedFactorTimer = 1.0e9f;
            }
            // The metal shines that the hits leave are not updated here; they go at once.
            RemoveObjectsOfType(ObjectType::None, false);
        }
        return true;
    }

    std::vector<Brick*> bricks;
    std::vector<Ball*> balls;
};

TEST_F(BallPropertyTest, FastestBallsNeverEndAFrameInsideABrickOrOutsideTheField) {
    const Layout layouts[] = {
        {"closed rows", 16, 5, 0.0f, 0.0f, 63.0f + kBrickW / 2, 360.0f},
        {"rows with gaps", 12, 6, 10.0f, 12.0f, 80.0f, 370.0f},
        {"chequer of single bricks", 8, 8, 32.0f, 16.0f, 95.0f, 380.0f},
        {"narrow slots", 15, 4, 3.0f, 20.0f, 70.0f, 300.0f},
    };
    struct Step {
        const char* name;
        float dt;
        int frames;
    } steps[] = {
        {"60 fps", kFastKey / 60.0f, 6000},
        {"20 fps", kFastKey / 20.0f, 2000},
        // A long stall: the step spans several bricks and ends deep in the rows.
        {"a 0.3 s stall per frame", 0.3f, 300},
    };
    gameState.ballSpeed = kHardestBaseSpeed;
    gameState.autoPlay = 1;  // the bottom edge bounces: every ball stays in play for the whole run
    uint32_t seed = 1;
    for (const Layout& layout : layouts) {
        for (const Step& step : steps) {
            for (bool collisions : {false, true}) {
                SCOPED_TRACE(std::string(layout.name) + ", " + step.name + (collisions ? ", balls collide" : ""));
                ClearGameObjects();
                bricks.clear();
                balls.clear();
                SeedRandom(seed++);
                Build(layout);
                ThrowBalls(8, collisions);
                ASSERT_TRUE(Run(step.frames, step.dt));
            }
        }
    }
    gameState.autoPlay = 0;
    gameState.ballCollisions = 0;
}

}  // namespace
