// The button panel: strict hit tests, operations on the first button of an id, drawing with the
// hover glow and the disabled shade, and buttons whose picture is missing.
#include "app/button_panel.h"

#include <gtest/gtest.h>

namespace {

// These tests place buttons on a panel and check what it reports for a point and what it paints
// into a blank target. The fixture fills the panel's picture list with a 20x10 image, a null and a
// 60x30 image, so a button's picture index also decides its size. Both pictures are one flat
// colour, so any pixel that differs after drawing comes from the glow or the shade. Each test gets
// a fresh fixture, adds its own buttons, then calls the hit test, the id operations or the
// drawing.
class ButtonPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        small_.Create(20, 10);
        small_.Fill(0x001F);
        large_.Create(60, 30);
        large_.Fill(0x001F);
        // The order matters: buttons pick a picture by its index in this list, so the null has to
        // sit between the small and the large one.
        panel.images.Add(&small_);
        panel.images.Add(nullptr);  // the medium picture failed to load
        panel.images.Add(&large_);
        target.Create(200, 100);
        target.Fill(0);
    }

    Image small_, large_, target;
    // Declared after the images, so it is destroyed before the pictures its list points to.
    ButtonPanel panel;
};

TEST_F(ButtonPanelTest, HitsOnlyStrictlyInsideAnEnabledButton) {
    panel.Add(7, 10, 20, ButtonPanel::kSmallImage, "a");   // 10..30 x 20..30
    panel.Add(9, 100, 50, ButtonPanel::kLargeImage, "b");  // 100..160 x 50..80
    // The edges themselves miss: for button 7, x = 10 and x = 30 give -1, while 11 and 29 hit.
    const struct {
        int32_t x, y, id;
    } cases[] = {
        {11, 21, 7},  {29, 29, 7},  {10, 25, -1}, {20, 20, -1},  {30, 25, -1},
        {20, 30, -1}, {101, 51, 9}, {159, 79, 9}, {160, 60, -1}, {50, 50, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(panel.HitTest(c.x, c.y), c.id) << c.x << "," << c.y;

    Rect rect{};
    ASSERT_TRUE(panel.GetRect(7, &rect));
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right, 30);
    EXPECT_EQ(rect.bottom, 30);
    EXPECT_FALSE(panel.GetRect(8, &rect));

    panel.SetButtonEnabled(7, false);
    EXPECT_EQ(panel.HitTest(15, 25), -1);
    panel.SetButtonEnabled(7, true);
    EXPECT_EQ(panel.HitTest(15, 25), 7);
}

TEST_F(ButtonPanelTest, OperationsByIdActOnTheFirstButtonOnly) {
    panel.Add(3, 0, 0, ButtonPanel::kSmallImage, "first");
    panel.Add(3, 50, 0, ButtonPanel::kSmallImage, "second");
    panel.SetButtonText(3, "renamed");
    panel.SetButtonEnabled(3, false);
    EXPECT_STREQ(panel.buttons[0].text, "renamed");
    EXPECT_STREQ(panel.buttons[1].text, "second");
    EXPECT_EQ(panel.buttons[1].enabled, 1);
    // The point lies in 50..70 x 0..10, the second button's area, and that button was never
    // disabled.
    EXPECT_EQ(panel.HitTest(55, 5), 3) << "the second one still takes taps";
    Rect rect{};
    ASSERT_TRUE(panel.GetRect(3, &rect));
    EXPECT_EQ(rect.left, 0);

    panel.SetButtonText(99, "nobody");  // no such id: nothing happens
    EXPECT_EQ(ButtonPanel().HitTest(1, 1), -1) << "an empty panel";
}

TEST_F(ButtonPanelTest, AButtonWithoutAPictureIsNeitherDrawnNorHit) {
    panel.Add(4, 10, 10, ButtonPanel::kMediumImage, "medium");  // its picture is null
    // Index 7 is past the end of the three pictures, and the button must be accepted all the same.
    panel.Add(5, 10, 10, 7, "no such picture");
    EXPECT_EQ(panel.HitTest(11, 11), -1);
    EXPECT_EQ(panel.HitTest(10, 10), -1);
    Rect rect{};
    EXPECT_TRUE(panel.GetRect(4, &rect)) << "it is still there by id";

    // A picture that goes away after the layout (a skin reload that failed) takes its button along.
    panel.Add(6, 50, 50, ButtonPanel::kSmallImage, "small");
    EXPECT_EQ(panel.HitTest(55, 55), 6);
    // The button was added while its picture existed, so this shows that the hit test looks at the
    // picture list again on every call.
    panel.images[ButtonPanel::kSmallImage] = nullptr;
    EXPECT_EQ(panel.HitTest(55, 55), -1);

    panel.Draw(&target, nullptr, 11, 11);
    for (int i = 0; i < target.width * target.height; ++i) ASSERT_EQ(target.pixels[i], 0) << i;
}

TEST_F(ButtonPanelTest, DrawsTheGlowUnderThePointerAndShadesDisabledButtons) {
    panel.Add(1, 10, 10, ButtonPanel::kLargeImage, nullptr);   // 10..70 x 10..40
    panel.Add(2, 100, 10, ButtonPanel::kLargeImage, nullptr);  // 100..160 x 10..40
    panel.SetButtonEnabled(2, false);

    panel.Draw(&target, nullptr, 40, 25);
    EXPECT_EQ(target.GetPixel(10, 10), 0x001F) << "the picture itself";
    // One pixel in from the corner at (10, 10); the point (12, 20) below is two in from the left
    // edge and far from the others.
    const uint16_t outerRing = target.GetPixel(11, 11);
    EXPECT_NE(outerRing, 0x001F) << "the glow's outer ring";
    EXPECT_NE(target.GetPixel(12, 20), 0x001F) << "second ring";
    EXPECT_NE(target.GetPixel(12, 20), outerRing) << "fainter than the first";
    EXPECT_EQ(target.GetPixel(20, 20), 0x001F) << "inside the rings";
    EXPECT_NE(target.GetPixel(101, 11), 0x001F) << "shaded";
    EXPECT_EQ(target.GetPixel(100, 10), 0x001F) << "the shade leaves the edge";

    // Wipes the first drawing, or its glow could still be there to be read.
    target.Fill(0);
    panel.Draw(&target, nullptr, 130, 25);  // over the disabled one
    EXPECT_EQ(target.GetPixel(11, 11), 0x001F) << "no glow away from the pointer";
    // The corner pixel is where a glow ring would show, so equality with the middle means an even
    // shade and nothing on top.
    EXPECT_EQ(target.GetPixel(101, 11), target.GetPixel(130, 25)) << "a disabled button glows never";
}

TEST_F(ButtonPanelTest, ALabelUsesBlackAndLeavesTheFontWhite) {
    BitmapFont font;
    // Neither black nor white, so the white found afterwards must have been set by the drawing.
    font.style.colour = 0x1234;
    panel.Add(1, 0, 0, ButtonPanel::kSmallImage, "x");
    panel.Draw(&target, &font, -5, -5);
    EXPECT_EQ(font.style.colour, 0xFFFF);
    EXPECT_EQ(font.style.shadowColour, 0);
    EXPECT_EQ(font.style.shadow, 1);
    EXPECT_EQ(panel.DrawButton(&target, nullptr, &font, 0, 0, "x"), 0) << "no picture, nothing drawn";
}

}  // namespace
