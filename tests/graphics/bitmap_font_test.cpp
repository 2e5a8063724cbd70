// Bitmap fonts on font pictures drawn here: the glyph table from the width row, measuring, the
// four glyph modes, alignment and word-wrapped paragraphs.
#include "engine/graphics/bitmap_font.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/blend565.h"
#include "tests/graphics/image_test_support.h"

namespace {

// Colour that marks glyph columns in the top row of a font picture. It is taken from the class, so
// the pictures painted here keep matching what BuildGlyphTable looks for.
constexpr uint16_t kRun = BitmapFont::kWidthColour;
// Fill of the target canvases, not of the font pictures. It has to differ from every colour the
// tests draw, because FirstInk and the CountChanged checks recognise drawing only by a pixel no
// longer having this value.
constexpr uint16_t kFontBackground = 0x1234;

using CellPixel = std::function<uint16_t(int code, int x, int y)>;

// A font picture: glyph i (code 32 + i) is widths[i] pixels wide, the runs separated by one column
// outside any run; the cells below are painted by cell (x, y within the cell).
void PaintFont(BitmapFont& font, const std::vector<int>& widths, int cellHeight, const CellPixel& cell) {
    // No column after the last run, which would add a glyph of width 0.
    int pictureWidth = -1;
    // Each run adds its width and one separator, and the start at -1 takes the last separator
    // back. Widths {2, 5} give -1 + 3 + 6 = 8 columns: two, a gap, five.
    for (int w : widths) pictureWidth += w + 1;
    // The extra row is the width row on top of the cells. A failed ASSERT leaves only this helper,
    // so the calling test carries on with an unfinished font.
    ASSERT_TRUE(font.Create(pictureWidth, cellHeight + 1));
    // Clears the separator columns too. Without a colour other than kRun between them,
    // neighbouring runs would merge into one glyph.
    font.Fill(0);
    int left = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        for (int x = 0; x < widths[i]; ++x) {
            font.pixels[left + x] = kRun;
            // Cell row y lies in picture row y + 1, below the width row. The picture width serves
            // as the row stride.
            for (int y = 0; y < cellHeight; ++y)
                font.pixels[(y + 1) * pictureWidth + left + x] = cell(32 + static_cast<int>(i), x, y);
        }
        left += widths[i] + 1;
    }
    // Must come after the painting, since the table is read from the run pixels. Callers therefore
    // get a font that is ready to measure and draw.
    ASSERT_TRUE(font.BuildGlyphTable());
}

// Characters 32..127, each a solid 3 x 4 block of its own colour; the blank is all transparent.
constexpr uint16_t BlockColour(int code) { return static_cast<uint16_t>(0x0100 + code); }

// The 96 runs of 3 cover codes 32 to 127. As the colour of a block encodes its character, ReadRow
// can turn drawn pixels back into text.
void PaintBlockFont(BitmapFont& font) {
    PaintFont(font, std::vector<int>(96, 3), 4,
              [](int code, int, int) { return code == ' ' ? kColourKey : BlockColour(code); });
    font.SetCharSpacing(1);  // every character advances 4
}

// The characters of a block font drawn on row y, left to right.
std::string ReadRow(const Image& image, int y) {
    // Blanks are transparent and leave no trace, so a drawn "ab cd" reads back as "abcd".
    std::string text;
    for (int x = 0; x < image.width; ++x) {
        const uint16_t p = At(image, x, y);
        const bool glyph = p >= BlockColour(33) && p <= BlockColour(127);
        // A character is taken at the first column of its block, where the left neighbour has
        // another colour. Doubled letters such as "aa" are told apart only by the background
        // column that the character spacing of 1 leaves between them.
        if (glyph && (x == 0 || At(image, x - 1, y) != p)) text += static_cast<char>(p - 0x0100);
    }
    return text;
}

// Column of the first glyph pixel on row y, -1 for none.
int FirstInk(const Image& image, int y) {
    // Any change from the background counts, whatever its colour, so this finds the left edge of
    // the drawing without decoding characters.
    for (int x = 0; x < image.width; ++x)
        if (At(image, x, y) != kFontBackground) return x;
    return -1;
}

