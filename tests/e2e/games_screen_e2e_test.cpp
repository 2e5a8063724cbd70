// The GAMES screen of the real game, run headless with the real data package: a new saved game's
// first level is started from the screen, won and recorded, and the screen shows the record and
// its medal, also after a restart; a save folder that refuses writes keeps the last good saved
// game and tells the player; a current game with a damaged header is told that its progress is kept
// and plays on, one whose current package was lost to a damaged name or index plays Demo, told once
// with its file kept, one reset where the obsolete folder takes nothing keeps its file in the save
// folder, and one cut short is told and moved aside, as is one whose damaged header would read as
// less progress; a hint waiting when the window is closed stays unseen; and a run through the screen
// and several levels on two devices leaves its captures in the build folder's "looks" for anyone to
// look at.
#include <SDL.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/text_format.h"
#include "engine/files/file_system.h"
#include "engine/graphics/bitmap_font.h"
#include "engine/graphics/image.h"
#include "engine/resources/image_loader.h"
#include "engine/ui/language_table.h"
#include "game/base/level_checksum.h"
#include "game/base/saved_game.h"
#include "game/play/hints.h"
#include "game/play/level_file.h"
#include "game/play/results.h"
#include "game/play/scoring.h"
#include "game/world/power_item.h"
#include "game/world/text_names.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/zip_builder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExecutable = GLIMMERBALL_PATH;
const fs::path kBuildFolder = kExecutable.parent_path();

// Keys as the script names them.
constexpr int kDown = 40, kAction = 193, kBack = 196;

// Where the GAMES screen's pieces lie on a device, in the picture the player sees.
struct Device {
    const char* name;                // for the looks' file names
    const char* options;             // the run's device option
    int width, height;               // the landscape picture
    int tourNoX, tourNoY;            // the No button of the first-visit question
    int newX, newY;                  // the "New" button
    int startX, startY;              // the "Start" button
    int playTourNoX, playTourNoY;    // the No button of the tour question at a player's first level
    int playHintsNoX, playHintsNoY;  // the No button of the hints question after it
};
// Read off captures of the screen: the questions' popups lie centred, the buttons where the
// screen's layout puts them.
constexpr Device kDefaultDevice = {"640x480", "", 640, 480, 398, 251, 462, 85, 515, 332, 386, 258, 405, 266};
constexpr Device kSmallDevice = {"320x240", "--device 240x320", 320, 240, 208, 130, 231, 45, 257, 148, 208, 135, 208,
                                 139};

// The e2e steps plus this screen's own routes.
class Script : public e2e::ScriptSteps<Script> {
public:
    // Opens the console, types the word, Enter, and closes it.
    Script& Console(const std::string& word) { return ToggleConsole().Word(word).ToggleConsole(); }
    // From the title menu: the first key selects "Play", the action key opens the GAMES screen.
    Script& OpenGamesScreen() { return Key(kDown).Key(kAction); }
    // From play: the back key pauses; the pause menu's last item ("End Game") leads to the title.
    Script& EndGame() {
        Key(kBack).Line("wait 6");
        for (int i = 0; i < 4; ++i) Key(kDown);
        return Key(kAction);
    }
};

// A player's first level asks, a second after play starts, whether to take the tour and whether
// to show hints; the player says No to both, so no balloon holds up play afterwards. Returns the
// frame after the answers.
int DeclineLevelStartQuestions(Script& script, const Device& device, int playStarted) {
    script.At(playStarted + 85).Tap(device.playTourNoX, device.playTourNoY);
    script.At(playStarted + 105).Tap(device.playHintsNoX, device.playHintsNoY);
    return playStarted + 125;
}

// The level of the moment is started from its intro: the action key ends the intro, the next one
// makes the first ball (at a player's first level, after the questions are answered). Then the
// paddle sweeps to and fro under the bricks until `until`.
void StartPlayAndSweep(Script& script, int from, int until, const Device* firstLevelOn = nullptr) {
    script.At(from).Key(kAction);
    const int newBall = firstLevelOn != nullptr ? DeclineLevelStartQuestions(script, *firstLevelOn, from) : from + 40;
    script.At(newBall).Key(kAction);
    for (int frame = newBall + 20, i = 0; frame < until; frame += 15, ++i)
        script.At(frame).Move(120 + (i * 97) % 400, 420);
}

class GamesScreenRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = e2e::WhyNoDemoLevels(kBuildFolder); !why.empty()) GTEST_SKIP() << why;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ =
            e2e::MakeProgramFolder("glimmerball_games_" + std::string(test->name()), kExecutable, "glimmerball", true);
    }
    void TearDown() override {
        if (!folder_.empty() && !HasFailure()) fs::remove_all(folder_);
    }

    // Runs the game on the script for `frames` frames; the captures go to capture/<run>. The
    // player is an English one whatever the machine's locale.
    std::string Run(const Script& script, const std::string& run, int frames, const std::string& options = "") {
        const fs::path scriptPath = folder_ / ("script-" + run + ".txt");
        std::ofstream(scriptPath) << script.Text();
        std::ostringstream command;
        command << "LC_ALL=en_GB.UTF-8 " << runAs_ << "'" << (folder_ / "glimmerball").string()
                << "' --headless --fixed-step --script '" << scriptPath.string() << "' --capture '"
                << (folder_ / "capture" / run).string() << "' --frames " << frames << " " << options;
        return e2e::RunCommand(command.str(), &exitStatus_);
    }
    fs::path Capture(const std::string& run, int frame) const {
        return folder_ / "capture" / run / e2e::CaptureName(frame);
    }
    ::testing::AssertionResult ReadFrame(const std::string& run, int frame, e2e::Picture& out) const {
        if (e2e::ReadCapture(Capture(run, frame), out)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "no capture of frame " << frame << " in run " << run << ": " << SDL_GetError();
    }
    std::string Log() const { return e2e::ReadText(folder_ / "save" / "log.txt"); }
    // A user package of one level beside the program, in levels/.
    ::testing::AssertionResult PlantUserPackage(const std::string& package, const Array<uint8_t>& level) const {
        fs::create_directories(folder_ / "levels" / package);
        const bool planted =
            WriteBinaryFile((folder_ / "levels" / (package + ".package")).string(), "Levels:\r\nx.lvl\r\n") &&
            WriteBinaryFile((folder_ / "levels" / package / "x.lvl").string(),
                            std::string(reinterpret_cast<const char*>(level.Data()), level.Count()));
        return planted ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "cannot plant " << package;
    }
    // A first run on the save folder through the GAMES screen: its tour declined, Start tapped.
    std::string RunToStart(const std::string& run) {
        Script script;
        script.At(6).OpenGamesScreen();
        script.At(40).Tap(kDefaultDevice.tourNoX, kDefaultDevice.tourNoY);
        script.At(60).Tap(kDefaultDevice.startX, kDefaultDevice.startY);
        return Run(script, run, 300);
    }
    // The next run on the save folder: Start on the GAMES screen plays a level, and nothing is told.
    // The saved game at file as that run left it goes to next.
    void ExpectTheNextRunToPlaySilently(const fs::path& file, SavedGame* next) {
        Script again;
        again.At(6).OpenGamesScreen();
        again.At(60).Tap(kDefaultDevice.startX, kDefaultDevice.startY);
        const std::string output = Run(again, "next", 300);
        ASSERT_EQ(exitStatus_, 0) << output;
        EXPECT_EQ(output.find("[message box]"), std::string::npos) << output;
        EXPECT_NE(Log().find("INIT GAME LEVEL in "), std::string::npos) << Log();
        ASSERT_GT(LoadSavedGame(next, file.c_str()), 0);
    }
    void KeepLook(const std::string& run, int frame, const std::string& name) const {
        e2e::KeepLook(kBuildFolder, Capture(run, frame), name);
    }
    std::vector<fs::path> SavedGameFiles() const {
        std::vector<fs::path> files;
        for (const auto& file : fs::directory_iterator(folder_ / "save"))
            if (file.path().extension() == ".savedgame") files.push_back(file.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path folder_;
    int exitStatus_ = -1;
    std::string runAs_;  // what the game's command line starts with: the user it runs as
};

// What the GAMES screen draws with, read from the real data: the line font of a large screen,
// set up as the game sets it up, and the English texts.
struct ScreenData {
    BitmapFont font;
    LanguageTable texts;
    std::string package = (kBuildFolder / "demo.zip").string();

    bool Load() {
        FileSystem::EnableZipPackages(true);
        if (Failed(LoadImageFile("fonts\\Trebuchet MS 14 bold outlined.bmp", &font, package.c_str())) ||
            !font.BuildGlyphTable())
            return false;
        font.SetCharSpacing(1);
        font.SetLineSpacing(-3);
        return texts.LoadFile((kBuildFolder / "languages" / "English.txt").c_str()) == kOk;
    }
    bool LoadPicture(const char* name, Image& out) const {
        return Succeeded(LoadImageFile(name, &out, package.c_str()));
    }
};

// The level details' rows on the default device, from the screen's layout: the title, three
// blocks of lines between dividers (name, two dates, difficulty; eight lines of the package),
// then the selected level's lines.
int DetailRowTop(int lineHeight, int row) {
    int y = 60 + lineHeight / 2 + lineHeight / 2;           // the first divider, then the name line
    y += 4 * lineHeight + lineHeight / 2;                   // name, created, played, difficulty
    y += lineHeight / 2;                                    // the second divider
    y += 8 * lineHeight + lineHeight / 2 + lineHeight / 2;  // the package's lines, the third divider
    return y + row * lineHeight;
}

const char* TrophyName(Medal medal) {
    switch (medal) {
        case Medal::Gold: return "gui\\trophy gold.bmp";
        case Medal::Silver: return "gui\\trophy silver.bmp";
        default: return "gui\\trophy bronze.bmp";
    }
}

e2e::Picture FromImage(const Image& image) {
    e2e::Picture out;
    out.width = image.width;
    out.height = image.height;
    out.pixels.assign(image.pixels, image.pixels + static_cast<size_t>(image.width) * image.height);
    return out;
}

// How many pixels two pictures of one size have in common.
size_t SharedPixels(const e2e::Picture& a, const e2e::Picture& b) {
    if (a.pixels.size() != b.pixels.size()) return 0;
    size_t same = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) same += a.pixels[i] == b.pixels[i];
    return same;
}

using e2e::Area;

// How many pixels of the area are not black.
int LitPixels(const e2e::Picture& picture, const Area& area) {
    int lit = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            lit += picture.pixels[static_cast<size_t>(y) * picture.width + x] != 0;
    return lit;
}

// Whether two pictures agree within the area; else how many pixels differ and the first of them.
::testing::AssertionResult SameIn(const e2e::Picture& a, const e2e::Picture& b, const Area& area) {
    if (a.width != b.width || a.height != b.height) return ::testing::AssertionFailure() << "the sizes differ";
    const int differing = e2e::DifferingPixels(a, b, area);
    if (differing == 0) return ::testing::AssertionSuccess() << "the pictures agree";
    const auto same = [&](int x, int y) {
        const size_t i = static_cast<size_t>(y) * a.width + x;
        return a.pixels[i] == b.pixels[i];
    };
    int firstX = area.left, firstY = area.top;  // row by row to the first that differs
    while (same(firstX, firstY))
        if (++firstX == area.right) firstX = area.left, ++firstY;
    return ::testing::AssertionFailure() << differing << " pixels differ, the first at (" << firstX << ", " << firstY
                                         << ")";
}

// Frames of the first run on the default device.
constexpr int kTourAnswer = 40, kNewGame = 50, kStart = 60;
constexpr int kAutoPlay = 70;      // the console's "auto" keeps the ball in play
constexpr int kIntroEnd = 130;     // then the ball is made and the paddle sweeps
constexpr int kSkip = 720;         // "skip" clears what is left
constexpr int kNextLevel = 840;    // the action key goes on
constexpr int kLeave = 930;        // pause, "End Game", the title
constexpr int kAtTitle = 966;      // the title menu
constexpr int kBackToGames = 970;  // the GAMES screen again, with its question for the new game
constexpr int kSecondAnswer = 1000;
constexpr int kNextToPlay = 1040;   // level 2 selected: nothing below its status line
constexpr int kSelectFirst = 1044;  // the down key selects level 1
constexpr int kRecordShown = 1050;

// The first run's opening: a new saved game on the GAMES screen, level 1 won (kept in play by
// "auto", cleared by "skip"), and the game ended from the pause menu back to the title.
void WinTheFirstLevelAndLeave(Script& script, const Device& device) {
    script.At(6).OpenGamesScreen();
    script.At(kTourAnswer).Tap(device.tourNoX, device.tourNoY);
    script.At(kNewGame).Tap(device.newX, device.newY);
    script.At(kStart).Tap(device.startX, device.startY);
    script.At(kAutoPlay).Console("auto");
    StartPlayAndSweep(script, kIntroEnd, kSkip, &device);
    script.At(kSkip).Console("skip");
    script.At(kNextLevel).Key(kAction);
    script.At(kLeave).EndGame();
}

// Level 1 of a new saved game starts itself about this frame after "Start" at frame 60.
constexpr int kFirstLevelPlayStarts = 635;
// "Fireworks", a level of explosive bricks, and when the ball is made there.
constexpr int kFireworks = 43;
constexpr int kBallMade = 700, kPlayEnds = 1300;
// The ball climbs to the fuse at the bottom of the column: within these frames the column blows up,
// the bonus text bursts and the items of the blown bricks take shape. The exact frames follow the
// random numbers of the play (the stars and the bolts draw from them too), so the run is captured
// every few frames and the test finds the moments in it.
constexpr int kWatchFrom = 760, kWatchTo = 1100, kWatchStep = 4;

TEST_F(GamesScreenRun, AWonLevelIsRecordedAndShownWithItsMedalAlsoAfterARestart) {
    const Device& device = kDefaultDevice;
    Script script;
    WinTheFirstLevelAndLeave(script, device);
    script.At(kAtTitle).Capture();
    script.At(kBackToGames).OpenGamesScreen();
    script.At(kSecondAnswer).Tap(device.tourNoX, device.tourNoY);
    script.At(kNextToPlay).Capture();
    script.At(kSelectFirst).Key(kDown);
    script.At(kRecordShown).Capture();
    std::string output = Run(script, "first", kRecordShown + 2);
    ASSERT_EQ(exitStatus_, 0) << output;
    EXPECT_EQ(output.find("[message box]"), std::string::npos) << output;
    // Everything after the pause menu relies on its way out.
    ScreenData data;
    ASSERT_TRUE(data.Load());
    e2e::Picture title;
    ASSERT_TRUE(ReadFrame("first", kAtTitle, title));
    Image titlePicture;
    ASSERT_TRUE(data.LoadPicture("panels\\title.jpg", titlePicture));
    ASSERT_GT(SharedPixels(title, FromImage(titlePicture)), title.pixels.size() * 6 / 10)
        << "the pause menu's \"End Game\" did not lead to the title menu";

    // "New" made a second saved game; it holds the won level's record and has moved on.
    const std::vector<fs::path> files = SavedGameFiles();
    ASSERT_EQ(files.size(), 2u) << Log();
    SavedGame game;
    const PackageProgress* demo = nullptr;
    for (const fs::path& file : files) {
        SavedGame candidate;
        ASSERT_GT(LoadSavedGame(&candidate, file.c_str()), 0) << file;
        const PackageProgress* entry = candidate.FindEntry("Demo");
        ASSERT_NE(entry, nullptr) << file;
        EXPECT_EQ(candidate.hintShown[7], 1) << file << ": the tour question was answered No";
        if (entry->levelIndex == 0) continue;  // the first game, left before it was played
        EXPECT_EQ(demo, nullptr) << "both games were played";
        game.Swap(candidate);
        demo = game.FindEntry("Demo");
    }
    ASSERT_NE(demo, nullptr) << "no saved game holds the won level";
    EXPECT_EQ(demo->levelIndex, 1);
    ASSERT_GE(demo->records.Count(), 1);
    const LevelRecord record = demo->records[0];
    EXPECT_EQ(record.recordSize, kLevelRecordSize);
    EXPECT_EQ(record.difficulty, 1);
    EXPECT_EQ(record.consoleOpened, 1);
    EXPECT_GT(record.levelPoints, 0u) << "the ball hit bricks before the skip";
    EXPECT_GT(record.timeTenths, 0u) << "the paddle returned the ball, so the clock ran";

    // The screen shows the record's lines and its medal where the layout puts them: the frame with
    // level 2 selected (nothing below its status line) plus the lines and the trophy, drawn with
    // the game's own font and pictures, must be the frame with level 1 selected.
    e2e::Picture empty, shown;
    ASSERT_TRUE(ReadFrame("first", kNextToPlay, empty));
    ASSERT_TRUE(ReadFrame("first", kRecordShown, shown));
    ASSERT_EQ(shown.width, 640);
    ASSERT_EQ(shown.height, 480);
    Image expected;
    ASSERT_TRUE(expected.CreateFromPixels(empty.pixels.data(), empty.width, empty.height));
    const int lineHeight = data.font.GetLineHeight();
    char texts[4][256];
    FormatText(texts[0], data.texts.GetText(219), record.levelPoints);
    FormatText(texts[1], data.texts.GetText(220), static_cast<float>(record.timeTenths) * 0.1f);
    FormatText(texts[2], data.texts.GetText(203), data.texts.GetText(193 + record.difficulty));
    FormatText(texts[3], data.texts.GetText(221), "No");
    for (int i = 0; i < 4; ++i) data.font.DrawTextTo(&expected, 120, DetailRowTop(lineHeight, 3 + i), 0, texts[i]);
    Image trophy;
    ASSERT_TRUE(data.LoadPicture(TrophyName(GetLevelMedal(record)), trophy));
    expected.BlitKeyed(trophy, 120 - 4 - trophy.width, 370, 0);
    // Below the status line's glyphs (they reach three pixels into the next row) and left of the
    // buttons, down to the end of the last line or of the trophy.
    const int top = DetailRowTop(lineHeight, 3) + 3;
    const int bottom = std::max(DetailRowTop(lineHeight, 7) + 3, 370 + static_cast<int>(trophy.height));
    const Area lines = {0, top, 440, bottom};
    EXPECT_FALSE(SameIn(empty, shown, lines)) << "nothing appeared for the record";
    EXPECT_TRUE(SameIn(FromImage(expected), shown, lines)) << "the record's lines or its trophy are not as expected";

    // A restart shows the same record and medal: level 1's details, from its first line down.
    Script restart;
    restart.At(6).OpenGamesScreen();
    restart.Move(device.tourNoX, device.tourNoY);  // where the first run's pointer rested
    restart.At(40).Key(kDown);
    restart.At(50).Capture();
    output = Run(restart, "restart", 52);
    ASSERT_EQ(exitStatus_, 0) << output;
    EXPECT_EQ(output.find("[message box]"), std::string::npos) << output;
    e2e::Picture again;
    ASSERT_TRUE(ReadFrame("restart", 50, again));
    const int detailsTop = DetailRowTop(lineHeight, 0);
    EXPECT_TRUE(SameIn(again, shown, {0, detailsTop, 440, bottom})) << "the restart shows other details for level 1";
}

// The player renames the saved game by typing: Name starts the typing, and Return or keypad Enter
// ends it and keeps the name, as in any text field, while the press that ends it, held on with its
// repeats, starts nothing; the action key, or Return pressed afresh, then starts the renamed game.
// Escape ends the typing too, keeps the name and leaves the screen.
TEST_F(GamesScreenRun, ReturnOrKeypadEnterEndsATypedNameAndTheGameStartsUnderIt) {
    constexpr int kReturn = 13, kKeypadEnter = 134;
    constexpr int kNameX = 412, kNameY = 85;  // the "Name" button, read off a capture
    constexpr int kBeforeTyping = 46, kEnded = 80, kAfterRepeats = 100, kFreshPress = 110, kLastFrame = 300;
    const Area startButton = {440, 316, 590, 350};
    struct Case {
        const char* what;
        const char* run;
        int key;
        bool heldWithRepeats;
        bool leavesTheScreen;
        int startKey;  // pressed afresh once the key is let go
    };
    const Case cases[] = {
        {"Return", "return", kReturn, true, false, kAction},
        {"Return, and Return again", "return_again", kReturn, true, false, kReturn},
        {"keypad Enter", "enter", kKeypadEnter, true, false, kAction},
        {"Escape", "escape", kBack, false, true, kAction},  // held, its repeats would quit from the title menu
    };
    const Device& device = kDefaultDevice;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder_ / "save");  // each run is the player's first
        Script script;
        script.At(6).OpenGamesScreen();
        script.At(40).Tap(device.tourNoX, device.tourNoY);
        script.At(kBeforeTyping).Capture();
        script.At(50).Tap(kNameX, kNameY);
        for (int i = 0; i < 16; ++i) script.Line("key 8");  // whatever the owner's name was
        script.Line("wait 2").Line("text Tester");
        script.At(kEnded).Line("keydown " + std::to_string(c.key));
        if (c.heldWithRepeats)
            for (int i = 0; i < 4; ++i) script.Line("wait 3").Line("keydown " + std::to_string(c.key));
        script.Line("wait 2").Line("keyup " + std::to_string(c.key));
        script.At(kAfterRepeats).Capture();
        script.At(kFreshPress).Key(c.startKey);
        const std::string run = c.run;
        const std::string output = Run(script, run, kLastFrame);
        ASSERT_EQ(exitStatus_, 0) << output;
        EXPECT_EQ(output.find("[message box]"), std::string::npos) << "the typed name was refused\n" << output;

        // The name is kept: the saved game on the disk goes by it.
        const std::vector<fs::path> files = SavedGameFiles();
        ASSERT_EQ(files.size(), 1u) << Log();
        EXPECT_EQ(files[0].filename(), "Tester.savedgame");
        SavedGame game;
        ASSERT_GT(LoadSavedGame(&game, files[0].c_str()), 0);

        // The key that ended the typing, and its repeats, left the GAMES screen where it was, or
        // (Escape) led to the title; the fresh press then started the renamed game, or (on the
        // title menu) only chose a row.
        e2e::Picture before, after;
        ASSERT_TRUE(ReadFrame(run, kBeforeTyping, before));
        ASSERT_TRUE(ReadFrame(run, kAfterRepeats, after));
        EXPECT_EQ(static_cast<bool>(SameIn(before, after, startButton)), !c.leavesTheScreen);
        const bool started = Log().find("INIT GAME LEVEL in ") != std::string::npos;
        EXPECT_EQ(started, !c.leavesTheScreen) << Log();
        EXPECT_EQ(game.levelStarts, c.leavesTheScreen ? 0u : 1u) << "the started game is saved under the name";
    }
}

