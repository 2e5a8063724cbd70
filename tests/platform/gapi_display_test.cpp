// The direct display against a fake frame buffer: every placement pixel by pixel, the rectangle
// and its widening, the changed-pixel test, the overrides, and that nothing is ever written
// outside the frame, the back buffer's shadow or the library's buffer.
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/gapi_display.h"
#include "tests/platform/platform_fixture.h"

namespace {

constexpr uint16_t kSentinel = 0xFFFF;  // no back-buffer pixel has this value
constexpr uint16_t kShadowGuard = 0xABCD;
constexpr int kShadowGuardPixels = 64;

// A back buffer whose every pixel is distinct and non-zero, and a shadow with guard pixels after
// it.
struct Images {
    int W, H;
    std::vector<uint16_t> pixels;
    std::vector<uint16_t> shadow;

    Images(int width, int height)
        : W(width), H(height), pixels(width * height), shadow(width * height + kShadowGuardPixels, kShadowGuard) {
        for (int i = 0; i < W * H; ++i) pixels[i] = static_cast<uint16_t>(i + 1);
        std::fill(shadow.begin(), shadow.begin() + W * H, 0);
    }
    uint16_t At(int x, int y) const { return pixels[y * W + x]; }
    bool ShadowGuardIntact() const {
        for (int i = W * H; i < static_cast<int>(shadow.size()); ++i)
            if (shadow[i] != kShadowGuard) return false;
        return true;
    }
    bool ShadowMatches() const { return std::equal(pixels.begin(), pixels.end(), shadow.begin()); }
};

enum class Layout { Rows, Across };  // rows of pixels one after another, or stored across

const char* Name(Layout layout) { return layout == Layout::Rows ? "rows" : "across"; }

// Where back-buffer pixel (x, y) belongs on a frame of fw by fh, by shape and flip.
Point Placement(bool turned, bool flip, int x, int y, int fw, int fh) {
    if (!turned) return flip ? Point{fw - 1 - x, fh - 1 - y} : Point{x, y};
    return flip ? Point{fw - 1 - y, x} : Point{y, fh - 1 - x};
}

class GapiDisplayTest : public PlatformTest {
protected:
    // Lays the fake frame out as the back buffer's shape (or turned) and opens the display.
    void OpenOn(int W, int H, bool turned, Layout layout) {
        const uint32_t fw = turned ? H : W, fh = turned ? W : H;
        if (layout == Layout::Rows) frameBuffer.SetUpright(fw, fh);
        else frameBuffer.SetAcross(fw, fh);
        ASSERT_TRUE(display.Open(7));
    }
    bool Present(Images& images, uint32_t flags, bool withShadow, int left = -1, int top = -1, int right = -1,
                 int bottom = -1) {
        return display.Present(images.pixels.data(), images.W, images.H, flags, left, top, right, bottom,
                               withShadow ? images.shadow.data() : nullptr);
    }
    // A display as constructed, for cases that must not inherit the last one's fields.
    void Renew() {
        display.~GapiDisplay();
        new (&display) GapiDisplay();
    }
    int FrameWidth() const { return static_cast<int>(frameBuffer.properties.cxWidth); }
    int FrameHeight() const { return static_cast<int>(frameBuffer.properties.cyHeight); }

