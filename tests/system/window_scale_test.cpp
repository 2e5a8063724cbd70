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

TEST(WindowScale, APictureKeepsToTheLargestWholeScaleThatFits) {
    struct Case {
        int outputWidth, outputHeight;
        PictureFit expected;
    } cases[] = {
        {1920, 1200, {320, 120, 1280, 960, 2}},  // 2.5 by height: scale 2, wider bars
        {1280, 960, {0, 0, 1280, 960, 2}},       // a whole scale fills it
        {700, 520, {30, 20, 640, 480, 1}},       // a window resized a little
        {1366, 768, {363, 144, 640, 480, 1}},    // 1.6 by height
        {640, 480, {0, 0, 640, 480, 1}},
        {600, 400, {33, 0, 533, 400, 0}},  // smaller than the picture: shrunk to fit
        {320, 480, {0, 120, 320, 240, 0}},
    };
    for (const Case& c : cases) {
        const PictureFit fit = FitPicture(640, 480, c.outputWidth, c.outputHeight);
        EXPECT_EQ(fit.left, c.expected.left) << c.outputWidth << " x " << c.outputHeight;
        EXPECT_EQ(fit.top, c.expected.top) << c.outputWidth << " x " << c.outputHeight;
        EXPECT_EQ(fit.width, c.expected.width) << c.outputWidth << " x " << c.outputHeight;
        EXPECT_EQ(fit.height, c.expected.height) << c.outputWidth << " x " << c.outputHeight;
        EXPECT_EQ(fit.scale, c.expected.scale) << c.outputWidth << " x " << c.outputHeight;
    }
}

}  // namespace
}  // namespace sys
