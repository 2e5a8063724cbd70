// The first level of the generated "Demo" package played to its end by the real game, headless:
// the console's "auto" keeps the ball in play, scripted pointer moves steer the paddle, "skip"
// clears the level once the ball has been at the bricks for a while; the won level's record lands
// in the saved game and the next level is set up. The new player meets the first hint balloon and
// the level-start questions on the way and taps them away as a player would. (The loading step is
// entered directly, as the GAMES screen's start would.)
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/play/saved_game.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/zip_builder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kPlayApp = DEMO_PLAY_APP_PATH;
const fs::path kBuildFolder = kPlayApp.parent_path();

// Keys as the script names them.
constexpr int kAction = 193;

// Counts the occurrences of needle in text.
size_t Occurrences(const std::string& text, const std::string& needle) {
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++count;
    return count;
}

class Script : public e2e::ScriptSteps<Script> {};

class DemoPlay : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path package = kBuildFolder / "demo.zip";
        if (!fs::exists(package)) GTEST_SKIP() << "the data package has not been generated";
        ZipLayout entry;
        if (!FindZipEntry(ReadBinaryFile(package.string()), "levels/Demo.package", entry))
            GTEST_SKIP() << "the Demo package has no levels yet";
        folder_ = e2e::MakeProgramFolder("glimmerball_demo_play", kPlayApp, "demo_play_app", true);
    }
    void TearDown() override {
        if (!folder_.empty() && !HasFailure()) fs::remove_all(folder_);
    }

    std::string Run(const std::string& script, int frames, const std::string& options = "") {
        const fs::path scriptPath = folder_ / "script.txt";
        std::ofstream(scriptPath) << script;
        std::ostringstream command;
        command << "LC_ALL=en_GB.UTF-8 '" << (folder_ / "demo_play_app").string() << "' " << options
                << " --headless --fixed-step --script '" << scriptPath.string() << "' --capture '"
                << (folder_ / "capture").string() << "' --frames " << frames;
        return e2e::RunCommand(command.str(), &exitStatus_);
    }
    fs::path Capture(int frame) const { return folder_ / "capture" / e2e::CaptureName(frame); }

    // The one saved game of the run.
    bool ReadSavedGame(SavedGame* out) const {
        for (const auto& file : fs::directory_iterator(folder_ / "save"))
            if (file.path().extension() == ".savedgame") return LoadSavedGame(out, file.path().c_str()) > 0;
        return false;
    }

    fs::path folder_;
    int exitStatus_ = -1;
};

// How many pixels of a capture have the colour within the rectangle.
int CountColour(const e2e::Picture& picture, int left, int top, int right, int bottom, bool (*match)(uint16_t)) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += match(picture.pixels[static_cast<size_t>(y) * picture.width + x]) ? 1 : 0;
    return count;
}

// Frames of the run (60 per second of game time).
constexpr int kConsoleFrame = 30;   // the console opens and takes "auto"
constexpr int kStartFrame = 70;     // the action key ends the intro
constexpr int kNewBallFrame = 110;  // and makes the first ball, which brings its hint balloon
constexpr int kHintCapture = 130;   // the balloon, open; the questions wait behind it
constexpr int kHintTapped = 135;    // a tap closes the balloon
constexpr int kTourNo = 165;        // No to the tour question
constexpr int kHintsNo = 190;       // No to the hints question: no more balloons
constexpr int kAnswered = 200;      // play goes on
constexpr int kPlayCapture = 400;   // ball, paddle, tanks and bricks in play
constexpr int kSkipFrame = 900;     // "skip" clears what is left
constexpr int kWonCapture = 1000;   // the results of the won level
constexpr int kNextFrame = 1020;    // the action key goes on to the next level
constexpr int kNextCapture = 1100;  // the next level stands ready
constexpr int kLastFrame = 1160;