    // Every back-buffer pixel inside columns [left, right) and rows [top, bottom) is at its place;
    // every other frame pixel still holds the sentinel.
    void ExpectWritten(const Images& images, bool turned, bool flip, int left, int top, int right, int bottom) {
        int wrong = 0;
        for (int y = 0; y < images.H; ++y) {
            for (int x = 0; x < images.W; ++x) {
                const Point p = Placement(turned, flip, x, y, FrameWidth(), FrameHeight());
                const bool inside = x >= left && x < right && y >= top && y < bottom;
                const uint16_t expected = inside ? images.At(x, y) : kSentinel;
                if (frameBuffer.Pixel(p.x, p.y) != expected && wrong++ < 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") at frame (" << p.x << ", " << p.y << ")";
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_TRUE(frameBuffer.OutsideUntouched());
    }

    GapiDisplay display;
};

TEST_F(GapiDisplayTest, EveryPlacementPutsEachPixelInItsPlace) {
    const uint32_t loops[] = {0, PresentFlag::PerPixel, PresentFlag::PlainCopy};
    const int sizes[][2] = {{20, 12}, {21, 11}};  // even and odd widths
    for (const auto& size : sizes)
        for (bool turned : {false, true})
            for (Layout layout : {Layout::Rows, Layout::Across})
                for (uint32_t loop : loops)
                    for (bool flip : {false, true})
                        for (bool withShadow : {false, true}) {
                            SCOPED_TRACE(testing::Message()
                                         << size[0] << "x" << size[1] << (turned ? " turned " : " same ")
                                         << Name(layout) << " loop " << loop << (flip ? " flip" : "")
                                         << (withShadow ? " shadow" : ""));
                            Renew();
                            OpenOn(size[0], size[1], turned, layout);
                            frameBuffer.Fill(kSentinel);
                            Images images(size[0], size[1]);
                            const uint32_t flags = loop | (flip ? PresentFlag::Flip : 0);
                            const int begins = frameBuffer.calls.beginDraw, ends = frameBuffer.calls.endDraw;
                            EXPECT_TRUE(Present(images, flags, withShadow));
                            ExpectWritten(images, turned, flip, 0, 0, images.W, images.H);
                            EXPECT_EQ(frameBuffer.calls.beginDraw - begins, 1);
                            EXPECT_EQ(frameBuffer.calls.endDraw - ends, 1);
                            if (withShadow) {
                                EXPECT_TRUE(images.ShadowMatches());
                            }
                            EXPECT_TRUE(images.ShadowGuardIntact());
                        }
}

// Which columns a rectangle really covers: the pair loops start and end on even columns, the
// straight row copies (no flip, no compare, a frame stored the plain way for its shape) and the
// per-pixel loops copy the rectangle as given.
TEST_F(GapiDisplayTest, RectangleIsWidenedOnlyForPixelPairs) {
    struct Case {
        const char* name;
        int W, H;
        bool turned;
        Layout layout;
        uint32_t flags;
        bool shadow;
        int left, top, right, bottom;
        int coveredLeft, coveredRight;
    };
    const Case cases[] = {
        {"straight rows", 20, 12, false, Layout::Rows, 0, false, 3, 2, 9, 7, 3, 9},
        {"straight turned rows", 20, 12, true, Layout::Across, 0, false, 3, 2, 9, 7, 3, 9},
        {"pairs, flipped", 20, 12, false, Layout::Rows, PresentFlag::Flip, false, 3, 2, 9, 7, 2, 10},
        {"pairs, compared", 20, 12, false, Layout::Rows, 0, true, 3, 2, 9, 7, 2, 10},
        {"pairs, stored across", 20, 12, false, Layout::Across, 0, false, 3, 2, 9, 7, 2, 10},
        {"pairs, turned", 20, 12, true, Layout::Rows, 0, false, 3, 2, 9, 7, 2, 10},
        {"pairs, turned and flipped", 20, 12, true, Layout::Across, PresentFlag::Flip, false, 3, 2, 9, 7, 2, 10},
        {"per pixel", 20, 12, false, Layout::Across, PresentFlag::PerPixel, true, 3, 2, 9, 7, 3, 9},
        {"per pixel, turned and flipped", 20, 12, true, Layout::Rows, PresentFlag::PerPixel | PresentFlag::Flip, false,
         3, 2, 9, 7, 3, 9},
        {"pairs up to an odd edge", 21, 11, false, Layout::Across, 0, true, 3, 0, -1, -1, 2, 21},
        {"pairs, odd edge, turned", 21, 11, true, Layout::Rows, PresentFlag::Flip, false, 4, 1, 21, 10, 4, 21},
        {"the device screen", 640, 480, true, Layout::Rows, 0, false, 63, 10, 577, 12, 62, 578},
        {"whole-image flag", 20, 12, false, Layout::Across, PresentFlag::WholeImage, false, 3, 2, 9, 7, 0, 20},
        {"edges clamped", 20, 12, false, Layout::Across, PresentFlag::PerPixel, false, -7, -3, 99, 50, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renew();
        OpenOn(c.W, c.H, c.turned, c.layout);
        frameBuffer.Fill(kSentinel);
        Images images(c.W, c.H);
        EXPECT_TRUE(Present(images, c.flags, c.shadow, c.left, c.top, c.right, c.bottom));
        const bool whole = c.flags & PresentFlag::WholeImage;
        const int top = whole || c.top < 0 ? 0 : c.top;
        const int bottom = whole || c.bottom < 0 || c.bottom > c.H ? c.H : c.bottom;
        ExpectWritten(images, c.turned, (c.flags & PresentFlag::Flip) != 0, c.coveredLeft, top, c.coveredRight, bottom);
        EXPECT_TRUE(images.ShadowGuardIntact());
    }
}

// The plain walk keeps the rectangle in place on the frame; flipped, it is turned round within it.
TEST_F(GapiDisplayTest, PlainCopyWritesTheRectangleInPlace) {
    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip);
        display.Unload();
        OpenOn(20, 12, false, Layout::Across);
        frameBuffer.Fill(kSentinel);
        Images images(20, 12);
        const uint32_t flags = PresentFlag::PlainCopy | (flip ? PresentFlag::Flip : 0);
        EXPECT_TRUE(Present(images, flags, true, 3, 2, 9, 7));
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x) {
                const bool inside = x >= 3 && x < 9 && y >= 2 && y < 7;
                const uint16_t expected = !inside ? kSentinel
                                          : flip  ? images.At(3 + 8 - x, 2 + 6 - y)
                                                  : images.At(x, y);
                EXPECT_EQ(frameBuffer.Pixel(x, y), expected) << x << "," << y;
            }
        EXPECT_TRUE(frameBuffer.OutsideUntouched());
    }
}

TEST_F(GapiDisplayTest, UnchangedPixelsAreNotWrittenAgain) {
    struct Case {
        const char* name;
        uint32_t flags;
        int rewrittenAfterOneChange;
    };
    const Case cases[] = {
        {"pairs", 0, 2},
        {"pairs, flipped", PresentFlag::Flip, 2},
        {"per pixel", PresentFlag::PerPixel, 1},
        {"plain", PresentFlag::PlainCopy, 1},
        {"no compare", PresentFlag::NoCompare, 20 * 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        display.Unload();
        OpenOn(20, 12, false, Layout::Across);
        Images images(20, 12);
        ASSERT_TRUE(Present(images, c.flags, true));
        frameBuffer.Fill(kSentinel);
        ASSERT_TRUE(Present(images, c.flags, true));
        const bool compares = (c.flags & PresentFlag::NoCompare) == 0;
        EXPECT_EQ(frameBuffer.CountDifferentFrom(kSentinel), compares ? 0 : 20 * 12);

        frameBuffer.Fill(kSentinel);
        images.pixels[3 * 20 + 5] = 0x1234;
        ASSERT_TRUE(Present(images, c.flags, true));
        EXPECT_EQ(frameBuffer.CountDifferentFrom(kSentinel), c.rewrittenAfterOneChange);
        const Point p = Placement(false, (c.flags & PresentFlag::Flip) != 0, 5, 3, FrameWidth(), FrameHeight());
        EXPECT_EQ(frameBuffer.Pixel(p.x, p.y), 0x1234);
        if (compares) {
            EXPECT_TRUE(images.ShadowMatches());
        }
    }
}

// The library hears which part of a frame stored in rows changed: all of a frame without the test,
// nothing of an unchanged one, and a small area around a changed pixel, in every placement.
TEST_F(GapiDisplayTest, TheChangedPartIsMarkedForTheLibrary) {
    for (bool turned : {false, true})
        for (bool flip : {false, true}) {
            SCOPED_TRACE(testing::Message() << (turned ? "turned" : "same") << (flip ? " flip" : ""));
            Renew();
            OpenOn(40, 24, turned, Layout::Rows);
            Images images(40, 24);
            const uint32_t flags = flip ? PresentFlag::Flip : 0;
            const int marks = frameBuffer.calls.markChanged;
            ASSERT_TRUE(Present(images, flags | PresentFlag::NoCompare, true));
            const auto& marked = frameBuffer.markedChange;
            EXPECT_EQ(frameBuffer.calls.markChanged - marks, 1);
            EXPECT_EQ(marked.left, 0);
            EXPECT_EQ(marked.top, 0);
            EXPECT_EQ(marked.right, FrameWidth());
            EXPECT_EQ(marked.bottom, FrameHeight());

            ASSERT_TRUE(Present(images, flags, true));  // the shadow learns the frame
            ASSERT_TRUE(Present(images, flags, true));
            EXPECT_TRUE(marked.left >= marked.right || marked.top >= marked.bottom) << "nothing changed";

            images.pixels[13 * 40 + 27] = 0x1234;
            ASSERT_TRUE(Present(images, flags, true));
            const Point p = Placement(turned, flip, 27, 13, FrameWidth(), FrameHeight());
            EXPECT_TRUE(p.x >= marked.left && p.x < marked.right && p.y >= marked.top && p.y < marked.bottom);
            EXPECT_LE((marked.right - marked.left) * (marked.bottom - marked.top), turned ? 64 : 40);
            EXPECT_GE(marked.left, 0);
            EXPECT_GE(marked.top, 0);
            EXPECT_LE(marked.right, FrameWidth());
            EXPECT_LE(marked.bottom, FrameHeight());
        }
}

// Where the library shows the frame turned straight back, the picture goes to it unturned. A run
// of presents (whole frames, rectangles with odd edges, a few changed pixels, every pixel changed,
// nothing changed) must leave in it exactly the picture that the frame shows after the same run,
// keep the same shadow, mark every change and leave the frame alone: in every placement and size,
// with and without the changed-pixel test.
TEST_F(GapiDisplayTest, UprightDrawsShowWhatTheFrameShows) {
    struct Step {
        int left, top, right, bottom;  // the rectangle, -1 for the image's edge
        int changes;                   // pixels changed before the present; -1: every pixel
        bool scribble;                 // the screen loses its picture first (what the test does not write stays)
    };
    const Step steps[] = {{-1, -1, -1, -1, 0, false}, {-1, -1, -1, -1, 3, false}, {3, 2, 17, 9, 40, false},
                          {-1, -1, -1, -1, 0, false}, {0, 5, 21, 6, -1, false},   {-1, -1, -1, -1, -1, false},
                          {5, 0, 6, 11, 12, false},   {-1, -1, -1, -1, 1, true},  {-1, -1, -1, -1, 0, false}};
    const int sizes[][2] = {{20, 12}, {21, 11}};
    using sys::FramePlacement;
    for (const auto& size : sizes)
        for (bool turned : {false, true})
            for (bool flip : {false, true})
                for (bool withShadow : {false, true}) {
                    SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1] << (turned ? " turned" : " same")
                                                    << (flip ? " flip" : "") << (withShadow ? " shadow" : ""));
                    const int W = size[0], H = size[1];
                    const uint32_t flags = (flip ? PresentFlag::Flip : 0) | (withShadow ? 0 : PresentFlag::NoCompare);
                    // The frame road first: what the frame shows, read back upright, after each step.
                    std::vector<std::vector<uint16_t>> pictures, shadows;
                    for (bool upright : {false, true}) {
                        Renew();
                        OpenOn(W, H, turned, Layout::Rows);
                        frameBuffer.showsUpright = upright;
                        frameBuffer.uprightPlacement =
                            turned ? (flip ? FramePlacement::QuarterTurnBack : FramePlacement::QuarterTurn)
                                   : (flip ? FramePlacement::HalfTurn : FramePlacement::Same);
                        frameBuffer.upright.assign(static_cast<size_t>(W) * H, 0);  // the blank frame, upright
                        Images images(W, H);
                        uint32_t seed = 12345;
                        auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
                        std::vector<uint16_t> before(static_cast<size_t>(W) * H, 0);
                        uint16_t frameHolds = 0;
                        for (size_t i = 0; i < std::size(steps); ++i) {
                            SCOPED_TRACE(testing::Message() << (upright ? "upright" : "frame") << " step " << i);
                            const Step& step = steps[i];
                            if (step.changes < 0) {
                                for (uint16_t& p : images.pixels) p = static_cast<uint16_t>(p + 1);
                            }
                            for (int k = 0; k < step.changes; ++k)
                                images.pixels[next() % images.pixels.size()] = static_cast<uint16_t>(next() | 1);
                            if (step.scribble) {
                                frameBuffer.Fill(kSentinel);
                                std::fill(frameBuffer.upright.begin(), frameBuffer.upright.end(), kSentinel);
                                std::fill(before.begin(), before.end(), kSentinel);
                                frameHolds = kSentinel;
                            }
                            const int begins = frameBuffer.calls.beginDraw;
                            ASSERT_TRUE(Present(images, flags, true, step.left, step.top, step.right, step.bottom));
                            std::vector<uint16_t> picture(static_cast<size_t>(W) * H);
                            for (int y = 0; y < H; ++y)
                                for (int x = 0; x < W; ++x) {
                                    const Point p = Placement(turned, flip, x, y, FrameWidth(), FrameHeight());
                                    picture[y * W + x] = frameBuffer.Pixel(p.x, p.y);
                                }
                            if (!upright) {
                                pictures.push_back(picture);
                                shadows.push_back(images.shadow);
                                continue;
                            }
                            EXPECT_EQ(frameBuffer.calls.beginDraw, begins) << "the frame buffer was not asked for";
                            EXPECT_EQ(frameBuffer.CountDifferentFrom(frameHolds), 0) << "the frame is left alone";
                            EXPECT_EQ(frameBuffer.upright, pictures[i]);
                            EXPECT_EQ(images.shadow, shadows[i]);
                            const auto& m = frameBuffer.markedChange;
                            for (int y = 0; y < H; ++y)
                                for (int x = 0; x < W; ++x) {
                                    if (pictures[i][y * W + x] == before[y * W + x]) continue;
                                    const Point p = Placement(turned, flip, x, y, FrameWidth(), FrameHeight());
                                    EXPECT_TRUE(p.x >= m.left && p.x < m.right && p.y >= m.top && p.y < m.bottom)
                                        << "unmarked change at (" << x << ", " << y << ")";
                                }
                            before = pictures[i];
                        }
                    }
                }
}

TEST_F(GapiDisplayTest, EmptyOrForeignFramesReceiveNothingAndSucceed) {
    struct Case {
        const char* name;
        int frameWidth, frameHeight;
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {"frame of neither shape", 30, 30, -1, -1, -1, -1}, {"empty columns", 20, 12, 5, 0, 5, -1},
        {"inverted columns", 20, 12, 9, 0, 3, -1},          {"inverted rows", 20, 12, -1, 7, -1, 2},
        {"right of the image", 20, 12, 25, 0, 30, -1},      {"left of the image", 20, 12, -9, 0, 0, -1},
        {"below the image", 20, 12, 0, 12, 20, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t flags : {0u, PresentFlag::PerPixel, PresentFlag::PlainCopy, PresentFlag::Flip}) {
            display.Unload();
            frameBuffer.SetUpright(c.frameWidth, c.frameHeight);
            ASSERT_TRUE(display.Open(7));
            frameBuffer.Fill(kSentinel);
            Images images(20, 12);
            const int ends = frameBuffer.calls.endDraw;
            EXPECT_TRUE(Present(images, flags, true, c.left, c.top, c.right, c.bottom));
            EXPECT_EQ(frameBuffer.CountDifferentFrom(kSentinel), 0);
            EXPECT_TRUE(frameBuffer.OutsideUntouched());
            EXPECT_EQ(frameBuffer.calls.endDraw - ends, 1);  // the draw begun is ended
        }
    }
}

TEST_F(GapiDisplayTest, PresentNeedsAnOpenDisplayAndAFrameBuffer) {
    Images images(20, 12);
    EXPECT_FALSE(Present(images, 0, false));
    OpenOn(20, 12, false, Layout::Rows);
    frameBuffer.beginDrawReturnsNull = true;
    EXPECT_FALSE(Present(images, 0, false));
    EXPECT_EQ(frameBuffer.calls.endDraw, 0);
    frameBuffer.beginDrawReturnsNull = false;
    EXPECT_FALSE(display.Present(nullptr, 20, 12, 0, -1, -1, -1, -1, nullptr));
    EXPECT_FALSE(display.Open(7));  // already open
}

// ---- opening and overrides --------------------------------------------------------------------

TEST_F(GapiDisplayTest, OpenTakesGeometryAndKeysFromTheLibrary) {
    frameBuffer.dramAnswer = 1;
    ASSERT_TRUE(display.Open(7));
    EXPECT_EQ(display.open, 1);
    EXPECT_EQ(display.window, 7u);
    EXPECT_EQ(display.width, 480);
    EXPECT_EQ(display.height, 640);
    EXPECT_EQ(display.bpp, 16);
    EXPECT_EQ(display.isDramBuffer, 1);
    EXPECT_EQ(display.keys.vkLeft.vkCode, 37);
    EXPECT_EQ(display.keys.vkStart.vkCode, 134);
    EXPECT_EQ(display.overrideActive, 0);
    // The desktop never answers the raw frame-buffer query, so it is not asked again.
    EXPECT_EQ(display.useRawFrameBuffer, 0);

    display.Unload();
    EXPECT_EQ(display.GXBeginDraw, nullptr);
    EXPECT_EQ(display.properties.cxWidth, 0u);
    EXPECT_EQ(display.keys.vkLeft.vkCode, 0);
    EXPECT_EQ(display.library, nullptr);
}

TEST_F(GapiDisplayTest, LoadNeedsTheLibraryAndItsOpenEntry) {
    frameBuffer.SetInstalled(false);
    EXPECT_FALSE(display.Load());
    EXPECT_FALSE(display.Open(7));
    frameBuffer.SetInstalled(true);
    frameBuffer.table.OpenDisplay = nullptr;
    EXPECT_FALSE(display.Load());
}

TEST_F(GapiDisplayTest, RawQueryIsConsideredFromVersion421) {
    struct Case {
        uint32_t major, minor;
        bool fails;
        uint8_t allow;
        uint8_t raw;
    };
    const Case cases[] = {
        {4, 20, false, 1, 0}, {4, 21, false, 1, 1}, {3, 99, false, 1, 0},
        {5, 0, false, 1, 1},  {6, 1, true, 1, 0},   {6, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor);
        machine.osVersion.major = c.major;
        machine.osVersion.minor = c.minor;
        machine.osVersionFails = c.fails;
        GapiDisplay fresh;
        fresh.allowRawFrameBuffer = c.allow;
        EXPECT_TRUE(fresh.Load());
        EXPECT_EQ(fresh.useRawFrameBuffer, c.raw);
    }
}

TEST_F(GapiDisplayTest, OpenFailuresTellThePlayer) {
    frameBuffer.openDisplayResult = 0;
    EXPECT_FALSE(display.Open(7));
    EXPECT_EQ(boxes.shown.size(), 1u);

    frameBuffer.openDisplayResult = 1;
    frameBuffer.properties.cBPP = 32;
    EXPECT_FALSE(display.Open(7));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "This application only supports 16 bit 565 color devices.");
    EXPECT_EQ(boxes.shown[1].caption, "Error");
    EXPECT_EQ(boxes.shown[1].owner, 7u);
    EXPECT_EQ(frameBuffer.calls.closeDisplay, 1);
    EXPECT_EQ(display.open, 0);
}

