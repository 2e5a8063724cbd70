// Spans, lines, outlines, circles, discs and quadrilaterals.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "engine/core/random.h"
#include "engine/graphics/blend565.h"
#include "engine/graphics/image.h"
#include "tests/graphics/image_test_support.h"

namespace {

constexpr uint16_t kInk = 0xFFFF;
// Each channel is halved and rounded down: 31 becomes 15 and 63 becomes 31. A second blend would
// give a different value, which is how the tests below notice pixels drawn twice.
constexpr uint16_t kHalfInk = 0x7BEF;  // white at alpha 128 over black

// ---- Spans ----

TEST(SpanTest, HLineClipsToTheImageBoundsOnly) {
    Image image = MakeImage(8, 6, 0);
    image.SetClipRect(4, 4, 6, 6);  // spans ignore it
    // The row comes first, then the two columns: this covers columns 0 to 2 of row 5 once the part
    // left of the image is cut off.
    image.HLine(5, -10, 3, kInk, 255);
    // Rows -1 and 6 lie just outside the six rows, so this call and the next must leave no trace.
    image.HLine(-1, 0, 8, kInk, 255);
    image.HLine(6, 0, 8, kInk, 255);
    image.HLine(0, -5, 0, kInk, 255);  // x2 is excluded
    image.HLine(0, 8, 20, kInk, 255);
    image.HLine(0, 5, 2, kInk, 255);  // reversed
    // The unclipped length is 2^32 - 1, which does not fit in 32 signed bits, so the ends have to
    // be clipped before a length is taken from them.
    image.HLine(2, INT_MIN, INT_MAX, kInk, 255);
    image.HLine(3, 6, 7, kInk, 2);  // alpha below 4 leaves the pixels as they were
    image.HLine(1, 1, 3, kInk, 128);
    EXPECT_EQ(Render(image, 0),
              "........\n"
              ".##.....\n"
              "########\n"
              "........\n"
              "........\n"
              "###.....\n");
    // The text only shows that the pixel changed, so the blended value is checked separately.
    EXPECT_EQ(At(image, 1, 1), kHalfInk);
}

TEST(SpanTest, VLineClipsToTheImageBoundsOnly) {
    Image image = MakeImage(6, 8, 0);
    image.SetClipRect(4, 4, 6, 6);
    // The column comes first, then the two rows, with the second row excluded: this covers rows 0
    // to 2 of column 5.
    image.VLine(5, -10, 3, kInk, 255);
    image.VLine(-1, 0, 8, kInk, 255);
    image.VLine(6, 0, 8, kInk, 255);
    image.VLine(0, 8, 20, kInk, 255);
    image.VLine(0, 5, 2, kInk, 255);
    // As with the horizontal span, the distance between the ends overflows a 32-bit int unless
    // they are clipped first.
    image.VLine(2, INT_MIN, INT_MAX, kInk, 255);
    image.VLine(1, 1, 3, kInk, 128);
    EXPECT_EQ(Render(image, 0),
              "..#..#\n"
              ".##..#\n"
              ".##..#\n"
              "..#...\n"
              "..#...\n"
              "..#...\n"
              "..#...\n"
              "..#...\n");
    EXPECT_EQ(At(image, 1, 2), kHalfInk);
}

TEST(FrameRectTest, OutlinesAndDegenerateFrames) {
    Image image = MakeImage(8, 6, 0);
    image.SetClipRect(0, 0, 1, 1);  // outlines are spans: the clip does not limit them
    // Right and bottom are excluded, so the outline runs through columns 1 and 5 and rows 1 and 4.
    image.FrameRect(1, 1, 6, 5, kInk, 255);
    image.FrameRect(7, 0, 8, 6, kInk, 255);  // one column wide
    image.FrameRect(8, 0, 9, 6, kInk, 255);  // right of the image
    image.FrameRect(0, 0, 0, 6, kInk, 255);  // right < 1
    EXPECT_EQ(Render(image, 0),
              ".......#\n"
              ".#####.#\n"
              ".#...#.#\n"
              ".#...#.#\n"
              ".#####.#\n"
              ".......#\n");

    // A single pixel gets both horizontal spans: translucent, it is blended twice.
    Image pixel = MakeImage(2, 2, 0);
    // Top and bottom edge fall on the same row. The first blend takes red from 0 to 15 and the
    // second to 23, while green goes to 31 and then 47, which together make 0xBDF7. A third blend
    // from the vertical sides would be brighter still.
    pixel.FrameRect(0, 0, 1, 1, kInk, 128);
    EXPECT_EQ(At(pixel, 0, 0), 0xBDF7);  // 0x7BEF, then halfway again towards white
    EXPECT_EQ(CountChanged(pixel, 0), 1);
}

// ---- Lines ----

// The walk exactly as the game has always drawn its lines, step by step, with 64-bit
// arithmetic and a plain per-point clip test.
void ReferenceLine(Image& image, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t colour) {
    // The distances are doubled so that the half step in the starting error stays a whole number.
    // In 64 bits even the distance from INT_MIN to INT_MAX can be doubled without overflow.
    const int64_t dx2 = 2 * std::llabs(x2 - x1), dy2 = 2 * std::llabs(y2 - y1);
    const int64_t sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    int64_t x = x1, y = y1;
    auto plot = [&] {
        if (x >= image.clipLeft && x < image.clipRight && y >= image.clipTop && y < image.clipBottom)
            image.pixels[y * image.width + x] = colour;
    };
    // Only a strictly longer x distance takes this branch. An exact diagonal goes through the
    // y-major loop below, and so does a line whose two ends are equal.
    if (dx2 > dy2) {
        // From (4, 2) to (0, 0), dx2 is 8, dy2 is 4 and the error starts at 0. An error of zero
        // already moves y, so the points are (4, 2), (3, 1), (2, 1) and (1, 0).
        int64_t err = dy2 - (dx2 >> 1);
        // The loop stops on reaching x2 before plotting it, which leaves the end point out.
        while (x != x2) {
            plot();
            if (err >= 0) {
                err -= dx2;
                y += sy;
            }
            x += sx;
            err += dy2;
        }
    } else {
        // The same walk with the axes swapped. If both ends are equal the loop condition fails at
        // once and nothing is plotted.
        int64_t err = dx2 - (dy2 >> 1);
        while (y != y2) {
            plot();
            if (err >= 0) {
                err -= dy2;
                x += sx;
            }
            y += sy;
            err += dx2;
        }
    }
}

TEST(DrawLineTest, EndPointIsExcluded) {
    Image image = MakeImage(5, 3, 0);
    image.DrawLine(0, 0, 3, 0, kInk);
    image.DrawLine(4, 2, 4, 2, kInk);  // a line to its own start plots nothing
    EXPECT_EQ(Render(image, 0), "###..\n.....\n.....\n");
    image.DrawLine(4, 2, 0, 0, kInk);  // x-major, going left and up
    Image reference = MakeImage(5, 3, 0);
    // Both lines are drawn again by the reference, in the same directions, because swapping the
    // ends would leave out a different point.
    ReferenceLine(reference, 0, 0, 3, 0, kInk);
    ReferenceLine(reference, 4, 2, 0, 0, kInk);
    EXPECT_EQ(Render(image, 0), Render(reference, 0));
}

TEST(DrawLineTest, MatchesTheStepwiseWalkAcrossTheClipRectangle) {
    ResetRandom();
    for (int i = 0; i < 4000; ++i) {
        // Mostly short lines around a 40 x 30 image with a clip rectangle, some far-reaching ones.
        const int32_t range = i % 10 == 0 ? 200000 : 160;
        // Values fall within -60 to 99 for the short range and within -99980 to 100019 for the
        // long one, so both ends are often outside the clip rectangle while the line may still
        // cross it.
        auto coordinate = [range] { return Random() % range - range / 2 + 20; };
        // The four draws happen in this order, because each declarator is completed before the
        // next one starts.
        const int32_t x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
        Image image = MakeImage(40, 30, 0);
        Image reference = MakeImage(40, 30, 0);
        image.SetClipRect(3, 2, 35, 27);
        // The reference reads its clip bounds from the image it draws on, so both images need the
        // same rectangle.
        reference.SetClipRect(3, 2, 35, 27);
        image.DrawLine(x1, y1, x2, y2, kInk);
        ReferenceLine(reference, x1, y1, x2, y2, kInk);
        ASSERT_EQ(Render(image, 0), Render(reference, 0)) << x1 << "," << y1 << " -> " << x2 << "," << y2;
    }
}

TEST(DrawLineTest, FarOutEndsDrawTheirVisiblePart) {
    Image image = MakeImage(40, 30, 0);
    image.SetClipRect(3, 2, 35, 27);
    // Taken point by point this would be more than four billion steps, and the distance between
    // the ends does not fit in a 32-bit int.
    image.DrawLine(INT_MIN, 5, INT_MAX, 5, kInk);
    // Both distances are equal, so x equals y at each point, also when walking from the high end
    // to the low one.
    image.DrawLine(INT_MAX, INT_MAX, INT_MIN, INT_MIN, kInk);
    // y-major over 2^32 rows: the column has moved by 3 of its 5 steps by the time it crosses the
    // image.
    image.DrawLine(0, INT_MIN, 5, INT_MAX, kInk);
    for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
            const bool inClip = x >= 3 && x < 35 && y >= 2 && y < 27;
            // The column of the steep line changes at 1/10, 3/10, 5/10, 7/10 and 9/10 of the way.
            // The halfway change follows row -1, so the line stands on column 3 from row 0 on and
            // does not move again within the image. Column 3 is also the first one inside the clip
            // rectangle.
            const bool onLine = y == 5 || x == y || x == 3;
            EXPECT_EQ(At(image, x, y), inClip && onLine ? kInk : 0) << x << "," << y;
        }
    }
}

