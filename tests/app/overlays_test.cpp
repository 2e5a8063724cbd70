// The overlays: the music caption's text and when it shows, the frame-rate lines that follow their
// option, and the screen cache that follows the frame-comparison option.
#include "app/overlays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/app/front_end_fixture.h"
#include "tests/support/block_font.h"

namespace {

using front_end_test::FrontEndTest;

// Checks the overlays by their texts and by the state they leave behind. The caption's name and
// line come from plain functions that need no fixture. The other tests set the mode, options and
// timers of the shared app and gameState, call the App methods directly, and read the timer, the
// flags or the pixels afterwards. The back buffer has to exist before anything is drawn, and as
// the buffers and screen sizes are global, the tests free or restore them at the end.
TEST(MusicCaptionTest, ShowsTheBareNameAndTheTimes) {
    const struct {
        const char* file;
        const char* name;
    } names[] = {
        {"music\\Vori do Reza.oxm", "Vori do Reza"},
        {"Veziziri.it", "Veziziri"},
        {"music\\a.b\\c.d.it", "c.d"},
        {"music\\noextension", "noextension"},
        {"", ""},
        {nullptr, ""},
    };
    for (const auto& n : names) EXPECT_STREQ(MusicCaptionName(n.file).c_str(), n.name) << (n.file ? n.file : "null");

    // Cut to 60 characters before the extension goes: a point beyond them does not count.
    const std::string longName(70, 'x');
    EXPECT_EQ(MusicCaptionName((longName + ".it").c_str()).Length(), 60u);
    // The 73 characters are cut to 60, which leaves the fifty y, \".it\" and seven z. The point is
    // still inside, so everything from it on goes.
    EXPECT_STREQ(MusicCaptionName((std::string(50, 'y') + ".it" + std::string(20, 'z')).c_str()).c_str(),
                 std::string(50, 'y').c_str());

    char line[128];
    // The track index counts from zero, so 1 of 3 shows as 2/3. Times are in milliseconds: 75000
    // is 1:15 and 125000 is 2:05.
    FormatMusicCaption(line, sizeof line, "Music", 1, 3, 75000.0f, 125000.0f, "Duravuv");
    EXPECT_STREQ(line, "Music 2/3 - 1:15/2:05 - Duravuv");
    // Times are cut to whole seconds and not rounded: 999 gives 0:00 and 59999 gives 0:59.
    FormatMusicCaption(line, sizeof line, "%s%n", 0, 1, 999.0f, 59999.0f, "x");
    EXPECT_STREQ(line, "%s%n 1/1 - 0:00/0:59 - x") << "a language text is an argument here, never a format";
}

using OverlayTest = FrontEndTest;

TEST_F(OverlayTest, TheCaptionCountsDownInPlayOnly) {
    backBuffer.Create(64, 48);
    app.frameTime = 0.5f;
    app.musicInfoTime = 5.0f;
    app.mode = AppMode::TitleMenu;
    app.DrawMusicInfo();
    EXPECT_EQ(app.musicInfoTime, 5.0f);
    // Two draws of half a second each take the timer from 5 to 4; the title menu above left it
    // alone. These values are exact in binary, so they can be compared for equality.
    for (AppMode mode : {AppMode::Playing, AppMode::PauseMenu}) {
        app.mode = mode;
        app.DrawMusicInfo();
    }
    EXPECT_EQ(app.musicInfoTime, 4.0f);

    app.musicInfoTime = 0.0f;
    app.DrawMusicInfo();
    EXPECT_EQ(app.musicInfoTime, 0.0f) << "gone after its time";
    gameState.showMusicInfo = 1;
    app.DrawMusicInfo();
    // The timer goes on below zero while the option is on, which shows that the draw did not
    // return early as it did at 0.
    EXPECT_EQ(app.musicInfoTime, -0.5f) << "the option keeps it on";
    backBuffer.Free();
}

TEST_F(OverlayTest, TheScreenCacheFollowsTheCompareOption) {
    backBuffer.Create(32, 24);
    gameState.compareFrames = 1;
    app.fullRedraw = 0;
    app.refreshScreenCache = 0;
    // A newly made cache holds no earlier frame to compare with, so both redraw flags must go up
    // together with it.
    app.UpdateScreenCache();
    EXPECT_EQ(screenCache.width, 32);
    EXPECT_EQ(screenCache.height, 24);
    EXPECT_FALSE(screenCache.IsEmpty());
    EXPECT_EQ(app.fullRedraw, 1);
    EXPECT_EQ(app.refreshScreenCache, 1);

    app.fullRedraw = 0;
    app.refreshScreenCache = 0;
    uint16_t* pixels = screenCache.pixels;
    app.UpdateScreenCache();
    // The same pointer proves that the image was not allocated again; equal sizes alone would not.
    EXPECT_EQ(screenCache.pixels, pixels) << "the same size is kept";
    EXPECT_EQ(app.refreshScreenCache, 0);

    gameState.compareFrames = 0;
    app.UpdateScreenCache();
    EXPECT_TRUE(screenCache.IsEmpty());

    gameState.compareFrames = 1;
    app.UpdateScreenCache();
    // Comparing sizes is not enough to decide on a rebuild: the back buffer has not changed, but
    // the cache was freed in between.
    EXPECT_FALSE(screenCache.IsEmpty()) << "turned on again at the same size it comes back";
    EXPECT_EQ(app.fullRedraw, 1);
    EXPECT_EQ(app.refreshScreenCache, 1);
    screenCache.Free();
    backBuffer.Free();
}

// The characters of a line of the block font drawn with its top at (x, y), read back from their
// colours: a blank for a cell the font left untouched.
std::string ReadBlockLine(const Image& image, int32_t x, int32_t y, int32_t characters) {
    std::string line;
    // A start outside the image gives an empty line and the loop stops at the right edge, so a
    // wrong position fails the comparison and reads no pixel out of bounds.
    if (x < 0 || y < 0 || y >= image.height) return line;
    for (int32_t i = 0; i < characters && x + 4 * i < image.width; ++i) {
        // A character cell is four pixels wide, and its top left pixel is enough to tell the
        // character.
        const uint16_t colour = image.pixels[y * image.width + x + 4 * i];
        // A glyph's colour is the base colour plus its character code, so subtracting the base
        // gives the character back.
        line += colour == 0 ? ' ' : static_cast<char>(colour - test_font::GlyphColour(0));
    }
    return line;
}

TEST_F(OverlayTest, TheDebugLinesDrawOnlyWithTheOption) {
    BitmapFont& font = app.fonts[App::kTextFont];
    test_font::PaintBlockFont(font);
    // A failed ASSERT in the helper returns only from the helper, so the test has to stop itself,
    // here before any global is changed.
    ASSERT_FALSE(HasFatalFailure());
    const int32_t keptWidth = screenWidth, keptHeight = screenHeight;
    const float keptAreaWidth = playAreaWidth, keptAreaHeight = playAreaHeight;
    screenWidth = 320;
    screenHeight = 240;
    playAreaWidth = 320.0f;
    playAreaHeight = 240.0f;
    backBuffer.Create(320, 240);
    backBuffer.Fill(0);
    app.mode = AppMode::TitleMenu;
    app.frameRate = 7.0f;
    // Has to follow the new screen size, since the mapping depends on it: at this size the virtual
    // point (4, 2) falls on pixel (2, 1).
    const int32_t x = VirtualToScreenX(4), y = VirtualToScreenY(2);  // (2, 1)

    app.DrawDebugStats();
    const int32_t pixelCount = backBuffer.width * backBuffer.height;
    EXPECT_EQ(std::count(backBuffer.pixels, backBuffer.pixels + pixelCount, 0), pixelCount)
        << "nothing is drawn without the option";

    gameState.showFrameRate = 1;
    app.DrawDebugStats();
    // Only the fixed start of the line is compared; the read stops after eleven characters, before
    // whatever follows \"swap \".
    EXPECT_EQ(ReadBlockLine(backBuffer, x, y, 11), "7 fps swap ");
    EXPECT_EQ(ReadBlockLine(backBuffer, x, y + font.GetLineHeight(), 8), "mem bmp ");

    screenWidth = keptWidth;
    screenHeight = keptHeight;
    playAreaWidth = keptAreaWidth;
    playAreaHeight = keptAreaHeight;
    backBuffer.Free();
    font.Free();
}

}  // namespace
