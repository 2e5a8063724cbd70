/*
 * Checks bricks from their creation by look number to their end: hits, fuses, explosions,
 * movement, timed looks, linked bricks, dropped items and drawing. Most tests make bricks in the
 * shared object list, call Hit directly or let time pass through Update, and then read the bricks'
 * fields or the event counters. A hit only marks a brick dead; it stays in the list until it is
 * deleted, so tests that depend on its absence delete it themselves. Tests with several scenes
 * clear the list between them, while the event counters keep adding up within a test.
 */
#include "game/world/brick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/world_fixture.h"

namespace {

using world_test::WorldFixture;

// Adds an event reader and a repeated hit to the world fixture, which supplies the play field,
// MakeBrick, the fake image loader and the back buffer.
class BrickTest : public WorldFixture {
protected:
    // By value: the record is packed, and a reference to its counters could be misaligned.
    static int EventCount(int index) { return gameState.levelRecord.events[index]; }

    // Hits on after the brick has died, which is allowed because Hit leaves the brick in the list.
    // The tests use this to check that further hits change nothing.
    static void Hits(Brick* brick, int count) {
        for (int i = 0; i < count; ++i) brick->Hit(false, 0.0f, 0.0f);
    }
};

// ---- looks ----

TEST_F(BrickTest, OutOfRangeLooksTakeTheDefaultPlainBrick) {
    // Valid looks run from 1 to 79. The values 0 and 80 lie just outside on either side, and 65535
    // is far beyond the end.
    for (BrickLook look : {0u, 80u, 65535u}) {
        Brick* brick = MakeBrick(look);
        EXPECT_EQ(brick->kind, static_cast<uint32_t>(BrickKind::Plain)) << look;
        EXPECT_EQ(brick->hitPoints, 1) << look;
        EXPECT_EQ(brick->animation, nullptr) << look;
        EXPECT_EQ(std::string(brick->sprite.imageName.c_str()), "bricks\\b_blued.bmp") << look;
    }
}

TEST_F(BrickTest, LooksSetKindHitPointsAndImage) {
    // The look alone decides kind, hit points and pictures. Bricks that show damage have one frame
    // per hit point, 2 for dirt and 6 for glow, whereas a sequence brick has 3 frames and a single
    // hit point.
    struct Case {
        BrickLook look;
        BrickKind kind;
        int32_t hitPoints;
        const char* firstImage;  // the still image or frame 0
        int32_t frames;          // 0 for a still image
        bool runs;
    } cases[] = {
        {1, BrickKind::Plain, 1, "bricks\\b_greend.bmp", 0, false},
        {21, BrickKind::Metal, 100, "bricks\\b_mgold.bmp", 0, false},
        {30, BrickKind::LiquidRed, 1, "bricks\\b_lred0000.bmp", 30, true},
        {31, BrickKind::LiquidBlue, 1, "bricks\\b_lblue0000.bmp", 30, true},
        {32, BrickKind::Dirt, 2, "bricks\\b_bdirt00.bmp", 2, false},
        {37, BrickKind::Glow, 6, "bricks\\b_bglow00.bmp", 6, false},
        {40, BrickKind::SwingRight, 1, "bricks\\b_move1.bmp", 0, false},
        {41, BrickKind::SwingLeft, 1, "bricks\\b_move1.bmp", 0, false},
        {42, BrickKind::SwingUp, 1, "bricks\\b_move2.bmp", 0, false},
        {43, BrickKind::SwingDown, 1, "bricks\\b_move2.bmp", 0, false},
        {56, BrickKind::BounceSlow, 1, "bricks\\b_bounce_slow.bmp", 0, false},
        {58, BrickKind::BounceSlowMetal, 100, "bricks\\b_bounce_slow_metal.bmp", 0, false},
        {59, BrickKind::BounceFastMetal, 100, "bricks\\b_bounce_fast_metal.bmp", 0, false},
        {66, BrickKind::Sequence, 1, "bricks\\b_seq00.bmp", 3, false},
        {73, BrickKind::DoorB, 1, "bricks\\b_door_yellow00.bmp", 2, false},
        {79, BrickKind::SwitchB, 1, "bricks\\b_switchd00.bmp", 2, false},
    };
    for (const Case& c : cases) {
        Brick* brick = MakeBrick(c.look);
        SCOPED_TRACE(c.look);
        EXPECT_EQ(brick->kind, static_cast<uint32_t>(c.kind));
        EXPECT_EQ(brick->hitPoints, c.hitPoints);
        EXPECT_EQ(brick->GetFrameCount(), c.frames);
        // A still brick shows its own sprite and an animated one shows frame 0 at the start, so
        // the current sprite is compared with whichever applies.
        EXPECT_EQ(std::string(brick->GetCurrentSprite()->imageName.c_str()) ==
                      std::string(c.frames ? brick->animation->frames[0].imageName.c_str() : c.firstImage),
                  true);
        if (c.frames) {
            EXPECT_EQ(std::string(brick->animation->frames[0].imageName.c_str()), c.firstImage);
            // The liquids run their frames with time. For the other animated looks the frame is
            // set by hits or by state.
            EXPECT_EQ(brick->animationRunsByItself, c.runs ? 1 : 0);
            EXPECT_EQ(brick->animation->frames[0].colourKeyed, 1);
        } else {
            EXPECT_EQ(brick->sprite.colourKeyed, 0);
        }
        // No size was set by hand, so a width above 0 shows that the picture was loaded and
        // measured.
        EXPECT_GT(brick->width, 0.0f);
    }
}

// The previous position equals the start position, so the first frame sees no jump. The home
// position is the point that swinging bricks later move around.
TEST_F(BrickTest, CreateBrickPlacesItInTheListWithItsItem) {
    Brick* brick = MakeBrick(5, 120, 200, 7);
    EXPECT_EQ(objectList.head, brick);
    EXPECT_FLOAT_EQ(brick->x, 120.0f);
    EXPECT_FLOAT_EQ(brick->prevY, 200.0f);
    EXPECT_FLOAT_EQ(brick->homeX, 120.0f);
    EXPECT_EQ(brick->dropItem, 7);
    EXPECT_EQ(brick->layer, 100);
    EXPECT_EQ(brick->type, static_cast<uint32_t>(ObjectType::Brick));
}

// ---- hits by look: (look, hits) to outcome ----

TEST_F(BrickTest, HitsByLookGiveHitPointsFramesAndDestruction) {
    // Each hit a brick survives moves its picture one frame on; the hit that destroys it does not.
    // Glow has 6 points: after 5 hits it has 1 left and shows frame 5, and after the 6th it is
    // dead, still on frame 5. A frame of -1 means that hits leave the picture where it was at the
    // start.
    struct Case {
        BrickLook look;
        int hits;
        bool dead;
        int32_t hitPointsLeft;
        int32_t frame;  // frame shown afterwards
    } cases[] = {
        {1, 1, true, 0, 0},                                                  // plain
        {21, 1, false, 99, 0},                                               // metal
        {21, 99, false, 1, 0}, {21, 100, true, 0, 0}, {32, 1, false, 1, 1},  // dirt: frame 1 after its first hit
        {32, 2, true, 0, 1},   {35, 1, false, 1, 1},                         // glass
        {36, 3, false, 1, 3},  // light: one frame further per surviving hit
        {37, 5, false, 1, 5},  // glow
        {37, 6, true, 0, 5},   {39, 3, true, 0, 2},   {49, 1, true, 0, 0},  // explode, still
        {50, 1, false, 1, 1},                                               // explode, two hits
        {50, 2, true, 0, 1},   {30, 1, true, 0, -1},  // liquid: runs by itself, no frame step from hits
        {46, 1, true, 0, 0},                          // mad
        {47, 1, true, 0, 0},                          // repel
        {57, 1, true, 0, 0},                          // bounce fast
        {59, 100, true, 0, 0},                        // bounce fast metal
        {65, 1, true, 0, -1},                         // window (closed at start)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "look " << c.look << ", " << c.hits << " hits");
        ClearGameObjects();
        Brick* brick = MakeBrick(c.look);
        // Read before the hits, as the looks marked -1 are compared with the frame they began on.
        const int32_t startFrame = brick->GetFrame();
        Hits(brick, c.hits);
        EXPECT_EQ(brick->dead != 0, c.dead);
        EXPECT_EQ(brick->hitPoints, c.hitPointsLeft);
        EXPECT_EQ(brick->GetFrame(), c.frame < 0 ? startFrame : c.frame);
        EXPECT_EQ(brick->IsSolid(), !c.dead);
    }
    // A destroyed brick takes no more hits.
    Brick* brick = MakeBrick(1);
    // Three hits on a brick with one point: the count stops at 0 and does not go on to -2.
    Hits(brick, 3);
    EXPECT_EQ(brick->hitPoints, 0);
}

// The clock reads 5 s until a hit has an effect. The open door ignores its hit, so the 5 stays;
// the plain brick takes its hit and sets the clock to 0.
TEST_F(BrickTest, ASuccessfulHitResetsTheTimeSinceABrickWasHit) {
    Brick* door = MakeBrick(70);  // DoorA: not solid at start
    door->Hit(false, 0, 0);
    EXPECT_FLOAT_EQ(timeSinceBrickHit, 5.0f);
    MakeBrick(1, 100, 100)->Hit(false, 0, 0);
    EXPECT_FLOAT_EQ(timeSinceBrickHit, 0.0f);
}

// ---- explosions ----

TEST_F(BrickTest, ExplosionsSetNeighboursFusesAndChain) {
    // The two neighbours stand one brick width away, inside the reach of 1.5, and the far brick
    // stands three widths away. The blast does not hit its neighbours at once but gives them a
    // fuse of 0.1 s.
    Brick* first = MakeBrick(49, 300, 300);
    const float w = first->width;
    Brick* twoHit = MakeBrick(50, 300 + static_cast<int32_t>(w), 300);
    Brick* plain = MakeBrick(1, 300 - static_cast<int32_t>(w), 300);
    Brick* far = MakeBrick(49, 300 + static_cast<int32_t>(3 * w), 300);
    first->Hit(false, 0, 0);
    EXPECT_TRUE(first->dead);
    EXPECT_FLOAT_EQ(twoHit->fuse, 0.1f);
    EXPECT_FLOAT_EQ(plain->fuse, 0.1f);
    EXPECT_FLOAT_EQ(far->fuse, 0.0f) << "outside 1.5 brick widths";

    // Just longer than the 0.1 s fuse, so both neighbours take their hit in this one update.
    UpdateAll(0.11f);
    EXPECT_TRUE(plain->dead) << "the fuse ran out";
    EXPECT_FALSE(twoHit->dead) << "look 50 takes two hits: the chain stops";
    EXPECT_EQ(twoHit->hitPoints, 1);
    // A fuse that has run out goes back to 0; left as it was, it would hit the brick again in the
    // next frame.
    EXPECT_FLOAT_EQ(twoHit->fuse, 0.0f);
    EXPECT_FLOAT_EQ(far->fuse, 0.0f);
}

TEST_F(BrickTest, ABurningNeighbourIsHitAtOnceAndBigExplosionsReachFurther) {
    Brick* big = MakeBrick(51, 300, 300);
    const float w = big->width;
    Brick* burning = MakeBrick(1, 300 + static_cast<int32_t>(w), 300);
    // With 0.5 s left this fuse cannot run out by itself here, and no time passes in the test. If
    // the brick dies, the blast hit it directly.
    burning->fuse = 0.5f;
    Brick* twoAway = MakeBrick(1, 300 - static_cast<int32_t>(2 * w), 300);
    big->Hit(false, 0, 0);
    EXPECT_TRUE(burning->dead);
    EXPECT_FLOAT_EQ(twoAway->fuse, 0.1f) << "look 51 reaches 2.5 brick widths";

    // The same distance of two widths with the small explosion, which reaches only 1.5 widths, so
    // no fuse is lit.
    ClearGameObjects();
    Brick* small = MakeBrick(49, 300, 300);
    Brick* outOfReach = MakeBrick(1, 300 - static_cast<int32_t>(2 * w), 300);
    small->Hit(false, 0, 0);
    EXPECT_FLOAT_EQ(outOfReach->fuse, 0.0f);
}

// The last argument is the fuse to set. With 0 the plain brick is hit within the call, while the
// burning bomb takes the 0 as its new fuse and survives. With 0.3 the cold brick starts to burn
// and the plain brick that already burns is hit at once.
TEST_F(BrickTest, BlastsInARadiusHitOrLightFuses) {
    Brick* plain = MakeBrick(1, 300, 300);
    Brick* burningBomb = MakeBrick(49, 310, 300);
    burningBomb->fuse = 0.05f;
    // 100 away from the centre of a blast with radius 50.
    Brick* outside = MakeBrick(1, 400, 300);
    HitBricksInRadius(300, 300, 50, 0.0f);
    EXPECT_TRUE(plain->dead);
    EXPECT_FALSE(burningBomb->dead);
    EXPECT_FLOAT_EQ(burningBomb->fuse, 0.0f) << "a fuse of 0 puts it out";
    EXPECT_FALSE(outside->dead);

    ClearGameObjects();
    Brick* cold = MakeBrick(1, 300, 300);
    Brick* hot = MakeBrick(1, 305, 300);
    hot->fuse = 1.0f;
    HitBricksInRadius(300, 300, 50, 0.3f);
    EXPECT_FLOAT_EQ(cold->fuse, 0.3f);
    EXPECT_TRUE(hot->dead);
}

// ---- ghosts ----

TEST_F(BrickTest, GhostsAreSolidOnlyInTheVisibleHalfOfTheirCycle) {
    // The timer counts down from twice the period, and the brick is solid while it is above the
    // period. With a period of 3 it goes 6, 4 (solid), 2 (open), then below 0, which starts a new
    // cycle.
    Brick* slow = MakeBrick(54);
    Brick* fast = MakeBrick(55, 100, 100);
    EXPECT_FLOAT_EQ(slow->ghostPeriod, 3.0f);
    EXPECT_FLOAT_EQ(fast->ghostPeriod, 7.0f);
    EXPECT_FLOAT_EQ(slow->timer, 6.0f);

    slow->Update(2.0f);  // timer 4 > 3: visible and solid
    EXPECT_TRUE(slow->IsSolid());
    slow->Update(2.0f);  // timer 2: fading, balls pass
    EXPECT_FALSE(slow->IsSolid());
    // Hit in the open half of the cycle, the ghost takes no damage. The same hit after the restart
    // destroys it.
    slow->Hit(false, 0, 0);
    EXPECT_FALSE(slow->dead);
    slow->Update(2.5f);  // below 0: a new cycle with the same period
    EXPECT_FLOAT_EQ(slow->ghostPeriod, 3.0f);
    // The step overshot the end by 0.5 s, yet the new cycle starts at the full 6: the excess is
    // dropped.
    EXPECT_FLOAT_EQ(slow->timer, 6.0f);
    slow->Hit(false, 0, 0);
    EXPECT_TRUE(slow->dead);

    Brick* random = MakeBrick(53, 500, 400);
    EXPECT_GE(random->ghostPeriod, 0.0f);
    EXPECT_LE(random->ghostPeriod, 6.0f);
    // The first period is random, so the step is taken from the timer itself. It passes the end of
    // the cycle whatever was drawn.
    random->Update(random->timer + 0.01f);
    EXPECT_GE(random->ghostPeriod, 3.0f) << "later cycles last 3 to 6 s";
    EXPECT_LE(random->ghostPeriod, 6.0f);
}

// ---- moving bricks ----

TEST_F(BrickTest, SwingingBricksFollowAFourSecondTriangle) {
    Brick* right = MakeBrick(40, 300, 300);
    Brick* down = MakeBrick(43, 200, 300);
    const float w = right->width, h = down->height;
    // Offsets are in brick sizes, and the times add up: 0.5 s, 1 s (the far point), 2 s (home
    // again), 2.5 s, 3.5 s, 4.1 s. The last offset is 0 and not 0.1, because the cycle restarts
    // from zero after 4 s and drops the excess.
    struct Step {
        float dt, offset;
    } steps[] = {{0.5f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.0f}, {0.5f, -0.5f}, {1.0f, -0.5f}, {0.6f, 0.0f}};
    for (const Step& s : steps) {
        UpdateAll(s.dt);
        EXPECT_NEAR(right->x, 300 + w * s.offset, 1e-3);
        // World y grows upward, so a brick that first swings down has its offset subtracted.
        EXPECT_NEAR(down->y, 300 - h * s.offset, 1e-3);
    }
    // The half second that follows would move the brick by half its width if the swing were
    // running.
    playStarted = 0;
    UpdateAll(0.5f);
    EXPECT_NEAR(right->x, 300.0f, 1e-3) << "no movement before play starts";
}

// movePhase holds the direction: -1 is left, and 0 means none has been chosen. It is picked in the
// first update by looking for a side without a neighbour.
TEST_F(BrickTest, SlidingBricksPickAFreeSideReverseAndStayInTheField) {
    Brick* slider = MakeBrick(44, 300, 300);
    const float w = slider->width;
    MakeBrick(1, 300 + static_cast<int32_t>(w), 300);  // blocks the right
    slider->Update(0.01f);
    EXPECT_FLOAT_EQ(slider->movePhase, -1.0f);
    EXPECT_LT(slider->x, 300.0f);

    ClearGameObjects();
    // With both sides taken there is no direction to pick, so the brick stays where it is with
    // phase 0.
    Brick* hemmed = MakeBrick(44, 300, 300);
    MakeBrick(1, 300 + static_cast<int32_t>(w), 300);
    MakeBrick(1, 300 - static_cast<int32_t>(w), 300);
    hemmed->Update(0.01f);
    EXPECT_FLOAT_EQ(hemmed->movePhase, 0.0f);
    EXPECT_FLOAT_EQ(hemmed->x, 300.0f);

    ClearGameObjects();
    Brick* atWall = MakeBrick(44, 560, 300);
    // 200 steps of 0.02 s are 4 s. Both edges are checked after every step, so even a single frame
    // beyond the field would show.
    for (int i = 0; i < 200; ++i) {
        atWall->Update(0.02f);
        ASSERT_LE(atWall->x + atWall->width / 2, 577.0f + 1e-3);
        ASSERT_GE(atWall->x - atWall->width / 2, 63.0f - 1e-3);
    }
    // Still moving at the end: the brick turned round at the wall and did not stop there.
    EXPECT_NE(atWall->movePhase, 0.0f);

    ClearGameObjects();
    Brick* vertical = MakeBrick(45, 300, 300);
    vertical->Update(0.0f);
    EXPECT_FLOAT_EQ(vertical->movePhase, 0.0f) << "a zero step chooses nothing";
    for (int i = 0; i < 300; ++i) {
        vertical->Update(0.02f);
        // Vertical sliders keep above y 150, far from the field's lower edge, while their upper
        // limit is the top of the field, 480 - 82 = 398.
        ASSERT_GE(vertical->y - vertical->height / 2, 150.0f - 1e-3);
        ASSERT_LE(vertical->y + vertical->height / 2, 480.0f - 82.0f + 1e-3);
    }
}

// ---- slots and windows ----

TEST_F(BrickTest, SlotsSpinAndPayTheJackpotWhenAllStopOnOneFrame) {
    Brick* a = MakeBrick(64, 200, 300);
    Brick* b = MakeBrick(64, 300, 300);
    a->Hit(false, 0, 0);
    EXPECT_FALSE(a->dead) << "slots are never damaged";
    // The number of spins is random, from 10 to 39. Each spin moves the slot on by one of its 6
    // frames.
    EXPECT_GE(a->slotSpins, 10);
    EXPECT_LT(a->slotSpins, 40);
    // Both values are read before the slot turns, as they decide where it will stop: from frame 2
    // with 15 spins it stops on (2 + 15) % 6 = 5.
    const int spins = a->slotSpins;
    const int32_t startFrame = a->GetFrame();
    // Make the stop land on b's frame.
    b->animation->currentFrame = (startFrame + spins) % 6;
    int steps = 0;
    // The bound of 1000 ends the loop if the spins never run down, so the test fails and does not
    // hang.
    while (a->slotSpins > 0 && steps < 1000) {
        // Slightly more than the 0.1 s a spin takes, so rounding cannot leave a step short. Over
        // 39 steps the surplus is about 0.004 s, too little for an extra spin.
        a->Update(0.1001f);
        ++steps;
    }
    EXPECT_EQ(steps, spins);
    EXPECT_EQ(a->GetFrame(), b->GetFrame());
    EXPECT_EQ(EventCount(kEventSlotJackpot), 2) << "factor = number of slots";

    // Stopping on another frame pays nothing.
    a->Hit(false, 0, 0);
    // One frame past the place where a will stop, so the two cannot match.
    b->animation->currentFrame = (a->GetFrame() + a->slotSpins + 1) % 6;
    while (a->slotSpins > 0) a->Update(0.1001f);
    EXPECT_EQ(EventCount(kEventSlotJackpot), 2);
    // Slots cannot be destroyed, so counting them would make a level impossible to clear.
    EXPECT_EQ(CountBricksToClear(), 0);
}

TEST_F(BrickTest, WindowsOpenAndCloseAndPayOnlyWhenOpen) {
    // A negative timer is the wait while the window is closed; it counts up, and the window opens
    // at 0 and closes again at 3 s. The frames run at 15 per second, so 0.2 s after opening shows
    // frame 3.
    Brick* window = MakeBrick(65);
    EXPECT_LE(window->timer, -5.0f);
    EXPECT_GE(window->timer, -10.0f);
    window->timer = -0.01f;
    window->Update(0.01f + 0.2f);  // ramp = 5 / 15 s
    EXPECT_EQ(window->GetFrame(), 3);
    window->Update(1.0f);  // 1.2 s: fully open
    EXPECT_EQ(window->GetFrame(), 5);
    // At 1.2 s the hit is early enough to count as quick, so both counters go up.
    window->Hit(false, 0, 0);  // in the second second: factor 2
    EXPECT_TRUE(window->dead);
    EXPECT_EQ(EventCount(kEventWindowOpened), 1);
    EXPECT_EQ(EventCount(kEventWindowOpenedQuickly), 1);

    Brick* late = MakeBrick(65, 100, 100);
    late->timer = 2.1f;
    // A step of 0 moves no time but brings the brick's state in line with the timer set by hand.
    late->Update(0.0f);
    late->Hit(false, 0, 0);  // factor 1: only the first counter
    EXPECT_EQ(EventCount(kEventWindowOpened), 2);
    EXPECT_EQ(EventCount(kEventWindowOpenedQuickly), 1);

    Brick* closing = MakeBrick(65, 400, 100);
    // With 0.1 s left before it shuts, the closing ramp gives 0.1 * 15 = 1.5, which is frame 1.
    closing->timer = 2.9f;
    closing->Update(0.0f);
    EXPECT_EQ(closing->GetFrame(), 1);
    closing->Update(0.2f);  // past 3 s: closed again for 5 to 10 s
    EXPECT_EQ(closing->GetFrame(), 0);
    EXPECT_LE(closing->timer, -5.0f);
    closing->Hit(false, 0, 0);
    EXPECT_TRUE(closing->dead) << "a closed window just disappears";
    // Unchanged from the second window: hitting a closed one adds no event.
    EXPECT_EQ(EventCount(kEventWindowOpened), 2);
}

// ---- keys and doors, switches, sequences ----

TEST_F(BrickTest, KeysFlipEveryDoor) {
    // Door A starts open and door B shut. Every hit on the key swaps both, and the key itself
    // takes no damage, so it can be used again and again.
    Brick* key = MakeBrick(67, 100, 100);
    Brick* doorA = MakeBrick(70, 200, 100);
    Brick* doorB = MakeBrick(73, 300, 100);
    EXPECT_FALSE(doorA->IsSolid());
    EXPECT_TRUE(doorB->IsSolid());
    doorA->Hit(false, 0, 0);
    EXPECT_FALSE(doorA->dead) << "an open door lets the ball through";
    key->Hit(false, 0, 0);
    EXPECT_TRUE(doorA->IsSolid());
    EXPECT_FALSE(doorB->IsSolid());
    EXPECT_FALSE(key->dead);
    EXPECT_FLOAT_EQ(timeSinceBrickHit, 0.0f);
    key->Hit(false, 0, 0);
    EXPECT_FALSE(doorA->IsSolid());
    EXPECT_TRUE(doorB->IsSolid());
    doorB->Hit(false, 0, 0);
    EXPECT_TRUE(doorB->dead);
    // A dead brick still counts while it is in the list. With door B gone only the key and the
    // open door A are left.
    objectList.Delete(doorB);
    EXPECT_EQ(CountBricksToClear(), 1) << "the key does not count, the open door does";
}

TEST_F(BrickTest, SwitchesTakeTurnsBeingSolid) {
    // Looks 76 and 78 start open and 77 starts solid. A hit on a solid switch flips all of them,
    // including itself. An open one ignores the hit, so the ball always needs a solid one to
    // change the state.
    Brick* a = MakeBrick(76, 100, 100);
    Brick* b = MakeBrick(77, 200, 100);
    Brick* c = MakeBrick(78, 300, 100);
    EXPECT_FALSE(a->IsSolid());
    EXPECT_TRUE(b->IsSolid());
    EXPECT_FALSE(c->IsSolid());
    a->Hit(false, 0, 0);  // not solid: nothing
    EXPECT_FALSE(a->IsSolid());
    b->Hit(false, 0, 0);
    EXPECT_TRUE(a->IsSolid());
    EXPECT_FALSE(b->IsSolid());
    EXPECT_TRUE(c->IsSolid());
    EXPECT_FALSE(b->dead);
    EXPECT_EQ(CountBricksToClear(), 0);
}

TEST_F(BrickTest, SequenceBricksBreakOnlyInNumberOrder) {
    // The numbers follow the order in which the bricks are made, not where they stand.
    Brick* one = MakeBrick(66, 100, 100);
    Brick* two = MakeBrick(66, 200, 100);
    Brick* three = MakeBrick(66, 300, 100);
    EXPECT_EQ(one->sequenceNumber, 1);
    EXPECT_EQ(two->sequenceNumber, 2);
    EXPECT_EQ(three->sequenceNumber, 3);
    two->Hit(false, 0, 0);
    EXPECT_FALSE(two->dead);
    EXPECT_EQ(two->GetFrame(), 1) << "a wrong hit only advances the animation";
    one->Hit(false, 0, 0);
    EXPECT_TRUE(one->dead);
    objectList.Delete(one);  // the game loop deletes it
    // The same brick refused its hit while number one was there; now that one is gone, it breaks.
    two->Hit(false, 0, 0);
    EXPECT_TRUE(two->dead);
    objectList.Delete(two);
    three->Hit(false, 0, 0);
    EXPECT_TRUE(three->dead);
}

TEST_F(BrickTest, AMetalShinePlaysOnceAboveTheBricks) {
    Brick* metal = MakeBrick(21, 300, 300);
    ShowMetalShine(metal, 290.0f, 305.0f);
    // The list is ordered by layer, so the shine on layer 499 follows the brick on layer 100 and
    // is drawn over it.
    GameObject* shine = objectList.head->next;  // after the brick's layer 100
    ASSERT_NE(shine, nullptr);
    EXPECT_EQ(shine->layer, 499);
    EXPECT_FLOAT_EQ(shine->x, 290.0f);
    // The last picture loaded is number 04, so all five frames from 00 on have been asked for.
    EXPECT_EQ(loader.names.back(), "effects\\bmshine04.bmp");
    int frames = 0;
    while (!shine->dead && frames < 100) {
        shine->Update(1.0f / 60);
        ++frames;
    }
    // 5 frames at 40 per second last 0.125 s, which is 7.5 steps of 1/60 s. The first whole step
    // after that is the 8th, with one either way for rounding.
    EXPECT_NEAR(frames, 8, 1) << "5 frames at 40 per second, once";
}

// ---- fuses, pop-up and mass actions ----

TEST_F(BrickTest, AFuseHitsTheBrickWhenItRunsOut) {
    // Dirt has two hit points, so it survives the fuse and its state can be read. The fuse goes
    // 0.2, 0.1, then below 0, which costs one point.
    Brick* brick = MakeBrick(32);
    brick->fuse = 0.2f;
    brick->Update(0.1f);
    EXPECT_EQ(brick->hitPoints, 2);
    brick->Update(0.15f);
    EXPECT_EQ(brick->hitPoints, 1);
    EXPECT_FLOAT_EQ(brick->fuse, 0.0f);
}

TEST_F(BrickTest, BricksWaitTheirDelayAndPopUpBeforeActing) {
    Brick* brick = MakeBrick(1);
    brick->startDelay = 0.5f;
    brick->popupTimer = brick->popupDuration = 0.7f;
    brick->fuse = 0.1f;
    EXPECT_FALSE(AllBricksPoppedUp());
    brick->Update(0.5f);
    // The first update used up the delay. This one takes 0.5 off the 0.7 s pop-up, so 0.2 s are
    // left and the third update, with 0.25, finishes it. Only the fourth burns the 0.1 s fuse
    // down.
    brick->Update(0.5f);
    EXPECT_FALSE(AllBricksPoppedUp());
    EXPECT_FLOAT_EQ(brick->fuse, 0.1f) << "the fuse waits for the pop-up";
    brick->Draw(255);  // the pop-up draw stretches the image
    brick->Update(0.25f);
    EXPECT_TRUE(AllBricksPoppedUp());
    brick->Update(0.2f);
    EXPECT_TRUE(brick->dead);
    ClearGameObjects();
    EXPECT_TRUE(AllBricksPoppedUp()) << "also with no bricks";
}

TEST_F(BrickTest, CountsAndConsoleActionsCoverEveryBrick) {
    const BrickLook looks[] = {1, 2, 21, 58, 59, 64, 67, 76, 77, 70, 65, 66, 53, 49};
    int x = 70;
    for (BrickLook look : looks) MakeBrick(look, x += 30, 300);
    // Only looks 1 and 2 are plain. The seven looks left out of the next count are the metals 21,
    // 58 and 59, the slot, the key and both switches.
    EXPECT_EQ(CountPlainBricks(), 2);
    EXPECT_EQ(CountBricksToClear(), 7);  // plain x2, door, window, sequence, ghost, explode
    // A bare object with the Ball type is enough, because the count goes by the type field.
    GameObject* ball = new GameObject();
    ball->type = static_cast<uint32_t>(ObjectType::Ball);
    objectList.Insert(ball);
    EXPECT_EQ(CountBalls(), 1);

    RandomizeBrickFuses(0.0f, 1.0f);
    for (GameObject* o = objectList.head; o != nullptr; o = o->next) {
        // The ball in the list is no Brick, so casting it to read a fuse would reach past the
        // object.
        if (o->type != static_cast<uint32_t>(ObjectType::Brick)) continue;
        const float fuse = static_cast<Brick*>(o)->fuse;
        EXPECT_GE(fuse, 0.0f);
        EXPECT_LE(fuse, 1.0f);
    }
    EXPECT_EQ(HitAllBricks(), 0);
    EXPECT_EQ(CountPlainBricks(), 2) << "dead bricks stay in the list until the game loop deletes them";
    KillAllBricks();
    for (GameObject* o = objectList.head; o != nullptr; o = o->next) {
        // Every brick is marked, even the metal ones with 100 hit points, while the ball in the
        // same list is left alone.
        EXPECT_EQ(o->dead, o->type == static_cast<uint32_t>(ObjectType::Brick) ? 1u : 0u);
    }
}

// The items in the list, as (kind, x, y).
std::vector<std::vector<int>> FallingItems() {
    std::vector<std::vector<int>> items;
    for (GameObject* o = objectList.head; o != nullptr; o = o->next) {
        if (o->type == static_cast<uint32_t>(ObjectType::PowerItem)) {
            // Positions are cut to whole numbers so that they can be compared exactly with the
            // tables.
            items.push_back({static_cast<int>(o->kind), static_cast<int>(o->x), static_cast<int>(o->y)});
        }
    }
    return items;
}

TEST_F(BrickTest, DestroyedBricksDropTheirItemAndLiquidsTheirEnergy) {
    // A drop of -1 means no item. Items appear where the brick stood, and only once it is
    // destroyed: dirt gives nothing on its first hit. Liquids add their energy, 5 for blue and 4
    // for red, on top of an item of their own, so look 30 with item 12 leaves two objects in the
    // list.
    struct Case {
        BrickLook look;
        int32_t drop;
        int hits;
        std::vector<std::vector<int>> items;
    } cases[] = {
        {1, 8, 1, {{8, 300, 200}}},
        {1, -1, 1, {}},
        {32, 6, 1, {}},  // not destroyed yet
        {32, 6, 2, {{6, 300, 200}}},
        {31, -1, 1, {{5, 300, 200}}},  // blue energy
        {30, -1, 1, {{4, 300, 200}}},  // red energy
        {30, 12, 1, {{12, 300, 200}, {4, 300, 200}}},
        {65, 3, 1, {{3, 300, 200}}},  // a closed window still drops its item
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "look " << c.look << ", item " << c.drop);
        ClearGameObjects();
        Brick* brick = MakeBrick(c.look, 300, 200, c.drop);
        Hits(brick, c.hits);
        EXPECT_EQ(FallingItems(), c.items);
    }
}