TEST_F(GapiDisplayTest, LastErrorBoxNamesTheErrorOrItsNumber) {
    errno = ENOENT;
    ShowLastErrorBox();
    errno = 0;
    ShowLastErrorBox();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, std::strerror(ENOENT));
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    EXPECT_EQ(boxes.shown[0].owner, sys::kNoWindow);
    EXPECT_EQ(boxes.shown[0].style, sys::mb::IconInformation | sys::mb::SetForeground);
    EXPECT_EQ(boxes.shown[1].text, "0x00000000\r\n0");
    EXPECT_EQ(boxes.shown[1].caption, "Generic Error");
}

// The key's mere presence is an override, but without values the library still supplies the
// pointer and the geometry.
TEST_F(GapiDisplayTest, EmptyRegistryKeyOverridesNothing) {
    WriteEngineKey();
    OpenOn(20, 12, true, Layout::Across);
    EXPECT_EQ(display.overrideActive, 1);
    EXPECT_EQ(display.overrideBuffer, 0u);
    EXPECT_EQ(display.width, 0);
    EXPECT_EQ(display.height, 0);
    EXPECT_EQ(display.bpp, 0);
    frameBuffer.Fill(kSentinel);
    Images images(20, 12);
    EXPECT_TRUE(Present(images, 0, false));
    ExpectWritten(images, true, false, 0, 0, 20, 12);
}

