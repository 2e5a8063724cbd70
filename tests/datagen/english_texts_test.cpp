// The English texts as the game will read them from its program folder: complete, with the
// conversions the game's arguments need, and with menu labels the command handler can tell apart.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/text_encoding.h"
#include "engine/core/text_format.h"
#include "engine/system/fake/fake_machine.h"
#include "engine/system/fake/fake_message_boxes.h"
#include "engine/system/paths.h"
#include "engine/system/sdl/sdl_box_text.h"
#include "engine/ui/language_table.h"
#include "game/world/text_names.h"
#include "tests/datagen/generated_files.h"
#include "tests/support/broken_lines.h"

namespace {

class EnglishTexts : public ::testing::Test {
protected:
    void SetUp() override {
        sys::SetProgramFolderForTesting(generated::kProgramFolder);
        languageTable = LanguageTable();
        ASSERT_EQ(LoadLanguage("", 1, Text::kCount, sys::kNoWindow), kOk);  // the option's English
        ASSERT_TRUE(boxes.shown.empty());
    }
    void TearDown() override {
        languageTable = LanguageTable();
        sys::SetProgramFolderForTesting("");
    }
    static std::string Text(int n) { return languageTable.GetText(n); }

    sys::FakeMachine machine;
    sys::ScopedService<sys::Machine> machineService{machine};
    sys::FakeMessageBoxes boxes;
    sys::ScopedService<sys::MessageBoxes> boxService{boxes};
};

TEST_F(EnglishTexts, AreTheHandWrittenFileWithAllTextsTheGameUses) {
    EXPECT_EQ(generated::ReadBytes(generated::kProgramFolder + "languages/English.txt"),
              generated::ReadBytes(generated::kSourceFolder + "data/languages/English.txt"));
    EXPECT_EQ(generated::ReadBytes(generated::kProgramFolder + "help.html"),
              generated::ReadBytes(generated::kSourceFolder + "data/help.html"));
    EXPECT_STREQ(languageTable.name.c_str(), "English");  // picks the English title and menu fonts
    // Every text the game names is there (the load above refuses an English file with fewer).
    ASSERT_GE(languageTable.Count(), Text::kCount);
    for (int n = 0; n < languageTable.Count(); ++n) {
        EXPECT_NE(Text(n), "Todo") << n;
        // Inside a text a line break must be CR LF, or wrapped drawing glues the lines.
        const std::string text = Text(n);
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << n;
            }
        }
    }
}

// The conversions of every text the game formats, and whether the arguments the game passes fit.
TEST_F(EnglishTexts, FormattedTextsTakeTheArgumentsTheGamePasses) {
    using Check = bool (*)(const char*);
    const struct {
        int first, last;
        std::vector<std::string> conversions;
        Check accepts;
    } cases[] = {
        {3, 3, {"%.1f", "%.1f"}, FormatTextAccepts<double, double>},
        {159, 159, {"%s"}, FormatTextAccepts<const char*>},
        {200, 200, {"%s"}, FormatTextAccepts<const char*>},
        {203, 204, {"%s"}, FormatTextAccepts<const char*>},
        {206, 207, {"%d"}, FormatTextAccepts<int>},
        {208, 208, {"%s"}, FormatTextAccepts<const char*>},
        {209, 209, {"%d", "%d"}, FormatTextAccepts<int, int>},
        {210, 210, {"%d", "%d", "%d"}, FormatTextAccepts<int, int, int>},
        {212, 212, {"%d", "%d", "%d"}, FormatTextAccepts<int, int, int>},
        {213, 213, {"%d"}, FormatTextAccepts<int>},
        {217, 217, {"%d"}, FormatTextAccepts<int>},
        {218, 218, {"%s"}, FormatTextAccepts<const char*>},
        {219, 219, {"%u"}, FormatTextAccepts<unsigned>},
        {220, 220, {"%.1f"}, FormatTextAccepts<double>},
        {221, 221, {"%s"}, FormatTextAccepts<const char*>},
        {241, 241, {"%.1f", "%d", "%.1f"}, FormatTextAccepts<double, int, double>},
        {242, 242, {"%d", "%d", "%d"}, FormatTextAccepts<int, int, int>},
        {325, 325, {"%s"}, FormatTextAccepts<const char*>},
        {334, 336, {"%d"}, FormatTextAccepts<int>},
        {360, 360, {"%d"}, FormatTextAccepts<int>},
        {362, 362, {"%.1f"}, FormatTextAccepts<double>},
        {396, 396, {"%s"}, FormatTextAccepts<const char*>},
        {401, 401, {"%d", "%d", "%d"}, FormatTextAccepts<int, int, int>},
        {440, 440, {"%d"}, FormatTextAccepts<int>},
        {460, 460, {"%d", "%d", "%.0f", "%%"}, FormatTextAccepts<int, int, double>},
        {461, 465, {"%d", "%.0f", "%%"}, FormatTextAccepts<int, double>},
        {583, 586, {"%s"}, FormatTextAccepts<const char*>},
        {589, 593, {"%s"}, FormatTextAccepts<const char*>},
        {595, 598, {"%s"}, FormatTextAccepts<const char*>},
        {599, 599, {"%s", "%s"}, FormatTextAccepts<const char*, const char*>},
        {600, 600, {"%s"}, FormatTextAccepts<const char*>},
        {602, 606, {"%s"}, FormatTextAccepts<const char*>},
    };
    for (const auto& c : cases) {
        for (int n = c.first; n <= c.last; ++n) {
            const std::string text = Text(n);
            SCOPED_TRACE(std::to_string(n) + ": " + text);
            std::vector<std::string> found;
            for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at)) {
                const size_t end = text.find_first_of("%dfsu", at + 1);
                ASSERT_NE(end, std::string::npos);
                found.push_back(text.substr(at, end - at + 1));
                at = end + 1;
            }
            EXPECT_EQ(found, c.conversions);
            EXPECT_TRUE(c.accepts(text.c_str()));
        }
    }
}

