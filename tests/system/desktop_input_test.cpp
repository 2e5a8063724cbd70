/*
 * Tests the way from desktop keys, mouse and text to the messages the game receives.
 * DesktopKeyCode turns an SDL key into a key code, and DesktopInput turns such codes, picture
 * points and characters into messages for its callback. The fixture turns the shared device by 90
 * degrees, so arrows and points must come out in the device's terms, and it records the messages
 * in the order they were sent.
 */
#include "engine/system/desktop_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/system/device.h"
#include "engine/system/messages.h"
#include "engine/system/sdl/sdl_desktop_keys.h"

namespace sys {
namespace {

// Keys that look alike need not share a code: both Shift keys give 16, but left Alt is a button
// with 197 while right Alt gives 18, and keypad Enter is 134 where Return is 13.
TEST(DesktopKeys, MapTable) {
    struct Case {
        SDL_Keycode keycode;
        SDL_Scancode scancode;
        int code;
    } cases[] = {
        // The handheld's buttons.
        {SDLK_SPACE, SDL_SCANCODE_SPACE, 193},
        {SDLK_HOME, SDL_SCANCODE_HOME, 194},
        {SDLK_END, SDL_SCANCODE_END, 195},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 196},
        {SDLK_LALT, SDL_SCANCODE_LALT, 197},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 134},
        // Virtual-key codes.
        {SDLK_a, SDL_SCANCODE_A, 65},
        {SDLK_z, SDL_SCANCODE_Z, 90},
        {SDLK_0, SDL_SCANCODE_0, 48},
        {SDLK_9, SDL_SCANCODE_9, 57},
        {SDLK_F1, SDL_SCANCODE_F1, 112},
        {SDLK_F10, SDL_SCANCODE_F10, 121},
        {SDLK_F12, SDL_SCANCODE_F12, 123},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
        {SDLK_TAB, SDL_SCANCODE_TAB, 9},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 16},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 17},
        {SDLK_RALT, SDL_SCANCODE_RALT, 18},
        {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 20},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
        {SDLK_UP, SDL_SCANCODE_UP, 38},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, 96},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, 105},
        {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 106},
        {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 111},
        // A layout's own letter on a punctuation key goes by the key's place; an unknown key is 0.
        {0xF6 /* ö */, SDL_SCANCODE_SEMICOLON, 186},
        {0x0444 /* ф */, SDL_SCANCODE_A, 65},
        {SDLK_MUTE, SDL_SCANCODE_MUTE, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopKeyCode(c.keycode, c.scancode), c.code) << SDL_GetKeyName(c.keycode);
    }
}

class DesktopInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The device is one object for the whole process, so it is copied whole here and assigned
        // back in TearDown.
        saved_ = TheDevice();
        DeviceSettings settings;
        settings.width = 240;
        settings.height = 320;
        TheDevice().Configure(settings);
        TheDevice().SetRotation(ScreenRotation::Rotate90);  // the picture is 320 by 240
    }
    void TearDown() override { TheDevice() = saved_; }

    // Declared before input, so it exists for as long as the callback can be called.
    std::vector<Message> posted;
    // This is constructed before SetUp turns the device, so the rotation has to be looked up when
    // an event comes in, not when the input is made.
    DesktopInput input{[this](uint32_t id, uint64_t w, int64_t l) { posted.push_back({kNoWindow, id, w, l}); }};

private:
    Device saved_;
};

TEST_F(DesktopInputTest, KeysArriveTurnedWithTheirCharacters) {
    // With this rotation left (37) is sent as down (40), which the game's own turning makes left
    // again.
    input.Key(37, true);   // left, as the player pressed it
    input.Key(196, true);  // Escape: the back button, typing 27
    input.Key(8, true);    // Backspace types 8
    input.Key(134, true);  // keypad Enter types 13
    input.Key(121, true);  // F10: the system-key message
    input.Key(121, false);
    input.Key(13, false);  // nothing is typed going up
    input.Key(0, true);    // a key without a code is dropped
    // Eight calls make ten messages: Escape, Backspace and keypad Enter each add a Char right
    // after their KeyDown, and code 0 adds none.
    const std::vector<Message> expected = {
        {kNoWindow, msg::KeyDown, 40, 0}, {kNoWindow, msg::KeyDown, 196, 0},    {kNoWindow, msg::Char, 27, 0},
        {kNoWindow, msg::KeyDown, 8, 0},  {kNoWindow, msg::Char, 8, 0},         {kNoWindow, msg::KeyDown, 134, 0},
        {kNoWindow, msg::Char, 13, 0},    {kNoWindow, msg::SysKeyDown, 121, 0}, {kNoWindow, msg::SysKeyUp, 121, 0},
        {kNoWindow, msg::KeyUp, 13, 0},
    };
    // Stops the test on a wrong count, since the loop indexes both lists.
    ASSERT_EQ(posted.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(posted[i].id, expected[i].id) << i;
        EXPECT_EQ(posted[i].wParam, expected[i].wParam) << i;
    }
}

TEST_F(DesktopInputTest, TextTypesItsCharactersButNoControls) {
    // The tab is the control that is dropped.
    input.Text("a\xE9\x80\t");
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0].wParam, 'a');
    // The character must arrive as an unsigned byte: a sign-extended 0xE9 would fill the upper
    // bits of wParam.
    EXPECT_EQ(posted[1].wParam, 0xE9u);
    EXPECT_EQ(posted[2].wParam, 0x80u);
}

TEST_F(DesktopInputTest, PointsArriveAsDevicePointsAndDoubleClicksOnlyWhenAsked) {
    // The device x is the picture's y, 10, and the device y is 320 - 20 = 300.
    input.PointerMove(20, 10);
    input.Button(20, 10, 1, true, true);  // the class did not ask for double clicks
    input.SetDoubleClicks(true);
    // The same kind of press as the one before, but now the double click is let through, and
    // button 3 is the right one.
    input.Button(20, 10, 3, true, true);
    input.Button(20, 10, 2, false, true);  // going up is never a double click
    // The point is first held inside the 320 by 240 picture and then turned: x = 239 and y = 320 -
    // 0 = 320, one past the device's last row.
    input.PointerMove(-5, 999);            // onto the picture's edge: (0, 239)
    // Two notches down give -2 x 120 = -240. The call takes no point, so the message carries that
    // of the last pointer move.
    input.Wheel(-2);
    ASSERT_EQ(posted.size(), 6u);
    EXPECT_EQ(posted[0].id, msg::MouseMove);
    EXPECT_EQ(PointParamX(posted[0].lParam), 10);
    EXPECT_EQ(PointParamY(posted[0].lParam), 300);
    EXPECT_EQ(posted[1].id, msg::LButtonDown);
    EXPECT_EQ(posted[2].id, msg::RButtonDoubleClick);
    EXPECT_EQ(posted[3].id, msg::MButtonUp);
    EXPECT_EQ(PointParamX(posted[4].lParam), 239);
    EXPECT_EQ(PointParamY(posted[4].lParam), 320);
    EXPECT_EQ(posted[5].id, msg::MouseWheel);
    EXPECT_EQ(WheelParamDelta(posted[5].wParam), -240);
    EXPECT_EQ(posted[5].lParam, posted[4].lParam);
}

}  // namespace
}  // namespace sys
