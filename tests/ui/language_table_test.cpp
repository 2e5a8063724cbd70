/*
 * Checks how a tagged language file becomes a table of numbered texts, and how LoadLanguage
 * chooses a file and fills its gaps from English. Tests of the reading alone go through Load into
 * a table of their own, while LoadLanguage works on the global languageTable. The fixture
 * redirects the program folder and the log to a scratch folder and puts fakes in place of the
 * machine and the message boxes. A test can thus set the system language and read back which boxes
 * and log lines a load produced.
 */
#include "engine/ui/language_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/text_format.h"
#include "engine/system/fake/fake_machine.h"
#include "engine/system/fake/fake_message_boxes.h"
#include "engine/system/paths.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/zip_builder.h"

namespace {

// The number of texts the program of these tests uses. The engine holds no count of its own, and
// this one is neither the 573 it once held nor the game's Text::kCount: a LoadLanguage that used
// either in place of the count it is given fails these tests.
constexpr int kRequiredCount = 347;
const std::string kLastText = "t" + std::to_string(kRequiredCount - 1);

// Each text carries its own number, so a table shifted by one entry shows in the comparison.
// Entries(2) gives <0>t0</0> and <1>t1</1>, each followed by CR LF.
std::string Entries(int count) {
    std::string text;
    for (int n = 0; n < count; ++n)
        text += "<" + std::to_string(n) + ">t" + std::to_string(n) + "</" + std::to_string(n) + ">\r\n";
    return text;
}

std::string NamedFile(const std::string& name, const std::string& entries) {
    return "<LANGUAGE>" + name + "</LANGUAGE>\r\n" + entries;
}

// A program folder of its own with a "languages" folder, the user's language chosen by the test,
// message boxes that only record, and the log in the scratch folder.
class LanguageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.File("languages"));
        sys::SetProgramFolderForTesting(folder.Path());
        logFile.SetPath(folder.File("log.txt").c_str());
        languageTable = LanguageTable();
    }
    // The table, the log path and the program folder are global and outlive the fixture, so they
    // are put back here, while the scratch folder still exists. A test that left them set would
    // pass its texts and paths on to the next one.
    void TearDown() override {
        languageTable = LanguageTable();
        logFile.SetPath(nullptr);
        sys::SetProgramFolderForTesting("");
    }

    std::string Language(const std::string& name) const { return folder.File("languages/" + name + ".txt"); }
    // ASSERT_TRUE needs a function that returns nothing, and it leaves only this one: after a
    // failed write the test is marked as failed but goes on.
    void Write(const std::string& name, const std::string& contents) const {
        ASSERT_TRUE(WriteBinaryFile(Language(name), contents));
    }
    // A whole file naming its language as the file does.
    void WriteNamed(const std::string& name) const { Write(name, NamedFile(name, Entries(kRequiredCount))); }
    // Rewrites the same Test.txt at each call, so a test can load many contents in turn. The table
    // is the caller's, which lets a test see what a second, failing load leaves in it.
    Result Load(const std::string& contents, LanguageTable& table) const {
        Write("Test", contents);
        return table.LoadFile(Language("Test").c_str());
    }
    std::string LogText() const { return ScratchFolder::Read(folder.File("log.txt")); }

    ScratchFolder folder;
    sys::FakeMachine machine;
    // Declared after the fake it is made from: members are destroyed in reverse order, so the
    // service ends before its fake does. The message boxes below keep the same order.
    sys::ScopedService<sys::Machine> machineService{machine};
    sys::FakeMessageBoxes boxes;
    sys::ScopedService<sys::MessageBoxes> boxService{boxes};
};

