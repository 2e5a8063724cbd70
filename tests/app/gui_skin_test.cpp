// The GUI skin: which folder the popup skin comes from on each screen, what the queues and the
// button panel are given, and a skin picture that fails.
#include "app/gui_skin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/button_panel.h"
#include "engine/system/fake/fake_machine.h"
#include "tests/app/front_end_fixture.h"

namespace {

using front_end_test::FrontEndTest;

// Adds a fake machine to the front-end fixture so that the whole of SetupDisplay can run. The
// tests then read the names recorded by the fake image loader to learn which skin was asked for.
class GuiSkinTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        app.descriptor = AppDescriptor{};
        gameState.displayModeActive = 0;
    }
    // The back buffer and the screen cache are global and may be filled by a full display set-up,
    // so they are freed before the base fixture takes the services down.
    void TearDown() override {
        gameState.displayModeActive = 0;
        backBuffer.Free();
        screenCache.Free();
        FrontEndTest::TearDown();
    }
    // Compares the whole name as it was given to the loader, so the folder and its backslashes
    // must match exactly.
    bool Loaded(const std::string& name) const {
        return std::find(images.loads.begin(), images.loads.end(), name) != images.loads.end();
    }
    sys::FakeMachine machine;
    sys::ScopedService<sys::Machine> useMachine{machine};
};

TEST_F(GuiSkinTest, TheDisplaySetUpPicksTheSkinByScreenWidth) {
    // The width after rotation decides, not the device's own: 240x320 at rotation 0 is 320 wide
    // and still small, while 480x640 is large both ways round, with 480 or 640.
    const struct {
        int deviceWidth, deviceHeight, rotation;
        const char* folder;
    } cases[] = {
        {240, 320, 0, "gui\\small\\"},                                // 320 wide: not above 320
        {240, 320, 2, "gui\\small\\"},                                // 240 wide, upright
        {176, 220, 0, "gui\\small\\"}, {480, 640, 2, "gui\\blue\\"},  // 480 wide, upright
        {480, 640, 0, "gui\\blue\\"},                                 // 640 wide
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.deviceWidth) + "x" + std::to_string(c.deviceHeight) + " rotation " +
                     std::to_string(c.rotation));
        windows.screenWidth = c.deviceWidth;
        windows.screenHeight = c.deviceHeight;
        gameState.displayModeActive = c.rotation;
        // Cleared for each case, so that a name found below was asked for by this set-up and not
        // by an earlier case with the same folder.
        images.loads.clear();
        ASSERT_EQ(app.SetupDisplay(false), kOk);
        const std::string folder = c.folder;
        for (const char* file : {"dialog.bmp", "button.bmp", "tt arrow up.bmp", "tt arrow down.bmp"})
            EXPECT_TRUE(Loaded(folder + file)) << folder + file;
        // Finding the right files is not enough: the dialog picture of the other skin must not
        // have been asked for as well.
        EXPECT_FALSE(Loaded(folder == "gui\\blue\\" ? "gui\\small\\dialog.bmp" : "gui\\blue\\dialog.bmp"));
        EXPECT_EQ(GuiSkinFolder(largeScreen), folder);
    }
}

TEST_F(GuiSkinTest, TheQueuesAndThePanelGetTheirPictures) {
    app.width = 320;
    app.height = 240;
    largeScreen = false;
    // A layout number and a button are left in the panel first, so that the zero values below show
    // that loading the skin empties it.
    app.buttonPanel.layoutId = 5;
    app.buttonPanel.Add(22, 0, 0, 0, "old");

    ASSERT_TRUE(app.LoadGuiSkin());
    EXPECT_EQ(popups.buttonWidth, 80);
    EXPECT_EQ(popups.maxBoxWidth, 240);
    EXPECT_EQ(popups.screenMargin, 4) << "(320 + 240) / 140";
    EXPECT_EQ(hintPopups.maxBoxWidth, 240);
    EXPECT_EQ(popups.font, &app.fonts[3]);
    EXPECT_EQ(popups.textStyle.shadowColour, 0x66BF);
    EXPECT_EQ(popups.textStyle.colour, 0);
    EXPECT_EQ(popups.closeImage, nullptr);

    EXPECT_EQ(app.buttonPanel.layoutId, 0);
    EXPECT_EQ(app.buttonPanel.buttons.Count(), 0);
    ASSERT_EQ(app.buttonPanel.images.Count(), 3);
    EXPECT_TRUE(Loaded("gui\\button small.bmp"));
    EXPECT_TRUE(Loaded("gui\\button med.bmp"));
    EXPECT_TRUE(Loaded("gui\\button large.bmp"));
}

TEST_F(GuiSkinTest, AMissingPictureFailsTheSkin) {
    app.width = 640;
    app.height = 480;
    largeScreen = true;
    // One picture belongs to the popup skin and the other to the button panel, so a failure in
    // either part must reach the result of LoadGuiSkin.
    for (const char* name : {"gui\\blue\\tt arrow down.bmp", "gui\\button large.bmp"}) {
        SCOPED_TRACE(name);
        // Without this reset, a picture cached in an earlier pass could be handed out again and
        // hide that its file is missing.
        imageCache.ResetForTesting();
        images.missing = {name};
        EXPECT_FALSE(app.LoadGuiSkin());
    }
}

TEST_F(GuiSkinTest, ButtonsAreLaidOutInVirtualCoordinates) {
    app.width = screenWidth = 320;
    app.height = screenHeight = 240;
    // The play area is 80 wider and 20 higher than the 320x240 screen. Half of that lies on each
    // side, so the visible top left corner is at (-40, -10) in virtual coordinates.
    playAreaWidth = 400.0f;  // zoomed
    playAreaHeight = 260.0f;
    largeScreen = false;
    ASSERT_TRUE(app.LoadGuiSkin());
    // The expected values fit a layout of 640x480 stretched over the play area: 320 * 400 / 640 -
    // 40 = 160 and 240 * 260 / 480 - 10 = 120. The middle stays the middle under zoom, while (0,
    // 0) lands on the corner at (-40, -10).
    app.AddButtonAt(24, 320, 240, ButtonPanel::kLargeImage, "x");
    Rect rect{};
    ASSERT_TRUE(app.buttonPanel.GetRect(24, &rect));
    EXPECT_EQ(rect.left, 160);
    EXPECT_EQ(rect.top, 120);
    app.AddButtonAt(25, 0, 0, ButtonPanel::kLargeImage, "y");
    ASSERT_TRUE(app.buttonPanel.GetRect(25, &rect));
    EXPECT_EQ(rect.left, -40);
    EXPECT_EQ(rect.top, -10);
    // The play area is global and the fixtures do not reset it, so the zoom would carry over into
    // later tests.
    playAreaWidth = 640.0f;
    playAreaHeight = 480.0f;
}

}  // namespace