// A run that its frame limit ends while the statistics upload waits for the service: the upload
// is ended and its batch dropped as a closed window does it (under the sanitizers, nothing leaks).
TEST_F(GamesScreenRun, TheFrameLimitEndsARunWithAPendingUploadCleanly) {
    // A service that takes the connection and never answers: the request stays pending.
    const int service = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    ASSERT_GE(service, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(service, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(service, 4), 0);
    ASSERT_EQ(getsockname(service, reinterpret_cast<sockaddr*>(&address), &length), 0);

    // Level 1 won as above, then the GAMES screen's statistics button sends its result. The upload
    // connects from its worker thread, in real time, while the frames run as fast as they can: a
    // run that ends before the connection is made ends as cleanly, but does not show the pending
    // request, so a busy machine gets a longer run, up to three.
    const Device& device = kDefaultDevice;
    constexpr int kStatsX = 515, kStatsY = 382, kSend = 1044, kFramesAfterSend = 300;
    int connection = -1;
    for (int attempt = 1; attempt <= 3 && connection < 0; ++attempt) {
        fs::remove_all(folder_ / "save");  // each run is the player's first
        fs::create_directories(folder_ / "save");
        std::ofstream(folder_ / "save" / "registry.ini")
            << "[HKLM\\Software\\Brevant Graphics\\Web]\nStatsHost=string:http://"
               "127.0.0.1:"
            << ntohs(address.sin_port) << "/kv/\n";
        Script script;
        WinTheFirstLevelAndLeave(script, device);
        script.At(kBackToGames).OpenGamesScreen();
        script.At(kSecondAnswer).Tap(device.tourNoX, device.tourNoY);
        script.At(kSend).Line("answer yes").Tap(kStatsX, kStatsY);
        const std::string output = Run(script, "pending" + std::to_string(attempt), kSend + attempt * kFramesAfterSend);
        ASSERT_EQ(exitStatus_, 0) << output;
        EXPECT_NE(output.find("[message box] Online Statistics"), std::string::npos) << output;
        // The upload had reached the service when its connection waits in the queue.
        connection = accept4(service, nullptr, nullptr, SOCK_CLOEXEC);
    }
    EXPECT_GE(connection, 0) << "no request reached the service in three runs";
    if (connection >= 0) close(connection);
    close(service);
    EXPECT_NE(Log().find("Saved settings.\n"), std::string::npos) << Log();
}

// A level won while the save folder refuses writes: the saved game stays as the last good save
// left it, and the player is told.
TEST_F(GamesScreenRun, ASaveThatFailsKeepsThePreviousFileAndTellsThePlayer) {
    const Device& device = kDefaultDevice;
    // First the player wins level 1, so the file holds a record.
    Script played;
    played.At(6).OpenGamesScreen();
    played.At(40).Tap(device.tourNoX, device.tourNoY);
    played.At(60).Tap(device.startX, device.startY);
    played.At(130).Key(kAction);
    played.At(DeclineLevelStartQuestions(played, device, 130)).Key(kAction);
    played.At(280).Console("skip");
    played.At(380).Key(kAction);  // level 2 starts and is saved as started
    std::string output = Run(played, "played", 440);
    ASSERT_EQ(exitStatus_, 0) << output;
    std::vector<fs::path> files = SavedGameFiles();
    ASSERT_EQ(files.size(), 1u);
    const std::string before = ReadBinaryFile(files[0].string());
    ASSERT_FALSE(before.empty());

    // Then, after a restart, the folder turns read-only on the GAMES screen, before level 2 is
    // started (which saves) and won (which saves its result).
    // The level's start already fails to save and tells it; the action key closes the popup (and
    // does nothing else), and the won level's save fails silently then: the player knows.
    constexpr int kTold = 96, kClosed = 104, kWon = 240;
    Script refused;
    refused.At(6).OpenGamesScreen();
    refused.At(20).Line("savefolder readonly");
    refused.At(30).Tap(device.startX, device.startY);
    refused.At(kTold).Capture();
    refused.At(100).Key(kAction);
    refused.At(kClosed).Capture();
    refused.At(120).Key(kAction);
    refused.At(140).Key(kAction);
    refused.At(160).Console("skip");
    refused.At(kWon).Capture();
    output = Run(refused, "refused", kWon + 2);
    ASSERT_EQ(exitStatus_, 0) << output;
    EXPECT_EQ(output.find("[message box] Glimmerball Demo: Your progress"), std::string::npos)
        << "a popup tells it, not a box\n"
        << output;
    // The settings cannot be written at the end either: a popup then would never be drawn.
    EXPECT_NE(output.find("[message box] Glimmerball Demo: Your settings could not be saved"), std::string::npos)
        << output;

    const std::string log = Log();
    EXPECT_NE(log.find("INIT GAME LEVEL in "), std::string::npos) << log;
    EXPECT_NE(log.find("\nYour progress could not be saved. ("), std::string::npos) << log;
    EXPECT_NE(log.find("the previous file is kept"), std::string::npos) << log;

    files = SavedGameFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(ReadBinaryFile(files[0].string()) == before) << "the saved game changed";
    SavedGame game;
    ASSERT_GT(LoadSavedGame(&game, files[0].c_str()), 0) << "the kept file no longer reads";
    const PackageProgress* demo = game.FindEntry("Demo");
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->levelIndex, 1) << "level 1 won, level 2 not recorded";

    // The popup stands over the level until a key closes it.
    e2e::Picture withPopup, without;
    ASSERT_TRUE(ReadFrame("refused", kTold, withPopup));
    ASSERT_TRUE(ReadFrame("refused", kClosed, without));
    EXPECT_GT(LitPixels(withPopup, {200, 220, 440, 260}), 5000) << "no popup over the level";
    EXPECT_LT(LitPixels(without, {200, 220, 440, 260}), 2000) << "the key did not close it";
    KeepLook("refused", kTold, "save-failed-640x480");
}