// ---- Circles ----

TEST(CircleTest, OutlineOfRadiusThree) {
    // Centre 3 and radius 3 reach from 0 to 6, so the circle just fits and touches all four edges.
    Image image = MakeImage(7, 7, 0);
    image.DrawCircle(3, 3, 3, kInk, 255);
    // Also serves as a lookup table below: each row is seven characters and a line break, hence
    // the index y * 8 + x.
    const char* const kRing =
        "..###..\n"
        ".#...#.\n"
        "#.....#\n"
        "#.....#\n"
        "#.....#\n"
        ".#...#.\n"
        "..###..\n";
    EXPECT_EQ(Render(image, 0), kRing);

    // Partly outside the clip rectangle the same points go through the per-point path, each once.
    Image clipped = MakeImage(7, 7, 0);
    clipped.SetClipRect(0, 0, 5, 7);
    // Half alpha shows repeated points, since a pixel plotted twice would be 0xBDF7 instead of
    // kHalfInk.
    clipped.DrawCircle(3, 3, 3, kInk, 128);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(At(clipped, x, y), x < 5 && kRing[y * 8 + x] == '#' ? kHalfInk : 0) << x << "," << y;

    Image single = MakeImage(3, 3, 0);
    // A radius of 0 plots the centre, and a negative radius plots nothing.
    single.DrawCircle(1, 1, 0, kInk, 255);
    single.DrawCircle(1, 1, -4, kInk, 255);
    // The centre plus the radius exceeds INT_MAX, so the bounds cannot be worked out in 32-bit
    // arithmetic.
    single.DrawCircle(INT_MAX, INT_MAX, 1000, kInk, 255);  // far away: gone at once
    single.DrawCircle(-1000000000, 1, 1000, kInk, 255);
    EXPECT_EQ(Render(single, 0), "...\n.#.\n...\n");
}

