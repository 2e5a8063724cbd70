#include "engine/system/window_scale.h"

#include <gtest/gtest.h>

namespace sys {
namespace {

TEST(WindowScale, NeverLargerThanTheDesktopsUsableArea) {
    struct Case {
        int asked, usableWidth, usableHeight, expected;
    } cases[] = {
        {0, 1920, 1050, 2},  // 640 x 480 twice with its title bar fits; three times does not
        {3, 1920, 1050, 2},  // asked for more than fits: the title bar stays on the screen
        {1, 1920, 1050, 1},  // asked for less: taken
        {0, 2560, 1400, 2},  // 3 x 480 + 48 is 1488, taller than the area
        {0, 3840, 2100, 4}, {5, 3840, 2100, 4},
        {0, 800, 600, 1},   {2, 600, 400, 1},  // even scale 1 does not fit: 1 it is
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitWindowScale(c.asked, 640, 480, c.usableWidth, c.usableHeight), c.expected)
            << "asked " << c.asked << " on " << c.usableWidth << " x " << c.usableHeight;
    }
}

}  // namespace
}  // namespace sys
