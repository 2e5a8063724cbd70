// Runs the real game headless with the real data package, each run in a program folder of its
// own (the executable and the data linked or copied into a temporary folder), and looks at what a
// player would see: the log, the message boxes and the captured frames.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/files/file_system.h"
#include "engine/graphics/image.h"
#include "engine/resources/image_loader.h"
#include "engine/system/single_instance.h"
#include "engine/ui/language_table.h"
#include "game/world/text_names.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/zip_builder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExecutable = GLIMMERBALL_PATH;
const fs::path kBuildFolder = kExecutable.parent_path();

using e2e::Picture;
using e2e::ReadCapture;
using e2e::ReadText;

Picture FromImage(const Image& image) {
    Picture out;
    out.width = image.width;
    out.height = image.height;
    out.pixels.assign(image.pixels, image.pixels + static_cast<size_t>(image.width) * image.height);
    return out;
}

// A picture of the real package, decoded by the engine's own readers.
bool LoadPackagePicture(const char* name, Image& out) {
    FileSystem::EnableZipPackages(true);
    const std::string package = (kBuildFolder / "demo.zip").string();
    return Succeeded(LoadImageFile(name, &out, package.c_str()));
}

// The capture at path is the splash picture on white, fitted to the shorter side of a screen of
// width x height and centred.
void ExpectSplashScreen(const fs::path& path, int width, int height) {
    Image splash;
    ASSERT_TRUE(LoadPackagePicture("panels\\splash.bmp", splash));
    if (width > height) {
        ASSERT_TRUE(splash.Resize(height * splash.width / splash.height, height, 0));
    } else {
        ASSERT_TRUE(splash.Resize(width, width * splash.height / splash.width, 0));
    }
    Image expected;
    ASSERT_TRUE(expected.Create(width, height));
    expected.Fill(0xFFFF);
    expected.Blit(splash, (width - splash.width) / 2, (height - splash.height) / 2);
    Picture frame;
    ASSERT_TRUE(ReadCapture(path, frame)) << SDL_GetError();
    ASSERT_EQ(frame.width, width);
    ASSERT_EQ(frame.height, height);
    EXPECT_TRUE(frame.pixels == FromImage(expected).pixels) << "the first frame is not the splash screen";
}

// Whether every needle occurs in text, each after the one before.
::testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& needles) {
    size_t at = 0;
    for (const std::string& needle : needles) {
        const size_t found = text.find(needle, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "\"" << needle << "\" missing after offset " << at << " in:\n"
                                                 << text;
        at = found + needle.size();
    }
    return ::testing::AssertionSuccess();
}

class GameRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kBuildFolder / "demo.zip")) GTEST_SKIP() << "the data package has not been generated";
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each test brings its own package (the real one, or one made to fail).
        folder_ =
            e2e::MakeProgramFolder("glimmerball_e2e_" + std::string(test->name()), kExecutable, "glimmerball", false);
    }
    void TearDown() override {
        if (!folder_.empty()) fs::remove_all(folder_);
    }

    static void LinkOrCopy(const fs::path& from, const fs::path& to) { e2e::LinkOrCopy(from, to); }
    void UseRealPackage() { LinkOrCopy(kBuildFolder / "demo.zip", folder_ / "demo.zip"); }
    void UsePackage(const std::string& bytes) { ASSERT_TRUE(WriteBinaryFile((folder_ / "demo.zip").string(), bytes)); }
    static std::string RealPackage() { return ReadBinaryFile((kBuildFolder / "demo.zip").string()); }

    // Runs the game and returns what it printed (the message boxes go to stderr). The player is an
    // English one whatever the machine's locale, so no language box comes up.
    std::string Run(const std::string& script, const std::string& options) {
        const fs::path scriptPath = folder_ / "script.txt";
        std::ofstream(scriptPath) << script;
        std::ostringstream command;
        command << "LC_ALL=en_GB.UTF-8 '" << (folder_ / "glimmerball").string()
                << "' --headless --fixed-step --script '" << scriptPath.string() << "' --capture '"
                << (folder_ / "capture").string() << "' " << options;
        return e2e::RunCommand(command.str(), &exitStatus_);
    }

    std::string Log() const { return ReadText(folder_ / "save" / "log.txt"); }
    fs::path Capture(int frame) const { return folder_ / "capture" / e2e::CaptureName(frame); }
    bool NothingCaptured() const { return !fs::exists(folder_ / "capture") || fs::is_empty(folder_ / "capture"); }

    fs::path folder_;
    int exitStatus_ = -1;
};