// The texts of the boxes a run showed, in order ("[message box] <title>: <text>", the text up to the
// line of the box's answer, which is no box).
std::vector<std::string> BoxesShown(const std::string& output) {
    const std::string box = "[message box] Glimmerball Demo: ";
    std::vector<std::string> shown;
    for (size_t at = output.find(box); at != std::string::npos; at = output.find(box, at + 1)) {
        const size_t from = at + box.size();
        shown.push_back(output.substr(from, output.find("\n[message box] ", from) - from));
    }
    return shown;
}

// A language text formatted with the names, as the game tells it.
template <typename... Names>
std::string Told(const LanguageTable& texts, int32_t text, const Names&... names) {
    char out[1024];
    FormatText(out, texts.GetText(text), names...);
    return out;
}

// A current saved game damaged on the disk in its header, down to the index of its package, its
// entries whole: the player is told that its progress is kept, what the header's checksum reset and
// which package is played, and Start on the GAMES screen then plays the package in the same run.
TEST_F(GamesScreenRun, ADamagedHeaderIsToldAsKeptProgressAndPlaysInTheSameRun) {
    LanguageTable texts;
    ASSERT_EQ(texts.LoadFile((kBuildFolder / "languages" / "English.txt").c_str()), kOk);
    std::string output = Run(Script(), "made", 10);
    ASSERT_EQ(exitStatus_, 0) << output;
    std::vector<fs::path> files = SavedGameFiles();
    ASSERT_EQ(files.size(), 1u);
    std::string bytes = ReadBinaryFile(files[0].string());
    ASSERT_GT(bytes.size(), 12u);
    bytes[4] = 9;                                   // the current package: one the game does not hold
    bytes[8] = static_cast<char>(bytes[8] ^ 0x01);  // a counter the game's checksum covers
    ASSERT_TRUE(WriteBinaryFile(files[0].string(), bytes));

    output = RunToStart("damaged");
    ASSERT_EQ(exitStatus_, 0) << output;
    const std::string name = files[0].stem().string();
    EXPECT_EQ(BoxesShown(output),
              std::vector<std::string>{Told(texts, Text::SavedGameDamagedProgressKept, name.c_str()) + " " +
                                       Told(texts, Text::SavedGameDetailsReset) + " " +
                                       Told(texts, Text::PlayingInsteadOfLostPackage, "Demo") + " " +
                                       Told(texts, Text::DamagedFileKept)})
        << output;
    const std::string log = Log();
    EXPECT_EQ(log.find("is not in the package"), std::string::npos) << log;
    EXPECT_NE(log.find("INIT GAME LEVEL in "), std::string::npos) << log;
    // Starting the level saved the game as started, at level 1 of Demo.
    SavedGame game;
    ASSERT_GT(LoadSavedGame(&game, files[0].c_str()), 0);
    EXPECT_EQ(game.currentPackage, 0);
    EXPECT_EQ(game.levelStarts, 1u);
    const PackageProgress* demo = game.FindEntry("Demo");
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->levelIndex, 0);
    EXPECT_EQ(demo->records.Count(), 1) << "level 1 was not started";
}

// A current saved game cut short on the disk: at the next start the player is told, by name, that it
// was moved aside and which game is played instead; the cut file lies in the obsolete folder as it
// was, and the new game is the only one listed.
TEST_F(GamesScreenRun, ACurrentGameCutShortIsToldAtTheNextStartAndMovedAside) {
    std::string output = Run(Script(), "made", 10);
    ASSERT_EQ(exitStatus_, 0) << output;
    std::vector<fs::path> files = SavedGameFiles();
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].stem().string();
    const std::string whole = ReadBinaryFile(files[0].string());
    const std::string cut = whole.substr(0, whole.size() / 2);
    ASSERT_TRUE(WriteBinaryFile(files[0].string(), cut));

    output = Run(Script(), "cut", 10);
    ASSERT_EQ(exitStatus_, 0) << output;
    EXPECT_NE(output.find("[message box] Glimmerball Demo: The saved game " + name +
                          " is damaged and cannot be played, so it was moved to the folder save/obsolete"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("A new saved game, " + name + ", is played instead."), std::string::npos) << output;
    EXPECT_TRUE(ReadBinaryFile((folder_ / "save" / "obsolete" / (name + " damaged.savedgame")).string()) == cut);
    files = SavedGameFiles();
    ASSERT_EQ(files.size(), 1u);
    SavedGame game;
    EXPECT_GT(LoadSavedGame(&game, files[0].c_str()), 0) << "the new game was not saved";
}