TEST(CircleTest, DiscOfRadiusThreeIgnoresTheClipRectangle) {
    Image image = MakeImage(7, 7, 0);
    image.SetClipRect(0, 0, 1, 1);
    // The rows are 3, 5, 7, 7, 7, 5 and 3 pixels wide: each spans the ring of the same radius from
    // its left edge to its right edge.
    image.FillCircle(3, 3, 3, kInk, 255);
    EXPECT_EQ(Render(image, 0),
              "..###..\n"
              ".#####.\n"
              "#######\n"
              "#######\n"
              "#######\n"
              ".#####.\n"
              "..###..\n");
    Image corner = MakeImage(7, 7, 0);
    // Only the lower right quarter is on the image. The rows reach 3, 3, 2 and 1 columns past the
    // centre, which gives 4, 4, 3 and 2 pixels.
    corner.FillCircle(0, 0, 3, kInk, 255);
    corner.FillCircle(1, 6, 0, kInk, 255);  // radius 0: the centre only
    corner.FillCircle(6, 6, -1, kInk, 255);
    // The right and bottom edges are at INT_MIN + INT_MAX = -1, one pixel short of the image,
    // while the left and top edges lie below the 32-bit range.
    corner.FillCircle(INT_MIN, INT_MIN, INT_MAX, kInk, 255);  // its square ends before the image
    EXPECT_EQ(Render(corner, 0),
              "####...\n"
              "####...\n"
              "###....\n"
              "##.....\n"
              ".......\n"
              ".......\n"
              ".#.....\n");
}