// Each case writes only the top row and expects one offset and one width per run. In the first,
// the runs start at columns 0 and 3 with widths 2 and 1. A row without a run still yields one
// glyph, of width 0 at the offset just past the row.
TEST(BitmapFontGlyphTable, RunsOfTheTopRowBecomeGlyphs) {
    struct Case {
        const char* name;
        std::vector<uint16_t> row;
        std::vector<uint16_t> offsets;
        std::vector<uint8_t> widths;
    };
    const Case cases[] = {
        {"two runs", {kRun, kRun, 0, kRun}, {0, 3}, {2, 1}},
        {"a row ending outside a run gets a last glyph of width 0", {kRun, 0}, {0, 2}, {1, 0}},
        {"leading pixels are skipped", {0, 0x07FE, kRun, kRun, kRun, 0xFFFF, kRun}, {2, 6}, {3, 1}},
        {"one run over the whole row", {kRun, kRun, kRun}, {0}, {3}},
        {"no run at all", {0, 0, 0}, {3}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapFont font;
        ASSERT_TRUE(font.Create(static_cast<int32_t>(c.row.size()), 3));
        font.Fill(0);
        for (size_t x = 0; x < c.row.size(); ++x) font.pixels[x] = c.row[x];
        ASSERT_TRUE(font.BuildGlyphTable());
        // Comparing whole vectors checks the number of entries as well, so a surplus glyph at the
        // end fails the case.
        EXPECT_EQ(std::vector<uint16_t>(font.glyphOffsets.begin(), font.glyphOffsets.end()), c.offsets);
        EXPECT_EQ(std::vector<uint8_t>(font.glyphWidths.begin(), font.glyphWidths.end()), c.widths);
    }
}

// A font without a picture refuses to build a table, and measuring or drawing with it gives 0
// instead of failing, even with a null target.
TEST(BitmapFontGlyphTable, RebuildingReplacesTheTableAndAPictureIsRequired) {
    BitmapFont font;
    EXPECT_FALSE(font.BuildGlyphTable());
    EXPECT_EQ(font.GetTextWidth("!"), 0);
    EXPECT_EQ(font.DrawTextTo(nullptr, 0, 0, kTextMeasureOnly, "!"), 0);

    PaintFont(font, {2, 5}, 2, [](int, int, int) { return uint16_t{1}; });
    // PaintFont has already built the table once. Were the entries appended, the count below would
    // be 4 instead of 2.
    ASSERT_TRUE(font.BuildGlyphTable());  // a second build does not append
    EXPECT_EQ(font.GetGlyphCount(), 2);
    EXPECT_EQ(font.glyphWidths[1], 5);
}

// The whole top row is one run of 300 columns. Its width is stored modulo 256 and comes out as 44,
// so font pictures need glyphs of at most 255 columns.
TEST(BitmapFontGlyphTable, RunWidthsAreKeptInEightBits) {
    BitmapFont font;
    ASSERT_TRUE(font.Create(300, 2));
    font.Fill(kRun);
    ASSERT_TRUE(font.BuildGlyphTable());
    ASSERT_EQ(font.GetGlyphCount(), 1);
    EXPECT_EQ(font.glyphWidths[0], 300 - 256);
}

TEST(BitmapFontMeasure, TextWidthSumsSpacingAndGlyphWidths) {
    BitmapFont font;
    // Blank 4, '!' 2, '"' 7.
    PaintFont(font, {4, 2, 7}, 3, [](int, int, int) { return uint16_t{0x0001}; });
    font.SetCharSpacing(1);
    // The advance of a character is its glyph width plus the character spacing, here 4 + 1.
    EXPECT_EQ(font.GetCharWidth(' '), 5);
    EXPECT_EQ(font.GetTextWidth("!!"), 2 * (1 + 2));
    EXPECT_EQ(font.GetTextWidth("!\n!"), 6) << "a control byte adds nothing";
    EXPECT_EQ(font.GetTextWidth("A"), 0) << "a character without a glyph";
    // The byte has to be taken as unsigned: 0xE9 is 233, giving index 201, far past the three
    // glyphs. A signed reading would give a negative index.
    EXPECT_EQ(font.GetTextWidth("\xE9"), 0) << "a high byte beyond the glyphs";
    EXPECT_EQ(font.GetTextWidth(""), 0);
    EXPECT_EQ(font.GetTextWidth(nullptr), 0);
    font.SetCharSpacing(-1);
    // Negative spacing narrows every advance: the quote gives 7 - 1 = 6, the blank 4 - 1 = 3 and
    // the exclamation mark 2 - 1 = 1, 10 in all.
    EXPECT_EQ(font.GetTextWidth("\" !"), 6 + 3 + 1);

    font.SetLineSpacing(-2);
    EXPECT_EQ(font.GetLineSpacing(), -2);
    // Line spacing plus picture height without the width row: -2 + 4 - 1 = 1.
    EXPECT_EQ(font.GetLineHeight(), -2 + 4 - 1);
}

TEST(BitmapFontMeasure, HighCharactersAndRunsBeyondTheLastCode) {
    // 230 runs of width 1: codes 32..255 use the first 224, the six beyond are never used, not even
    // by the control bytes whose index wraps onto them.
    BitmapFont font;
    PaintFont(font, std::vector<int>(230, 1), 1, [](int, int, int) { return uint16_t{1}; });
    ASSERT_EQ(font.GetGlyphCount(), 230);
    // Code 255 has index 223, the last one a character can reach. The byte must not be
    // sign-extended on the way to the index.
    EXPECT_EQ(font.GetCharWidth('\xFF'), 1);
    // Subtracting 32 from a control byte wraps in eight bits: 0 becomes 224 and 5 becomes 229,
    // which are existing glyphs in this font. Control bytes thus have to be rejected by their
    // code; a check of the index against the glyph count would let these six through.
    for (int c = 0; c < 32; ++c) EXPECT_EQ(font.GetCharWidth(static_cast<char>(c)), 0) << c;
}

// Glyph '!' of a 3 x 3 cell: a recognisable picture for each mode.
struct BitmapFontModes : ::testing::Test {
    static constexpr int kCellWidth = 3;
    static constexpr int kCellHeight = 3;
    // Cell pixels of '!' by row: the keyed and opaque modes see colours, the coverage modes the
    // blue channel (31 full, 16 about half, 0 none).
    static constexpr uint16_t kCell[kCellHeight][kCellWidth] = {
        {0xF800, kColourKey, 0x001F},
        {0x0010, 0x07E0, kColourKey},
        {0x0000, 0x001F, 0x0010},
    };

    // The blank is 2 wide, which puts the cell of '!' at picture column 3. A mode that ignored the
    // glyph offset would read the wrong pixels. The canvas leaves room around a glyph at (4, 2)
    // for its shadow and spacing gap.
    void SetUp() override {
        PaintFont(font, {2, kCellWidth}, kCellHeight,
                  [](int code, int x, int y) { return code == '!' ? kCell[y][x] : kColourKey; });
        canvas = MakeImage(12, 8, kFontBackground);
    }

    // Takes x before y, while the array is indexed by row first.
    uint16_t CellAt(int x, int y) const { return kCell[y][x]; }

    BitmapFont font;
    Image canvas;
};

TEST_F(BitmapFontModes, ColourKeyCopiesAllButTheKey) {
    font.DrawGlyph(&canvas, 1, 4, 2);
    for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x) {
            const uint16_t expected = CellAt(x, y) == kColourKey ? kFontBackground : CellAt(x, y);
            EXPECT_EQ(At(canvas, 4 + x, 2 + y), expected) << x << "," << y;
        }
    // Nine cell pixels less the two keyed ones. The black pixel at cell (0, 2) is copied like any
    // other colour, as 0 is not the key in this mode.
    EXPECT_EQ(CountChanged(canvas, kFontBackground), 7);
}