TEST_F(LanguageFiles, TheTagsGiveTheNameAndTheTextsAndMissingNumbersGiveTodo) {
    LanguageTable table;
    ASSERT_EQ(
        Load("A comment <before> the name\r\n<LANGUAGE>Test</LANGUAGE>\r\n<0>Zero</0>\r\nnotes between entries\r\n"
             "<1>One</1>\r\n<3>Three</3>\r\n",
             table),
        kOk);
    EXPECT_STREQ(table.name.c_str(), "Test");
    ASSERT_EQ(table.Count(), 2);
    EXPECT_STREQ(table.GetText(0), "Zero");
    EXPECT_STREQ(table.GetText(1), "One");
    for (int missing : {2, 3, kRequiredCount, -1}) EXPECT_STREQ(table.GetText(missing), "Todo") << missing;

    // A whole table is not worth a log line.
    Write("English", NamedFile("English", Entries(kRequiredCount)));
    ASSERT_EQ(LoadLanguage("", 0, kRequiredCount, sys::kNoWindow), kOk);
    EXPECT_EQ(languageTable.Count(), kRequiredCount);
    EXPECT_EQ(languageTable.GetText(kRequiredCount - 1), kLastText);
    EXPECT_FALSE(ScratchFolder::Exists(folder.File("log.txt")));
}

TEST_F(LanguageFiles, TextsAreTakenByteForByteInOrder) {
    const struct {
        const char* what;
        std::string beforeName;
        std::string entries;
        std::vector<std::string> texts;
    } cases[] = {
        {"CRLF and blanks inside a text stay", "", "<0> Line one\r\nLine two </0>", {" Line one\r\nLine two "}},
        {"percent signs and markup-like bytes stay", "", "<0>50% <b>&amp;</0><1></1>", {"50% <b>&amp;", ""}},
        {"an entry out of order ends the table", "", "<1>b</1><0>a</0><1>c</1><2>d</2>", {"a", "c", "d"}},
        {"a missing closing tag ends the table", "", "<0>a</0><1>b<2>c</2>", {"a"}},
        {"tags before the name are not entries", "<0>x</0>", "", {}},
        {"high bytes are plain text", "", "<0>caf\xe9</0>", {"caf\xe9"}},
    };
    for (const auto& c : cases) {
        LanguageTable table;
        ASSERT_EQ(Load(c.beforeName + NamedFile("T", c.entries), table), kOk) << c.what;
        ASSERT_EQ(table.Count(), static_cast<int>(c.texts.size())) << c.what;
        for (size_t n = 0; n < c.texts.size(); ++n) EXPECT_EQ(table.GetText(static_cast<int>(n)), c.texts[n]) << c.what;
    }
}

TEST_F(LanguageFiles, AFileThatCannotBeUsedLeavesTheTableAsItWas) {
    LanguageTable table;
    ASSERT_EQ(Load(NamedFile("Good", "<0>kept</0>"), table), kOk);
    const struct {
        const char* what;
        std::string contents;
    } cases[] = {
        {"no name tag", "<0>lost</0>"},
        {"no closing name tag", "<LANGUAGE>Bad<0>lost</0>"},
        {"empty file", ""},
    };
    // The first two contents hold a well-formed entry 0, so a reader that stored texts before it
    // had the whole name tag would replace "kept" by "lost".
    for (const auto& c : cases) {
        EXPECT_EQ(Load(c.contents, table), kFail) << c.what;
        EXPECT_STREQ(table.name.c_str(), "Good") << c.what;
        EXPECT_STREQ(table.GetText(0), "kept") << c.what;
    }
    EXPECT_EQ(table.LoadFile(Language("Missing").c_str()), kFail);
    EXPECT_EQ(table.LoadFile(nullptr), kFail);

    // Larger than any language file: refused before anything is allocated for it.
    Write("Huge", NamedFile("Huge", "<0>x</0>"));
    // The contents written above are valid and one byte over the limit is enough, so only the size
    // can be the reason for the refusal.
    std::filesystem::resize_file(Language("Huge"), LanguageTable::kMaxFileSize + 1);
    EXPECT_EQ(table.LoadFile(Language("Huge").c_str()), kFail);
    EXPECT_STREQ(table.GetText(0), "kept");
    EXPECT_NE(LogText().find("too large"), std::string::npos);
}

