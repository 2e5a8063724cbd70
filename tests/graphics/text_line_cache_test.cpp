// The text line cache against plain DrawTextTo: the same pixels when its kept drawing is copied in,
// and a fresh drawing whenever the text, font, style, place, clipping or the pixels under the line
// differ from when it was kept.
#include "engine/graphics/text_line_cache.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/graphics/image_test_support.h"

namespace {

constexpr int kCellHeight = 5;

// Glyph i (code 32 + i) is 1 + i % 4 pixels wide; every pixel's blue channel (the coverage of
// solid glyphs) and colour differ, the blank's pixels are transparent.
void PaintFont(BitmapFont& font, uint16_t salt) {
    std::vector<int> widths;
    for (int i = 0; i < 96; ++i) widths.push_back(1 + i % 4);
    int pictureWidth = -1;
    for (int w : widths) pictureWidth += w + 1;
    ASSERT_TRUE(font.Create(pictureWidth, kCellHeight + 1));
    font.Fill(0);
    int left = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        for (int x = 0; x < widths[i]; ++x) {
            font.pixels[left + x] = BitmapFont::kWidthColour;
            for (int y = 0; y < kCellHeight; ++y) {
                const uint16_t p = static_cast<uint16_t>(salt + i * 977 + x * 131 + y * 37);
                font.pixels[(y + 1) * pictureWidth + left + x] = i == 0 ? kColourKey : p;
            }
        }
        left += widths[i] + 1;
    }
    ASSERT_TRUE(font.BuildGlyphTable());
    font.SetCharSpacing(1);
}

void PaintBackground(Image& image, uint16_t salt) {
    for (int i = 0; i < image.width * image.height; ++i)
        image.pixels[i] = static_cast<uint16_t>(i * 2654435761u + salt);
}

std::vector<uint16_t> PixelsOf(const Image& image) {
    return std::vector<uint16_t>(image.pixels, image.pixels + image.width * image.height);
}

TextStyle Style(GlyphMode mode, uint8_t shadow, int dx, int dy, uint16_t colour) {
    TextStyle style;
    style.mode = mode;
    style.shadow = shadow;
    style.shadowDx = dx;
    style.shadowDy = dy;
    style.shadowColour = 0x1863;
    style.colour = colour;
    return style;
}

struct Case {
    const char* name;
    TextStyle style;
    int spacing;
    int x, y;
    uint32_t flags;
    const char* text;
};

const Case kCases[] = {
    {"solid", Style(GlyphMode::Solid, 0, 1, 1, 0xFFFF), 1, 5, 4, 0, "Score 120"},
    {"solid shadow", Style(GlyphMode::Solid, 1, 2, 2, 0xF81F), 1, 5, 4, 0, "Level 3!"},
    {"shadow up-left", Style(GlyphMode::Solid, 1, -3, -2, 0x07E0), 1, 8, 6, 0, "AbC dEf"},
    {"centred, tight", Style(GlyphMode::Solid, 1, 1, 1, 0xFFFF), -1, 30, 10, kTextCentre, "centred"},
    {"right, past the edge", Style(GlyphMode::Solid, 1, 2, 2, 0xFFFF), 2, 62, 27, kTextRight, "0123456789 xyz"},
    {"past the left and top", Style(GlyphMode::Solid, 1, 1, 1, 0xFFFF), 1, -9, -3, 0, "the edge"},
    {"colour key", Style(GlyphMode::ColourKey, 0, 1, 1, 0), 1, 3, 12, 0, "a b c"},
    {"opaque with gaps", Style(GlyphMode::Opaque, 1, 1, 1, 0), 3, 3, 20, 0, "o p q"},
};

class TextLineCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        PaintFont(font, 0x0421);
        ASSERT_TRUE(screen.Create(64, 32));
        ASSERT_TRUE(expected.Create(64, 32));
    }

    void Use(const Case& c) {
        font.style = c.style;
        font.SetCharSpacing(c.spacing);
    }

    // Draws through the cache and plainly on the same background; returns the cache's hit.
    bool DrawBoth(const Case& c, uint16_t background, const char* text = nullptr) {
        const char* line = text != nullptr ? text : c.text;
        PaintBackground(screen, background);
        PaintBackground(expected, background);
        const uint64_t hitsBefore = cache.Hits();
        const int32_t width = cache.DrawTextTo(font, &screen, c.x, c.y, c.flags, line);
        EXPECT_EQ(width, font.DrawTextTo(&expected, c.x, c.y, c.flags, line)) << c.name;
        EXPECT_EQ(PixelsOf(screen), PixelsOf(expected)) << c.name << ", " << line;
        return cache.Hits() != hitsBefore;
    }

    BitmapFont font;
    Image screen, expected;
    TextLineCache cache;
};

TEST_F(TextLineCacheTest, KeptDrawingGivesThePlainPixels) {
    for (const Case& c : kCases) {
        Use(c);
        EXPECT_FALSE(DrawBoth(c, 7)) << c.name;
        EXPECT_TRUE(DrawBoth(c, 7)) << c.name;
        // Other pixels under the line: drawn afresh, then kept again.
        EXPECT_FALSE(DrawBoth(c, 8)) << c.name;
        EXPECT_TRUE(DrawBoth(c, 8)) << c.name;
    }
    // A clip rectangle on the destination, and then another.
    const Case& c = kCases[1];
    Use(c);
    screen.SetClipRect(10, 5, 40, 9);
    expected.SetClipRect(10, 5, 40, 9);
    EXPECT_FALSE(DrawBoth(c, 7));
    EXPECT_TRUE(DrawBoth(c, 7));
    screen.SetClipRect(0, 0, 64, 32);
    expected.SetClipRect(0, 0, 64, 32);
    EXPECT_FALSE(DrawBoth(c, 7));
    // More lines than are kept: the oldest give way, and every drawing stays right.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < TextLineCache::kMaxLines + 8; ++i) {
            const std::string line = "line " + std::to_string(i);
            DrawBoth(c, 7, line.c_str());
        }
    }
}

TEST_F(TextLineCacheTest, AnyChangeToWhatTheLineDependsOnDrawsItAfresh) {
    const Case& c = kCases[1];
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"text", [] {}},
        {"colour", [&] { font.style.colour = 0x001F; }},
        {"shadow colour", [&] { font.style.shadowColour = 0xFFE0; }},
        {"shadow offset", [&] { font.style.shadowDx = 3; }},
        {"mode", [&] { font.style.mode = GlyphMode::Opaque; }},
        {"spacing", [&] { font.SetCharSpacing(2); }},
        {"font loaded again", [&] { PaintFont(font, 0x5555), font.style = c.style; }},
    };
    for (const auto& [name, change] : changes) {
        Use(c);
        DrawBoth(c, 7);
        ASSERT_TRUE(DrawBoth(c, 7)) << name;
        change();
        const bool textChange = std::string(name) == "text";
        EXPECT_FALSE(DrawBoth(c, 7, textChange ? "Level 4!" : nullptr)) << name;
    }
    // Another place.
    Use(c);
    DrawBoth(c, 7);
    Case moved = c;
    moved.x += 1;
    EXPECT_FALSE(DrawBoth(moved, 7));
    // Another font of the same look.
    BitmapFont other;
    PaintFont(other, 0x0421);
    other.style = c.style;
    PaintBackground(screen, 7);
    PaintBackground(expected, 7);
    const uint64_t hits = cache.Hits();
    cache.DrawTextTo(other, &screen, c.x, c.y, c.flags, c.text);
    other.DrawTextTo(&expected, c.x, c.y, c.flags, c.text);
    EXPECT_EQ(cache.Hits(), hits);
    EXPECT_EQ(PixelsOf(screen), PixelsOf(expected));
}

}  // namespace