// The expected picture is computed pixel by pixel with the same blend and weight functions, so
// what is tested is the order, the offsets and the choice of pixels, not the blend arithmetic.
TEST_F(BitmapFontModes, SolidBlendsTheColourByCoverageOverItsShadow) {
    font.style.mode = GlyphMode::Solid;
    font.style.colour = 0xFFFF;
    font.style.shadow = 1;
    font.style.shadowDx = 2;
    font.style.shadowDy = 1;
    font.style.shadowColour = 0x0000;
    font.DrawGlyph(&canvas, 1, 4, 2);

    // Shadow first at (6, 3), then the glyph at (4, 2) over it.
    Image expected = MakeImage(12, 8, kFontBackground);
    // The order of the passes matters where they overlap, at (6, 3) and (6, 4): there the glyph
    // blends over pixels the shadow has already darkened, not over the background.
    for (int pass = 0; pass < 2; ++pass) {
        const int ox = pass == 0 ? 6 : 4;
        const int oy = pass == 0 ? 3 : 2;
        const uint16_t colour = pass == 0 ? 0x0000 : 0xFFFF;
        for (int y = 0; y < kCellHeight; ++y)
            for (int x = 0; x < kCellWidth; ++x) {
                const uint16_t coverage = CellAt(x, y);
                uint16_t& p = expected.pixels[(oy + y) * 12 + ox + x];
                // Pixels of 0 are left alone. The red cell pixel 0xF800 gets past this test, but
                // its blue channel is 0 and so is its coverage.
                if (coverage != 0) p = Blend565(p, colour, MaskWeight(coverage));
            }
    }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) EXPECT_EQ(At(canvas, x, y), At(expected, x, y)) << x << "," << y;
    EXPECT_EQ(At(canvas, 8, 3), Blend565(kFontBackground, 0x0000, MaskWeight(0x001F)))
        << "the shadow of cell (2, 0), beside the glyph";

    // Without the shadow flag only the glyph is drawn.
    canvas.Fill(kFontBackground);
    // The shadow offset and colour stay set, which shows that the flag alone decides whether a
    // shadow is drawn.
    font.style.shadow = 0;
    font.DrawGlyph(&canvas, 1, 4, 2);
    EXPECT_EQ(At(canvas, 8, 3), kFontBackground);
    EXPECT_EQ(At(canvas, 6, 2), Blend565(kFontBackground, 0xFFFF, MaskWeight(0x001F)));
}