// The endings follow three whole entries, so the count of 3 must hold whatever the last characters
// say. The first number does not fit in 64 bits, and others lie at the ends of the int range. The
// texts alone would not show an oversized reservation; the limit of 64 on the capacity does.
TEST_F(LanguageFiles, AHostileSizeHintReservesNoMoreThanTheFileCanHold) {
    const char* endings[] = {
        "/99999999999999999999999",
        "/2147483647",
        "/2147483638",
        "/-2147483648",
        "/-5",
        "/ +40",
        "/abc",
        "no slash",
        "/",
    };
    for (const char* ending : endings) {
        LanguageTable table;
        ASSERT_EQ(Load(NamedFile("T", Entries(3)) + ending, table), kOk) << ending;
        EXPECT_EQ(table.Count(), 3) << ending;
        EXPECT_STREQ(table.GetText(2), "t2") << ending;
        EXPECT_LE(table.strings.Capacity(), 64) << ending;
    }

    // A hint of 1 on a long table: the table still grows in large steps, not one text at a time.
    LanguageTable table;
    ASSERT_EQ(Load(NamedFile("T", Entries(5000)) + "/-9", table), kOk);
    EXPECT_EQ(table.Count(), 5000);
    EXPECT_LE(table.strings.Capacity(), 2 * 5000);
}

