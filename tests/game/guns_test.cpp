/*
 * Follows the paddle's guns from the trigger to the hit: FireWeapon spends ammunition and puts
 * projectiles into the global objectList, and a projectile's Update finds what it strikes and
 * applies the damage. Firing tests go through the paddle, while most hit tests place a still shot
 * with ShotAt and call Update(0), so that only the collision acts. Score, ammunition, banner text
 * and recorded sounds are shared state, so the table tests reset what they compare before each
 * case. The last test needs no fixture and looks after the screen globals itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/base/virtual_screen.h"
#include "game/play/game_setup.h"
#include "game/play/new_ball.h"
#include "game/world/brick.h"
#include "game/world/guns.h"
#include "game/world/projectile.h"
#include "tests/game/item_effects_fixture.h"

namespace item_test {
namespace {

// Shots are 20 by 10 here (every image of the fake loader is).
class GunsTest : public ItemFixture {
protected:
    void SetUp() override {
        ItemFixture::SetUp();
        // With a multiplier of 1 the scores in the tables are the bricks' plain points.
        gameState.scoreMultiplier = 1;
        AddBall(100.0f, 300.0f, 0.0f, 260.0f);
    }

    // Filters the object list by type, which is what makes the cast valid. The pointers are only
    // borrowed: they dangle once the shots are removed from the list.
    static std::vector<Projectile*> Shots() {
        std::vector<Projectile*> shots;
        for (GameObject* o = objectList.head; o != nullptr; o = o->next)
            if (o->type == static_cast<uint32_t>(ObjectType::Projectile)) shots.push_back(static_cast<Projectile*>(o));
        return shots;
    }

    // A shot of the gun standing still at (x, y), its box up to date.
    static Projectile* ShotAt(PowerItemKind kind, float x, float y) {
        Projectile* shot = new Projectile;
        shot->LoadAnimation("effects\\shot00.bmp", 2, 30);
        shot->kind = static_cast<uint32_t>(kind);
        // The previous position is set together with the current one, so the first update does not
        // see a shot that has travelled from (0, 0).
        shot->x = shot->prevX = x;
        shot->y = shot->prevY = y;
        objectList.Insert(shot);
        return shot;
    }

    // A brick of the look standing at (x, y) with the hit points given.
    static Brick* BrickAt(BrickLook look, int32_t x, int32_t y, int32_t hitPoints) {
        Brick* brick = MakeBrick(look, x, y);
        // Written after MakeBrick, so that the number the test gives is the one that stands.
        brick->hitPoints = hitPoints;
        return brick;
    }
};

// ---- firing ----

TEST_F(GunsTest, FiringUsesAmmunitionOrSaysWhatIsMissing) {
    // The result tells whether a gun is still mounted, not whether it fired: one that is short of
    // ammunition returns true with no shots, and only the gun whose time is over returns false. A
    // null sound means that no sound is checked.
    struct Case {
        const char* what;
        PowerItemKind gun;
        float timer;
        uint8_t ammo;
        bool result;
        size_t shots;
        uint8_t ammoAfter;
        const char* banner;
        const char* sound;
    };
    // A zapper shot costs 2 and makes two projectiles, a gluon shot costs 5 and a laser shot 20.
    // So 7 for the gluon leaves 2 and 100 for the laser leaves 80, while 1, 4 and 19 are each one
    // short: nothing is spent and a banner appears instead.
    const Case cases[] = {
        {"zapper one short", PowerItemKind::Zapper, 50.0f, 1, true, 0, 1, "T354", "panel3.wav"},
        {"zapper", PowerItemKind::Zapper, 50.0f, 2, true, 2, 0, "", "vap.wav"},
        {"gluon one short", PowerItemKind::Gluon, 50.0f, 4, true, 0, 4, "T355", "panel3.wav"},
        {"gluon", PowerItemKind::Gluon, 50.0f, 7, true, 1, 2, "", "xurincoming.wav"},
        {"laser one short", PowerItemKind::Laser, 50.0f, 19, true, 0, 19, "T356", "panel3.wav"},
        {"laser", PowerItemKind::Laser, 50.0f, 100, true, 1, 80, "", "whitelaser3.wav"},
        {"gun time over", PowerItemKind::Laser, 0.0f, 100, false, 0, 100, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Shots, recorded calls and the banner are wiped first, as anything left from the case
        // before would count in this one.
        RemoveObjectsOfType(ObjectType::Projectile, false);
        frontEnd.calls.clear();
        bannerText[0] = '\0';
        const int gun = GunOfKind(static_cast<uint32_t>(c.gun));
        gameState.ammo[gun] = c.ammo;
        pad->weaponKind = static_cast<uint32_t>(c.gun);
        pad->weaponTimer = c.timer;

        EXPECT_EQ(pad->FireWeapon(), c.result);
        EXPECT_EQ(Shots().size(), c.shots);
        EXPECT_EQ(gameState.ammo[gun], c.ammoAfter);
        EXPECT_STREQ(bannerText, c.banner);
        if (c.sound != nullptr) {
            EXPECT_EQ(Sounds(c.sound), 1);
        }
        // A gun whose time has run out is also taken off the paddle by the attempt to fire.
        if (!c.result) {
            EXPECT_EQ(pad->weaponKind, 0u);
        }
    }
}

TEST_F(GunsTest, ShotsLeaveFromAboveTheBarrelsStraightUp) {
    gameState.ammo[0] = 50;
    pad->weaponKind = static_cast<uint32_t>(PowerItemKind::Zapper);
    pad->weaponTimer = 50.0f;
    ASSERT_TRUE(pad->FireWeapon());
    std::vector<Projectile*> shots = Shots();
    ASSERT_EQ(shots.size(), 2u);
    float xs[2] = {shots[0]->x, shots[1]->x};
    // The order of the two shots in the list does not matter here, so the positions are sorted
    // before they are compared.
    if (xs[0] > xs[1]) std::swap(xs[0], xs[1]);
    EXPECT_FLOAT_EQ(xs[0], 320.0f - 40.0f);  // 0.4 of the paddle's 100 either side
    EXPECT_FLOAT_EQ(xs[1], 320.0f + 40.0f);
    for (Projectile* shot : shots) {
        EXPECT_FLOAT_EQ(shot->y, 50.0f + 20.0f);  // one paddle height above its centre
        EXPECT_FLOAT_EQ(shot->vx, 0.0f);
        EXPECT_FLOAT_EQ(shot->vy, 350.0f);
        EXPECT_EQ(shot->kind, static_cast<uint32_t>(PowerItemKind::Zapper));
        EXPECT_EQ(shot->layer, 200);
    }
    // Shots do not animate in step.
    EXPECT_NE(shots[0]->animation.timeInCycle, shots[1]->animation.timeInCycle);
}

// One shot clears both the weapon and its timer, so the second call finds no gun and returns
// false. The time already waited for a new ball drops from 10 to 0, so the wait starts over.
TEST_F(GunsTest, TheCannonFiresOnceAndHoldsBackTheNextBall) {
    pad->weaponKind = static_cast<uint32_t>(PowerItemKind::Cannon);
    pad->weaponTimer = 150.0f;
    newBallHoldTime = 10.0f;
    ASSERT_TRUE(pad->FireWeapon());
    EXPECT_EQ(Shots().size(), 1u);
    EXPECT_EQ(pad->weaponKind, 0u);
    EXPECT_FLOAT_EQ(pad->weaponTimer, 0.0f);
    EXPECT_FLOAT_EQ(newBallHoldTime, 0.0f);
    EXPECT_FALSE(pad->FireWeapon()) << "gone after one shot";
    EXPECT_EQ(Shots().size(), 1u);
}

// The gun has time and ammunition, so only playStarted holds the shot back. The call still returns
// true, because the gun stays mounted, and nothing is spent.
TEST_F(GunsTest, NothingIsFiredBeforePlayStarts) {
    playStarted = 0;
    gameState.ammo[2] = 100;
    pad->weaponKind = static_cast<uint32_t>(PowerItemKind::Laser);
    pad->weaponTimer = 50.0f;
    EXPECT_TRUE(pad->FireWeapon());
    EXPECT_TRUE(Shots().empty());
    EXPECT_EQ(gameState.ammo[2], 100);
}

TEST_F(GunsTest, TheActionButtonFiresAMountedGunBeforeAnythingElse) {
    for (int i = 0; i < 6; ++i) BrickAt(0, 100 + 30 * i, 400, 1);
    scoreDisplay->bricksLeft = 6;  // too many for the blaster
    newBallHoldTime = 10.0f;       // a new ball could be made
    gameState.ammo[0] = 10;
    pad->weaponKind = static_cast<uint32_t>(PowerItemKind::Zapper);
    pad->weaponTimer = 50.0f;
    OnActionButton();
    // Both the gun and a new ball are possible at this press; the gun must win and leave
    // ballCreationState at 0.
    EXPECT_EQ(Shots().size(), 2u);
    EXPECT_EQ(ballCreationState, 0u) << "no new ball while a gun is mounted";
    // With the gun's time over, the same button goes on to start a ball, and the state moves from
    // 0 to 1.
    pad->weaponTimer = 0.0f;
    OnActionButton();
    EXPECT_EQ(ballCreationState, 1u) << "without a gun the action makes a ball";
}

// ---- hits ----

TEST_F(GunsTest, EachGunHitsABrickItsOwnWay) {
    // Points are given for a hit as well as for a destroyed brick, but destroyedByShots rises only
    // when the hit points reach 0. The zapper on dirt, for example, goes from 2 to 1, scores 5 and
    // counts no brick.
    struct Case {
        const char* what;
        PowerItemKind gun;
        BrickLook look;
        int32_t hitPoints;
        int32_t hitPointsAfter;
        bool shotEnds;
        uint32_t points;
        uint16_t destroyedByShots;
        const char* sound;  // null: none
    };
    // The zapper takes 1 hit point and the gluon 2, and both shots end on the brick. The laser
    // takes all the hit points of an ordinary brick, 5 to 0, and flies on; from metal (look 21) it
    // takes just 1, 100 to 99, and flies on as well. Metal scores nothing until its last hit point
    // goes.
    const Case cases[] = {
        {"zapper on plain", PowerItemKind::Zapper, 0, 1, 0, true, 5, 1, nullptr},
        {"zapper on dirt", PowerItemKind::Zapper, 32, 2, 1, true, 5, 0, "ball_crack.wav"},
        {"gluon hits twice", PowerItemKind::Gluon, 0, 3, 1, true, 5, 0, "ball_block.wav"},
        {"gluon on glow", PowerItemKind::Gluon, 37, 2, 0, true, 50, 1, nullptr},
        {"gluon on light", PowerItemKind::Gluon, 36, 4, 2, true, 5, 0, "ball_light.wav"},
        {"laser destroys", PowerItemKind::Laser, 0, 5, 0, false, 5, 1, nullptr},
        {"laser on liquid", PowerItemKind::Laser, 30, 3, 0, false, 50, 1, nullptr},
        {"laser on metal: once", PowerItemKind::Laser, 21, 100, 99, false, 0, 0, "ball_block.wav"},
        {"zapper's last hit on metal", PowerItemKind::Zapper, 21, 1, 0, true, 150, 1, nullptr},
        {"zapper on glass", PowerItemKind::Zapper, 35, 2, 1, true, 5, 0, "ball_glass.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bricks and shots of the case before stand at the same spot and would take part in
        // the hit.
        RemoveObjectsOfType(ObjectType::Brick, false);
        RemoveObjectsOfType(ObjectType::Projectile, false);
        scoreDisplay->score = 0;
        gameState.levelRecord.bricksByShots = 0;
        frontEnd.calls.clear();
        Brick* brick = BrickAt(c.look, 320, 300, c.hitPoints);
        Projectile* shot = ShotAt(c.gun, 320.0f, 292.0f);  // its top 297 inside the brick

        // A step of zero time runs the collision without moving the shot, so the overlap set up
        // above is exactly what gets tested.
        shot->Update(0.0f);
        EXPECT_EQ(brick->hitPoints, c.hitPointsAfter);
        EXPECT_EQ(shot->dead, c.shotEnds ? 1u : 0u);
        EXPECT_EQ(scoreDisplay->score, c.points);
        EXPECT_EQ(gameState.levelRecord.bricksByShots, c.destroyedByShots);
        if (c.sound != nullptr) {
            EXPECT_EQ(Sounds(c.sound), 1);
        }
    }
}

TEST_F(GunsTest, GlassSplintersAndMetalShinesUnderShotsAsUnderBalls) {
    gameState.metalHitSounds = 1;
    // Emptied first, so that the particles counted below come from the glass alone.
    effectParticles.Clear();
    BrickAt(35, 320, 300, 2);
    ShotAt(PowerItemKind::Zapper, 320.0f, 292.0f)->Update(0.0f);
    EXPECT_GE(effectParticles.particles.Count(), 4) << "glass splinters";
    // The glass brick had 2 hit points and is still standing at the same place, so it has to go
    // before the metal one is tested.
    RemoveObjectsOfType(ObjectType::Brick, false);
    BrickAt(21, 320, 300, 100);
    ShotAt(PowerItemKind::Zapper, 320.0f, 292.0f)->Update(0.0f);
    EXPECT_EQ(Sounds("metalstep1b.wav"), 1) << "the gold metal's shine sounds";
    int shines = 0;
    // The shine is an object of its own in the list and is recognised here by its layer, 499.
    for (GameObject* o = objectList.head; o != nullptr; o = o->next) shines += o->layer == 499 ? 1 : 0;
    EXPECT_EQ(shines, 1);
}

TEST_F(GunsTest, OnlyTheShotsTopCountsAndOnlySolidBricks) {
    Brick* below = BrickAt(0, 320, 300, 1);
    Projectile* shot = ShotAt(PowerItemKind::Zapper, 320.0f, 310.0f);  // bottom 305 in the brick, top 315 above
    shot->Update(0.0f);
    EXPECT_EQ(below->hitPoints, 1);
    EXPECT_EQ(shot->dead, 0u);
    // The same shot is used again, as it has hit nothing so far; marking the lower brick dead
    // leaves the upper one as the only candidate.
    below->dead = 1;  // destroyed in this frame
    Brick* ghost = BrickAt(53, 320, 320, 1);
    // This brick spans y 315 to 325 and the shot's top is at 315, so position alone would allow a
    // hit. Its timer at 0 is what lets the shot pass.
    ghost->timer = 0.0f;  // faded: not solid
    shot->Update(0.0f);
    EXPECT_EQ(ghost->hitPoints, 1);
    EXPECT_EQ(shot->dead, 0u);
}

TEST_F(GunsTest, TheLaserCutsThroughAColumnOfBricks) {
    std::vector<Brick*> column;
    // Four bricks stand at y 200, 230, 260 and 290, the third of them metal, so the last plain
    // brick can only be reached through the metal.
    for (int i = 0; i < 4; ++i) column.push_back(BrickAt(i == 2 ? 21 : 0, 320, 200 + 30 * i, 1));
    column[2]->hitPoints = 100;  // metal
    Projectile* shot = ShotAt(PowerItemKind::Laser, 320.0f, 150.0f);
    // At 60 steps a second this is about 6.7 pixels a step, less than a brick's height of 10, so
    // the shot's top cannot jump over a brick between two updates.
    shot->vy = 400.0f;
    for (int frame = 0; frame < 200 && shot->dead == 0; ++frame) {
        shot->Update(1.0f / 60.0f);
        // The bricks are not updated in this loop, so the test itself marks the used-up ones as
        // dead, which keeps the shot from meeting them again.
        for (Brick* b : column)
            if (b->hitPoints <= 0) b->dead = 1;
    }
    EXPECT_EQ(column[0]->dead, 1u);
    EXPECT_EQ(column[1]->dead, 1u);
    EXPECT_EQ(column[3]->dead, 1u);
    EXPECT_EQ(column[2]->dead, 0u) << "metal stands";
    EXPECT_LT(column[2]->hitPoints, 100);
    EXPECT_EQ(shot->dead, 1u) << "ended at the top";
    // Three plain bricks were destroyed; the metal one was hit but still stands, so it does not
    // count.
    EXPECT_EQ(gameState.levelRecord.bricksByShots, 3);
}

TEST_F(GunsTest, TheCannonsBlastHitsNearerBricksMoreOften) {
    // The shot at (320, 200); bricks of 10 hit points at distances 5 (touched), 40, 80 and 130.
    Brick* touched = BrickAt(0, 320, 205, 10);
    Brick* at40 = BrickAt(0, 360, 200, 10);
    Brick* at80 = BrickAt(0, 400, 200, 10);
    Brick* at130 = BrickAt(0, 450, 200, 10);
    // The shot's top is at 205, inside the nearest brick, which sets off the blast in the first
    // update.
    Projectile* shot = ShotAt(PowerItemKind::Cannon, 320.0f, 200.0f);
    // The blast takes one hit point for each of the radii 100, 50 and 30 that a brick lies within.
    // At distance 40 a brick is inside 100 and 50 and loses 2, at 80 it loses 1, and at 130
    // nothing. Ten hit points each keep the bricks above 0, so every hit can be counted.
    shot->Update(0.0f);
    EXPECT_EQ(shot->dead, 1u);
    EXPECT_EQ(touched->hitPoints, 10 - 1 - 3) << "once by the shot, then within 100, 50 and 30";
    EXPECT_EQ(at40->hitPoints, 10 - 2);
    EXPECT_EQ(at80->hitPoints, 10 - 1);
    EXPECT_EQ(at130->hitPoints, 10);
}

// ---- the top of the play field ----

TEST(ShotCeiling, ShotsEndAtThePlayFieldsTopOnEveryScreen) {
    // The area is the 4 by 3 layout inside the screen. On the upright screens it is lower than the
    // screen, 360 of 640 and 180 of 320 pixels, so the field's top lies further down.
    struct Case {
        int32_t width, height;
        float areaWidth, areaHeight;
    };
    const Case cases[] = {{640, 480, 640.0f, 480.0f}, {480, 640, 480.0f, 360.0f}, {240, 320, 240.0f, 180.0f}};
    // No fixture restores the screen size, the play area and the field's top, so they are saved
    // here and written back after the loop for the tests that follow.
    const int32_t saved[4] = {screenWidth, screenHeight, playfieldTop, playStarted};
    const float savedArea[2] = {playAreaWidth, playAreaHeight};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        screenWidth = c.width;
        screenHeight = c.height;
        playAreaWidth = c.areaWidth;
        playAreaHeight = c.areaHeight;
        // The bounds are worked out from the screen and area sizes, so those have to be set before
        // this call.
        SetPlayfieldBounds();
        Projectile shot;
        // This shot loads no picture that would give it a size, and the check at the ceiling needs
        // the height to find the shot's top.
        shot.height = 10.0f;
        shot.x = static_cast<float>(c.width / 2);
        shot.y = shot.prevY = 50.0f;
        shot.vy = 300.0f;
        // The shot climbs 5 pixels a step, and the limit of 1000 steps only stops the test from
        // hanging if it never ends. On the 640 by 480 screen its top goes from 55 to 395 and would
        // next reach 400, so it has to be set back to 398.
        for (int frame = 0; frame < 1000 && shot.dead == 0; ++frame) shot.Update(1.0f / 60.0f);
        EXPECT_EQ(shot.dead, 1u);
        EXPECT_FLOAT_EQ(shot.vy, 0.0f);
        // The shot's top reaches the play field's top row and no further.
        EXPECT_FLOAT_EQ(shot.y + 5.0f, static_cast<float>(c.height - playfieldTop));
        if (c.width == 640) {
            // Row 82 from the top is 480 - 82 = 398 counted from the bottom, and the centre stays
            // half the shot's height below it, at 393.
            EXPECT_FLOAT_EQ(shot.y, 398.0f - 5.0f);
        }
    }
    screenWidth = saved[0];
    screenHeight = saved[1];
    playfieldTop = saved[2];
    playStarted = static_cast<uint8_t>(saved[3]);
    playAreaWidth = savedArea[0];
    playAreaHeight = savedArea[1];
}

}  // namespace
}  // namespace item_test