TEST_F(BitmapFontModes, TexturedDrawsTheTextureThroughTheCoverage) {
    // The texture has the size of the whole font picture, 6 by 4, because each glyph takes its
    // colours from the place in the texture that it occupies in the picture.
    Image texture = MakePattern(font.width, font.height);
    font.style.mode = GlyphMode::Textured;
    font.style.texture = &texture;
    font.DrawGlyph(&canvas, 1, 4, 2);
    const int cellLeft = font.glyphOffsets[1];
    for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x) {
            const uint16_t coverage = CellAt(x, y);
            // The 1 skips the width row, so cell (0, 0) of '!' takes texture pixel (3, 1).
            const uint16_t source = PatternPixel(cellLeft + x, 1 + y);
            const uint16_t expected =
                coverage == 0 ? kFontBackground : Blend565(kFontBackground, source, MaskWeight(coverage));
            EXPECT_EQ(At(canvas, 4 + x, 2 + y), expected) << x << "," << y;
        }

    // A texture of another size draws nothing but the shadow.
    Image small = MakePattern(2, 2);
    font.style.texture = &small;
    font.style.shadow = 1;
    font.style.shadowColour = 0x0000;
    canvas.Fill(kFontBackground);
    font.DrawGlyph(&canvas, 1, 4, 2);
    EXPECT_EQ(At(canvas, 4, 2), kFontBackground) << "coverage 0 at cell (0, 0)";
    // This pixel also belongs to the glyph, as cell (2, 1), whose key colour has a full blue
    // channel. Finding the bare shadow blend here proves that the texture was not drawn over it.
    EXPECT_EQ(At(canvas, 6, 3), Blend565(kFontBackground, 0x0000, MaskWeight(0x001F)))
        << "shadow of cell (1, 0) at offset (1, 1)";
    // A missing texture is handled like one of the wrong size: the shadow is still drawn, the
    // glyph is not.
    font.style.texture = nullptr;
    canvas.Fill(kFontBackground);
    font.DrawGlyph(&canvas, 1, 4, 2);
    EXPECT_EQ(At(canvas, 6, 3), Blend565(kFontBackground, 0x0000, MaskWeight(0x001F)));
}