// One byte of a saved game's header damaged so that the file reads as a game with less in it: no
// entries, fewer, or one without its progress, the rest of the file never read. The player is told
// by the game's name, the file is kept in the obsolete folder as it was, and Start plays a level of
// the new game in the same run and in the next, which tells nothing more. One game holds a user
// package beside Demo, current, whose entry the lowered count leaves unread.
TEST_F(GamesScreenRun, AHeaderDamagedToReadAsLessIsToldKeptWholeAndStartPlaysInTheSameRunAndTheNext) {
    const LevelCell cell{81, 203, 0};
    const uint8_t counts[kPowerItemKindCount] = {};
    Array<uint8_t> level;
    ASSERT_TRUE(WriteLevelFile("extra", counts, &cell, 1, &level));
    using Damage = void (*)(std::string & bytes, size_t entryCountAt);
    const struct {
        const char* what;
        bool withUserPackage;
        Damage damage;
    } cases[] = {
        {"the version's top byte", false, [](std::string& bytes, size_t) { bytes[3] = static_cast<char>(0x80); }},
        {"the entry count 0", false, [](std::string& bytes, size_t at) { bytes[at] = 0; }},
        {"the first entry's version 0", false, [](std::string& bytes, size_t at) { bytes[at + 4] = 0; }},
        {"the entry count one lower", true, [](std::string& bytes, size_t at) { bytes[at] -= 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder_ / "save");
        fs::remove_all(folder_ / "levels");
        if (c.withUserPackage) {
            ASSERT_TRUE(PlantUserPackage("Extra", level));
        }
        std::string output = Run(Script(), "made", 10);
        ASSERT_EQ(exitStatus_, 0) << output;
        std::vector<fs::path> files = SavedGameFiles();
        ASSERT_EQ(files.size(), 1u);
        const std::string name = files[0].stem().string();
        std::string bytes = ReadBinaryFile(files[0].string());
        // Version, current package, three counters, the identifier and its zero, the checksum.
        const size_t entryCountAt = bytes.find('\0', 20) + 1 + 4;
        ASSERT_LT(entryCountAt + 8, bytes.size());
        ASSERT_EQ(bytes[entryCountAt], c.withUserPackage ? 2 : 1);
        if (c.withUserPackage) {
            ASSERT_NE(bytes.find(std::string("Extra\0", 6)), std::string::npos);
            bytes[4] = 1;  // the user package is current (the index is not under a checksum)
        }
        c.damage(bytes, entryCountAt);
        ASSERT_TRUE(WriteBinaryFile(files[0].string(), bytes));

        output = RunToStart("damaged");
        ASSERT_EQ(exitStatus_, 0) << output;
        EXPECT_NE(output.find("[message box] Glimmerball Demo: The saved game " + name +
                              " is damaged and cannot be played, so it was moved to the folder save/obsolete"),
                  std::string::npos)
            << output;
        EXPECT_TRUE(ReadBinaryFile((folder_ / "save" / "obsolete" / (name + " damaged.savedgame")).string()) == bytes)
            << "not kept as it was";
        EXPECT_NE(Log().find("INIT GAME LEVEL in "), std::string::npos) << Log();
        files = SavedGameFiles();
        ASSERT_EQ(files.size(), 1u);
        SavedGame game;
        ASSERT_GT(LoadSavedGame(&game, files[0].c_str()), 0);
        EXPECT_EQ(game.levelStarts, 1u) << "no level was started";
        EXPECT_EQ(game.FindEntry("Extra") != nullptr, c.withUserPackage);

        SavedGame next;
        ExpectTheNextRunToPlaySilently(files[0], &next);
        EXPECT_EQ(next.levelStarts, 2u) << "the next run started no level";
    }
}

// The package entry called name in the bytes of a saved game, changed as a damaged disk or an
// earlier build would leave it. Its checksum sits 13 bytes after the name, the entry's version 6
// bytes before it, and its level index 4 bytes after it.
struct EntryInFile {
    std::string& bytes;
    std::string name;
    size_t at;

    EntryInFile(std::string& file, const std::string& entryName)
        : bytes(file), name(entryName), at(file.find(entryName + '\0')) {}
    bool Found() const { return at != std::string::npos && at >= 6; }
    size_t ChecksumAt() const { return at + name.size() + 1 + 13; }
    void AddToChecksum(uint32_t amount) {
        uint32_t checksum = 0;
        std::memcpy(&checksum, &bytes[ChecksumAt()], 4);
        checksum += amount;
        std::memcpy(&bytes[ChecksumAt()], &checksum, 4);
    }
    // As an earlier build wrote it: version 1, whose checksum leaves the name out.
    void MakeEarlierBuilds() {
        bytes[at - 6] = 1;
        AddToChecksum(0u - LevelCrc(name.data(), static_cast<uint32_t>(name.size())));
    }
    // The level index changed with its checksum, as a game that has got that far.
    void SetLevelIndex(uint16_t index) {
        const size_t indexAt = at + name.size() + 1 + 4;
        uint16_t old = 0;
        std::memcpy(&old, &bytes[indexAt], 2);
        std::memcpy(&bytes[indexAt], &index, 2);
        AddToChecksum(LevelCrc(&index, 2) - LevelCrc(&old, 2));
    }
    void Damage(size_t offset, char to) { bytes[at + offset] = to; }
};

// The name of a current package damaged on the disk: Demo's, in a file of this build (whose checksum
// covers the name, so the entry is reset as well) and in one of an earlier build (whose checksum
// leaves the name out, so only the name tells), and a user package's in a file of this build. The
// file as found is kept in the obsolete folder, one box names the game and tells what became of its
// progress and which package is played, and Start plays level 1 of Demo, in the same run and in the
// next run on the save folder, which tells nothing more.
TEST_F(GamesScreenRun, ADamagedPackageNameIsToldAndDemoPlaysInTheSameRunAndTheNext) {
    LanguageTable texts;
    ASSERT_EQ(texts.LoadFile((kBuildFolder / "languages" / "English.txt").c_str()), kOk);
    const LevelCell cell{81, 203, 0};
    const uint8_t counts[kPowerItemKindCount] = {};
    Array<uint8_t> level;
    ASSERT_TRUE(WriteLevelFile("one", counts, &cell, 1, &level));
    const struct {
        const char* what;
        const char* package;  // whose name is damaged; a user package is current
        bool earlierBuild;
        const char* damagedName;
    } cases[] = {
        {"Demo, a file of this build", "Demo", false, "\211emo"},
        {"Demo, a file of an earlier build", "Demo", true, "\211emo"},
        {"a user package, a file of this build", "Extra", false, "Extrb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool user = std::string(c.package) != "Demo";
        fs::remove_all(folder_ / "save");
        fs::remove_all(folder_ / "levels");
        if (user) {
            ASSERT_TRUE(PlantUserPackage(c.package, level));
        }
        std::string output = Run(Script(), "made", 10);
        ASSERT_EQ(exitStatus_, 0) << output;
        const std::vector<fs::path> files = SavedGameFiles();
        ASSERT_EQ(files.size(), 1u);
        const std::string name = files[0].stem().string();
        std::string bytes = ReadBinaryFile(files[0].string());
        EntryInFile entry(bytes, c.package);
        ASSERT_TRUE(entry.Found());
        if (c.earlierBuild) entry.MakeEarlierBuilds();
        for (size_t i = 0; i < entry.name.size(); ++i) entry.Damage(i, c.damagedName[i]);
        if (user) bytes[4] = 1;  // the user package, after Demo, is current
        ASSERT_TRUE(WriteBinaryFile(files[0].string(), bytes));

        output = RunToStart("damaged");
        ASSERT_EQ(exitStatus_, 0) << output;
        const std::string told =
            user ? Told(texts, Text::SavedGameReset, name.c_str()) + " " +
                       Told(texts, Text::PlayingInsteadOfUnreadablePackage, c.damagedName, "Demo")
                 : Told(texts, Text::SavedGameLostDemo, name.c_str()) + " " + Told(texts, Text::PlayingPackage, "Demo");
        EXPECT_EQ(BoxesShown(output), std::vector<std::string>{told + " " + Told(texts, Text::DamagedFileKept)})
            << output;
        EXPECT_TRUE(ReadBinaryFile((folder_ / "save" / "obsolete" / (name + " damaged.savedgame")).string()) == bytes)
            << "the file as found was not kept";
        EXPECT_NE(Log().find("INIT GAME LEVEL in "), std::string::npos) << Log();
        SavedGame game;
        ASSERT_GT(LoadSavedGame(&game, files[0].c_str()), 0);
        const PackageProgress* current = game.GetEntry(game.currentPackage);
        ASSERT_NE(current, nullptr);
        EXPECT_STREQ(current->name.c_str(), "Demo");
        EXPECT_EQ(current->levelIndex, 0);
        EXPECT_EQ(current->records.Count(), 1) << "level 1 of Demo was not started";
        const uint32_t levelStarts = game.levelStarts;

        // The next run finds Demo in the game and plays it, without a word.
        SavedGame next;
        ExpectTheNextRunToPlaySilently(files[0], &next);
        EXPECT_FALSE(next.damagedOnLoad);
        ASSERT_NE(next.GetEntry(next.currentPackage), nullptr);
        EXPECT_STREQ(next.GetEntry(next.currentPackage)->name.c_str(), "Demo");
        EXPECT_EQ(next.levelStarts, levelStarts + 1) << "the next run started no level";
    }
}

// The index of the current package, which no checksum covers, damaged on the disk: negative (its top
// byte) and past the entries. The game plays on with Demo and its progress, the file as found is
// kept in the obsolete folder, and one box tells it; Start plays the level Demo had reached.
TEST_F(GamesScreenRun, ACurrentPackageIndexDamagedIsToldAndDemoPlaysOnWithItsProgress) {
    LanguageTable texts;
    ASSERT_EQ(texts.LoadFile((kBuildFolder / "languages" / "English.txt").c_str()), kOk);
    for (const int32_t index : {static_cast<int32_t>(0xFF000000u), 1}) {
        SCOPED_TRACE(index);
        fs::remove_all(folder_ / "save");
        std::string output = Run(Script(), "made", 10);
        ASSERT_EQ(exitStatus_, 0) << output;
        const std::vector<fs::path> files = SavedGameFiles();
        ASSERT_EQ(files.size(), 1u);
        const std::string name = files[0].stem().string();
        std::string bytes = ReadBinaryFile(files[0].string());
        EntryInFile demo(bytes, "Demo");
        ASSERT_TRUE(demo.Found());
        demo.SetLevelIndex(1);  // level 1 won
        std::memcpy(&bytes[4], &index, 4);
        ASSERT_TRUE(WriteBinaryFile(files[0].string(), bytes));

        output = RunToStart("damaged");
        ASSERT_EQ(exitStatus_, 0) << output;
        EXPECT_EQ(BoxesShown(output),
                  std::vector<std::string>{Told(texts, Text::SavedGameDamagedProgressKept, name.c_str()) + " " +
                                           Told(texts, Text::PlayingInsteadOfLostPackage, "Demo") + " " +
                                           Told(texts, Text::DamagedFileKept)})
            << output;
        EXPECT_TRUE(ReadBinaryFile((folder_ / "save" / "obsolete" / (name + " damaged.savedgame")).string()) == bytes)
            << "the file as found was not kept";
        EXPECT_EQ(SavedGameFiles(), files) << "no other game took its place";
        EXPECT_NE(Log().find("INIT GAME LEVEL in "), std::string::npos) << Log();
        SavedGame game;
        ASSERT_GT(LoadSavedGame(&game, files[0].c_str()), 0);
        EXPECT_FALSE(game.damagedOnLoad);
        EXPECT_EQ(game.currentPackage, 0);
        ASSERT_EQ(game.entries.Count(), 1);
        EXPECT_EQ(game.entries[0]->levelIndex, 1) << "Demo's progress was lost";
        EXPECT_EQ(game.entries[0]->records.Count(), 2) << "level 2 of Demo was not started";
        EXPECT_EQ(game.levelStarts, 1u);
    }
}

// The file of a saved game, one bit of its last level record flipped so that Demo's checksum fails,
// where the obsolete folder cannot take its copy: a file named obsolete in its place; a folder of
// another user's, as a run under sudo leaves it, with the save folder still the player's; a folder on
// a disk that is full (a small tmpfs, where the machine lets the test mount one). The copy goes into
// the save folder itself, and the box says where; after the run, which starts a level and quits,
// that copy is there byte for byte beside the repaired game, and no other game is listed.
TEST_F(GamesScreenRun, ADamagedGameWhoseCopyTheObsoleteFolderCannotTakeIsKeptInTheSaveFolder) {
    LanguageTable texts;
    ASSERT_EQ(texts.LoadFile((kBuildFolder / "languages" / "English.txt").c_str()), kOk);
    const fs::path save = folder_ / "save", obsolete = save / "obsolete";
    constexpr uid_t kNobody = 65534;
    enum Way { kFileInItsPlace, kAnotherUsers, kFullDisk };
    std::vector<std::string> notSetUp;
    for (const Way way : {kFileInItsPlace, kAnotherUsers, kFullDisk}) {
        const char* what = way == kFileInItsPlace ? "a file named obsolete"
                           : way == kAnotherUsers ? "another user's obsolete folder"
                                                  : "an obsolete folder on a full disk";
        SCOPED_TRACE(what);
        runAs_.clear();
        fs::remove_all(save);
        fs::remove_all(folder_ / "capture");
        std::string output = RunToStart("played");
        ASSERT_EQ(exitStatus_, 0) << output;
        const std::vector<fs::path> files = SavedGameFiles();
        ASSERT_EQ(files.size(), 1u);
        const std::string name = files[0].stem().string();
        std::string bytes = ReadBinaryFile(files[0].string());
        ASSERT_EQ(bytes.size(), 413u + kLevelRecordSize) << "not one level record";
        bytes[bytes.size() - 300] = static_cast<char>(bytes[bytes.size() - 300] ^ 0x01);
        ASSERT_TRUE(WriteBinaryFile(files[0].string(), bytes));

        struct Unmount {
            fs::path at;
            ~Unmount() {
                if (!at.empty()) umount2(at.c_str(), MNT_DETACH);
            }
        } unmount;
        if (way == kFileInItsPlace) {
            ASSERT_TRUE(WriteBinaryFile(obsolete.string(), "x\n"));
        } else if (way == kAnotherUsers) {
            // The folder is root's, the rest the player's: root runs the game as nobody. Anyone else
            // owns the folder and runs as it is, with the folder closed to writing.
            fs::create_directory(obsolete);
            fs::permissions(obsolete, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
            if (geteuid() == 0) {
                fs::create_directories(folder_ / "capture" / "kept");
                bool handed = true;
                for (const fs::path& path : {save, folder_ / "capture", folder_ / "capture" / "kept"})
                    handed = handed && lchown(path.c_str(), kNobody, kNobody) == 0;
                for (const auto& entry : fs::directory_iterator(save))
                    if (entry.path() != obsolete)
                        handed = handed && lchown(entry.path().c_str(), kNobody, kNobody) == 0;
                ASSERT_TRUE(handed) << std::strerror(errno);
                runAs_ = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
            }
        } else {
            fs::create_directory(obsolete);
            if (mount("tmpfs", obsolete.c_str(), "tmpfs", 0, "size=64k") != 0) {
                notSetUp.push_back(std::string(what) + ": " + std::strerror(errno));
                continue;
            }
            unmount.at = obsolete;
            std::ofstream filler(obsolete / "filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), block.size())) {
            }
        }

        output = RunToStart("kept");
        ASSERT_EQ(exitStatus_, 0) << output;
        const std::string copy = name + " damaged.savedgame.kept";
        EXPECT_EQ(BoxesShown(output),
                  std::vector<std::string>{Told(texts, Text::SavedGameReset, name.c_str()) + " " +
                                           Told(texts, Text::DamagedFileKeptInSaveFolder, copy.c_str())})
            << output;
        EXPECT_TRUE(ReadBinaryFile((save / copy).string()) == bytes) << "the file as found is gone";
        EXPECT_NE(Log().find("INIT GAME LEVEL in "), std::string::npos) << Log();
        EXPECT_EQ(SavedGameFiles(), files) << "the copy is listed as a game";
        SavedGame game;
        ASSERT_GT(LoadSavedGame(&game, files[0].c_str()), 0);
        EXPECT_FALSE(game.damagedOnLoad) << "the repaired game was not saved";
        ASSERT_NE(game.FindEntry("Demo"), nullptr);
        EXPECT_EQ(game.FindEntry("Demo")->records.Count(), 1) << "the level start was not saved";
    }
    if (!notSetUp.empty()) GTEST_SKIP() << "not set up here: " << notSetUp[0];
}

// One-time hints are marked seen as they are queued. A window closed while one waits behind the
// hint on the screen leaves the waiting one unseen, to come another time.
TEST_F(GamesScreenRun, AWindowClosedWhileAHintWaitsLeavesThatHintUnseen) {
    const Device& device = kDefaultDevice;
    constexpr int kHintsYesX = 232, kHintsYesY = 266;  // read off a capture of the question
    constexpr int kPowerItemHints = 128;               // the power items' hint flags, by kind
    Script script;
    script.At(6).OpenGamesScreen();
    script.At(kTourAnswer).Tap(device.tourNoX, device.tourNoY);
    script.At(kStart).Tap(device.startX, device.startY);
    script.At(kIntroEnd).Key(kAction);
    script.At(kIntroEnd + 85).Tap(device.playTourNoX, device.playTourNoY);
    script.At(kIntroEnd + 105).Tap(kHintsYesX, kHintsYesY);
    // A red energy item: the first item's hint (General 2) comes up, the item's own waits behind it.
    script.At(kIntroEnd + 120).Console("red");
    script.At(kIntroEnd + 170).Line("close");
    const std::string output = Run(script, "closed", 400);
    ASSERT_EQ(exitStatus_, 0) << output;
    SavedGame game;
    ASSERT_TRUE(e2e::ReadSavedGameIn(folder_ / "save", &game));
    EXPECT_EQ(game.hintShown[kHintNoHintsQuestion], 1) << "the hints question was not answered";
    EXPECT_EQ(game.hintShown[2], 1) << "the hint on the screen was seen";
    EXPECT_EQ(game.hintShown[kPowerItemHints + static_cast<int>(PowerItemKind::RedEnergy)], 0)
        << "the waiting hint counts as seen";
}

// A level of explosive bricks played from a saved game whose progress holds a run of nine bricks
// since the paddle and since a wall: the level starts by itself once its intro is over (the only
// action key makes the ball), the first brick the ball destroys pays both milestones with their
// bursting texts and raises two XP bars, bricks burst and items morph out of them. Two of the
// captures are kept in the build folder's "looks".
TEST_F(GamesScreenRun, ALevelStartsByItselfAndItsBricksBurstAndPayTheirMilestones) {
    const Device& device = kDefaultDevice;
    // First a saved game whose player has answered the questions of the first visit and of the
    // first level.
    Script setup;
    setup.At(6).OpenGamesScreen();
    setup.At(40).Tap(device.tourNoX, device.tourNoY);
    setup.At(60).Tap(device.startX, device.startY);
    const int answered = DeclineLevelStartQuestions(setup, device, kFirstLevelPlayStarts);
    setup.At(answered + 20).EndGame();
    std::string output = Run(setup, "setup", answered + 70);
    ASSERT_EQ(exitStatus_, 0) << output;
    const std::vector<fs::path> files = SavedGameFiles();
    ASSERT_EQ(files.size(), 1u) << Log();
    {
        SavedGame game;
        ASSERT_GT(LoadSavedGame(&game, files[0].c_str()), 0);
        PackageProgress* demo = game.FindEntry("Demo");
        ASSERT_NE(demo, nullptr);
        demo->levelIndex = kFireworks;
        demo->xpCounters[0] = 9;  // bricks since a wall
        demo->xpCounters[2] = 9;  // bricks since the paddle
        ASSERT_GT(game.SaveToFile(files[0].c_str()), 0);
    }

    Script play;
    play.At(6).OpenGamesScreen();
    play.At(40).Tap(device.startX, device.startY);
    play.At(50).Console("auto");
    play.At(kBallMade).Key(kAction);
    for (int frame = kWatchFrom; frame < kWatchTo; frame += kWatchStep) play.At(frame).Capture();
    play.At(kPlayEnds).Console("skip");
    play.At(kPlayEnds + 100).Key(kAction);
    output = Run(play, "play", kPlayEnds + 140);
    ASSERT_EQ(exitStatus_, 0) << output;
    EXPECT_EQ(output.find("[message box]"), std::string::npos) << output;

    // The one action key made the ball: had the intro waited for it, no brick would have broken.
    SavedGame game;
    ASSERT_GT(LoadSavedGame(&game, files[0].c_str()), 0);
    const PackageProgress* demo = game.FindEntry("Demo");
    ASSERT_NE(demo, nullptr);
    ASSERT_GT(demo->records.Count(), kFireworks) << Log();
    const LevelRecord record = demo->records[kFireworks];
    EXPECT_GT(record.bricksByBalls, 0) << "the level never started";
    EXPECT_GE(record.events[kEventBrickRun], 1) << "the tenth brick of the run paid nothing";
    EXPECT_GE(demo->xpSkills[static_cast<int>(XpSkill::Bricks)], 1);

    // The milestone is the first watched frame whose first XP slot (the bricks' bar) differs from
    // the one before the ball reached the bricks.
    e2e::Picture before, frame;
    ASSERT_TRUE(ReadFrame("play", kWatchFrom, before));
    const Area xpBar = {58, 56, 122, 70};
    int paid = -1;
    for (int at = kWatchFrom + kWatchStep; at < kWatchTo && paid < 0; at += kWatchStep) {
        ASSERT_TRUE(ReadFrame("play", at, frame));
        if (!SameIn(before, frame, xpBar)) paid = at;
    }
    ASSERT_GE(paid, 0) << "the XP bar never moved";
    // Within the second after it, the bonus text bursts out of the middle of the field, below the
    // blown column, where nothing was before.
    const Area textLine = {240, 245, 400, 270};
    int shown = -1;
    for (int at = paid; at < std::min(paid + 60, kWatchTo) && shown < 0; at += kWatchStep) {
        ASSERT_TRUE(ReadFrame("play", at, frame));
        if (LitPixels(frame, textLine) > LitPixels(before, textLine) + 40) shown = at;
    }
    ASSERT_GE(shown, 0) << "no bonus text in the middle";
    KeepLook("play", std::min(shown + 3 * kWatchStep, kWatchTo - kWatchStep), "effects-burst-and-bonus-text");
    KeepLook("play", std::min(shown + 8 * kWatchStep, kWatchTo - kWatchStep), "effects-items-morphing");
}

// Captures of the GAMES screen and of play on the default device and on a small one, kept in the
// build folder's "looks": the first visit, the HUD in play, four levels across the campaign
// reached with the console's "goto", and the screen again with a record. The assertions only
// guard that the run got where the captures claim to be.
TEST_F(GamesScreenRun, LooksOfTheScreenAndOfPlayOnTwoDevices) {
    const int levels[] = {15, 44, 72, 103};
    for (const Device& device : {kDefaultDevice, kSmallDevice}) {
        SCOPED_TRACE(device.name);
        const std::string run = device.name;
        std::vector<std::pair<int, std::string>> looks;
        auto look = [&](Script& script, int frame, const std::string& name) {
            script.At(frame).Capture();
            looks.emplace_back(frame, name + "-" + device.name);
        };
        Script script;
        script.At(6).OpenGamesScreen();
        look(script, 30, "games-first-visit");
        script.At(40).Tap(device.tourNoX, device.tourNoY);
        script.At(60).Tap(device.startX, device.startY);
        script.At(70).Console("auto");
        StartPlayAndSweep(script, 130, 400, &device);
        look(script, 400, "hud-level-1");
        script.At(420).Console("skip");
        script.At(520).Key(kAction);
        // Level 2 is in its intro. Each level is played a moment and captured; then "goto" clears it
        // and its results lead on to the next level named.
        int frame = 640;
        std::vector<size_t> inPlay;  // indexes into looks
        for (size_t i = 0; i <= std::size(levels); ++i) {
            StartPlayAndSweep(script, frame, frame + 140);
            if (i > 0) {
                inPlay.push_back(looks.size());
                look(script, frame + 140, "level-" + std::to_string(levels[i - 1]));
            }
            if (i == std::size(levels)) break;
            script.At(frame + 150).Console("goto " + std::to_string(levels[i]));
            script.At(frame + 250).Key(kAction);
            frame += 450;  // many bricks take a while to fly in before the intro can be ended
        }
        frame += 160;
        script.At(frame).EndGame();
        script.At(frame + 40).OpenGamesScreen();
        script.At(frame + 60).Key(38);  // up from the level reached wraps to level 1, won and recorded
        look(script, frame + 70, "games-record");
        const std::string output = Run(script, run, frame + 72, device.options);
        ASSERT_EQ(exitStatus_, 0) << output;
        EXPECT_EQ(output.find("[message box]"), std::string::npos) << output;
        // Levels 1 and 2, then each level named.
        const std::string log = Log();
        size_t started = 0;
        for (size_t at = log.find("INIT GAME LEVEL in "); at != std::string::npos;
             at = log.find("INIT GAME LEVEL in ", at + 1))
            ++started;
        EXPECT_EQ(started, 2 + std::size(levels)) << log;

        std::vector<e2e::Picture> pictures(looks.size());
        for (size_t i = 0; i < looks.size(); ++i) {
            ASSERT_TRUE(ReadFrame(run, looks[i].first, pictures[i])) << looks[i].second;
            EXPECT_EQ(pictures[i].width, device.width) << looks[i].second;
            EXPECT_EQ(pictures[i].height, device.height) << looks[i].second;
            KeepLook(run, looks[i].first, looks[i].second);
        }
        // The last capture is the GAMES screen again, as the first one was (save the question).
        EXPECT_GT(SharedPixels(pictures.front(), pictures.back()), pictures.back().pixels.size() / 2)
            << "the GAMES screen did not come back after the game ended";
        // Each level looks different from the others.
        for (size_t a = 0; a < inPlay.size(); ++a)
            for (size_t b = a + 1; b < inPlay.size(); ++b)
                EXPECT_TRUE(pictures[inPlay[a]].pixels != pictures[inPlay[b]].pixels)
                    << levels[a] << " and " << levels[b];
        fs::remove_all(folder_ / "save");  // the next device starts afresh
    }
}

// Paused on both devices, first with no ball, then with a ball forming between the tanks' arcs:
// the XP bars' captions stand inside their bars (at 240 by 320 they ran out below them), and the
// arcs, added light that shone through the menu's half-dark box across its items, wait unseen
// until play goes on.
TEST_F(GamesScreenRun, PausedTheXpCaptionsStayInTheirBarsAndNoArcCrossesTheMenu) {
    struct Layout {
        const Device& device;
        int barLefts[5], barWidth, barTop, barHeight;  // the XP bars as the HUD lays them out
        Area menuBox;                                  // the pause menu's box, read off a capture
    };
    const Layout layouts[] = {
        {kDefaultDevice, {59, 174, 289, 404, 516}, 62, 58, 12, {85, 281, 555, 438}},
        {kSmallDevice, {29, 87, 144, 202, 258}, 31, 29, 6, {18, 143, 302, 217}},
    };
    constexpr int kPlaying = 240, kPausedEmpty = 256, kPausedForming = 282, kResumed = 294;
    for (const Layout& layout : layouts) {
        const Device& device = layout.device;
        SCOPED_TRACE(device.name);
        fs::remove_all(folder_ / "save");
        Script script;
        script.At(6).OpenGamesScreen();
        script.At(40).Tap(device.tourNoX, device.tourNoY);
        script.At(60).Tap(device.startX, device.startY);
        script.At(130).Key(kAction);  // the intro ends
        DeclineLevelStartQuestions(script, device, 130);
        script.At(kPlaying).Capture();
        script.At(kPausedEmpty - 11).Key(kBack);
        script.At(kPausedEmpty).Capture();
        script.At(kPausedEmpty + 4).Key(kBack);     // play goes on
        script.At(kPausedEmpty + 10).Key(kAction);  // the first ball forms for a second and a half
        script.At(kPausedForming - 10).Key(kBack);
        script.At(kPausedForming).Capture();
        script.At(kResumed - 6).Key(kBack);
        script.At(kResumed).Capture();
        const std::string run = std::string("paused-") + device.name;
        const std::string output = Run(script, run, kResumed + 2, device.options);
        ASSERT_EQ(exitStatus_, 0) << output;
        e2e::Picture playing, empty, forming, resumed;
        ASSERT_TRUE(ReadFrame(run, kPlaying, playing));
        ASSERT_TRUE(ReadFrame(run, kPausedEmpty, empty));
        ASSERT_TRUE(ReadFrame(run, kPausedForming, forming));
        ASSERT_TRUE(ReadFrame(run, kResumed, resumed));
        const auto at = [](const e2e::Picture& picture, int x, int y) {
            return picture.pixels[static_cast<size_t>(y) * picture.width + x];
        };
        const auto light = [](uint16_t p) { return (p >> 11) > 18 && ((p >> 5) & 63) > 36 && (p & 31) > 18; };

        // What the pause adds to the bars' columns that is light (the captions' letters, the bars'
        // light rims), from above the bars down to the field, lies within a bar: from the first
        // row of its light left edge to the row under the last.
        int captionPixels = 0, outside = 0;
        for (int left : layout.barLefts) {
            int top = layout.barTop, bottom = layout.barTop;
            while (top > 0 && light(at(forming, left, top - 1))) --top;
            while (light(at(forming, left, bottom + 1))) ++bottom;
            for (int y = layout.barTop - 6; y < layout.barTop + layout.barHeight + 4; ++y)
                for (int x = left; x < left + layout.barWidth; ++x) {
                    if (!light(at(forming, x, y)) || at(forming, x, y) == at(playing, x, y)) continue;
                    ++captionPixels;
                    if (y < top || y > bottom + 1) ++outside;
                }
        }
        EXPECT_GT(captionPixels, 100) << "no captions on the bars";
        EXPECT_EQ(outside, 0) << "caption pixels run out of their bars";

        // Over the box only the forming ball's arcs would brighten it to red or blue; they come
        // when play goes on.
        const auto tinted = [&](const e2e::Picture& picture, int channel) {
            int count = 0;
            for (int y = layout.menuBox.top; y < layout.menuBox.bottom; ++y)
                for (int x = layout.menuBox.left; x < layout.menuBox.right; ++x) {
                    const uint16_t a = at(empty, x, y), b = at(picture, x, y);
                    // How much brighter each channel is than on the paused screen without a ball,
                    // in steps of 8 bits.
                    const int red = ((b >> 11) - (a >> 11)) << 3, green = (((b >> 5) & 63) - ((a >> 5) & 63)) << 2,
                              blue = ((b & 31) - (a & 31)) << 3;
                    const int mine = channel == 0 ? red : blue, other = std::max({channel == 0 ? blue : red, green, 0});
                    count += mine > 30 && mine > 2 * other;
                }
            return count;
        };
        EXPECT_LT(tinted(forming, 0) + tinted(forming, 2), 30) << "the arcs run across the pause menu";
        EXPECT_GT(tinted(resumed, 0), 100) << "no ball was forming";
        KeepLook(run, kPausedForming, "paused-ball-forming-" + std::string(device.name));
    }
}

// The pause menu's Minimise in a window: the window goes to its icon (the headless window reports
// it as the desktop would), the game stays asleep until the player brings the window back, and
// then it takes keys again at once.
TEST_F(GamesScreenRun, MinimiseIconifiesTheWindowAndTheRestoredGameTakesKeysAgain) {
    const Device& device = kDefaultDevice;
    constexpr int kPaused = 270, kMinimise = 280, kAsleep = 300, kRestore = 320, kShownAgain = 326, kMoved = 332;
    Script script;
    script.At(6).OpenGamesScreen();
    script.At(kTourAnswer).Tap(device.tourNoX, device.tourNoY);
    script.At(kStart).Tap(device.startX, device.startY);
    script.At(kIntroEnd).Key(kAction);
    script.At(DeclineLevelStartQuestions(script, device, kIntroEnd)).Key(kBack);
    script.At(kPaused).Capture();
    // The first key selects the first item; the second moves on to "Minimise".
    script.At(kMinimise).Key(kDown).Key(kDown).Key(kAction);
    script.At(kAsleep).Capture();
    script.At(kRestore).Line("restore");
    script.At(kShownAgain).Capture();
    script.At(kShownAgain + 1).Key(kDown);
    script.At(kMoved).Capture();
    const std::string output = Run(script, "minimise", kMoved + 2);
    ASSERT_EQ(exitStatus_, 0) << output;
    const size_t iconified = output.find("The window is iconified.");
    ASSERT_NE(iconified, std::string::npos) << output;
    EXPECT_NE(output.find("The window is restored.", iconified), std::string::npos) << output;

    e2e::Picture paused, back, moved;
    ASSERT_TRUE(ReadFrame("minimise", kPaused, paused));
    EXPECT_FALSE(fs::exists(Capture("minimise", kAsleep))) << "the iconified game went on drawing";
    ASSERT_TRUE(ReadFrame("minimise", kShownAgain, back)) << "the restored game does not draw";
    ASSERT_TRUE(ReadFrame("minimise", kMoved, moved));
    // Back from its icon the game shows its pause menu with "Minimise" selected, and the down key
    // moves the selection on: the keys reach it again.
    EXPECT_FALSE(back == paused) << "the selection never reached Minimise";
    EXPECT_FALSE(moved == back) << "the restored game did not take the key";
}

// A player far into the package: 106 levels won with silver medals, and a 107th won now. The
// results draw the counted rows with the trophies that fit the screen, each with its count on a
// line of its own below it. The screen is kept as a look.
TEST_F(GamesScreenRun, TheResultsOfAHundredAndSevenMedalsShowWhatFitsAndTheCounts) {
    std::string output = Run(Script(), "first", 8);  // the new player's saved game
    ASSERT_EQ(exitStatus_, 0) << output;
    std::vector<fs::path> files = SavedGameFiles();
    ASSERT_EQ(files.size(), 1u);
    {
        SavedGame game;
        ASSERT_GT(LoadSavedGame(&game, files[0].c_str()), 0);
        PackageProgress* demo = game.FindEntry("Demo");
        ASSERT_NE(demo, nullptr);
        ASSERT_GT(demo->levelCount, 107) << "the package is shorter than this test needs";
        ASSERT_TRUE(demo->records.SetCapacity(107, true) && demo->records.SetCount(107));
        for (int i = 0; i < 106; ++i) {
            LevelRecord& record = demo->records[i];
            ClearLevelRecord(&record);
            record.timeTenths = 1200;  // two minutes, without a 500-points item: silver
            record.paddleHits = 1;
        }
        ClearLevelRecord(&demo->records[106]);
        demo->levelIndex = 106;
        for (uint8_t& flag : game.hintShown) flag = 1;  // no questions, no tour, no hints
        ASSERT_GT(game.SaveToFile(files[0].c_str()), 0);
    }
    constexpr int kResults = 330;
    Script script;
    script.At(6).OpenGamesScreen();
    script.At(30).Key(kAction);   // start level 107
    script.At(100).Key(kAction);  // end the intro
    script.At(200).Console("skip");
    script.At(kResults).Capture();
    output = Run(script, "results", kResults + 2);
    ASSERT_EQ(exitStatus_, 0) << output;
    e2e::Picture results;
    ASSERT_TRUE(ReadFrame("results", kResults, results));
    KeepLook("results", kResults, "results-107-silver-640x480");
    // The silver row stands across the rows' width between the gold and silver count lines.
    EXPECT_GT(LitPixels(results, {80, 305, 560, 330}), 2000) << "no row of trophies";
}

// Tell a friend's form is yad's. On a desktop without yad (zenity alone, whose form can neither
// fill fields in nor give them back, or no dialog program at all) the button tells the player in a
// box what the form needs and how to get it, and the log says it too; where yad is, a headless run
// cancels the form and tells nothing. A headless run starts none of these programs: only the PATH
// the game is given decides.
TEST_F(GamesScreenRun, TellAFriendWithoutYadSaysWhatTheFormNeeds) {
    LanguageTable texts;
    ASSERT_EQ(texts.LoadFile((kBuildFolder / "languages" / "English.txt").c_str()), kOk);
    const std::string needsYad = texts.GetText(Text::NoFormProgram);
    ASSERT_NE(needsYad.find("yad"), std::string::npos) << needsYad;
    struct Case {
        const char* name;
        std::vector<const char*> programs;  // what the game's PATH holds
        bool told;
    } cases[] = {
        {"zenity alone", {"zenity"}, true},
        {"no dialog program", {}, true},
        {"yad", {"yad", "zenity"}, false},
    };
    Script script;
    script.At(6).OpenGamesScreen();
    script.At(40).Tap(kDefaultDevice.tourNoX, kDefaultDevice.tourNoY);
    script.At(60).Tap(515, 432);  // Tell a friend, below Start
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_ / "save");
        const fs::path bin = folder_ / ("bin " + std::string(c.name));
        fs::create_directories(bin);
        for (const char* program : c.programs) {
            ASSERT_TRUE(WriteBinaryFile((bin / program).string(), "#!/bin/sh\nexit 0\n"));
            fs::permissions(bin / program, fs::perms::owner_all);
        }
        runAs_ = "env PATH='" + bin.string() + "' ";
        const std::string output = Run(script, "friend", 90);
        ASSERT_EQ(exitStatus_, 0) << output;
        ASSERT_NE(output.find("[form] Tell a friend"), std::string::npos) << "the button was not pressed\n" << output;
        EXPECT_EQ(BoxesShown(output), c.told ? std::vector<std::string>{needsYad} : std::vector<std::string>{})
            << output;
        const bool logged = Log().find("Tell A Friend form not shown: it needs the program yad") != std::string::npos;
        EXPECT_EQ(logged, c.told) << Log();
    }
    runAs_.clear();
}

}  // namespace
