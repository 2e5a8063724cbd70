/*
 * Checks the ordered object list, the listeners told of destroyed objects, box and stylus tests,
 * sprites and frame animations. The list tests create heap objects through MakeObject, which puts
 * them in the global objectList, and read the result back with ListOrder, which also checks the
 * links. The sprite and animation tests keep their objects on the stack and never insert them.
 * They share the image cache and the fake loader, so a test that changes the cache's loader has to
 * put it back.
 */
#include "game/world/game_object.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/recording_front_end.h"
#include "tests/game/world_fixture.h"

namespace {

using world_test::WorldFixture;

using ObjectListTest = WorldFixture;

// The layer is set before Insert because the list finds the object's place from it. From then on
// the list owns the object: Delete, the sweeps and ClearGameObjects destroy it, so a test must not
// delete the pointer itself or read through it afterwards.
GameObject* MakeObject(int32_t layer, ObjectType type = ObjectType::None) {
    GameObject* o = new GameObject();
    o->layer = layer;
    o->type = static_cast<uint32_t>(type);
    objectList.Insert(o);
    return o;
}

// Walks forward from the head and expects each back link to name the node just left. After the
// loop prev is the last node, or null for an empty list, so the one tail check covers both cases.
std::vector<GameObject*> ListOrder() {
    std::vector<GameObject*> order;
    const GameObject* prev = nullptr;
    for (GameObject* o = objectList.head; o != nullptr; o = o->next) {
        EXPECT_EQ(o->prev, prev) << "back link broken";
        order.push_back(o);
        prev = o;
    }
    EXPECT_EQ(objectList.tail, prev) << "tail not the last node";
    return order;
}

// Layers go in as 100, 190, 100, 50 and come out as 50, 100, 100, 190, with the second 100 ahead
// of the first.
TEST_F(ObjectListTest, KeepsLayerOrderWithTheNewestFirstAmongEqualLayers) {
    GameObject* first100 = MakeObject(100);
    GameObject* o190 = MakeObject(190);
    GameObject* second100 = MakeObject(100);
    GameObject* o50 = MakeObject(50);
    EXPECT_EQ(ListOrder(), (std::vector<GameObject*>{o50, second100, first100, o190}));
}

// Deletes from the middle, the tail, the head and finally the only node left, because each changes
// different links. A null is accepted and leaves the list as it was.
TEST_F(ObjectListTest, DeletingUnlinksAndMovesTheHeadAndTheTail) {
    GameObject* a = MakeObject(10);
    GameObject* b = MakeObject(20);
    GameObject* c = MakeObject(30);
    GameObject* d = MakeObject(40);
    objectList.Delete(nullptr);
    objectList.Delete(b);
    EXPECT_EQ(ListOrder(), (std::vector<GameObject*>{a, c, d}));
    objectList.Delete(d);  // the tail: the next insertion is searched from c
    // Layer 35 comes after c's 30, so the new object becomes the tail; a tail still pointing at
    // the deleted d would show up here.
    GameObject* e = MakeObject(35);
    EXPECT_EQ(ListOrder(), (std::vector<GameObject*>{a, c, e}));
    objectList.Delete(a);
    objectList.Delete(e);
    EXPECT_EQ(objectList.head, c);
    EXPECT_EQ(c->prev, nullptr);
    objectList.Delete(c);
    EXPECT_TRUE(objectList.IsEmpty());
    EXPECT_EQ(objectList.tail, nullptr);
    // Inserting into a list that has been emptied must set both ends again.
    GameObject* f = MakeObject(10);
    EXPECT_EQ(ListOrder(), (std::vector<GameObject*>{f}));
}

TEST_F(ObjectListTest, SweepsDeleteDuringTheWalkIncludingNeighbours) {
    // Items side by side, at the head and at the tail: the sweep must read each next pointer before
    // it deletes.
    MakeObject(10, ObjectType::PowerItem);
    // The ball stands between the items, so the sweep also has to step over an object that stays.
    GameObject* keep = MakeObject(20, ObjectType::Ball);
    MakeObject(30, ObjectType::PowerItem);
    MakeObject(30, ObjectType::PowerItem);
    RemoveFallingItems();
    EXPECT_EQ(ListOrder(), (std::vector<GameObject*>{keep}));
    MakeObject(5, ObjectType::Brick);
    RemoveObjectsOfType(ObjectType::Ball, true);
    // The assertion stops the test before the head is dereferenced if the sweep removed too much.
    ASSERT_EQ(ListOrder().size(), 1u);
    EXPECT_EQ(objectList.head->type, static_cast<uint32_t>(ObjectType::Brick));
    ClearGameObjects();
    EXPECT_TRUE(objectList.IsEmpty());
}

// A holder of an object pointer (as object links are) that forgets it when the object goes.
GameObject* heldObject = nullptr;
// Counts every call, whichever object went, so a listener registered twice would show as two calls
// for one deletion.
int destroyedCalls = 0;
// Called for each destroyed object, so the pointer is compared first; clearing it without that
// would lose an object that is still alive.
void ForgetHeldObject(GameObject* object) {
    ++destroyedCalls;
    if (object == heldObject) heldObject = nullptr;
}

// Adding the listener again succeeds but adds no second call: deleting one object brings the count
// to 1. ClearGameObjects reports its deletions too, which makes 2, and after the removal the count
// stays there.
TEST_F(ObjectListTest, HoldersOfPointersHearOfEveryDestroyedObject) {
    ASSERT_TRUE(AddObjectDestroyedListener(ForgetHeldObject));
    ASSERT_TRUE(AddObjectDestroyedListener(ForgetHeldObject));  // kept once
    destroyedCalls = 0;
    GameObject* other = MakeObject(10);
    heldObject = MakeObject(20);
    objectList.Delete(other);
    EXPECT_NE(heldObject, nullptr);
    EXPECT_EQ(destroyedCalls, 1);
    ClearGameObjects();
    EXPECT_EQ(heldObject, nullptr);
    EXPECT_EQ(destroyedCalls, 2);
    RemoveObjectDestroyedListener(ForgetHeldObject);
    MakeObject(10);
    ClearGameObjects();
    EXPECT_EQ(destroyedCalls, 2);
}

TEST(GameObjectTest, OverlapsCountsTouchingBoxesAndMoves) {
    GameObject a, b;
    a.width = b.width = 10;
    a.height = b.height = 4;
    b.x = 10;
    b.y = 4;
    EXPECT_TRUE(a.Overlaps(&b));
    b.x = 10.01f;
    EXPECT_FALSE(a.Overlaps(&b));
    a.vx = 10;
    a.vy = -20;
    a.Update(0.5f);
    EXPECT_FLOAT_EQ(a.x, 5);
    EXPECT_FLOAT_EQ(a.y, -10);
    EXPECT_FLOAT_EQ(a.prevX, 0);
}

TEST_F(ObjectListTest, StylusHitExcludesTheRightAndBottomEdges) {
    GameObject o;
    o.x = 100;
    o.y = 50;
    o.width = 20;
    o.height = 10;  // box 90..110 by 45..55 (y up)
    struct Case {
        int32_t sx, sy;
        bool inside;
    } cases[] = {{90, 480 - 45, true},
                 {109, 480 - 54, true},
                 {110, 480 - 50, false},
                 {100, 480 - 55, false},
                 {89, 480 - 50, false}};
    gameplay_test::WithRecordingFrontEnd host;
    // Stylus rows count down from the top while object y counts up, hence the 480 - y. The hits
    // are x 90 to 109 and y 45 to 54; x 110 and y 55 already miss.
    for (const Case& c : cases) {
        host.frontEnd.stylusX = c.sx;
        host.frontEnd.stylusY = c.sy;
        EXPECT_EQ(IsObjectAtStylus(&o), c.inside) << c.sx << "," << c.sy;
    }
    EXPECT_FALSE(IsObjectAtStylus(nullptr));
}

// ---- sprites ----

using SpriteTest = WorldFixture;

TEST_F(SpriteTest, LoadsAnImageOrFallsBackToTheStubKeepingItsSize) {
    Sprite s;
    ASSERT_TRUE(s.LoadImage("bricks\\b_blue.bmp", false));
    EXPECT_EQ(s.imageWidth, 20u);
    EXPECT_EQ(s.hotspotX, 10);
    EXPECT_EQ(s.hotspotY, 5);
    EXPECT_FLOAT_EQ(s.width, 20.0f);
    // A failed load returns false but still leaves a drawable sprite: the name and the image
    // become the stub's, while the size stays that of the earlier picture.
    EXPECT_FALSE(s.LoadImage("bricks\\missing.bmp", true));
    EXPECT_EQ(s.imageName.c_str(), std::string("gui\\stub.bmp"));
    EXPECT_NE(s.image, nullptr);
    EXPECT_EQ(s.imageWidth, 20u);  // the size it had
    EXPECT_EQ(s.colourKeyed, 1);
}

TEST_F(SpriteTest, DrawsAtTheHotspotWithYFromTheBottom) {
    Sprite s;
    ASSERT_TRUE(s.LoadImage("objects\\thing.bmp", false));
    const uint16_t colour = s.image->pixels[1];
    s.x = 100;
    s.y = 100;  // rows 480 - 100 - 5 = 375 to 384, columns 90 to 109
    s.Draw(255);
    // The picture's first pixel holds 0xF81F. With colour keying off it is copied like any other
    // pixel.
    EXPECT_EQ(backBuffer.GetPixel(90, 375), 0xF81F) << "drawn without a key";
    EXPECT_EQ(backBuffer.GetPixel(91, 375), colour);
    EXPECT_EQ(backBuffer.GetPixel(109, 384), colour);
    // The first column to the right of the picture and the first row below it must stay untouched.
    EXPECT_NE(backBuffer.GetPixel(110, 375), colour);
    EXPECT_NE(backBuffer.GetPixel(90, 385), colour);
}

TEST_F(SpriteTest, NeverDrawsAnImageTheCacheHasReleased) {
    Sprite s;
    ASSERT_TRUE(s.LoadImage("objects\\thing.bmp", false));
    Sprite copy;
    copy.CopyImage(&s);
    const Image* released = s.image;
    // The colour is read now because the release frees the image; afterwards the old pointer must
    // not be followed.
    const uint16_t oldColour = released->pixels[1];
    // Both have used the image since it was loaded, so both hold it as the cached one.
    EXPECT_EQ(s.GetLiveImage(), released);
    EXPECT_EQ(copy.GetLiveImage(), released);
    ReleaseImage("objects\\thing.bmp");  // the old image is freed here
    s.x = 100;
    s.y = 100;
    s.Draw(255);
    ASSERT_NE(s.image, nullptr);
    EXPECT_NE(s.image->pixels[1], oldColour) << "a fresh load of the same name";
    EXPECT_EQ(backBuffer.GetPixel(100, 375), s.image->pixels[1]);
    // A copy sharing the released image takes the same fresh image.
    EXPECT_EQ(copy.GetLiveImage(), s.image);

    // When the image cannot be had again the sprite draws nothing.
    imageCache.ResetForTesting();
    // With an empty cache and no loader the draw cannot fetch the image again, so it has to drop
    // its pointer instead of using the old one.
    imageCache.SetLoader(nullptr);
    backBuffer.Clear();
    s.Draw(255);
    EXPECT_EQ(s.image, nullptr);
    imageCache.SetLoader(&loader);
}

// ---- animations ----

using AnimationTest = WorldFixture;

TEST_F(AnimationTest, LoadsNumberedFramesAndStopsAtTheFirstMissingOne) {
    AnimatedObject four;
    // The number at the end of the name counts up from the one given and keeps its digits: 0000,
    // 0001, 0002. The two-digit name below runs from 00 to 11.
    four.LoadFrames("powerups\\pred0000.bmp", 3, 30, 0, 0, true);
    EXPECT_EQ(loader.names,
              (std::vector<std::string>{"powerups\\pred0000.bmp", "powerups\\pred0001.bmp", "powerups\\pred0002.bmp"}));
    EXPECT_FLOAT_EQ(four.width, 20.0f);

    loader.names.clear();
    AnimatedObject two;
    two.LoadFrames("bricks\\b_bglow00.bmp", 12, 30, 0, 0, false);
    EXPECT_EQ(loader.names.back(), "bricks\\b_bglow11.bmp");

    AnimatedObject tooMany;
    loader.names.clear();
    // A count of 32 is refused before any file is asked for, so the animation stays without
    // frames.
    tooMany.LoadFrames("bricks\\b_bglow00.bmp", 32, 30, 0, 0, false);
    EXPECT_TRUE(loader.names.empty());
    EXPECT_FLOAT_EQ(tooMany.frameCount, 0.0f);

    AnimatedObject broken;
    broken.LoadFrames("bricks\\missing00.bmp", 4, 30, 0, 0, false);
    EXPECT_FLOAT_EQ(broken.frameCount, 4.0f);
    EXPECT_FLOAT_EQ(broken.width, 0.0f) << "the size is set only after every frame loaded";
}

TEST_F(AnimationTest, DiesWhenItsLoopsAreDoneAndHoldsStillInItsStartDelay) {
    AnimatedObject a;
    a.LoadFrames("effects\\spark00.bmp", 30, 30, 4, 0, true);
    a.startDelay = 1.0f;
    a.vx = 60;
    const float dt = 1.0f / 30;
    // These 30 steps of 1/30 s use up the 1 s delay. Without it a speed of 60 would have carried
    // the object 60 pixels.
    for (int i = 0; i < 30; ++i) a.Update(dt);
    EXPECT_NEAR(a.x, 0.0f, 1e-4) << "frozen while the delay runs";
    int frames = 0;
    while (!a.dead && frames < 1000) {
        a.Update(dt);
        ++frames;
        ASSERT_GE(a.currentFrame, 0);
        ASSERT_LT(a.currentFrame, 30);
    }
    // Thirty frames at 30 a second make a 1 s cycle, so four loops take 4 s or 120 steps. One step
    // of slack allows for rounding in the summed time.
    EXPECT_NEAR(frames, 120, 1);

    AnimatedObject forever;
    // A loop limit of 0 means no end: 1000 steps are over 33 cycles and the object still lives.
    forever.LoadFrames("effects\\spark00.bmp", 30, 30, 0, 0, true);
    for (int i = 0; i < 1000; ++i) forever.Update(dt);
    EXPECT_EQ(forever.dead, 0u);
}

TEST_F(AnimationTest, FrameIndexStaysInRangeWithoutFramesAndWithABackwardClock) {
    // Without frames or timing there is no cycle to divide by, and the index must stay 0 whichever
    // way time runs.
    AnimatedObject empty;  // frame count 0, no timing
    for (float dt : {0.1f, -0.1f, 0.0f}) {
        empty.Update(dt);
        EXPECT_EQ(empty.currentFrame, 0);
    }
    for (int i = 0; i < 40; ++i) empty.AdvanceFrame();
    EXPECT_EQ(empty.currentFrame, 0);

    // The tractor beam runs an item's update backwards: the clock wraps into the cycle.
    AnimatedObject item;
    item.LoadFrames("powerups\\pred0000.bmp", 10, 10, 0, 0, true);
    // Going back 0.25 s from the start wraps to 0.75 s, and at 10 frames a second that is frame 7.
    item.Update(-0.25f);
    EXPECT_GE(item.timeInCycle, 0.0f);
    EXPECT_EQ(item.currentFrame, 7);  // 0.75 s into the 1 s cycle
    for (int i = 0; i < 50; ++i) {
        item.Update(-0.37f);
        ASSERT_GE(item.currentFrame, 0);
        ASSERT_LT(item.currentFrame, 10);
    }
}

TEST_F(AnimationTest, CopyFromSharesTheTemplatesFrames) {
    AnimatedObject source;
    source.LoadFrames("powerups\\pblue0000.bmp", 5, 20, 2, 0.5f, true);
    AnimatedObject copy;
    // A frame other than 0 beforehand shows that the copy starts the animation over.
    copy.currentFrame = 3;
    copy.CopyFrom(&source);
    copy.CopyFrom(nullptr);
    EXPECT_EQ(copy.currentFrame, 0);
    // The image pointers are equal, so the copy uses the template's pictures and loads none of its
    // own. The null copy before this changed nothing.
    EXPECT_EQ(copy.frames[4].image, source.frames[4].image);
    EXPECT_FLOAT_EQ(copy.frameCount, 5.0f);
    EXPECT_EQ(copy.loopLimit, 2u);
    EXPECT_FLOAT_EQ(copy.holdTime, 0.5f);
    EXPECT_FLOAT_EQ(copy.width, 20.0f);
    // 0.4 s is still within the 0.5 s hold; without the hold, 20 frames a second would have moved
    // it on by 8 frames.
    copy.Update(0.4f);  // held on the first frame
    EXPECT_EQ(copy.currentFrame, 0);
}

}  // namespace
