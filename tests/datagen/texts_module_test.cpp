// The texts module copies the hand-written language files and help page to the program folder,
// and refuses files the game would misread.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "tests/support/zip_builder.h"
#include "tools/datagen/package.h"

namespace {

using datagen::Package;

// Runs the texts module on a small source folder built for each test. A test writes its files,
// calls GenerateTexts with a fresh Package and reads the outcome from the package's failures,
// entries and loose files. The source folder is a setting outside the fixture, so it has to be set
// before the module runs and put back afterwards.
class TextsModule : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.File("languages"));
        datagen::SetSourceFolder(folder.Path());
    }
    // Runs even after a failed ASSERT, so later tests in the same program do not look in the
    // scratch folder.
    void TearDown() override { datagen::SetSourceFolder("data/"); }

    // The ASSERT leaves just this helper: the failure is recorded, but the calling test goes on.
    void Write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(WriteBinaryFile(folder.File(name), text));
    }

    ScratchFolder folder;
};

const std::string kEnglish = "<LANGUAGE>English</LANGUAGE>\r\n<0>Line one\r\nline two</0>\r\n";

TEST_F(TextsModule, CopiesEveryLanguageFileAndTheHelpPageAsTheyStand) {
    Write("languages/English.txt", kEnglish);
    Write("languages/German.txt", "<LANGUAGE>German</LANGUAGE>\r\n");
    Write("languages/notes.md", "not a language");
    Write("help.html", "<html></html>\n");  // the page is not the game's to read: any line ends do
    Package package;
    datagen::GenerateTexts(package);
    ASSERT_TRUE(package.Failures().empty()) << package.Failures()[0];
    EXPECT_TRUE(package.Entries().empty());  // none of it belongs in the package
    // Stops before the indexing below could run past the end; three files also means that notes.md
    // was left out.
    ASSERT_EQ(package.LooseFiles().size(), 3u);
    EXPECT_EQ(package.LooseFiles()[0].name, "languages/English.txt");
    EXPECT_EQ(std::string(package.LooseFiles()[0].bytes.begin(), package.LooseFiles()[0].bytes.end()), kEnglish);
    EXPECT_EQ(package.LooseFiles()[1].name, "languages/German.txt");
    EXPECT_EQ(package.LooseFiles()[2].name, "help.html");
}

TEST_F(TextsModule, RefusesFilesTheGameWouldMisreadAndAMissingEnglishOrHelpPage) {
    const struct {
        const char* what;
        const char* file;
        std::string text;
    } cases[] = {
        {"bare LF", "languages/Dutch.txt", "<LANGUAGE>Dutch</LANGUAGE>\r\n<0>a\nb</0>"},
        {"bare CR", "languages/Dutch.txt", "<LANGUAGE>Dutch</LANGUAGE>\r\n<0>a\rb</0>"},
        {"no name", "languages/Dutch.txt", "<0>a</0>\r\n"},
    };
    // Each case breaks one rule in Dutch.txt alone, so one failure and two copied files show that
    // the good files still go through.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("languages/English.txt", kEnglish);
        Write("help.html", "<html></html>");
        Write(c.file, c.text);
        Package package;
        datagen::GenerateTexts(package);
        EXPECT_EQ(package.Failures().size(), 1u);
        EXPECT_EQ(package.LooseFiles().size(), 2u);  // English and the help page
    }

    // The last case's bad file would add a failure of its own to the two expected below.
    std::filesystem::remove(folder.File("languages/Dutch.txt"));
    std::filesystem::remove(folder.File("languages/English.txt"));
    std::filesystem::remove(folder.File("help.html"));
    Package package;
    datagen::GenerateTexts(package);
    EXPECT_EQ(package.Failures().size(), 2u);
}

}  // namespace
