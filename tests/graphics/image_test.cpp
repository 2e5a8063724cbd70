// The image record: life cycle, ownership, the clip rectangle, fills and single pixels.
#include "engine/graphics/image.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/graphics/image_test_support.h"

namespace {

void ExpectEmpty(const Image& image) {
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    EXPECT_EQ(image.clipLeft, 0);
    EXPECT_EQ(image.clipTop, 0);
    EXPECT_EQ(image.clipRight, 0);
    EXPECT_EQ(image.clipBottom, 0);
}

TEST(ImageLifeTest, CreateSizes) {
    Image image;
    ExpectEmpty(image);
    ASSERT_TRUE(image.Create(7, 3));
    EXPECT_EQ(image.width, 7);
    EXPECT_EQ(image.height, 3);
    EXPECT_NE(image.pixels, nullptr);
    EXPECT_FALSE(image.HasClip());
    EXPECT_EQ(image.clipRight, 7);
    EXPECT_EQ(image.clipBottom, 3);

    // Nothing to hold: the empty image, on which drawing does nothing.
    EXPECT_TRUE(image.Create(0, 0));
    ExpectEmpty(image);
    image.FillRect(0, 0, 10, 10, 0xFFFF, 255);
    image.HLine(0, 0, 10, 0xFFFF, 255);
    image.FillCircle(0, 0, 5, 0xFFFF, 255);
    image.FillQuad(0, 0, 5, 0, 5, 5, 0, 5, 0xFFFF, 255);
    image.DrawLine(0, 0, 5, 5, 0xFFFF);
    image.DrawCircle(0, 0, 3, 0xFFFF, 255);
    image.FrameRect(0, 0, 3, 3, 0xFFFF, 255);
    EXPECT_TRUE(image.Create(5, 0));
    ExpectEmpty(image);

    // Sizes the 16-bit fields cannot hold.
    for (auto [w, h] : {std::pair{-1, 4}, std::pair{4, -1}, std::pair{65536, 1}, std::pair{1, 70000}}) {
        ASSERT_TRUE(image.Create(2, 2));
        EXPECT_FALSE(image.Create(w, h)) << w << "x" << h;
        ExpectEmpty(image);
    }
}

TEST(ImageLifeTest, CopiesAreIndependent) {
    Image original = MakePattern(4, 3);
    original.SetClipRect(1, 1, 3, 2);
    Image copy;
    ASSERT_TRUE(copy.CopyFrom(original));
    EXPECT_NE(copy.pixels, original.pixels);
    EXPECT_EQ(copy.width, 4);
    EXPECT_EQ(copy.height, 3);
    EXPECT_FALSE(copy.HasClip());  // the copy's clip is the whole image
    EXPECT_EQ(std::memcmp(copy.pixels, original.pixels, 4 * 3 * 2), 0);
    original.Fill(0);
    EXPECT_EQ(At(copy, 3, 2), PatternPixel(3, 2));

    // From its own pixels, and from an empty image.
    ASSERT_TRUE(copy.CopyFrom(copy));
    EXPECT_EQ(At(copy, 3, 2), PatternPixel(3, 2));
    ASSERT_TRUE(copy.CreateFromPixels(copy.pixels + 4, 4, 2));  // its own last two rows
    EXPECT_EQ(At(copy, 0, 0), PatternPixel(0, 1));
    Image empty;
    ASSERT_TRUE(copy.CopyFrom(empty));
    ExpectEmpty(copy);
}

TEST(ImageLifeTest, AttachTakesOwnershipAndDetachGivesItBack) {
    uint16_t* buffer = new uint16_t[6]{1, 2, 3, 4, 5, 6};
    Image image;
    ASSERT_TRUE(image.Attach(buffer, 3, 2));
    EXPECT_EQ(image.pixels, buffer);
    EXPECT_EQ(image.GetPixel(2, 1), 6);
    EXPECT_FALSE(image.HasClip());

    image.Detach();
    ExpectEmpty(image);
    EXPECT_EQ(buffer[5], 6);  // still the caller's

    // Refused attachments leave the buffer with the caller and the image as it was.
    Image holder = MakeImage(2, 2, 7);
    EXPECT_FALSE(holder.Attach(nullptr, 3, 2));
    EXPECT_FALSE(holder.Attach(buffer, 0, 6));
    EXPECT_FALSE(holder.Attach(buffer, 6, 70000));
    EXPECT_EQ(holder.width, 2);
    EXPECT_EQ(holder.GetPixel(1, 1), 7);

    // Attaching over a held buffer replaces it; the image now owns and frees the new one.
    ASSERT_TRUE(holder.Attach(buffer, 2, 3));
    EXPECT_EQ(holder.height, 3);
    EXPECT_EQ(holder.GetPixel(1, 2), 6);
}

TEST(ImageLifeTest, MoveTransfersTheBuffer) {
    Image a = MakePattern(3, 3);
    uint16_t* buffer = a.pixels;
    Image b(static_cast<Image&&>(a));
    ExpectEmpty(a);
    EXPECT_EQ(b.pixels, buffer);
    Image c = MakeImage(1, 1, 0);
    c = static_cast<Image&&>(b);
    EXPECT_EQ(c.pixels, buffer);
    EXPECT_EQ(c.width, 3);
    ExpectEmpty(b);
}

TEST(ImageLifeTest, GlobalImagesStartEmpty) {
    ExpectEmpty(backBuffer);
    ExpectEmpty(screenCache);
}

TEST(ImageClipTest, SetClipRectIsCutToTheImage) {
    Image image = MakeImage(10, 8, 0);
    image.SetClipRect(-5, 2, 40, 6);
    EXPECT_TRUE(image.HasClip());
    EXPECT_EQ(image.clipLeft, 0);
    EXPECT_EQ(image.clipTop, 2);
    EXPECT_EQ(image.clipRight, 10);
    EXPECT_EQ(image.clipBottom, 6);
    image.SetClipRect(6, 5, 3, 1);  // inverted: empty
    EXPECT_EQ(image.clipRight, image.clipLeft);
    EXPECT_EQ(image.clipBottom, image.clipTop);
    image.ResetClipRect();
    EXPECT_FALSE(image.HasClip());
}

TEST(ImageClipTest, PixelsFillsAndReplaceStayInsideTheClip) {
    Image image = MakeImage(6, 5, 0x1111);
    image.SetClipRect(1, 1, 4, 3);  // columns 1..3, rows 1..2
    image.PutPixel(0, 0, 0xFFFF);
    image.PutPixel(4, 2, 0xFFFF);
    image.BlendPixel(3, 3, 0xFFFF, 128);
    EXPECT_EQ(image.GetPixel(0, 0), 0);  // outside: 0, whatever the pixel holds
    EXPECT_EQ(image.GetPixel(1, 1), 0x1111);
    EXPECT_EQ(CountChanged(image, 0x1111), 0);

    image.Fill(0x2222);
    EXPECT_EQ(Render(image, 0x1111),
              "......\n"
              ".###..\n"
              ".###..\n"
              "......\n"
              "......\n");
    image.ReplaceColour(0x2222, 0x1111);
    EXPECT_EQ(CountChanged(image, 0x1111), 0);
    image.ResetClipRect();
    image.SetClipRect(0, 1, 6, 3);
    image.Clear();  // whole rows inside a clip: only the clip's rows
    EXPECT_EQ(Render(image, 0x1111),
              "......\n"
              "######\n"
              "######\n"
              "......\n"
              "......\n");
    image.ResetClipRect();
    image.Clear();
    EXPECT_EQ(CountChanged(image, 0), 0);
}

TEST(ImageFillTest, FillRectIsHalfOpenAndClipped) {
    const struct {
        int32_t left, top, right, bottom;
        const char* picture;
    } cases[] = {
        {1, 1, 3, 2, "......\n.##...\n......\n......\n"},
        {-100, -100, 2, 1, "##....\n......\n......\n......\n"},
        {4, 2, 1000, 1000, "......\n......\n....##\n....##\n"},
        {3, 1, 3, 4, "......\n......\n......\n......\n"},  // empty width
        {4, 3, 2, 1, "......\n......\n......\n......\n"},  // inverted
        {6, 0, 9, 4, "......\n......\n......\n......\n"},  // right of the image
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, "######\n######\n######\n######\n"},
    };
    for (const auto& c : cases) {
        for (uint16_t colour : {uint16_t{0x0000}, uint16_t{0xFFFF}}) {  // 0 over whole rows clears in one go
            const uint16_t background = colour == 0 ? 0x1234 : 0;
            Image image = MakeImage(6, 4, background);
            image.FillRect(c.left, c.top, c.right, c.bottom, colour, 255);
            EXPECT_EQ(Render(image, background), c.picture)
                << c.left << "," << c.top << "," << c.right << "," << c.bottom;
        }
    }
    // Black over whole rows, with a clip: only the clip's part changes.
    for (int32_t clipLeft : {0, 2}) {
        Image clipped = MakeImage(6, 4, 0x1234);
        clipped.SetClipRect(clipLeft, 1, 6, 3);
        clipped.FillRect(0, 0, 6, 4, 0x0000, 255);
        EXPECT_EQ(Render(clipped, 0x1234),
                  clipLeft == 0 ? "......\n######\n######\n......\n" : "......\n..####\n..####\n......\n");
    }
}

}  // namespace
