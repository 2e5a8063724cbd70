// Which keys reach the game, how arrows and pointer points are turned onto the logical screen.
#include <gtest/gtest.h>

#include "engine/system/keys.h"
#include "tests/platform/platform_fixture.h"

namespace {

namespace msg = sys::msg;

class InputTest : public PlatformTest {
protected:
    InputTest() { app.descriptor = TestDescriptor(); }
    RecordingApp app;
};

TEST_F(InputTest, KeyFilterPassesTheKeysTheGameUses) {
    ASSERT_TRUE(app.gapiDisplay.Open(7));  // the library's default keys are known
    const int16_t passing[] = {
        37,  38,  39,  40,                                           // arrows (default keys)
        193, 194, 195, 196, 197, 134,                                // the device's buttons
        48,  57,  65,  90,  97,  105, 106, 111,                      // digits, letters, numpad
        27,  13,  128, 129,                                          // Escape, Enter, and two device codes
        8,   9,   16,  17,  20,  32,  33,  34,  46,                  // keys the game acts on or names
        112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,  // F1-F12
    };
    for (int16_t key : passing) {
        int16_t filtered = key;
        EXPECT_FALSE(app.FilterKey(filtered)) << key;
        EXPECT_EQ(filtered, key);
    }
    const int16_t swallowed[] = {0, 18, 35, 36, 45, 47, 58, 64, 91, 124, 127, 130, 186, 192, 198, 255, -1};
    for (int16_t key : swallowed) {
        int16_t filtered = key;
        EXPECT_TRUE(app.FilterKey(filtered)) << key;
    }
}

// Without the library (the bitmap-buffer road) there is no default key list from it; the arrows
// and buttons must still pass.
TEST_F(InputTest, KeyFilterWithoutTheLibraryStillPassesArrows) {
    for (int16_t key : {sys::key::Left, sys::key::Up, sys::key::Right, sys::key::Down, sys::key::PrimaryButton}) {
        int16_t filtered = key;
        EXPECT_FALSE(app.FilterKey(filtered)) << key;
    }
    int16_t other = 186;
    EXPECT_TRUE(app.FilterKey(other));
}

TEST_F(InputTest, ArrowsTurnWithTheDisplayMode) {
    struct Case {
        uint32_t mode;
        int16_t left, up, right, down;  // what 37, 38, 39, 40 become
    };
    const Case cases[] = {
        {DisplayMode::Upright, 37, 38, 39, 40},
        {DisplayMode::Rotate90, 38, 39, 40, 37},
        {DisplayMode::Rotate270, 40, 37, 38, 39},
        {DisplayMode::Rotate180, 39, 40, 37, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        app.descriptor.displayMode = c.mode;
        const int16_t expected[] = {c.left, c.up, c.right, c.down};
        for (int16_t key = 37; key <= 40; ++key) {
            int16_t filtered = key;
            EXPECT_FALSE(app.FilterKey(filtered));
            EXPECT_EQ(filtered, expected[key - 37]) << key;
        }
        int16_t letter = 65;
        app.FilterKey(letter);
        EXPECT_EQ(letter, 65);
    }
}

TEST_F(InputTest, PointsTurnOntoTheLogicalScreen) {
    struct Case {
        uint32_t mode;
        Point expected;
    };
    // A 320 by 240 logical screen, window point (10, 300); the subtraction is from W and H.
    const Case cases[] = {
        {DisplayMode::Upright, {10, 300}},
        {DisplayMode::Rotate90, {20, 10}},
        {DisplayMode::Rotate270, {300, 230}},
        {DisplayMode::Rotate180, {310, -60}},
        {0, {10, 300}},
    };
    app.descriptor.screenWidth = 320;
    app.descriptor.screenHeight = 240;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        app.descriptor.displayMode = c.mode;
        Point p{10, 300};
        app.RotatePoint(p);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
}

TEST_F(InputTest, TapAndArrowArriveTurned) {
    app.descriptor.displayMode = DisplayMode::Rotate90;
    app.descriptor.screenWidth = 320;
    app.descriptor.screenHeight = 240;
    app.active = 1;
    app.WindowProc(7, msg::LButtonDown, 0, sys::MakePointParam(10, 300));
    app.WindowProc(7, msg::MouseMove, 0, sys::MakePointParam(10, 300));
    app.WindowProc(7, msg::KeyDown, sys::key::Left, 0);
    EXPECT_EQ(app.Calls(), (std::vector<std::string>{"OnButtonDown 20 10 1", "OnMouseMove 20 10", "OnKeyDown 38"}));
}

// The device sends what the player did as the device event that the framework turns back into
// it: the two turnings must undo each other.
TEST_F(InputTest, DeviceAndFrameworkTurningsCancel) {
    const struct {
        uint32_t mode;
        sys::ScreenRotation rotation;
        int32_t width, height;
    } cases[] = {
        {DisplayMode::Upright, sys::ScreenRotation::Upright, 480, 640},
        {DisplayMode::Rotate90, sys::ScreenRotation::Rotate90, 640, 480},
        {DisplayMode::Rotate270, sys::ScreenRotation::Rotate270, 640, 480},
        {DisplayMode::Rotate180, sys::ScreenRotation::Rotate180, 480, 640},
    };
    sys::DeviceSettings settings;  // 480 by 640 portrait
    sys::TheDevice().Configure(settings);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        app.descriptor.displayMode = c.mode;
        app.descriptor.screenWidth = c.width;
        app.descriptor.screenHeight = c.height;
        sys::TheDevice().SetRotation(c.rotation);
        for (const Point& p : {Point{0, 0}, Point{17, 33}, Point{c.width - 1, c.height - 1}}) {
            Point device;
            sys::TheDevice().ViewPointToDevice(p.x, p.y, device.x, device.y);
            app.RotatePoint(device);
            EXPECT_EQ(device.x, p.x);
            EXPECT_EQ(device.y, p.y);
        }
        for (int16_t key = 37; key <= 40; ++key) {
            int16_t sent = sys::TheDevice().ViewKeyToDevice(key);
            EXPECT_FALSE(app.FilterKey(sent));
            EXPECT_EQ(sent, key);
        }
    }
}

}  // namespace