TEST_F(BitmapFontModes, OpaqueCopiesTheCellAndFillsTheSpacingGap) {
    font.style.mode = GlyphMode::Opaque;
    font.SetCharSpacing(2);
    font.DrawGlyph(&canvas, 1, 4, 2);
    // Nothing is skipped or blended: key-coloured and black pixels arrive on the canvas as they
    // are.
    for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x) EXPECT_EQ(At(canvas, 4 + x, 2 + y), CellAt(x, y));
    EXPECT_EQ(At(canvas, 7, 2), kFontBackground) << "no gap fill without the shadow flag";

    // In opaque mode the flag does not draw a shifted shadow. It fills the spacing behind the cell
    // with the shadow colour.
    font.style.shadow = 1;
    font.style.shadowColour = 0x4321;
    canvas.Fill(kFontBackground);
    font.DrawGlyph(&canvas, 1, 4, 2);
    for (int y = 0; y < 8; ++y)
        for (int x = 7; x < 12; ++x) {
            // The cell ends before column 7, so a spacing of 2 covers columns 7 and 8, over the
            // three cell rows only. Everything else to the right must keep the background.
            const bool gap = x < 9 && y >= 2 && y < 2 + kCellHeight;
            EXPECT_EQ(At(canvas, x, y), gap ? 0x4321 : kFontBackground) << x << "," << y;
        }
}

TEST_F(BitmapFontModes, UnknownModesBadIndicesAndNoTargetDrawNothing) {
    font.style.mode = static_cast<GlyphMode>(7);
    font.DrawGlyph(&canvas, 1, 4, 2);
    // Opaque would write every pixel of a cell, so an untouched canvas shows that the index was
    // refused and not that the pixels were transparent.
    font.style.mode = GlyphMode::Opaque;
    // The font has glyphs 0 and 1, which makes 2 the first index past the end.
    font.DrawGlyph(&canvas, 2, 4, 2);
    font.DrawGlyph(&canvas, -1, 4, 2);
    font.DrawGlyph(nullptr, 1, 4, 2);
    EXPECT_EQ(CountChanged(canvas, kFontBackground), 0);
}