TEST(CircleTest, TranslucentDiscsBlendEveryPixelOnce) {
    for (int32_t r = 0; r <= 24; ++r) {
        // Even radius 24 covers only columns 1 to 49 and rows 2 to 50, so the image edge cuts
        // nothing off and the symmetry checks hold for each radius.
        Image image = MakeImage(52, 52, 0);
        image.FillCircle(25, 26, r, kInk, 128);
        int drawn = 0;
        for (int32_t i = 0; i < 52 * 52; ++i) {
            // Overlapping spans would blend a pixel twice and produce a third value.
            ASSERT_TRUE(image.pixels[i] == 0 || image.pixels[i] == kHalfInk) << "radius " << r;
            drawn += image.pixels[i] != 0;
        }
        // Every row of the disc is one unbroken, centred span.
        for (int32_t y = 0; y < 52; ++y) {
            int first = -1, last = -1;
            for (int32_t x = 0; x < 52; ++x) {
                if (At(image, x, y) == 0) continue;
                if (first < 0) first = x;
                last = x;
            }
            // Rows without ink lie outside the disc and have no span to check.
            if (first < 0) continue;
            int inRow = 0;
            for (int32_t x = 0; x < 52; ++x) inRow += At(image, x, y) != 0;
            // As many pixels as the distance from first to last means that the row has no gap.
            EXPECT_EQ(inRow, last - first + 1) << "radius " << r << " row " << y;
            // The span must reach equally far on both sides of the centre column 25.
            EXPECT_EQ(25 - first, last - 25) << "radius " << r << " row " << y;
        }
        // Rows without ink are skipped above, so an empty image would pass those checks. This one
        // requires at least a pixel, even at radius 0.
        EXPECT_GE(drawn, 1);
    }
}

// ---- Quadrilaterals ----

TEST(FillQuadTest, ClockwiseSquareFillsItsHalfOpenArea) {
    // Clockwise as seen on screen, where y grows downward: right along the top, down, left, then
    // up.
    const int32_t square[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int start = 0; start < 4; ++start) {  // any vertex may come first
        const int32_t* v[4];
        for (int i = 0; i < 4; ++i) v[i] = square[(start + i) % 4];
        Image image = MakeImage(12, 12, 0);
        image.SetClipRect(0, 0, 1, 1);  // spans: the clip does not limit them
        image.FillQuad(v[0][0], v[0][1], v[1][0], v[1][1], v[2][0], v[2][1], v[3][0], v[3][1], kInk, 255);
        // 10 by 10 pixels, with column 10 and row 10 left out. The image is 12 by 12, so a fill
        // that included them would raise the count.
        EXPECT_EQ(CountChanged(image, 0), 100) << start;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) ASSERT_EQ(At(image, x, y), kInk) << start;

        // The same four vertices in the opposite order draw nothing, so callers have to pass them
        // clockwise.
        Image reversed = MakeImage(12, 12, 0);
        reversed.FillQuad(v[3][0], v[3][1], v[2][0], v[2][1], v[1][0], v[1][1], v[0][0], v[0][1], kInk, 255);
        EXPECT_EQ(CountChanged(reversed, 0), 0) << "counter-clockwise from " << start;
    }
}