TEST_F(BrickTest, TheItemStarShowsOnceOneHitIsLeft) {
    ASSERT_TRUE(brickStarSprite.LoadImage("gui\\star.bmp", false));
    const uint16_t star = brickStarSprite.image->pixels[1];
    // Each brick misses one condition: the dirt has an item but two hit points left, and the plain
    // one has a single point but no item.
    Brick* dirt = MakeBrick(32, 100, 100, 3);
    Brick* plain = MakeBrick(1, 300, 100);  // one hit point but no item
    dirt->Draw(255);
    plain->Draw(255);
    // World y 100 is screen row 480 - 100 = 380, so both probes look at the middle of a brick.
    EXPECT_NE(backBuffer.GetPixel(100, 380), star);
    EXPECT_NE(backBuffer.GetPixel(300, 380), star);
    dirt->Hit(false, 0, 0);
    dirt->Draw(255);
    EXPECT_EQ(backBuffer.GetPixel(100, 380), star);
    // The star sprite is shared by all bricks and outlives the test, so it is emptied again here.
    brickStarSprite.Init();
}

TEST_F(BrickTest, DrawingShowsTheRightImageAndNeverAReleasedOne) {
    Brick* brick = MakeBrick(32, 100, 100);
    brick->Hit(false, 0, 0);
    // The hit moved the dirt to frame 1, and now the image of that very frame is released. Drawing
    // with the old pointer would read freed memory, so Draw has to load the picture again first.
    ReleaseImage("bricks\\b_bdirt01.bmp");
    brick->Draw(255);
    Image* live = brick->GetCurrentSprite()->image;
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(loader.names.back(), "bricks\\b_bdirt01.bmp") << "loaded again";
    EXPECT_EQ(backBuffer.GetPixel(100, 480 - 100), live->pixels[1]);

    Brick* sequence = MakeBrick(66, 300, 300);
    sequence->Draw(255);  // the number text needs no font to be safe
    Brick* ghost = MakeBrick(54, 400, 300);
    // Below the period of 3, so the ghost is drawn in its fading half. The draw only has to get
    // through; no pixel is checked.
    ghost->timer = 1.0f;
    ghost->Draw(255);
}

}  // namespace