// Rows mostly also hold the files of later steps in the chain, so that a wrong order loads a wrong
// name. With option 9, French is both present and the system language, yet 9 modulo 8 is 1,
// English, and the option goes first. With option -7, Portuguese would betray a sign that was
// dropped (7), and English a wrap to 1; the right answer is System, hence French.
TEST_F(LanguageFiles, TheFallbackChainTriesSwitchOptionSystemLanguageThenEnglish) {
    const struct {
        const char* what;
        const char* commandLine;
        int option;
        const char* system;
        std::vector<std::string> files;
        const char* loaded;
        const char* withoutNameTag = nullptr;
    } cases[] = {
        {"the switch wins",
         "glimmerball -language Dutch",
         2,
         "French",
         {"Dutch", "German", "French", "English"},
         "Dutch"},
        {"the switch ignores case", "-language dutch", 0, "French", {"Dutch", "English"}, "Dutch"},
        {"missing switch file: the option",
         "-language German",
         4,
         "French",
         {"Spanish", "French", "English"},
         "Spanish"},
        {"missing option file: the system language", "-language German", 4, "French", {"French", "English"}, "French"},
        {"nothing else: English", "-language German", 4, "French", {"English"}, "English"},
        {"option 9 is English", "", 9, "French", {"French", "English"}, "English"},
        {"option 8 names System, which is no file", "", 8, "French", {"French", "English"}, "French"},
        {"a negative option counts as System", "", -7, "French", {"Portuguese", "French", "English"}, "French"},
        {"a file without its name tag counts as missing", "", 4, "French", {"English"}, "English", "Spanish"},
    };
    for (const auto& c : cases) {
        // Files left from the row before would be found by the chain and hide a fallback that does
        // not work.
        for (const auto& entry : std::filesystem::directory_iterator(folder.File("languages")))
            std::filesystem::remove(entry);
        for (const std::string& name : c.files) WriteNamed(name);
        // Three good entries without a name tag: the file exists but cannot be loaded, so the
        // chain has to go on as if it were absent.
        if (c.withoutNameTag != nullptr) Write(c.withoutNameTag, Entries(3));
        machine.userLanguageName = c.system;
        languageTable = LanguageTable();
        EXPECT_EQ(LoadLanguage(c.commandLine, c.option, kRequiredCount, sys::kNoWindow), kOk) << c.what;
        EXPECT_STREQ(languageTable.name.c_str(), c.loaded) << c.what;
    }
    // Each row ends at a usable file, so the steps that failed on the way must not have shown a
    // box.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(LanguageFiles, TextsMissingFromADamagedFileAreTheEnglishFilesTexts) {
    Write("English", NamedFile("English", Entries(kRequiredCount)));
    const std::string german = sys::ProgramFolder() + "languages\\German.txt";
    const std::string last = std::to_string(kRequiredCount - 1);
    // Damaged at a text: its closing tag is gone, and the reading stops there. The log names the
    // texts taken from English, a single one as one text.
    const struct {
        // With 347 texts needed, damage at 3 leaves 3 to 346 to be filled, and damage at 346
        // leaves a single one, for which the log line changes to the singular.
        int damagedAt;
        std::string logged;
    } cases[] = {
        {3, german + " lacks texts 3 to " + last + ": they are the English file's.\n"},
        {kRequiredCount - 1, german + " lacks text " + last + ": it is the English file's.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damagedAt);
        std::string entries;
        // German texts begin with g and English ones with t, so each text tells which file it came
        // from on either side of the damage.
        for (int n = 0; n < c.damagedAt; ++n)
            entries += "<" + std::to_string(n) + ">g" + std::to_string(n) + "</" + std::to_string(n) + ">";
        Write("German", NamedFile("Deutsch", entries + "<" + std::to_string(c.damagedAt) + ">Dr\x01"));
        machine.userLanguageName = "German";
        languageTable = LanguageTable();
        ASSERT_EQ(LoadLanguage("", 0, kRequiredCount, sys::kNoWindow), kOk);
        EXPECT_STREQ(languageTable.name.c_str(), "Deutsch");
        ASSERT_EQ(languageTable.Count(), kRequiredCount);
        EXPECT_STREQ(languageTable.GetText(0), "g0");
        EXPECT_EQ(languageTable.GetText(c.damagedAt - 1), "g" + std::to_string(c.damagedAt - 1));
        EXPECT_EQ(languageTable.GetText(c.damagedAt), "t" + std::to_string(c.damagedAt));
        EXPECT_EQ(languageTable.GetText(kRequiredCount - 1), kLastText);
        EXPECT_NE(LogText().find("error incountered at string " + std::to_string(c.damagedAt) + ".\n"),
                  std::string::npos)
            << LogText();
        EXPECT_NE(LogText().find("The language file " + c.logged), std::string::npos) << LogText();
    }
    EXPECT_TRUE(boxes.shown.empty());
}

// English is the last file of the chain and the source of every missing text: when it lacks texts
// there is nothing to fill them from, and a run on it would show "Todo" for every label.
TEST_F(LanguageFiles, ADamagedEnglishFileIsRefusedLikeAMissingOne) {
    const std::string whole = NamedFile("English", Entries(kRequiredCount));
    // Overwrites as many bytes as the new text has, so with pairs of equal length the rest of the
    // file stays in its place. The old text has to occur in the file: otherwise find gives npos
    // and replace throws.
    auto replaced = [&](std::vector<std::pair<std::string, std::string>> changes) {
        std::string text = whole;
        for (const auto& [from, to] : changes) text.replace(text.find(from), to.size(), to);
        return text;
    };
    const struct {
        const char* what;
        std::string contents;
        // The texts read before the first damage. In the second row the reading stops at 40 and
        // never comes to the damage at 300.
        int readTexts;
    } cases[] = {
        {"a few bytes replaced in a tag", replaced({{"<6>t6</6>", "<6>t6<#6>"}}), 6},
        {"bytes replaced at two places", replaced({{"<40>", "\x01\x02\x03\x04"}, {"</300>", "</3xx>"}}), 40},
        {"the texts after the 6th missing", whole.substr(0, whole.find("<6>")), 6},
    };
    for (const auto& c : cases) {
        // A whole table from an earlier choice stays when the new one is refused.
        Write("English", whole);
        // Fills the global table first, so that the refused load below has something it could
        // spoil.
        ASSERT_EQ(LoadLanguage("", 0, kRequiredCount, sys::kNoWindow), kOk);
        Write("English", c.contents);
        // Two rows stop at text 6 and log the same line, so a log kept from an earlier row would
        // satisfy the search without a new message.
        std::filesystem::remove(folder.File("log.txt"));
        boxes.shown.clear();

        // Option 1 is English itself, which is also the end of the chain; the failure must still
        // show one box and not two.
        EXPECT_EQ(LoadLanguage("", 1, kRequiredCount, sys::kNoWindow), kFail) << c.what;
        EXPECT_EQ(languageTable.Count(), kRequiredCount) << c.what;
        EXPECT_STREQ(languageTable.GetText(300), "t300") << c.what;
        ASSERT_EQ(boxes.shown.size(), 1u) << c.what;
        EXPECT_EQ(boxes.shown[0].text, "The language file was not found or is corrupt, please reinstall.");
        const std::string english = sys::ProgramFolder() + "languages\\English.txt";
        EXPECT_NE(LogText().find("error incountered at string " + std::to_string(c.readTexts) + ".\n"),
                  std::string::npos)
            << c.what << "\n"
            << LogText();
        EXPECT_NE(LogText().find("The language file " + english + " lacks texts and cannot be used.\n"),
                  std::string::npos)
            << c.what << "\n"
            << LogText();
    }

    // Nor is a short second language used when English cannot fill it: the chain goes on to English,
    // which is refused in its turn.
    Write("German", NamedFile("Deutsch", Entries(10)));
    // English.txt is still the one cut after six texts by the last row, so it cannot complete
    // German's ten. Two files are refused here, but the user sees one box for the whole chain.
    machine.userLanguageName = "German";
    boxes.shown.clear();
    EXPECT_EQ(LoadLanguage("", 0, kRequiredCount, sys::kNoWindow), kFail);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(LogText().find("languages\\German.txt lacks texts and cannot be used.\n"), std::string::npos)
        << LogText();
}

TEST_F(LanguageFiles, NoUsableFileLogsShowsTheErrorBoxAndFails) {
    Write("English", "<0>no name</0>");
    machine.userLanguageName = "German";
    const sys::WindowId mainWindow = 7;
    // The switch, the option and the system language name files that do not exist, and English has
    // no name tag, so each step fails. The box must belong to the window passed in, and the log
    // must name the system language's file.
    EXPECT_EQ(LoadLanguage("-language Dutch", 3, kRequiredCount, mainWindow), kFail);
    EXPECT_EQ(languageTable.Count(), 0);

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].owner, mainWindow);
    EXPECT_EQ(boxes.shown[0].text, "The language file was not found or is corrupt, please reinstall.");
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    EXPECT_EQ(boxes.shown[0].style, sys::mb::TopMost | sys::mb::SetForeground | sys::mb::IconHand);
    EXPECT_NE(LogText().find("The language file " + sys::ProgramFolder() +
                             "languages\\German.txt was not found or is corrupt, please reinstall.\n"),
              std::string::npos);
}

