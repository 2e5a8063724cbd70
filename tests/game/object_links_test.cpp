// Object links: adding, finding and removing them by kind and object, the ends following their
// objects, the tractor beam's bolts and sound, and objects destroyed under a link.
#include "game/world/object_links.h"

#include <gtest/gtest.h>

#include "game/play/new_ball.h"
#include "game/world/ball.h"
#include "paddle_fixture.h"
#include "tests/game/recording_front_end.h"

namespace paddle_test {
namespace {

class ObjectLinksTest : public PaddleFixture, public gameplay_test::WithRecordingFrontEnd {
protected:
    static int32_t Link(uint32_t kind, GameObject* from, GameObject* to, const char* image = "gui\\bolt red.bmp") {
        return AddObjectLink(image, 10.0f, 20.0f, 200.0f, 20.0f, from, to, 0.0f, 0.0f, 0.0f, 0.0f, kind, 4.0f, 2);
    }
    static const ObjectLink& RecordOf(int32_t index) {
        return *static_cast<const ObjectLink*>(objectLinks[index]->userData);
    }
    int TractorSoundStarts() const { return frontEnd.Count("PlaySound arc_weld.wav"); }
};

TEST_F(ObjectLinksTest, LinksAreRemovedByKindAndByObjectAndFoundByTheirExactKind) {
    AnimatedObject* itemA = AddItem(100.0f, 200.0f);
    AnimatedObject* itemB = AddItem(300.0f, 200.0f);
    Ball* ball = AddBall(320.0f, 140.0f, 0.0f, 0.0f);
    ASSERT_EQ(Link(kLinkTractor, pad, itemA), 0);
    ASSERT_EQ(Link(kLinkTractor, itemB, pad), 1);
    ASSERT_EQ(Link(kLinkNewBall, nullptr, ball), 2);
    ASSERT_EQ(Link(kLinkNewBall, ball, nullptr), 3);
    ASSERT_EQ(Link(kLinkBrickBlaster, nullptr, nullptr), 4);
    EXPECT_EQ(Link(kLinkNewBall, nullptr, ball, "gui\\missing bolt.bmp"), -1);  // no stamp image: no link
    EXPECT_EQ(objectLinks.Count(), 5);

    // Whatever is asked, the effects are reduced: depth 5, the spacing scaled to the screen.
    EXPECT_EQ(objectLinks[0]->root.depth, 5);
    EXPECT_FLOAT_EQ(objectLinks[0]->spacing, ScaleByScreenSize(4.0f));
    EXPECT_EQ(RecordOf(1).from, itemB);

    EXPECT_EQ(FindObjectLink(kLinkTractor, itemB), 1);
    EXPECT_EQ(FindObjectLink(kLinkTractor, ball), -1);
    EXPECT_EQ(FindObjectLink(kLinkNewBall, nullptr), 2);
    EXPECT_EQ(FindObjectLink(0x100 | kLinkBrickBlaster, nullptr), -1);  // the whole kind must match

    EXPECT_EQ(RemoveObjectLinks(kLinkNewBall, nullptr), 2);  // both new-ball bolts, no tractor beam
    EXPECT_EQ(FindObjectLink(kLinkTractor, itemA), 0);
    EXPECT_EQ(RemoveObjectLinks(kLinkTractor, itemA), 1);
    EXPECT_EQ(FindObjectLink(kLinkTractor, itemB), 0);                    // later links moved up
    EXPECT_EQ(RemoveObjectLinks(0x100 | kLinkBrickBlaster, nullptr), 1);  // removals compare the low byte
    EXPECT_EQ(RemoveObjectLinks(kAnyLink, pad), 1);
    EXPECT_EQ(objectLinks.Count(), 0);
}

TEST_F(ObjectLinksTest, EndsFollowTheirObjectsAndStayWhereAnObjectWasLastSeen) {
    Ball* ball = AddBall(300.0f, 140.0f, 0.0f, 0.0f);
    ASSERT_EQ(AddObjectLink("gui\\bolt red.bmp", 10.0f, 20.0f, 200.0f, 20.0f, nullptr, ball, 0.0f, 0.0f, 3.0f, -4.0f,
                            kLinkNewBall, 4.0f, 5),
              0);
    LightningBolt& bolt = *objectLinks[0];
    // The stamp images are 20 by 10: the stored ends are shifted by (10, 5).
    UpdateObjectLinks(0.0f);
    EXPECT_FLOAT_EQ(bolt.root.p1.x, 0.0f);  // a fixed start stays
    EXPECT_FLOAT_EQ(bolt.root.p2.x, 300.0f + 3.0f - 10.0f);
    EXPECT_FLOAT_EQ(bolt.root.p2.y, (480.0f - 140.0f) - 4.0f - 5.0f);
    int lit = 0;
    for (int i = 0; i < 640 * 480; ++i) lit += backBuffer.pixels[i] != 0 ? 1 : 0;
    EXPECT_GT(lit, 0);  // drawn into the back buffer

    // The ball is lost: the bolt stays until its owner removes it, ending where the ball was.
    objectList.Delete(ball);
    ASSERT_EQ(objectLinks.Count(), 1);
    EXPECT_EQ(RecordOf(0).to, nullptr);
    AddBall(100.0f, 400.0f, 0.0f, 0.0f);  // a new object, possibly where the old one lay in memory
    UpdateObjectLinks(0.0f);
    EXPECT_FLOAT_EQ(bolt.root.p2.x, 293.0f);
    EXPECT_FLOAT_EQ(bolt.root.p2.y, 331.0f);

    // A falling item takes its links along when it goes.
    AnimatedObject* item = AddItem(200.0f, 60.0f);
    Link(kLinkTractor, pad, item);
    Link(kLinkBrickBlaster, item, nullptr);
    objectList.Delete(item);
    EXPECT_EQ(objectLinks.Count(), 1);
}

// Beams are added light: under the pause menu's half-dark box they ran on across its items. While
// the menu stands over the field none is drawn, and play brings them back where they were.
TEST_F(ObjectLinksTest, NoBeamIsDrawnWhileThePauseMenuStandsOverTheField) {
    Ball* forming = AddBall(320.0f, 345.0f, 0.0f, 0.0f);
    AddNewBallBolts(forming);
    Link(kLinkTractor, pad, AddItem(200.0f, 100.0f));
    ASSERT_GE(FindObjectLink(kLinkNewBall, forming), 0);
    ASSERT_GE(FindObjectLink(kLinkTractor, pad), 0);
    const auto lit = [] {
        int count = 0;
        for (int i = 0; i < backBuffer.width * backBuffer.height; ++i) count += backBuffer.pixels[i] != 0 ? 1 : 0;
        return count;
    };
    for (const bool menuShown : {true, false}) {
        SCOPED_TRACE(menuShown ? "the pause menu is shown" : "in play");
        frontEnd.pauseMenuShown = menuShown;
        backBuffer.Clear();
        UpdateObjectLinks(0.0f);
        EXPECT_EQ(lit() == 0, menuShown);
    }
}

TEST_F(ObjectLinksTest, TractorBeamHoldsLevelItemsWithBoltsThatGoWithTheItemAndTheSoundWithTheLast) {
    pad->tractorTimer = 5.0f;
    pad->tractorRightSprite.width = 8.0f;
    AnimatedObject* right = AddItem(400.0f, 60.0f, -100.0f);
    AnimatedObject* left = AddItem(200.0f, 45.0f, -100.0f);
    AnimatedObject* high = AddItem(300.0f, 300.0f, -100.0f);
    pad->Update(0.01f);
    ASSERT_EQ(objectLinks.Count(), 2);
    EXPECT_EQ(FindObjectLink(kLinkTractor, high), -1);
    // From the pad's right emitter to an item on its right; from an item on its left to the left one.
    const ObjectLink& toRight = RecordOf(FindObjectLink(kLinkTractor, right));
    EXPECT_EQ(toRight.from, pad);
    EXPECT_EQ(toRight.to, right);
    EXPECT_FLOAT_EQ(toRight.fromDx, 4.0f + 50.0f);
    const ObjectLink& toLeft = RecordOf(FindObjectLink(kLinkTractor, left));
    EXPECT_EQ(toLeft.from, left);
    EXPECT_EQ(toLeft.to, pad);
    EXPECT_FLOAT_EQ(toLeft.toDx, -(4.0f + 50.0f));
    EXPECT_EQ(TractorSoundStarts(), 1);
    EXPECT_TRUE(IsTractorSoundLooping());

    pad->Update(0.01f);  // held: no second bolt, no second start of the sound
    EXPECT_EQ(objectLinks.Count(), 2);
    EXPECT_EQ(TractorSoundStarts(), 1);

    // The paddle catches the left item (the frame loop deletes it): its bolt is gone at once.
    objectList.Delete(left);
    EXPECT_EQ(objectLinks.Count(), 1);
    EXPECT_TRUE(IsTractorSoundLooping());
    // The other one leaves the band: the last beam and the sound go.
    right->y = 100.0f;
    pad->Update(0.01f);
    EXPECT_EQ(objectLinks.Count(), 0);
    EXPECT_FALSE(IsTractorSoundLooping());

    // Back in the band a new beam starts the sound again; when the beam's time is up, it ends.
    right->y = 60.0f;
    pad->Update(0.01f);
    EXPECT_EQ(TractorSoundStarts(), 2);
    pad->tractorTimer = 0.0f;
    pad->Update(0.01f);
    EXPECT_EQ(objectLinks.Count(), 0);
    EXPECT_FALSE(IsTractorSoundLooping());
}

}  // namespace
}  // namespace paddle_test