TEST(FillQuadTest, DiamondAndTriangle) {
    Image diamond = MakeImage(10, 11, 0);
    // In the upper half row y spans from 5 - y up to but not including 5 + y, so row 2 has columns
    // 3 to 6. Row 0 has no width at the top vertex, and row 10 is the excluded bottom.
    diamond.FillQuad(5, 0, 10, 5, 5, 10, 0, 5, kInk, 128);
    EXPECT_EQ(Render(diamond, 0),
              "..........\n"
              "....##....\n"
              "...####...\n"
              "..######..\n"
              ".########.\n"
              "##########\n"
              ".########.\n"
              "..######..\n"
              "...####...\n"
              "....##....\n"
              "..........\n");
    // The left and right halves must not overlap either: a column blended twice would not be
    // kHalfInk.
    for (int i = 0; i < 110; ++i) ASSERT_TRUE(diamond.pixels[i] == 0 || diamond.pixels[i] == kHalfInk);

    Image triangle = MakeImage(9, 9, 0);
    // The slanted edge runs from (8, 0) to (0, 8), so row y holds 8 - y pixels and row 8 none. The
    // repeated vertex adds an edge of no length, which must not disturb the others.
    triangle.FillQuad(0, 0, 8, 0, 0, 8, 0, 8, kInk, 255);  // a repeated vertex
    EXPECT_EQ(Render(triangle, 0),
              "########.\n"
              "#######..\n"
              "######...\n"
              "#####....\n"
              "####.....\n"
              "###......\n"
              "##.......\n"
              "#........\n"
              ".........\n");
}

TEST(FillQuadTest, PartlyOffTheImage) {
    Image image = MakeImage(10, 8, 0);
    // Five of the ten rows lie above the image. The remaining rows 0 to 4 must still have their
    // full width, columns 2 to 7.
    image.FillQuad(2, -5, 8, -5, 8, 5, 2, 5, kInk, 255);        // above
    image.FillQuad(-20, 6, 3, 6, 3, 100, -20, 100, kInk, 255);  // left and below
    image.FillQuad(8, 6, 30, 6, 30, 7, 8, 7, kInk, 255);        // right
    EXPECT_EQ(Render(image, 0),
              "..######..\n"
              "..######..\n"
              "..######..\n"
              "..######..\n"
              "..######..\n"
              "..........\n"
              "###.....##\n"
              "###.......\n");
}

TEST(FillQuadTest, DegenerateAndFarOutVerticesEnd) {
    const struct {
        const char* name;
        // Four vertices as x, y pairs, in the order in which FillQuad takes them.
        int32_t v[8];
        // A value of -1 leaves the count unchecked, as for the bow tie and the concave shape:
        // there the test only needs the call to return.
        int expectedPixels;
    } cases[] = {
        {"one point four times", {3, 3, 3, 3, 3, 3, 3, 3}, 0},
        {"collinear", {0, 0, 5, 5, 10, 10, 5, 5}, 0},
        {"flat", {0, 3, 10, 3, 10, 3, 0, 3}, 0},
        {"two points", {0, 0, 10, 10, 0, 0, 10, 10}, 0},
        {"square", {0, 0, 10, 0, 10, 10, 0, 10}, 100},
        {"wholly below", {0, 100, 10, 100, 10, 110, 0, 110}, 0},
        {"wholly far above", {0, INT_MIN, 10, INT_MIN, 10, INT_MIN + 10, 0, INT_MIN + 10}, 0},
        {"covering everything", {INT_MIN, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX}, 144},
        {"needle through the image", {INT_MIN, -1, INT_MAX, 0, INT_MAX, 1, INT_MIN, 2}, 24},
        {"bow tie", {0, 0, 10, 10, 10, 0, 0, 10}, -1},
        {"concave", {0, 0, 10, 0, 2, 2, 0, 10}, -1},
    };
    // The covering square fills all 12 * 12 = 144 pixels. The needle spans rows -1 to 1, of which
    // rows 0 and 1 are on the image at full width, giving 24. Its edges move by almost 2^32
    // columns within a single row, so edge steps do not fit in 32 bits.
    for (const auto& c : cases) {
        Image image = MakeImage(12, 12, 0);
        const int32_t* v = c.v;
        image.FillQuad(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], kInk, 255);
        image.FillQuad(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], 0x1234, 0);  // alpha 0: nothing
        if (c.expectedPixels >= 0) {
            EXPECT_EQ(CountChanged(image, 0), c.expectedPixels) << c.name;
        }
    }
}

}  // namespace
