// The display set-up: the rotation in effect decides the logical screen, the layout sizes and the
// framework's display mode; a square screen or a keypad device starts upright.
#include <gtest/gtest.h>

#include "app/app.h"
#include "engine/system/fake/fake_machine.h"
#include "engine/system/fake/fake_window.h"
#include "engine/system/memory_registry.h"
#include "engine/system/paths.h"
#include "engine/system/service.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "tests/support/scratch_folder.h"

namespace {

// The fakes stand in for the device, so a test sets a screen size or platform type on them and
// then calls app. Each fake is declared before the ScopedService that refers to it, and since
// members are destroyed in reverse order, the service goes before its object does.
class DisplaySetupTest : public ::testing::Test {
protected:
    sys::FakeWindowSystem windows;
    sys::FakeMachine machine;
    sys::ScopedService<sys::WindowSystem> windowService{windows};
    sys::ScopedService<sys::Machine> machineService{machine};
    sys::MemoryRegistry registry;  // the usage record that loading the settings writes
    sys::ScopedService<sys::Registry> registryService{registry};

    // The app, keypadDevice and gameState are globals that outlast a test, so a rotation or
    // descriptor set by one test would otherwise decide the next one's result.
    void SetUp() override {
        app.descriptor = AppDescriptor{};
        keypadDevice = false;
        gameState.displayModeActive = 0;
    }
};

TEST_F(DisplaySetupTest, RotationInEffectDecidesTheScreen) {
    // Rotations 0 and 1 swap the device's sides, 2 and 3 keep them: 480x640 becomes 640x480 at
    // rotation 0 and stays 480x640 at rotation 2. The margin follows the logical width (640 gives
    // 100, 480 and 320 give 24, 240 gives 16), while the top offset stays the same for a device
    // whichever way it is turned.
    const struct {
        int deviceWidth, deviceHeight, rotation;
        int width, height;
        uint32_t mode;
        bool large;
        int margin, topOffset;
    } cases[] = {
        {480, 640, 0, 640, 480, DisplayMode::Rotate90, true, 100, 55},
        {480, 640, 1, 640, 480, DisplayMode::Rotate270, true, 100, 55},
        {480, 640, 2, 480, 640, DisplayMode::Upright, true, 24, 55},
        {480, 640, 3, 480, 640, DisplayMode::Rotate180, true, 24, 55},
        {240, 320, 0, 320, 240, DisplayMode::Rotate90, false, 24, 30},
        {240, 320, 2, 240, 320, DisplayMode::Upright, false, 16, 30},
        {176, 220, 0, 220, 176, DisplayMode::Rotate90, false, 8, 20},
        {176, 220, 3, 176, 220, DisplayMode::Rotate180, false, 8, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.deviceWidth) + "x" + std::to_string(c.deviceHeight) + " rotation " +
                     std::to_string(c.rotation));
        windows.screenWidth = c.deviceWidth;
        windows.screenHeight = c.deviceHeight;
        gameState.displayModeActive = c.rotation;
        // Set again for each case, so that the 0 expected at the end shows that this call of
        // SetupDisplay cleared it and not an earlier one.
        gameState.backgroundsEnabled = 1;
        EXPECT_EQ(app.SetupDisplay(true), 1);  // without surfaces it stops before the back buffer
        EXPECT_EQ(app.width, c.width);
        EXPECT_EQ(app.height, c.height);
        EXPECT_EQ(app.descriptor.displayMode, c.mode);
        EXPECT_EQ(app.descriptor.screenWidth, c.width);
        EXPECT_EQ(app.descriptor.screenHeight, c.height);
        // The logical size is held in the app, in the descriptor and in these globals, and the
        // copies have to agree. The play area starts at the same size as floats, which means no
        // zoom.
        EXPECT_EQ(screenWidth, c.width);
        EXPECT_EQ(screenHeight, c.height);
        EXPECT_EQ(playAreaWidth, static_cast<float>(c.width));
        EXPECT_EQ(playAreaHeight, static_cast<float>(c.height));
        EXPECT_EQ(largeScreen, c.large);
        EXPECT_EQ(app.menuMargin, c.margin);
        EXPECT_EQ(app.menuTopOffset, c.topOffset);
        EXPECT_EQ(gameState.backgroundsEnabled, 0);
    }
}

TEST_F(DisplaySetupTest, SquareScreenWithoutSettingsStartsUpright) {
    ScratchFolder folder;
    // A fresh folder holds no stored settings, so the rotation found below comes from the
    // program's own choice for a 240x240 screen.
    sys::SetProgramFolderForTesting(folder.Path() + "/");
    windows.screenWidth = 240;
    windows.screenHeight = 240;
    // The platform check comes before the settings and the display set-up last, because
    // SetupDisplay turns the rotation in effect into the display mode. SetUp left the rotation at
    // 0, so the 2 below was chosen by these calls.
    app.CheckPlatform();
    app.LoadSettings();
    app.SetupDisplay(true);
    EXPECT_EQ(gameState.displayModeActive, 2);
    EXPECT_EQ(app.descriptor.displayMode, DisplayMode::Upright);
    EXPECT_FALSE(keypadDevice);
    // The folder override outlives the test but the scratch folder does not, so it is taken back
    // here.
    sys::SetProgramFolderForTesting("");
}

TEST_F(DisplaySetupTest, PortraitScreenKeepsTheRotationAndKeypadDeviceStartsUpright) {
    windows.screenWidth = 240;
    windows.screenHeight = 320;
    app.CheckPlatform();
    EXPECT_EQ(gameState.displayModeActive, 0);
    EXPECT_FALSE(keypadDevice);

    // The screen stays 240x320 and only the platform type changes, so the move from rotation 0 to
    // 2 is due to the keypad device and not to the screen's shape.
    machine.platformType = "smartphone";
    app.CheckPlatform();
    EXPECT_EQ(gameState.displayModeActive, 2);
    EXPECT_TRUE(keypadDevice);
    // This global is put back because a fixture other than this one need not reset it.
    keypadDevice = false;
}

}  // namespace