TEST_F(DemoPlay, TheFirstLevelIsPlayedWonRecordedAndTheNextOneStarts) {
    Script script;
    script.At(kConsoleFrame).ToggleConsole().Word("auto").ToggleConsole();
    script.At(kStartFrame).Key(kAction);
    script.At(kNewBallFrame).Key(kAction);
    // Read off captures: the balloon points at the new ball from above it, the questions' boxes
    // lie centred.
    script.At(kHintCapture).Capture();
    script.At(kHintTapped).Tap(400, 310);
    script.At(kTourNo).Tap(386, 258);
    script.At(kHintsNo).Tap(405, 266);
    script.At(kAnswered).Capture();
    // The paddle sweeps to and fro under the bricks; one frame of play is captured on the way.
    bool captured = false;
    for (int frame = kAnswered + 10, i = 0; frame < kSkipFrame; frame += 15, ++i) {
        if (!captured && frame >= kPlayCapture) {
            script.At(kPlayCapture).Line("capture");
            captured = true;
        }
        const int x = 120 + (i * 97) % 400;
        script.At(frame).Line("move " + std::to_string(x) + " 420");
    }
    script.At(kSkipFrame).ToggleConsole().Word("skip").ToggleConsole();
    script.At(kWonCapture).Line("capture");
    script.At(kNextFrame).Key(kAction);
    script.At(kNextCapture).Line("capture");

    const std::string output = Run(script.Text(), kLastFrame);
    ASSERT_EQ(exitStatus_, 0) << output;
    EXPECT_EQ(output.find("[message box]"), std::string::npos) << output;

    const std::string log = e2e::ReadText(folder_ / "save" / "log.txt");
    EXPECT_EQ(Occurrences(log, "INIT GAME OBJECTS in "), 2u) << log;
    EXPECT_EQ(Occurrences(log, "INIT GAME LEVEL in "), 2u) << "the first level and then the next one\n" << log;

    // The won level is in the saved game: the package moved on to its second level and holds the
    // first level's record.
    SavedGame saved;
    ASSERT_TRUE(ReadSavedGame(&saved));
    const PackageProgress* demo = saved.FindEntry("Demo");
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->levelIndex, 1);
    ASSERT_GE(demo->records.Count(), 1);
    const LevelRecord& record = demo->records[0];
    EXPECT_EQ(record.recordSize, kLevelRecordSize);
    EXPECT_EQ(record.consoleOpened, 1) << "the console was open during the level";
    EXPECT_GT(record.wallHits + record.paddleHits, 0) << "the ball was in play";

    // The balloon came and went, and the player's answers are kept.
    EXPECT_EQ(saved.hintShown[9], 1) << "the new ball's hint was shown";
    EXPECT_EQ(saved.hintShown[8], 1) << "the tour question was answered No";
    EXPECT_EQ(saved.hintShown[10], 1) << "the hints question was answered";
    EXPECT_EQ(saved.hintShown[11], 1) << "and answered No";
    EXPECT_EQ(saved.hintShown[0], 0) << "no balloon for the ball's release after the No";
    e2e::Picture balloon, answered;
    ASSERT_TRUE(e2e::ReadCapture(Capture(kHintCapture), balloon)) << SDL_GetError();
    ASSERT_TRUE(e2e::ReadCapture(Capture(kAnswered), answered)) << SDL_GetError();
    auto light = [](uint16_t pixel) { return (pixel >> 11) > 24 && ((pixel >> 5) & 63) > 50 && (pixel & 31) > 24; };
    EXPECT_GT(CountColour(balloon, 200, 290, 630, 330, light), 5000) << "no light balloon over the field";
    EXPECT_LT(CountColour(answered, 200, 290, 630, 330, light), 500) << "the balloon stayed";

    // In play: bricks in the field, the tanks beside it, something moving.
    e2e::Picture play;
    ASSERT_TRUE(e2e::ReadCapture(Capture(kPlayCapture), play)) << SDL_GetError();
    ASSERT_EQ(play.width, 640);
    ASSERT_EQ(play.height, 480);
    auto notBlack = [](uint16_t pixel) { return pixel != 0; };
    EXPECT_GT(CountColour(play, 80, 90, 560, 300, notBlack), 2000) << "no bricks in the upper field";
    EXPECT_GT(CountColour(play, 0, 150, 60, 450, notBlack), 500) << "no left tank";
    EXPECT_GT(CountColour(play, 580, 150, 640, 450, notBlack), 500) << "no right tank";

    e2e::Picture next;
    ASSERT_TRUE(e2e::ReadCapture(Capture(kNextCapture), next)) << SDL_GetError();
    EXPECT_NE(play.pixels, next.pixels);
}