TEST_F(GameRun, StartsUpInOrderShowsTheSplashAndReachesTheTitle) {
    UseRealPackage();
    const std::string output = Run("at 0\ncapture\nat 1\ncapture\nat 2\ncapture\nat 4\ncapture\n", "--frames 6");
    ASSERT_EQ(exitStatus_, 0) << output;
    EXPECT_EQ(output.find("[message box]"), std::string::npos) << output;

    const std::string log = Log();
    EXPECT_TRUE(InOrder(log, {"Glimmerball Demo v3.1\n",
                              "Build Mar  1 2006\n",
                              "Timestamp Wed Mar  1 15:32:39 2006\n\n",
                              "OEM: ",
                              "Mem phys total: ",
                              "QPF: ",
                              "Using default settings.\n",
                              "Using seed ",
                              "Display 480 x 640 rot 0\n",
                              "Window 640 x 480\n",
                              "\nGAPI properties:\n",
                              "Loaded splash screen.\n",
                              "Loaded English strings in ",
                              "Checked 5.0 MB in ",
                              "Using default controls.\n",
                              "Init and loaded games in ",
                              "Initialized lookup tables.\n",
                              "Loaded fonts.\n",
                              "Saved settings.\n",
                              "Done.\n"}));
    // The display report follows a blank line.
    EXPECT_NE(log.find("Window 640 x 480\n\nGAPI properties:\n"), std::string::npos) << log;
    // The first start makes a saved game named after the owner; the settings keep its name.
    std::string player;
    for (const auto& item : fs::directory_iterator(folder_ / "save")) {
        if (item.path().extension() == ".savedgame") player = item.path().stem().string();
    }
    ASSERT_FALSE(player.empty()) << "no saved game was made";
    EXPECT_EQ(fs::file_size(folder_ / "save" / "settings.dat"), 94u + player.size());

    // Frame 0: the splash picture, fitted to the screen's height, centred on white. Frame 1 runs the
    // start-up's long work and shows the splash again: no white frame comes between it and the title.
    ASSERT_NO_FATAL_FAILURE(ExpectSplashScreen(Capture(0), 640, 480));
    ASSERT_NO_FATAL_FAILURE(ExpectSplashScreen(Capture(1), 640, 480));

    // Frames 2 and 4: the title mode over its background picture (the menu rows cover a part of it).
    Image title;
    ASSERT_TRUE(LoadPackagePicture("panels\\title.jpg", title));
    for (int frame : {2, 4}) {
        Picture shown;
        ASSERT_TRUE(ReadCapture(Capture(frame), shown)) << SDL_GetError();
        ASSERT_EQ(shown.pixels.size(), FromImage(title).pixels.size());
        size_t same = 0;
        for (size_t i = 0; i < shown.pixels.size(); ++i) same += shown.pixels[i] == title.pixels[i];
        EXPECT_GT(same, shown.pixels.size() * 6 / 10)
            << "frame " << frame << ": " << same << " of " << shown.pixels.size();
    }
}

TEST_F(GameRun, ClosingTheWindowQuitsCleanlyAndSavesTheSettings) {
    UseRealPackage();
    // A save interrupted in an earlier run left its temporary file, and so did a damaged game's copy
    // in the obsolete folder: the start clears both away, and nothing else there.
    const fs::path obsolete = folder_ / "save" / "obsolete";
    fs::create_directories(obsolete);
    ASSERT_TRUE(WriteBinaryFile((folder_ / "save" / "settings.dat.tmp-Xy12Z9").string(), "half a save"));
    ASSERT_TRUE(WriteBinaryFile((obsolete / "Zoe damaged.savedgame.tmp-q1W2e3").string(), "half a copy"));
    ASSERT_TRUE(WriteBinaryFile((obsolete / "Zoe damaged.savedgame").string(), "kept"));
    ASSERT_TRUE(WriteBinaryFile((obsolete / "notes.tmp-1").string(), "the player's"));
    const std::string output = Run("at 5\nclose\n", "");
    ASSERT_EQ(exitStatus_, 0) << output;
    EXPECT_EQ(output.find("[message box]"), std::string::npos) << output;
    EXPECT_TRUE(InOrder(Log(), {"Loaded fonts.\n", "Saved settings.\n", "Done.\n"}));
    EXPECT_TRUE(fs::exists(folder_ / "save" / "settings.dat"));
    EXPECT_FALSE(fs::exists(folder_ / "save" / "settings.dat.tmp-Xy12Z9"));
    EXPECT_FALSE(fs::exists(obsolete / "Zoe damaged.savedgame.tmp-q1W2e3"));
    EXPECT_EQ(ReadBinaryFile((obsolete / "Zoe damaged.savedgame").string()), "kept");
    EXPECT_EQ(ReadBinaryFile((obsolete / "notes.tmp-1").string()), "the player's");
}