// Overridden sizes and pitches may lay the library's buffer out differently, but never reach
// beyond it: such a frame is refused, and nothing is written.
TEST_F(GapiDisplayTest, OverrideGeometryMustFitTheLibraryBuffer) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, uint32_t>> values;
        bool accepted;
    };
    const Case cases[] = {
        {"the buffer read across", {{"width", 12}, {"height", 20}, {"xpitch", 2}, {"ypitch", 24}}, true},
        {"too wide", {{"width", 40}}, false},
        {"too tall", {{"height", 13}}, false},
        {"rows too far apart", {{"ypitch", 42}}, false},
        {"walking backwards out", {{"xpitch", static_cast<uint32_t>(-2)}}, false},
        {"negative size", {{"width", static_cast<uint32_t>(-20)}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sys::MemoryRegistry caseRegistry;
        sys::ScopedService<sys::Registry> useCaseRegistry(caseRegistry);
        ASSERT_TRUE(caseRegistry.CreateKey(sys::RegistryRoot::LocalMachine, kEngineKey));
        for (const auto& [name, value] : c.values)
            ASSERT_TRUE(caseRegistry.WriteDword(sys::RegistryRoot::LocalMachine, kEngineKey, name, value));
        Renew();
        OpenOn(20, 12, false, Layout::Rows);
        frameBuffer.Fill(kSentinel);
        Images images(20, 12);
        const int ends = frameBuffer.calls.endDraw;
        EXPECT_EQ(Present(images, 0, true), c.accepted);
        EXPECT_EQ(frameBuffer.calls.endDraw - ends, 1);
        EXPECT_TRUE(frameBuffer.OutsideUntouched());
        if (c.accepted) {
            // Read as a 12 by 20 frame in rows of 12: the picture arrives turned.
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 20; ++x) {
                    const Point p = Placement(true, false, x, y, 12, 20);
                    EXPECT_EQ(frameBuffer.Origin()[p.y * 12 + p.x], images.At(x, y));
                }
        } else {
            EXPECT_EQ(frameBuffer.CountDifferentFrom(kSentinel), 0);
        }
    }
}