TEST_F(LanguageFiles, TheSystemLanguageComesFromTheMachine) {
    String name;
    machine.userLanguageName = "German";
    GetSystemLanguageName(&name);
    EXPECT_STREQ(name.c_str(), "German");
    // An empty name from the machine becomes English, and it has to replace the German that the
    // first call left in the same string.
    machine.userLanguageName = "";
    GetSystemLanguageName(&name);
    EXPECT_STREQ(name.c_str(), "English");
}

TEST_F(LanguageFiles, AFormatTextWithTheWrongConversionsIsShownUnformatted) {
    LanguageTable table;
    // Text 0 fits one int. Text 1 would make a printf-style formatter read the number as a
    // pointer, and text 2 asks for two values where one is given; %% takes none. A refused text is
    // copied as it stands, so its %% is not reduced to one sign.
    ASSERT_EQ(Load(NamedFile("T", "<0>Score: %d</0><1>Score: %s</1><2>%d%% done, %s</2>"), table), kOk);
    char line[32];
    EXPECT_TRUE(FormatText(line, table.GetText(0), 1234));
    EXPECT_STREQ(line, "Score: 1234");
    EXPECT_FALSE(FormatText(line, table.GetText(1), 1234));
    EXPECT_STREQ(line, "Score: %s");
    EXPECT_FALSE(FormatText(line, table.GetText(2), 50));
    EXPECT_STREQ(line, "%d%% done, %s");
    EXPECT_FALSE(FormatText(line, table.GetText(3), 1234));
    EXPECT_STREQ(line, "Todo");
}

// 10 modulo 8 is 2, German. In C++ -3 % 8 is -3 and not 5, so a negative option cannot serve as an
// index and has to come out as System.
TEST(LanguageOptionName, TakesTheOptionModuloEight) {
    EXPECT_STREQ(LanguageOptionName(0), "System");
    EXPECT_STREQ(LanguageOptionName(1), "English");
    EXPECT_STREQ(LanguageOptionName(7), "Portuguese");
    EXPECT_STREQ(LanguageOptionName(8), "System");
    EXPECT_STREQ(LanguageOptionName(10), "German");
    EXPECT_STREQ(LanguageOptionName(-3), "System");
}

}  // namespace