// Centring moves the start back by half the width, right alignment by all of it, and the two flags
// add up: 30 - 6 - 12 = 12. The returned width stays 12 whichever flags are set.
TEST(BitmapFontLine, AlignmentFlagsMoveTheStart) {
    BitmapFont font;
    PaintBlockFont(font);
    struct Case {
        uint32_t flags;
        int start;
    };
    // "abc" is 12 wide, drawn at x = 30.
    const Case cases[] = {{0, 30}, {kTextCentre, 24}, {kTextRight, 18}, {kTextCentre | kTextRight, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Image canvas = MakeImage(48, 6, kFontBackground);
        EXPECT_EQ(font.DrawTextTo(&canvas, 30, 1, c.flags, "abc"), 12);
        EXPECT_EQ(FirstInk(canvas, 1), c.start);
        EXPECT_EQ(ReadRow(canvas, 1), "abc");
        EXPECT_EQ(FirstInk(canvas, 0), -1) << "y is the top of the line";
    }

    Image canvas = MakeImage(48, 6, kFontBackground);
    // Measuring returns the same width as drawing but must leave the canvas alone, which the count
    // below confirms.
    EXPECT_EQ(font.DrawTextTo(&canvas, 30, 1, kTextMeasureOnly | kTextCentre, "abc"), 12);
    EXPECT_EQ(font.DrawTextTo(&canvas, 0, 1, 0, ""), 0);
    EXPECT_EQ(font.DrawTextTo(&canvas, 0, 1, 0, nullptr), 0);
    EXPECT_EQ(CountChanged(canvas, kFontBackground), 0);

    // Control bytes are skipped without moving the pen.
    EXPECT_EQ(font.DrawTextTo(&canvas, 0, 1, 0, "a\tb"), 8);
    EXPECT_EQ(ReadRow(canvas, 1), "ab");
    // The tab takes no room, so 'b' starts right after the 4 columns of 'a'.
    EXPECT_EQ(At(canvas, 4, 1), BlockColour('b'));
}

TEST(BitmapFontLine, PrintfFormatsOntoTheDefaultTarget) {
    BitmapFont font;
    PaintBlockFont(font);
    Image canvas = MakeImage(64, 6, kFontBackground);
    EXPECT_EQ(font.Printf(0, 0, 0, "%d", 7), 4) << "no default target: measured, not drawn";
    EXPECT_EQ(CountChanged(canvas, kFontBackground), 0);
    font.SetTarget(&canvas);
    EXPECT_EQ(font.Printf(0, 0, 0, "%s=%d", "x", 42), 16);
    EXPECT_EQ(ReadRow(canvas, 0), "x=42");
    canvas.Fill(kFontBackground);
    // Right-aligned at the canvas edge, the single character ends at 64 and starts at 64 - 4 = 60.
    EXPECT_EQ(font.PrintfTo(&canvas, 64, 0, kTextRight, "%c", 'q'), 4);
    EXPECT_EQ(FirstInk(canvas, 0), 60);

    // Output past 1023 characters is cut there.
    const std::string longText(1500, 'a');
    // Measured only, as the 1023 characters kept would be 4092 pixels wide. The cut is silent: the
    // caller just gets the shorter width.
    EXPECT_EQ(font.PrintfTo(&canvas, 0, 0, kTextMeasureOnly, "%s", longText.c_str()), 1023 * 4);

    BitmapFont empty;
    empty.SetTarget(&canvas);
    EXPECT_EQ(empty.Printf(0, 0, 0, "%d", 1), 0);
}

// Two separators in a row give an empty piece between them, and so does a leading one, but a
// trailing one adds nothing. A separator of several characters has to match as a whole, so a lone
// CR or LF does not split, and an empty separator leaves the text in one piece.
TEST(BitmapFontSplit, PiecesAtEverySeparator) {
    struct Case {
        const char* text;
        const char* separator;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"a  b", " ", {"a", "", "b"}},
        {"a ", " ", {"a"}},
        {"", " ", {}},
        {" a", " ", {"", "a"}},
        {"one\r\ntwo\r\n\r\nthree", "\r\n", {"one", "two", "", "three"}},
        {"a\rb\n", "\r\n", {"a\rb\n"}},
        {"abc", "", {"abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // SplitString takes a writable char pointer, so each case works on a copy and not on the
        // literal. The copy has to outlive the reading of the pieces below.
        std::string buffer(c.text);
        Array<char*> out;
        ASSERT_TRUE(SplitString(buffer.data(), c.separator, out));
        std::vector<std::string> pieces;
        for (char* piece : out) pieces.emplace_back(piece);
        EXPECT_EQ(pieces, c.pieces);
    }
}

// Paragraphs in the block font: every character advances 4, rows are 4 high (line spacing 0).
struct BitmapFontWrapping : ::testing::Test {
    void SetUp() override {
        PaintBlockFont(font);
        canvas = MakeImage(80, 40, kFontBackground);
    }
    // Reads the top pixel row of a text row. It fits paragraphs drawn at y = 2 with line spacing
    // 0; with other spacing the row has to be computed by hand, as is done for spacing 3 below.
    std::string Row(int row) const { return ReadRow(canvas, 2 + row * 4); }

    BitmapFont font;
    Image canvas;
};

TEST_F(BitmapFontWrapping, WordsWrapWhenTheyWouldPassTheWidthLimit) {
    struct Case {
        int maxWidth;
        std::vector<std::string> rows;
        // Widest row without the blank at which it was broken: "ab cd" counts 20, not 24.
        int widest;
    };
    // "ab cd ef": ab ends at 8, cd at 20, ef at 32.
    const Case cases[] = {
        {-1, {"abcdef"}, 32},     {32, {"abcdef"}, 32},  // a word ending exactly at the limit stays
        {31, {"abcd", "ef"}, 20}, {20, {"abcd", "ef"}, 20}, {19, {"ab", "cd", "ef"}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxWidth);
        canvas.Fill(kFontBackground);
        int widest = -5;
        const char* rest = nullptr;
        const char* text = "ab cd ef";
        // The arguments after the position are the width limit, the height limit and the flags;
        // the last one is the character limit. A value of -1 switches a limit off.
        const int rows = font.DrawWrapped(&canvas, 3, 2, c.maxWidth, -1, 0, text, &rest, &widest, -1);
        EXPECT_EQ(rows, static_cast<int>(c.rows.size()));
        for (size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(Row(static_cast<int>(i)), c.rows[i]) << "row " << i;
            EXPECT_EQ(FirstInk(canvas, 2 + static_cast<int>(i) * 4), 3) << "rows start at x";
        }
        EXPECT_EQ(widest, c.widest);
        // The text is 8 characters long, so the rest pointer at its end means that everything was
        // placed.
        EXPECT_EQ(rest, text + 8);
    }
}

TEST_F(BitmapFontWrapping, AWordWiderThanTheLimitWrapsFirstAndOverhangs) {
    // The word is 24 wide against a limit of 10. It moves to a new row although the first is still
    // empty, which leaves row 0 blank and makes the count 2. It is not broken inside.
    EXPECT_EQ(font.DrawWrapped(&canvas, 0, 2, 10, -1, 0, "abcdef", nullptr, nullptr, -1), 2);
    EXPECT_EQ(Row(0), "");
    EXPECT_EQ(Row(1), "abcdef");
}

TEST_F(BitmapFontWrapping, LineBreaksStartNewRowsAndAlignmentActsPerSourceLine) {
    const char* text = "a\r\nb";
    const char* rest = nullptr;
    // CR and LF together make one break; counted singly they would give three rows.
    EXPECT_EQ(font.DrawWrapped(&canvas, 0, 2, -1, -1, 0, text, &rest, nullptr, -1), 2);
    EXPECT_EQ(rest, text + 4) << "the terminating zero";
    EXPECT_EQ(Row(0), "a");
    EXPECT_EQ(Row(1), "b");

    // Centred on x = 40: "abc" (12) starts at 34, "d" (4) at 38.
    canvas.Fill(kFontBackground);
    EXPECT_EQ(font.DrawWrapped(&canvas, 40, 2, -1, -1, kTextCentre, "abc\r\nd", nullptr, nullptr, -1), 2);
    EXPECT_EQ(FirstInk(canvas, 2), 34);
    EXPECT_EQ(FirstInk(canvas, 6), 38);

    canvas.Fill(kFontBackground);
    font.SetLineSpacing(3);
    EXPECT_EQ(font.DrawWrapped(&canvas, 0, 2, -1, -1, 0, "a\r\n\r\nb", nullptr, nullptr, -1), 3);
    // Spacing 3 plus glyph height 4 puts the rows at y = 2, 9 and 16, and 'b' is in the third.
    EXPECT_EQ(ReadRow(canvas, 2 + 2 * 7), "b") << "rows 7 apart; the empty line is a row";

    canvas.Fill(kFontBackground);
    EXPECT_EQ(font.DrawWrapped(&canvas, 0, 2, -1, -1, kTextMeasureOnly, "a\r\nb", nullptr, nullptr, -1), 2);
    EXPECT_EQ(CountChanged(canvas, kFontBackground), 0);
}

TEST_F(BitmapFontWrapping, CharacterLimitCountsBlanksAndLineBreaks) {
    struct Case {
        const char* text;
        int limit;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"abc def", 5, {"abcd"}},                                                           // abc, the blank, then d
        {"abc def", 3, {"abc"}},       {"abc def", 0, {""}}, {"ab\r\ncd", 5, {"ab", "c"}},  // a, b, CR, LF, c
        {"ab \r\ncd", 6, {"ab", "c"}},  // a trailing blank counts like any other
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.limit));
        canvas.Fill(kFontBackground);
        int widest = 0;
        font.DrawWrapped(&canvas, 0, 2, -1, -1, 0, c.text, nullptr, &widest, c.limit);
        for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(Row(static_cast<int>(i)), c.rows[i]);
    }
    // Characters beyond the limit are measured: the pen and the widest row cover the whole text.
    int widest = 0;
    font.DrawWrapped(&canvas, 0, 2, -1, -1, 0, "abc def", nullptr, &widest, 1);
    // All seven characters at 4 each, although only the first is drawn. Text revealed step by step
    // through the character limit therefore keeps its measured width.
    EXPECT_EQ(widest, 28);
}

