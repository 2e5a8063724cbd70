#include "engine/system/sdl/x11_keys_held.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

namespace sys::sdl {
namespace {

// X key codes as Xvfb's keyboard has them.
constexpr int kReturn = 36, kF2 = 68, kShift = 50;

X11Keys Keys(std::initializer_list<int> codes) {
    X11Keys keys;
    for (int code : codes) keys.set(static_cast<size_t>(code));
    return keys;
}

// A box waits for the keys that the game's window saw pressed, and for those only while the
// server still holds them: a key down in another window, or one the window saw pressed and the
// server no longer holds (its release went to another window), keeps no box away.
TEST(HeldKeysWait, OnlyTheKeysTheWindowSawPressedAndTheServerStillHoldsKeepTheBoxAway) {
    const struct {
        const char* name;
        X11Keys pressed, down;
        bool waits;
        X11Keys stillPressed;  // what is left of the window's presses for the next look
    } cases[] = {
        {"the key that brought the box up, held", Keys({kReturn}), Keys({kReturn}), true, Keys({kReturn})},
        {"that key let go", Keys({kReturn}), Keys({}), false, Keys({})},
        {"a key held in another window", Keys({}), Keys({kShift}), false, Keys({})},
        {"one of two let go, a key of another window held", Keys({kReturn, kF2}), Keys({kF2, kShift}), true,
         Keys({kF2})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeldKeysWait wait(1000);
        X11Keys pressed = c.pressed;
        EXPECT_EQ(wait.WaitsOn(pressed, c.down, 1010), c.waits);
        EXPECT_EQ(pressed, c.stillPressed);
        if (!c.waits) {
            EXPECT_TRUE(wait.HeldOn().none()) << "the box opens over no key";
        }
    }
}

// A key held on, or one the server never lets go, keeps the box away until the limit and no longer;
// the box then opens over it, and the window keeps the key's repeats from the game past the box.
// The tick count may wrap in between.
TEST(HeldKeysWait, AKeyThatIsNotLetGoKeepsTheBoxAwayUntilTheLimitOnly) {
    for (const uint32_t start : {1000u, UINT32_MAX - 1000u}) {
        SCOPED_TRACE(start);
        HeldKeysWait wait(start);
        X11Keys pressed = Keys({kF2});
        const X11Keys down = Keys({kF2, kShift});
        EXPECT_TRUE(wait.WaitsOn(pressed, down, start));
        EXPECT_TRUE(wait.WaitsOn(pressed, down, start + HeldKeysWait::kLimitMs - 1));
        EXPECT_FALSE(wait.WaitsOn(pressed, down, start + HeldKeysWait::kLimitMs));
        EXPECT_EQ(wait.HeldOn(), Keys({kF2})) << "the box opens over the key held, and over no other";
    }
}

}  // namespace
}  // namespace sys::sdl