// A frame-buffer address from the registry is kept but never written to: the library's pointer is.
TEST_F(GapiDisplayTest, RegistryBufferAddressIsNeverWritten) {
    WriteEngineKey({{"buffer", 0x1000},
                    {"begindraw", 0},
                    {"enddraw", 0},
                    {"width", 20},
                    {"height", 12},
                    {"xpitch", 2},
                    {"ypitch", 40}});
    OpenOn(20, 12, false, Layout::Rows);
    EXPECT_EQ(display.overrideBuffer, 0x1000u);
    frameBuffer.Fill(kSentinel);
    Images images(20, 12);
    EXPECT_TRUE(Present(images, PresentFlag::Flip, false));
    ExpectWritten(images, false, true, 0, 0, 20, 12);
    EXPECT_EQ(frameBuffer.calls.beginDraw, 1);
    EXPECT_EQ(frameBuffer.calls.endDraw, 1);
}

// The device table's one row: its address is kept, its layout is used where the library's
// buffer has room for it.
TEST_F(GapiDisplayTest, DeviceTableRowUsesTheLibraryPointer) {
    machine.oemInfo = "COMPAQ iPAQ H3800";
    frameBuffer.SetGeometry(240, 320, -640, 2);  // that device's own layout
    ASSERT_TRUE(display.Open(7));
    EXPECT_EQ(display.overrideActive, 1);
    EXPECT_EQ(display.overrideBuffer, 0xAC0755A0u);
    EXPECT_EQ(display.width, 240);
    EXPECT_EQ(display.height, 320);
    EXPECT_EQ(display.bpp, 16);
    EXPECT_EQ(display.xPitch, -640);
    EXPECT_EQ(display.yPitch, 2);
    frameBuffer.Fill(kSentinel);
    Images images(240, 320);
    EXPECT_TRUE(Present(images, 0, false));
    ExpectWritten(images, false, false, 0, 0, 240, 320);

    // On a library buffer of another layout the row's geometry does not fit and is refused.
    display.Unload();
    frameBuffer.SetUpright(240, 320);
    ASSERT_TRUE(display.Open(7));
    EXPECT_FALSE(Present(images, 0, false));
    EXPECT_TRUE(frameBuffer.OutsideUntouched());
}

}  // namespace
