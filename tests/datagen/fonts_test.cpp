/*
 * Generates the font pictures into a package, decodes each with the engine's BMP codec and cuts it
 * with BitmapFont, then checks the cells, the drawn text and the layout rules. One table of uses
 * drives most tests, and LoadFont turns a table row into a ready font whose cells CellView reads.
 * The picture tests share one package, generated once before the first of them and only read
 * afterwards. The layout tests skip the typefaces and feed handmade glyphs straight to the picture
 * builder, so exact pixel values can be expected there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/bitmap_font.h"
#include "engine/resources/bmp_codec.h"
#include "tools/datagen/fonts.h"
#include "tools/datagen/fonts_codepage.h"
#include "tools/datagen/package.h"

namespace {

using datagen::Package;
using datagen::fonts::GlyphInk;

// How the game draws each picture (the mode its fonts get at start-up) and the cell heights the
// screens were laid out for.
struct FontUse {
    const char* storedName;
    // Decides what the cell checks demand: grey coverage on black for Solid, a dark rim on the key
    // colour for ColourKey, no key colour at all for Opaque.
    GlyphMode mode;
    int charSpacing;
    // Both bounds are inclusive and leave out the width row on top of the picture: 25 to 33 cell
    // rows mean a picture 26 to 34 rows high.
    int minCellRows, maxCellRows;
};

constexpr FontUse kFontUses[] = {
    {"fonts/BreakawayCapsSSK 24.bmp", GlyphMode::Solid, 3, 25, 33},
    {"fonts/Trebuchet MS 14 bold outlined.bmp", GlyphMode::ColourKey, 1, 16, 23},
    {"fonts/Arial Black 34 bold outlined.bmp", GlyphMode::Opaque, 1, 38, 48},
    {"fonts/Trebuchet MS 12 bold.bmp", GlyphMode::Solid, 1, 13, 19},
    {"fonts/Verdana 10 bold outlined.bmp", GlyphMode::ColourKey, -1, 12, 17},
    {"fonts/UPF Silkscreen ReMix 8 outlined.bmp", GlyphMode::ColourKey, -1, 9, 14},
    {"fonts/MagCardExtendedSSK 24 bold outlined.bmp", GlyphMode::Opaque, 1, 22, 30},
    {"fonts/UPF Silkscreen ReMix 8.bmp", GlyphMode::Solid, 1, 7, 12},
};

// Raw 565 channels, not scaled to a common range: red and blue run 0 to 31, green 0 to 63.
int Red(uint16_t p) { return p >> 11; }
int Green(uint16_t p) { return (p >> 5) & 63; }
int Blue(uint16_t p) { return p & 31; }

// The codes that must show something: all but the blanks and the codes that stand for nothing.
bool ExpectsInk(int code) { return code != ' ' && code != 0xA0 && datagen::fonts::UnicodeOfCode(code) != 0; }

// The name must match exactly, spaces and case included. Null means no such entry, which both
// callers check before they read the bytes.
const Package::Entry* FindEntry(const Package& package, const std::string& name) {
    for (const Package::Entry& entry : package.Entries()) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

// The picture as the game gets it: the file decoded by the engine and cut by its font.
bool LoadFont(const Package& package, const FontUse& use, BitmapFont* font) {
    const Package::Entry* entry = FindEntry(package, use.storedName);
    if (entry == nullptr) return false;
    uint16_t* pixels = nullptr;
    int32_t width = 0, height = 0;
    if (Failed(DecodeBmp(entry->bytes.data(), static_cast<int32_t>(entry->bytes.size()), &pixels, &width, &height)))
        return false;
    // The font takes over the decoded pixels only when Attach succeeds; after a refusal they still
    // belong to this function and are freed here.
    if (!font->Attach(pixels, width, height)) {
        delete[] pixels;
        return false;
    }
    font->SetCharSpacing(use.charSpacing);
    font->style.mode = use.mode;
    return font->BuildGlyphTable();
}

// Cell pixels of glyph index i.
struct CellView {
    // Held by reference, so the font must outlive the view.
    const BitmapFont& font;
    int index;
    int Left() const { return font.glyphOffsets[index]; }
    int Width() const { return font.glyphWidths[index]; }
    // Row 0 of the picture holds the width marks, not glyph pixels, hence one row less than the
    // picture.
    int Rows() const { return font.height - 1; }
    // The y + 1 skips the width row. In a picture 500 wide, a glyph starting at column 20 has its
    // pixel (3, 0) at 500 + 20 + 3 = 523. Nothing checks the range: x must stay below Width() and
    // y below Rows().
    uint16_t At(int x, int y) const { return font.pixels[(y + 1) * font.width + Left() + x]; }
};

// Holds the generated package for the whole suite, because the tests only read it. A test that
// needs to generate again makes a package of its own.
class FontPicturesTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        package_ = new Package;
        datagen::GenerateFonts(*package_);
    }
    static void TearDownTestSuite() {
        delete package_;
        package_ = nullptr;
    }
    static Package* package_;
};

Package* FontPicturesTest::package_ = nullptr;

TEST_F(FontPicturesTest, AddsTheEightPicturesToThePackageAndTheFontsSheet) {
    // Each generator failure is reported without stopping, so the reasons are in the log before
    // the count below ends the test.
    for (const std::string& failure : package_->Failures()) ADD_FAILURE() << failure;
    ASSERT_EQ(package_->Entries().size(), std::size(kFontUses));
    for (const FontUse& use : kFontUses) {
        const Package::Entry* entry = FindEntry(*package_, use.storedName);
        ASSERT_NE(entry, nullptr) << use.storedName;
        // A BMP's two headers take 14 + 40 = 54 bytes; the check also makes the read of byte 28,
        // the low byte of the bits per pixel, stay inside the file.
        ASSERT_GT(entry->bytes.size(), 54u);
        EXPECT_EQ(entry->bytes[28], 24) << use.storedName << " is not a 24-bit BMP";
        const auto& sheet = package_->SheetPictures();
        EXPECT_TRUE(std::any_of(sheet.begin(), sheet.end(), [&](const Package::SheetPicture& picture) {
            return picture.name == use.storedName && picture.sheet == "fonts";
        })) << use.storedName;
    }
}

TEST_F(FontPicturesTest, EveryPictureCutsIntoTheGlyphsOfCodes32To255) {
    for (const FontUse& use : kFontUses) {
        SCOPED_TRACE(use.storedName);
        BitmapFont font;
        ASSERT_TRUE(LoadFont(*package_, use, &font));
        // No trailing glyph of width 0: the width row ends inside the last run.
        ASSERT_EQ(font.GetGlyphCount(), 224);
        // The last glyph ends exactly at the picture's right edge, with no separator column after
        // it.
        EXPECT_EQ(font.glyphOffsets[223] + font.glyphWidths[223], font.width);
        for (int i = 0; i < 224; ++i) {
            EXPECT_GE(font.glyphWidths[i], 1) << "code " << i + 32;
            if (i > 0) {
                // One separator column lies between neighbours: a glyph at offset 0 and 5 wide
                // puts the next at offset 6.
                EXPECT_EQ(font.glyphOffsets[i], font.glyphOffsets[i - 1] + font.glyphWidths[i - 1] + 1);
            }
        }
        EXPECT_GT(font.GetCharWidth(' '), 0);
        EXPECT_GT(font.GetCharWidth('W'), font.GetCharWidth('i'));
        EXPECT_GT(font.GetCharWidth('m'), font.GetCharWidth('l'));
        // A word gap is wider than a gap between letters.
        EXPECT_GT(font.GetCharWidth(' '), use.charSpacing);
        EXPECT_GE(font.height - 1, use.minCellRows);
        EXPECT_LE(font.height - 1, use.maxCellRows);
    }
}

TEST_F(FontPicturesTest, SizesFollowTheNames) {
    auto rows = [&](int index) {
        BitmapFont font;
        EXPECT_TRUE(LoadFont(*package_, kFontUses[index], &font));
        return font.height - 1;
    };
    EXPECT_GT(rows(1), rows(3));      // Trebuchet 14 outlined over 12
    EXPECT_GT(rows(2), rows(1));      // the 34 over the 14
    // Both rows use the same pixel typeface at the same size, so the outline alone makes the
    // difference.
    EXPECT_EQ(rows(5), rows(7) + 2);  // the outline adds one row above and one below
}

TEST_F(FontPicturesTest, CellsHoldWhatTheGlyphModeDrawsFrom) {
    for (const FontUse& use : kFontUses) {
        SCOPED_TRACE(use.storedName);
        BitmapFont font;
        ASSERT_TRUE(LoadFont(*package_, use, &font));
        for (int i = 0; i < 224; ++i) {
            const CellView cell{font, i};
            // A pixel of this colour counts as empty; black is the empty colour for both Solid and
            // Opaque.
            const uint16_t background = use.mode == GlyphMode::ColourKey ? kColourKey : 0;
            int inked = 0, brightest = 0;
            for (int y = 0; y < cell.Rows(); ++y) {
                for (int x = 0; x < cell.Width(); ++x) {
                    const uint16_t p = cell.At(x, y);
                    if (p == background) continue;
                    ++inked;
                    // Red stands for brightness here, on its scale of 0 to 31.
                    brightest = std::max(brightest, Red(p));
                    // Green has one bit more than the others, so it is halved before comparing: a
                    // full white pixel gives 31, 63 >> 1 = 31 and 31.
                    if (use.mode == GlyphMode::Solid) {
                        // Coverage as grey: the blue channel the engine reads says it all.
                        ASSERT_TRUE(Red(p) == Blue(p) && Green(p) >> 1 == Blue(p)) << "code " << i + 32;
                    } else {
                        // This bites for Opaque pictures, whose background is black; in keyed ones
                        // a key-coloured pixel was already skipped as background.
                        ASSERT_NE(p, kColourKey) << "code " << i + 32;
                    }
                    // In the test below, the cell's border comes first in the chain of ORs, so the
                    // four neighbours are read only for inner pixels and never outside the cell.
                    if (use.mode != GlyphMode::ColourKey) continue;
                    // Keyed glyphs have no alpha: their edge is the dark rim, never the bright face.
                    const bool edge = x == 0 || y == 0 || x == cell.Width() - 1 || y == cell.Rows() - 1 ||
                                      cell.At(x - 1, y) == kColourKey || cell.At(x + 1, y) == kColourKey ||
                                      cell.At(x, y - 1) == kColourKey || cell.At(x, y + 1) == kColourKey;
                    if (edge) {
                        ASSERT_LE(Red(p), 16) << "code " << i + 32 << " at " << x << "," << y;
                    }
                }
            }
            if (ExpectsInk(i + 32)) {
                EXPECT_GT(inked, 0) << "code " << i + 32 << " is empty";
                // 16 of 31 is about half strength, which thin strokes can reach even when
                // smoothing keeps them from full white.
                EXPECT_GE(brightest, 16) << "code " << i + 32 << " is hardly visible";
                if (i + 32 == 'W') {
                    EXPECT_EQ(brightest, 31) << "a bold stem never reaches full strength";
                }
            } else {
                EXPECT_EQ(inked, 0) << "code " << i + 32 << " is not blank";
            }
        }
    }
}

TEST_F(FontPicturesTest, TextDrawnAsTheGameDoesShowsNoKeyColourAndCoversItsWidth) {
    std::string everything;
    // Starting at 32 keeps a zero byte out, so c_str() passes on all 224 characters. Codes above
    // 127 may turn negative as char but keep their byte value.
    for (int code = 32; code < 256; ++code) everything += static_cast<char>(code);
    for (const FontUse& use : kFontUses) {
        SCOPED_TRACE(use.storedName);
        BitmapFont font;
        ASSERT_TRUE(LoadFont(*package_, use, &font));
        font.style.shadow = use.mode == GlyphMode::ColourKey ? 0 : 1;
        // Mid grey in 565 (red 16, green 32, blue 16), so that black rims and shadows as well as
        // bright faces show up as changed pixels.
        const uint16_t grey = 0x8410;
        Image target;
        ASSERT_TRUE(target.Create(font.GetTextWidth(everything.c_str()) + 8, font.height + 4));
        target.Fill(grey);
        const int width = font.DrawTextTo(&target, 2, 1, 0, everything.c_str());
        EXPECT_EQ(width, font.GetTextWidth(everything.c_str()));
        int changed = 0, rightmost = 0;
        for (int y = 0; y < target.height; ++y) {
            for (int x = 0; x < target.width; ++x) {
                const uint16_t p = target.pixels[y * target.width + x];
                ASSERT_NE(p, kColourKey) << "at " << x << "," << y;
                if (p != grey) {
                    ++changed;
                    rightmost = std::max(rightmost, x);
                }
            }
        }
        // More changed pixels than columns, and the last of them in the final tenth: for a width
        // of 1000 it must lie beyond column 900, which text cut off early would not reach.
        EXPECT_GT(changed, width);
        EXPECT_GT(rightmost, width * 9 / 10);
    }
}

TEST_F(FontPicturesTest, CharactersTheTypefaceLacksGetStandIns) {
    // The pixel font has no ligatures: the code for the ligature shows "OE".
    BitmapFont font;
    ASSERT_TRUE(LoadFont(*package_, kFontUses[7], &font));
    // At least two columns wider than the O alone, which leaves room for a second letter.
    EXPECT_GT(font.GetCharWidth('\x8C'), font.GetCharWidth('O') + 1);
    // Codes that stand for nothing are one blank column.
    EXPECT_EQ(font.glyphWidths[0x81 - 32], 1);
    EXPECT_EQ(font.glyphWidths[0x7F - 32], 1);
}

TEST_F(FontPicturesTest, SameBytesOnEveryRun) {
    Package again;
    datagen::GenerateFonts(again);
    // Fatal, because the loop indexes both packages by the same i.
    ASSERT_EQ(again.Entries().size(), package_->Entries().size());
    for (size_t i = 0; i < again.Entries().size(); ++i) {
        EXPECT_EQ(again.Entries()[i].name, package_->Entries()[i].name);
        EXPECT_TRUE(again.Entries()[i].bytes == package_->Entries()[i].bytes) << again.Entries()[i].name;
    }
}

TEST(FontPictureRecipeTest, AMissingTypefaceFailsAndNamesItsDebianPackage) {
    // A copy, so the changed path stays in this test. Only the path is replaced; the data name and
    // Debian package remain real and must turn up in the message.
    datagen::fonts::FontPictureRecipe recipe = datagen::fonts::FontPictureRecipes().front();
    recipe.typefaceFile = "/nonexistent/fonts/Missing-Bold.otf";
    Package package;
    datagen::fonts::AddFontPicture(recipe, package);
    EXPECT_TRUE(package.Entries().empty());
    ASSERT_EQ(package.Failures().size(), 1u);
    const std::string& failure = package.Failures()[0];
    EXPECT_NE(failure.find(recipe.dataName), std::string::npos) << failure;
    EXPECT_NE(failure.find(recipe.typefaceFile), std::string::npos) << failure;
    EXPECT_NE(failure.find(recipe.debianPackage), std::string::npos) << failure;
}

// The layout itself, on glyphs made by hand: one 2 x 2 square for 'A', every other code blank.
class FontLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        // Index 0 is code 32, so 224 glyphs reach code 255 and 'A' sits at 65 - 32 = 33.
        glyphs_.assign(224, GlyphInk{});
        for (GlyphInk& glyph : glyphs_) glyph.advance = 3;
        GlyphInk& a = glyphs_['A' - 32];
        a.width = a.height = 2;
        a.top = 2;
        a.advance = 4;
        // One byte of coverage for each pixel of the 2 x 2 square, all at full strength.
        a.coverage.assign(4, 255);
    }
    std::vector<GlyphInk> glyphs_;
};

TEST_F(FontLayoutTest, AKeyedGlyphIsItsFaceInsideAOnePixelRim) {
    // The colours are chosen to survive the cut to 565 recognisably: 255 in each channel becomes
    // 0xFFFF, and the rim's blue 8 becomes 8 >> 3 = 1, so 0x0001.
    const datagen::fonts::CellLook look{GlyphMode::ColourKey, 1, true, {255, 255, 255}, {255, 255, 255}, {0, 0, 8}};
    Image picture;
    std::string error;
    ASSERT_TRUE(datagen::fonts::BuildFontPicture(glyphs_, look, 1, &picture, &error)) << error;
    BitmapFont font;
    ASSERT_TRUE(font.CopyFrom(picture));
    ASSERT_TRUE(font.BuildGlyphTable());
    ASSERT_EQ(font.GetGlyphCount(), 224);
    EXPECT_EQ(font.height, 1 + 4);  // the square and its rim above and below
    const CellView cell{font, 'A' - 32};
    ASSERT_EQ(cell.Width(), 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // The face fills columns and rows 1 to 2 of the 4 x 4 cell; the ring around it,
            // corners included, is rim.
            const bool face = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            EXPECT_EQ(cell.At(x, y), face ? 0xFFFF : 0x0001) << x << "," << y;
        }
    }
    // Blanks are keyed through and through.
    const CellView blank{font, 0};
    for (int x = 0; x < blank.Width(); ++x) EXPECT_EQ(blank.At(x, 0), kColourKey);
    // The marks of the width row are separated by single columns of another colour.
    EXPECT_EQ(font.pixels[cell.Left() - 1], 0);
    // An index without a row term lands in row 0, the width row. 'A' is not the first glyph, so
    // there is a separator column to its left to look at.
    EXPECT_EQ(font.pixels[cell.Left()], BitmapFont::kWidthColour);
}

TEST_F(FontLayoutTest, AGlyphTooWideForTheFontTablesIsRefused) {
    GlyphInk& wide = glyphs_['W' - 32];
    wide.width = 300;
    wide.height = 1;
    wide.top = 1;
    // 300 x 1 pixels, matching the width and height set above.
    wide.coverage.assign(300, 255);
    Image picture;
    std::string error;
    EXPECT_FALSE(datagen::fonts::BuildFontPicture(glyphs_, datagen::fonts::CellLook{}, 1, &picture, &error));
    // The message must quote the offending width, so whoever reads it can tell how far the glyph
    // overshoots.
    EXPECT_NE(error.find("300"), std::string::npos) << error;
}

}  // namespace