// The background layers behind the first level's intro, on and off, and the ending reached with
// the console's "ending": its pages change, and after 71 seconds the title menu follows.
TEST_F(DemoPlay, TheLayersFillTheFieldAndTheEndingReturnsToTheTitleMenu) {
    constexpr int kIntro = 25;   // the bricks fly in over the layers
    constexpr int kEnding = 40;  // the console's "ending"
    constexpr int kFirstPage = kEnding + 5 * 60;
    constexpr int kSecondPage = kEnding + 12 * 60;
    constexpr int kAfter = kEnding + 74 * 60;
    auto field = [](const e2e::Picture& picture) {
        // Rows between the bricks and the paddle, clear of the intro's text.
        return CountColour(picture, 70, 340, 570, 420, [](uint16_t pixel) { return pixel != 0; });
    };
    for (const bool layers : {true, false}) {
        SCOPED_TRACE(layers ? "layers on" : "layers off");
        Script script;
        script.At(kIntro).Capture();
        script.At(kEnding).ToggleConsole().Word("ending").ToggleConsole();
        script.At(kFirstPage).Capture();
        script.At(kSecondPage).Capture();
        script.At(kAfter).Capture();
        const std::string output = Run(script.Text(), kAfter + 2, layers ? "--layers on" : "--layers off");
        ASSERT_EQ(exitStatus_, 0) << output;

        e2e::Picture intro, first, second, after;
        ASSERT_TRUE(e2e::ReadCapture(Capture(kIntro), intro)) << SDL_GetError();
        ASSERT_TRUE(e2e::ReadCapture(Capture(kFirstPage), first)) << SDL_GetError();
        ASSERT_TRUE(e2e::ReadCapture(Capture(kSecondPage), second)) << SDL_GetError();
        ASSERT_TRUE(e2e::ReadCapture(Capture(kAfter), after)) << SDL_GetError();
        if (layers) {
            EXPECT_GT(field(intro), 100) << "no stars, gas or pictures in the field";
        } else {
            EXPECT_EQ(field(intro), 0) << "the field is not black without its layers";
        }
        // The ending covers the whole screen, its text changes from page to page, and the title
        // menu replaces it.
        EXPECT_GT(CountColour(first, 0, 0, 640, 480, [](uint16_t pixel) { return pixel != 0; }), 640 * 480 / 2);
        EXPECT_NE(first.pixels, second.pixels);
        size_t same = 0;
        for (size_t i = 0; i < after.pixels.size() && i < first.pixels.size(); ++i)
            same += after.pixels[i] == first.pixels[i] ? 1 : 0;
        EXPECT_LT(same, after.pixels.size() / 2) << "the ending did not give way to the title menu";
        fs::remove_all(folder_ / "capture");
        fs::remove_all(folder_ / "save");
    }
}