TEST_F(BitmapFontWrapping, HeightLimitStopsTheParagraph) {
    // One word per row (limit 8), rows 4 high, room for two rows below y = 2.
    const char* text = "aa bb cc dd";
    const char* rest = nullptr;
    const int rows = font.DrawWrapped(&canvas, 0, 2, 8, 8, 0, text, &rest, nullptr, -1);
    // Rows start at y = 2 and 6; the third would start at 10, which is 2 plus the limit of 8. It
    // is counted before the height check stops it, so the result is one more than the rows drawn.
    EXPECT_EQ(rows, 3) << "the row on which it stopped counts";
    EXPECT_EQ(rest, text + 6) << "the first word not drawn";
    EXPECT_EQ(Row(0), "aa");
    EXPECT_EQ(Row(1), "bb");
    EXPECT_EQ(Row(2), "");

    // Between source lines the limit looks one row ahead.
    canvas.Fill(kFontBackground);
    const char* lines = "a\r\nb\r\nc";
    // The limit that admitted two wrapped rows admits just one source line here: after "a" the
    // next row starts at 6, and the row after that would reach 10. The rest pointer then stands on
    // 'b', past the line break.
    EXPECT_EQ(font.DrawWrapped(&canvas, 0, 2, -1, 8, 0, lines, &rest, nullptr, -1), 1);
    EXPECT_EQ(rest, lines + 3);
    EXPECT_EQ(Row(1), "");
}