// A scripted close (the window's close button) in the level editor over a changed level asks the
// editor's leave question: Cancel plays on to the frame limit, No ends the game at the close, Yes
// ends it once the level is saved.
TEST_F(GameRun, AScriptedCloseOverAChangedLevelAsksTheLeaveQuestion) {
    UseRealPackage();
    const fs::path level = folder_ / "mine.lvl";
    const struct {
        const char* answers;  // the script's lines for the question and the save dialog
        bool goesOn;
        bool saved;
    } cases[] = {
        {"answer cancel\n", true, false},
        {"answer no\n", false, false},
        {"answer yes\nchoose ", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        fs::remove_all(folder_ / "capture");
        fs::remove(level);
        // Extras, the level editor, a look and a brick; the close at frame 30.
        const std::string answers = c.answers + std::string(c.saved ? level.string() + "\n" : "");
        const std::string output =
            Run("at 6\ntap 320 359\nat 10\ntap 320 343\nat 14\ntap 205 70\nat 17\ntap 131 235\nat 30\n" + answers +
                    "close\nat 50\ncapture\n",
                "--frames 60");
        ASSERT_EQ(exitStatus_, 0) << output;
        EXPECT_TRUE(InOrder(output, {"[message box] Leave Editor", "[message box] answer: "})) << output;
        EXPECT_EQ(fs::exists(Capture(50)), c.goesOn) << output;
        EXPECT_EQ(fs::exists(level) ? fs::file_size(level) : 0u, c.saved ? 78u : 0u) << "a level of one brick";
    }
}

TEST_F(GameRun, MissingPackageShowsTheLanguageTextsAndOpensNoWindow) {
    LanguageTable english;
    ASSERT_EQ(english.LoadFile((kBuildFolder / "languages" / "English.txt").c_str()), kOk);
    const std::string output = Run("at 0\ncapture\n", "--frames 4");
    EXPECT_EQ(WEXITSTATUS(exitStatus_), 1) << "a failed start says so\n" << output;
    EXPECT_NE(output.find(std::string("[message box] ") + english.GetText(1) + ": " + english.GetText(0)),
              std::string::npos)
        << output;
    const std::string log = Log();
    EXPECT_NE(log.find("Data file [" + (folder_ / "demo.zip").string() + "] was not found.\n"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("GAPI properties"), std::string::npos) << log;
    EXPECT_TRUE(NothingCaptured());
}

// A damaged English file would give a run whose every label reads "Todo": it is refused as a
// missing one is, before the title menu; a short second language is completed from English.
TEST_F(GameRun, DamagedEnglishTextsEndTheRunAndAShortLanguageTakesEnglishTexts) {
    UseRealPackage();
    const fs::path englishPath = folder_ / "languages" / "English.txt";
    const std::string english = ReadText(englishPath);
    // The file with bytes overwritten where each marker begins.
    auto replaced = [&](std::vector<std::pair<std::string, std::string>> changes) {
        std::string text = english;
        for (const auto& [marker, bytes] : changes) text.replace(text.find(marker), bytes.size(), bytes);
        return text;
    };
    const size_t sixth = english.find("<6>");
    ASSERT_NE(sixth, std::string::npos);
    // Texts the game uses late in the file: a file that ends after 577 lacks the last ones.
    const size_t after577 = english.find("<578>");
    ASSERT_NE(after577, std::string::npos);
    ASSERT_GT(Text::kCount, 578);
    const std::string shouldBe = "There should be " + std::to_string(Text::kCount) + " strings in the table, ";
    const struct {
        const char* what;
        std::string contents;
        int readTexts;
    } cases[] = {
        {"a few bytes replaced", replaced({{"</6>", "\x7f\x7f\x7f"}}), 6},
        {"bytes replaced at two places", replaced({{"<6>", "<?>"}, {"<200>", "<##0>"}}), 6},
        {"texts missing after the 6th", english.substr(0, sixth), 6},
        {"texts missing after the 577th", english.substr(0, after577), 578},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteBinaryFile(englishPath.string(), c.contents));
        const std::string output = Run("at 0\ncapture\nat 10\ncapture\n", "--frames 12");
        EXPECT_EQ(WEXITSTATUS(exitStatus_), 1) << c.what << "\n" << output;
        EXPECT_NE(output.find("[message box] Error: The language file was not found or is corrupt, please reinstall."),
                  std::string::npos)
            << c.what << "\n"
            << output;
        const std::string log = Log();
        EXPECT_TRUE(InOrder(log, {shouldBe + "error incountered at string " + std::to_string(c.readTexts) + ".\n",
                                  "English.txt lacks texts and cannot be used.\n"}))
            << c.what;
        EXPECT_EQ(log.find("Loaded English strings"), std::string::npos) << c.what << "\n" << log;
        EXPECT_FALSE(fs::exists(Capture(10))) << c.what << ": the title menu came up";
    }

    ASSERT_TRUE(WriteBinaryFile(englishPath.string(), english));
    std::string german = english.substr(0, after577);
    german.replace(german.find("<LANGUAGE>English</LANGUAGE>"), 28, "<LANGUAGE>Deutsch</LANGUAGE>");
    ASSERT_TRUE(WriteBinaryFile((folder_ / "languages" / "German.txt").string(), german));
    const std::string output = Run("at 10\ncapture\n", "--frames 12 -language German");
    EXPECT_EQ(exitStatus_, 0) << output;
    EXPECT_EQ(output.find("[message box]"), std::string::npos) << output;
    EXPECT_TRUE(InOrder(Log(), {shouldBe + "error incountered at string 578.\n", "German.txt lacks texts 578 to ",
                                ": they are the English file's.\n", "Loaded Deutsch strings in "}));
    EXPECT_TRUE(fs::exists(Capture(10)));
}

// The usage record is written into the registry on every run: a damaged registry is kept in the
// obsolete folder first, and the log says what was dropped.
TEST_F(GameRun, ADamagedOrUnreadableRegistryIsKeptAsideBeforeTheRunRewritesIt) {
    UseRealPackage();
    const fs::path save = folder_ / "save";
    const fs::path registry = save / "registry.ini";
    const fs::path kept = save / "obsolete" / "registry damaged.ini";
    const std::string host = "[HKLM\\Software\\Brevant Graphics\\Web]\nStatsHost=string:http://127.0.0.1:9/kv/\n";
    const std::string damaged = host + "TellAFriendHost=str\x01ng:http://127.0.0.1:9/\n";
    fs::create_directories(save);

    ASSERT_TRUE(WriteBinaryFile(registry.string(), damaged));
    std::string output = Run("", "--frames 8");
    ASSERT_EQ(exitStatus_, 0) << output;
    EXPECT_EQ(ReadText(kept), damaged);
    EXPECT_NE(ReadText(registry).find("StatsHost=string:http://127.0.0.1:9/kv/\n"), std::string::npos);
    EXPECT_NE(ReadText(registry).find("Config=string:"), std::string::npos) << "the usage record";
    EXPECT_TRUE(InOrder(Log(), {"registry.ini, line 3: unknown value type: dropped.\n",
                                "Kept the damaged registry as " + kept.string() + ".\n"}));

    fs::remove_all(save);
    fs::create_directories(save);
    ASSERT_EQ(mkfifo(registry.c_str(), 0600), 0);
    output = Run("", "--frames 8");
    ASSERT_EQ(exitStatus_, 0) << output;
    EXPECT_TRUE(fs::is_fifo(kept)) << "moved aside untouched";
    EXPECT_TRUE(fs::is_regular_file(registry));
    EXPECT_TRUE(InOrder(Log(), {"registry.ini cannot be read (no permission, or not a file): every key in it is "
                                "dropped.\n",
                                "Kept the damaged registry as " + kept.string() + ".\n"}));
}

TEST_F(GameRun, ChangedByteInASampledKilobyteEndsWithTheCorruptText) {
    std::string bytes = RealPackage();
    ZipLayout splash;
    ASSERT_TRUE(FindZipEntry(bytes, "panels/splash.bmp", splash));
    ASSERT_GT(splash.localHeader, 1024u) << "the splash must stay readable for this run";
    bytes[600] = static_cast<char>(bytes[600] ^ 0x5A);  // inside the first sampled kilobyte
    UsePackage(bytes);
    const std::string output = Run("", "--frames 20");
    EXPECT_EQ(WEXITSTATUS(exitStatus_), 1) << "a failed start says so\n" << output;
    EXPECT_NE(output.find("[message box] Error: Glimmerball Demo v3.1\r\nData file is corrupt, please reset or "
                          "re-install.\n"),
              std::string::npos)
        << output;
    const std::string log = Log();
    std::vector<std::string> steps = {"Loaded splash screen.\n"};
    for (int i = 0; i < 10; ++i) steps.push_back("Data file is corrupt, trying again.\n");
    steps.push_back("One time init failed.\n");
    steps.push_back("Saved settings.\n");
    EXPECT_TRUE(InOrder(log, steps));
    EXPECT_EQ(log.find("Loaded fonts."), std::string::npos) << log;
}

TEST_F(GameRun, PackageOfTheRightSizeWithoutASplashEndsWithTheCorruptText) {
    // The splash is read before the package is checked: its damage must not end the run unexplained.
    std::string bytes = RealPackage();
    ZipLayout splash;
    ASSERT_TRUE(FindZipEntry(bytes, "panels/splash.bmp", splash));
    for (size_t i = splash.localHeader; i < splash.localHeader + 4; ++i) bytes[i] = 0;
    UsePackage(bytes);
    const std::string output = Run("at 0\ncapture\n", "--frames 20");
    EXPECT_EQ(WEXITSTATUS(exitStatus_), 1) << output;
    EXPECT_NE(output.find("[message box] Error: Glimmerball Demo v3.1\r\nData file is corrupt, please reset or "
                          "re-install.\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(Log().find("Loaded splash screen."), std::string::npos);
}

TEST_F(GameRun, PackageOfTheWrongSizeEndsBeforeTheWindow) {
    UsePackage(RealPackage() + "x");
    const std::string output = Run("at 0\ncapture\n", "--frames 4");
    EXPECT_EQ(WEXITSTATUS(exitStatus_), 1) << "a failed start says so\n" << output;
    EXPECT_NE(output.find("[message box] Error: Glimmerball Demo v3.1\r\nData file is missing or corrupt, please "
                          "re-install.\n"),
              std::string::npos)
        << output;
    const std::string log = Log();
    EXPECT_NE(log.find("Error accessing data file, trying again.\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("GAPI properties"), std::string::npos) << log;
    EXPECT_TRUE(NothingCaptured());
}

TEST_F(GameRun, WithoutTheFrameBufferTheGameLaysItselfOutUpright) {
    // The bitmap buffer shows its picture unturned, so the landscape default gives way to upright.
    UseRealPackage();
    const std::string output = Run("at 0\ncapture\n", "--frames 4 --no-frame-buffer");
    ASSERT_EQ(exitStatus_, 0) << output;
    EXPECT_EQ(output.find("[message box]"), std::string::npos) << output;
    EXPECT_TRUE(InOrder(Log(), {"Window 640 x 480\n", "Display 480 x 640 rot 2\n", "Window 480 x 640\n",
                                "Loaded splash screen.\n", "Loaded fonts.\n"}));

    ExpectSplashScreen(Capture(0), 480, 640);
}

TEST_F(GameRun, SmallDeviceStartsInBothRotations) {
    UseRealPackage();
    std::string output = Run("at 4\ncapture\n", "--frames 6 --device 240x320");
    ASSERT_EQ(exitStatus_, 0) << output;
    EXPECT_EQ(output.find("[message box]"), std::string::npos) << output;
    EXPECT_TRUE(InOrder(Log(), {"Display 240 x 320 rot 0\n", "Window 320 x 240\n", "Loaded fonts.\n", "Done.\n"}));
    Picture landscape;
    ASSERT_TRUE(ReadCapture(Capture(4), landscape));
    EXPECT_EQ(landscape.width, 320);
    EXPECT_EQ(landscape.height, 240);

    // The rotation chosen in the menu (the record's last value) takes effect at the next start.
    std::string settings = ReadBinaryFile((folder_ / "save" / "settings.dat").string());
    ASSERT_GE(settings.size(), 94u);  // the record and the saved game's name
    Put32(settings, settings.size() - 4, 2);
    ASSERT_TRUE(WriteBinaryFile((folder_ / "save" / "settings.dat").string(), settings));
    fs::remove_all(folder_ / "capture");
    output = Run("at 4\ncapture\n", "--frames 6 --device 240x320");
    ASSERT_EQ(exitStatus_, 0) << output;
    EXPECT_EQ(output.find("[message box]"), std::string::npos) << output;
    EXPECT_TRUE(InOrder(Log(), {"Loaded settings.\n", "Display 240 x 320 rot 2\n", "Window 240 x 320\n",
                                "Loaded fonts.\n", "Done.\n"}));
    Picture upright;
    ASSERT_TRUE(ReadCapture(Capture(4), upright));
    EXPECT_EQ(upright.width, 240);
    EXPECT_EQ(upright.height, 320);
}

// What a newcomer meets at a terminal: the options on request, a clear end to a mistyped one,
// and no silent run where no display can show the window. None of these starts the game.
TEST_F(GameRun, TheCommandLineIsCheckedBeforeTheGameStarts) {
    UseRealPackage();
    struct Case {
        std::string arguments;
        int status;
        std::vector<std::string> said;
    } cases[] = {
        {"--help",
         0,
         {"Usage: glimmerball", "--headless", "--script FILE", "--scale N", "-shot NAME", "-sequence NAME"}},
        {"--bogus", 2, {"Unknown option '--bogus'.", "Usage: glimmerball", "--frames N"}},
        {"-shoot Main", 2, {"Unknown option '-shoot'.", "Usage: glimmerball"}},
        {"Main", 2, {"Unexpected argument 'Main'.", "Usage: glimmerball"}},
        {"-shot", 2, {"-shot needs a NAME.", "Usage: glimmerball"}},
        {"--help=yes", 2, {"--help takes no value.", "Usage: glimmerball"}},
        {"--scale 0", 2, {"--scale needs a whole number from 1 to 16", "Usage: glimmerball"}},
    };
    for (const Case& test : cases) {
        const std::string output =
            e2e::RunCommand("'" + (folder_ / "glimmerball").string() + "' " + test.arguments, &exitStatus_);
        ASSERT_TRUE(WIFEXITED(exitStatus_)) << test.arguments;
        EXPECT_EQ(WEXITSTATUS(exitStatus_), test.status) << test.arguments << ":\n" << output;
        EXPECT_TRUE(InOrder(output, test.said)) << test.arguments;
        EXPECT_FALSE(fs::exists(folder_ / "save" / "log.txt")) << test.arguments << ": the game started";
    }

    // The help goes to stdout, where a pager reads it; the complaint to stderr.
    const std::string program = "'" + (folder_ / "glimmerball").string() + "'";
    EXPECT_NE(e2e::RunCommand("{ " + program + " --help 2>/dev/null; }", &exitStatus_).find("--no-vsync"),
              std::string::npos);
    EXPECT_EQ(e2e::RunCommand("{ " + program + " --bogus 2>/dev/null; }", &exitStatus_), "");
}

TEST_F(GameRun, WithoutADisplayTheGameSaysSoAndEndsWithAFailure) {
    UseRealPackage();
    const std::string output = e2e::RunCommand(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" + (folder_ / "glimmerball").string() + "'",
        &exitStatus_);
    ASSERT_TRUE(WIFEXITED(exitStatus_)) << output;
    EXPECT_EQ(WEXITSTATUS(exitStatus_), 1) << output;
    EXPECT_TRUE(InOrder(output, {"glimmerball needs a display", "--headless"})) << output;
    EXPECT_FALSE(fs::exists(folder_ / "save" / "log.txt")) << "the game started";
}

// A launcher that has stopped reading the game's output: every line on stdout or stderr meets a
// pipe without a reader, the first of them the box that tells the start of a damaged saved game.
// The run goes on past it to its quit, which saves the settings and lets the lock go.
TEST_F(GameRun, OutputIntoAPipeNobodyReadsEndsTheRunAtItsQuit) {
    UseRealPackage();
    const fs::path save = folder_ / "save";
    const std::string first = Run("", "--frames 8");
    ASSERT_EQ(exitStatus_, 0) << first;
    std::vector<fs::path> games;
    for (const auto& entry : fs::directory_iterator(save))
        if (entry.path().extension() == ".savedgame") games.push_back(entry.path());
    ASSERT_EQ(games.size(), 1u) << "the first start made no saved game of its own";
    std::ofstream(games[0]) << "not a saved game\n";
    fs::remove(save / "settings.dat");
    fs::remove(save / "log.txt");

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    const std::string program = (folder_ / "glimmerball").string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As a shell starts it, whatever this test program was started with.
        signal(SIGPIPE, SIG_DFL);
        dup2(ends[1], 1);
        dup2(ends[1], 2);
        close(ends[1]);
        setenv("LC_ALL", "en_GB.UTF-8", 1);
        execl(program.c_str(), program.c_str(), "--headless", "--fixed-step", "--frames", "100",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? "ended by signal " : "ended with status ")
        << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    EXPECT_TRUE(InOrder(Log(), {"Moved the damaged saved game " + games[0].stem().string() + " aside",
                                "Saved settings.\n", "Done.\n"}));
    EXPECT_TRUE(fs::exists(save / "settings.dat")) << "the quit did not save the settings";
    for (const auto& entry : fs::directory_iterator(save))
        EXPECT_NE(entry.path().extension(), ".lock") << entry.path() << " stayed after the end";
}

// A named pipe where the lock file goes: no other copy runs, and the run says what it found.
TEST_F(GameRun, ANamedPipeInTheLocksPlaceIsToldAsSuch) {
    UseRealPackage();
    fs::create_directories(folder_ / "save");
    const std::string lock = sys::InstanceLockPath((folder_ / "save").string() + "/", "Glimmerball Demo WndCls");
    ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0);
    const std::string output = Run("", "--frames 8");
    EXPECT_EQ(exitStatus_, 0) << output;
    EXPECT_NE(output.find(lock + ": not a regular file, so no lock can be taken"), std::string::npos) << output;
    EXPECT_EQ(output.find("held by another instance"), std::string::npos) << output;
}

// Another copy holds the window's lock: this test process, standing in for it, hears the request
// to come forward, and the new copy says on stderr why it ends without a window.
TEST_F(GameRun, ASecondCopyBringsTheRunningOneForwardAndSaysSo) {
    UseRealPackage();
    fs::create_directories(folder_ / "save");
    sys::ListenForComeForwardRequests();
    sys::TakeComeForwardRequest();
    sys::InstanceLock running;
    ASSERT_EQ(running.Acquire(sys::InstanceLockPath((folder_ / "save").string() + "/", "Glimmerball Demo WndCls"),
                              "Glimmerball Demo"),
              sys::LockOutcome::Taken);
    const std::string output = Run("", "--frames 30");
    const int status = exitStatus_;
    // A package tool cannot run beside the running copy either: it says so and fails.
    const std::string tool = Run("", "-shot Demo");
    running.Release();
    EXPECT_EQ(WEXITSTATUS(exitStatus_), 1) << tool;
    EXPECT_NE(tool.find("the package tools do not run while the game is running"), std::string::npos) << tool;
    EXPECT_FALSE(fs::exists(folder_ / "save" / "Demo levels.jpg"));
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("Glimmerball Demo is already running (process " + std::to_string(getpid()) +
                          "): its window comes to the front."),
              std::string::npos)
        << output;
    EXPECT_TRUE(sys::TakeComeForwardRequest()) << "the running copy was not asked to come forward";
    EXPECT_FALSE(fs::exists(folder_ / "save" / "log.txt")) << "the second copy started a game";
    EXPECT_TRUE(NothingCaptured());
}

}  // namespace