TEST_F(EnglishTexts, MenuCommandLabelsAreDistinctFromOneAnotherAndFromEveryOtherReportedLabel) {
    // The command handler recognises these labels by their text, in this order.
    const int commands[] = {14, 89, 85, 16, 28, 26, 32, 146, 91, 138, 136, 77, 516, 518, 109, 79, 58};
    // Labels of the other items the menus report (values and commands of the option pages).
    const int otherLabels[] = {64,  66,  73,  75,  111, 113, 115, 117, 119, 121,
                               123, 126, 128, 130, 132, 134, 142, 144, 512, 571};
    std::set<std::string> seen;
    for (int n : commands) {
        EXPECT_TRUE(seen.insert(Text(n)).second) << n << " repeats \"" << Text(n) << "\"";
        EXPECT_NE(Text(n), "Language") << n;  // the literal that reloads the language
    }
    for (int n : otherLabels) EXPECT_EQ(seen.count(Text(n)), 0u) << n << " is a command's label: \"" << Text(n) << "\"";
    for (const char* fixed : {"Screen Rotation", "Zoom Play Area", "Todo"}) EXPECT_EQ(seen.count(fixed), 0u) << fixed;
}

TEST_F(EnglishTexts, TheNewBallBannerIsRecognisedByItsFirstFiveCharacters) {
    // The HUD swaps the wait banner (362, formatted) for 367 once a ball is ready, by comparing the
    // banner's first five characters with those of 366.
    char banner[64];
    ASSERT_TRUE(FormatText(banner, Text(362).c_str(), 1.5));
    ASSERT_GE(Text(366).size(), 5u);
    EXPECT_EQ(std::string(banner, 5), Text(366).substr(0, 5));
    EXPECT_NE(Text(367).substr(0, 5), Text(366).substr(0, 5));  // else it would be swapped forever
}

// The desktop's box shows every text whole, the longest among them: in lines that fit a screen 800
// pixels wide, with all its words and its own line ends.
TEST_F(EnglishTexts, EveryTextShowsWholeInTheDesktopsBox) {
    for (int n = 0; n < languageTable.Count(); ++n) {
        const std::string text = Text(n);
        const std::string box = sys::BoxText(text);
        EXPECT_TRUE(Utf8LinesWithin(box, sys::kBoxLineLength)) << n;
        EXPECT_TRUE(LinesBrokenFrom(text, sys::Utf8ToWindows1252(box), sys::kBoxLineLength)) << n;
    }
}

}  // namespace