// The guns of a new player's game in a level of the real package: caught from the console's items,
// they fire, their shots break bricks, and the ammunition gauges empty as the shots go.
TEST_F(DemoPlay, CaughtGunsFireAndTheirShotsBreakBricks) {
    constexpr int kLaserAt = 200, kCannonAt = 420;  // paddle positions under the brick rows
    constexpr int kLaserBefore = 470, kFireLaser = 480, kLaserAfter = 600;
    constexpr int kCannonBefore = 845, kFireCannon = 850, kCannonAfter = 970, kLast = 980;
    Script script;
    script.At(kConsoleFrame).ToggleConsole().Word("auto").ToggleConsole();
    script.At(kStartFrame).Key(kAction);
    script.At(kNewBallFrame).Key(kAction);
    script.At(kHintTapped).Tap(400, 310);
    script.At(kTourNo).Tap(386, 258);
    script.At(kHintsNo).Tap(405, 266);
    // Full gauges, and a laser item from the top of the field onto the paddle.
    script.At(225).Move(kLaserAt, 420);
    script.At(228).ToggleConsole().Word("fullgems").Word("plaser").ToggleConsole();
    script.At(kLaserBefore).Capture();
    script.At(kFireLaser).Line("keydown " + std::to_string(kAction));  // held: it fires every 0.2 s
    script.At(kFireLaser + 50).Line("keyup " + std::to_string(kAction));
    script.At(kLaserAfter).Capture();
    script.At(610).Move(kCannonAt, 420);
    script.At(612).ToggleConsole().Word("pcannon").ToggleConsole();
    script.At(kCannonBefore).Capture();
    script.At(kFireCannon).Key(kAction);
    script.At(kCannonAfter).Capture();

    const std::string output = Run(script.Text(), kLast);
    ASSERT_EQ(exitStatus_, 0) << output;
    e2e::Picture laserBefore, laserAfter, cannonBefore, cannonAfter;
    ASSERT_TRUE(e2e::ReadCapture(Capture(kLaserBefore), laserBefore)) << SDL_GetError();
    ASSERT_TRUE(e2e::ReadCapture(Capture(kLaserAfter), laserAfter)) << SDL_GetError();
    ASSERT_TRUE(e2e::ReadCapture(Capture(kCannonBefore), cannonBefore)) << SDL_GetError();
    ASSERT_TRUE(e2e::ReadCapture(Capture(kCannonAfter), cannonAfter)) << SDL_GetError();

    // The bricks of the three rows over the paddle (solid colour; the fading particles of broken
    // bricks are sparse).
    auto notBlack = [](uint16_t pixel) { return pixel != 0; };
    auto rows = [&](const e2e::Picture& p, int x) { return CountColour(p, x - 12, 142, x + 12, 186, notBlack); };
    EXPECT_GT(rows(laserBefore, kLaserAt), 600) << "no bricks over the laser";
    EXPECT_LT(rows(laserAfter, kLaserAt), rows(laserBefore, kLaserAt) / 3) << "the laser cut no way through";
    auto blast = [&](const e2e::Picture& p) {
        return CountColour(p, kCannonAt - 80, 142, kCannonAt + 80, 186, notBlack);
    };
    EXPECT_GT(blast(cannonBefore), 4000) << "no bricks over the cannon";
    EXPECT_LT(blast(cannonAfter), blast(cannonBefore) / 2) << "the cannon's blast broke too little";

    // The gauges beside the field: the laser's (the right one, magenta) is full before and empty
    // after its five shots of 20; the zapper's (left, green) stays full.
    auto magenta = [](uint16_t pixel) { return (pixel >> 11) > 16 && ((pixel >> 5) & 63) < 16 && (pixel & 31) > 16; };
    auto green = [](uint16_t pixel) { return (pixel >> 11) < 8 && ((pixel >> 5) & 63) > 32 && (pixel & 31) < 8; };
    EXPECT_GT(CountColour(laserBefore, 628, 376, 637, 455, magenta), 300);
    EXPECT_LT(CountColour(laserAfter, 628, 376, 637, 455, magenta), 20);
    EXPECT_GT(CountColour(cannonAfter, 606, 376, 616, 455, green), 300);
}

}  // namespace