TEST(BitmapFontWrap, WithoutPictureOrTextNothingHappens) {
    BitmapFont font;
    int widest = 9;
    const char* rest = "x";
    EXPECT_EQ(font.DrawWrapped(nullptr, 0, 0, -1, -1, 0, "abc", &rest, &widest, -1), 0);
    // The output is set to 0 even when nothing is laid out, so a caller does not keep a stale
    // width.
    EXPECT_EQ(widest, 0);
    PaintBlockFont(font);
    // Reset so that the second call, now with a usable font but no text, has to clear it again.
    widest = 9;
    EXPECT_EQ(font.DrawWrapped(nullptr, 0, 0, -1, -1, 0, nullptr, &rest, &widest, -1), 0);
    EXPECT_EQ(widest, 0);
}

TEST(BitmapFontWrap, LongTextsAreWrappedWhole) {
    // Past the stack buffer: 400 words "ab", 1199 characters with the blanks.
    BitmapFont font;
    PaintBlockFont(font);
    std::string text;
    for (int i = 0; i < 400; ++i) text += i == 0 ? "ab" : " ab";
    // Guards the premise of the test: a shorter text would not go past the 1023 characters and
    // would prove nothing.
    ASSERT_GT(text.size(), 1023u);
    const char* rest = nullptr;
    int widest = 0;
    // 3 words per 44-pixel row: "ab ab ab" ends at 8 + 12 + 12 = 32; a fourth would end at 44.
    EXPECT_EQ(font.DrawWrapped(nullptr, 0, 0, 43, -1, kTextMeasureOnly, text.c_str(), &rest, &widest, -1),
              (400 + 2) / 3);
    // 400 words at three per row fill 133 rows and leave one word for row 134, which is what the
    // rounded-up division gives. The rest pointer at the very end shows that no part of the text
    // was cut off.
    EXPECT_EQ(rest, text.c_str() + text.size());
    EXPECT_EQ(widest, 32);
}

}  // namespace
