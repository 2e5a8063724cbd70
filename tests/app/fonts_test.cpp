// The four fonts of the front end: which pictures a screen takes, and the spacing and styles they
// get. The pictures lie as loose files in a scratch program folder holding only the fonts of one
// screen size, so a wrong choice fails to load.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/files/file_system.h"
#include "engine/resources/bmp_codec.h"
#include "engine/system/paths.h"
#include "engine/ui/language_table.h"
#include "tests/support/scratch_folder.h"

namespace {

// The order matters: a name's place in the list is the index that LoadFonts reports when its
// picture is missing, so the tests can leave out one entry and expect its number.
const std::vector<std::string> kSmallFonts = {"Verdana 10 bold outlined", "UPF Silkscreen ReMix 8 outlined",
                                              "MagCardExtendedSSK 24 bold outlined", "UPF Silkscreen ReMix 8"};
// Entry 0 is the English title font. With another language the same four pictures are enough,
// since the text font is used in its place.
const std::vector<std::string> kLargeFonts = {"BreakawayCapsSSK 24", "Trebuchet MS 14 bold outlined",
                                              "Arial Black 34 bold outlined", "Trebuchet MS 12 bold"};

// Each test writes just the pictures it expects to be used, then sets the screen and calls
// LoadFonts. The real file system and picture reader are used, so both a wrong name and a wrong
// order show up as a failed load.
class FontsTest : public ::testing::Test {
protected:
    ScratchFolder folder;

    void SetUp() override {
        // The file system is global: it is reset first, so nothing registered by an earlier test
        // can supply a font, and then loose files are allowed, because the pictures are not in an
        // archive.
        FileSystem::ResetForTesting();
        FileSystem::EnableDiskFiles(true);
        sys::SetProgramFolderForTesting(folder.Path() + "/");
        std::filesystem::create_directories(folder.File("fonts"));
        languageTable.name = "English";
        app.SetFatalError(nullptr);
    }
    // The fonts belong to the global app and would keep their pictures after the test. The program
    // folder is moved away here, before the folder member is destroyed.
    void TearDown() override {
        for (BitmapFont& font : app.fonts) font.Free();
        sys::SetProgramFolderForTesting("");
        FileSystem::ResetForTesting();
        languageTable.name = "";
    }

    // A font picture: a width row with three glyph runs over three rows of glyphs.
    void WriteFont(const std::string& name) {
        Image picture;
        // A failed ASSERT leaves just this helper, not the test that called it. The test then goes
        // on and also fails at LoadFonts for want of the picture.
        ASSERT_TRUE(picture.Create(12, 4));
        picture.Fill(0);
        // The gaps at x = 3 and x = 6 to 7 separate the runs, giving glyphs 3, 2 and 4 pixels
        // wide. Row 0 holds the widths, which leaves rows 1 to 3 of the picture for the glyphs.
        for (int x : {0, 1, 2, 4, 5, 8, 9, 10, 11}) picture.PutPixel(x, 0, BitmapFont::kWidthColour);
        ASSERT_TRUE(WriteBmp(folder.File("fonts/" + name + ".bmp").c_str(), &picture));
    }
    void WriteFonts(const std::vector<std::string>& names) {
        for (const std::string& name : names) WriteFont(name);
    }
    // Both values have to be set together, as the font choice depends on the exact width as well
    // as on the large-screen flag. A width of 320 still counts as small.
    void UseScreen(int width) {
        app.width = width;
        largeScreen = width > 320;
    }
};

TEST_F(FontsTest, SmallScreenTakesTheSmallFontsWithTheirSpacing) {
    WriteFonts(kSmallFonts);
    UseScreen(320);
    ASSERT_TRUE(app.LoadFonts()) << app.fatalError.c_str();
    EXPECT_EQ(app.fonts[0].charSpacing, -1);
    EXPECT_EQ(app.fonts[0].lineSpacing, -1);
    EXPECT_EQ(app.fonts[1].charSpacing, -1);
    EXPECT_EQ(app.fonts[1].lineSpacing, -3);
    EXPECT_EQ(app.fonts[2].charSpacing, 1);
    EXPECT_EQ(app.fonts[3].charSpacing, 1);
    EXPECT_EQ(app.fonts[3].lineSpacing, -2);
    for (const BitmapFont& font : app.fonts) EXPECT_EQ(font.target, &backBuffer);
    EXPECT_EQ(app.fonts[0].style.mode, GlyphMode::ColourKey);
    EXPECT_EQ(app.fonts[3].style.mode, GlyphMode::Solid);
    EXPECT_EQ(app.fonts[3].style.shadowDx, 1);
    EXPECT_EQ(app.fonts[3].style.shadowDy, 1);
    EXPECT_EQ(app.fonts[3].style.shadow, 1);
    EXPECT_EQ(app.fonts[2].style.mode, GlyphMode::Opaque);
    EXPECT_EQ(app.fonts[2].style.shadowDx, 1);
}

TEST_F(FontsTest, NarrowScreenTakesTheSilkscreenFontForTitles) {
    // Entry 0 is left out on purpose: at 220 wide the load succeeds without it, while at 240 the
    // same files fail at index 0. The border between the two title fonts therefore lies above 220
    // and no higher than 240.
    WriteFonts({kSmallFonts[1], kSmallFonts[2], kSmallFonts[3]});  // no Verdana
    UseScreen(220);
    EXPECT_TRUE(app.LoadFonts()) << app.fatalError.c_str();
    UseScreen(240);
    EXPECT_FALSE(app.LoadFonts());
    EXPECT_STREQ(app.fatalError.c_str(), "Could not load font file 0.");
}

TEST_F(FontsTest, LargeScreenTakesTheLargeFontsAndStylesTheEnglishTitleFont) {
    WriteFonts(kLargeFonts);
    UseScreen(640);
    ASSERT_TRUE(app.LoadFonts()) << app.fatalError.c_str();
    EXPECT_EQ(app.fonts[0].charSpacing, 3);
    EXPECT_EQ(app.fonts[0].lineSpacing, 3);
    EXPECT_EQ(app.fonts[0].style.mode, GlyphMode::Solid);
    EXPECT_EQ(app.fonts[0].style.shadowDx, 2);
    EXPECT_EQ(app.fonts[1].charSpacing, 1);
    EXPECT_EQ(app.fonts[1].lineSpacing, -3);

    // Another language has no title font of its own: the text font stands in, plain.
    languageTable.name = "German";
    // The fonts are loaded a second time over the styled ones, so the solid style with its shadow
    // must not survive from the English load.
    ASSERT_TRUE(app.LoadFonts()) << app.fatalError.c_str();
    EXPECT_EQ(app.fonts[0].style.mode, GlyphMode::ColourKey);
}

TEST_F(FontsTest, MissingFontNamesItsIndex) {
    // Entry 3 is present although entry 2 is not, so the message has to give the index of the
    // missing font rather than the last one tried.
    WriteFonts({kSmallFonts[0], kSmallFonts[1], kSmallFonts[3]});
    UseScreen(320);
    EXPECT_FALSE(app.LoadFonts());
    EXPECT_STREQ(app.fatalError.c_str(), "Could not load font file 2.");
}

}  // namespace
