// A keyboard player's first level, headless in the real game with the real data package: from the
// title menu through the GAMES screen and its first-visit question, the level-start questions, the
// tour and the hint balloons, to the won level's results and the next level, with keys alone (the
// script holds no pointer event). Every popup is closed with a key, none of them lets its key
// through to start something behind it, and no hint stands over the results.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/base/saved_game.h"
#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExecutable = GLIMMERBALL_PATH;
const fs::path kBuildFolder = kExecutable.parent_path();

// Keys as the script names them: the arrows as the player presses them, the action key (Space).
constexpr int kLeft = 37, kRight = 39, kDown = 40, kAction = 193, kBack = 196;

class Script : public e2e::ScriptSteps<Script> {
public:
    Script& Hold(int code, int frames) {
        return Line("keydown " + std::to_string(code))
            .Line("wait " + std::to_string(frames))
            .Line("keyup " + std::to_string(code));
    }
};

// Frames of the run.
constexpr int kQuestionShown = 30;  // the GAMES screen's first-visit question, YES ringed
constexpr int kNoChosen = 40;       // Right rings NO
constexpr int kAnswered = 44;       // the action key answers it
constexpr int kStillGames = 56;     // and started nothing
constexpr int kStart = 60;          // the action key starts the game
constexpr int kIntroEnd = 130;      // and ends the intro
constexpr int kNewBall = 710;       // the action key makes the first ball
constexpr int kLastReturn = 1380;   // Return every 20 frames closes whatever popup is up
constexpr int kSkip = 1400;         // "skip" clears the level
constexpr int kResults = 1480;      // the results, with no balloon over them
constexpr int kContinue = 1500;     // the action key goes on
constexpr int kNextLevel = 1600;    // the next level stands ready
constexpr int kPaused = 1630;       // Escape pauses it: the XP bars name their skills
constexpr int kHighlighted = 1640;  // Down highlights a row: its help takes the strip's line
constexpr int kLastFrame = 1650;

// The centred question's box on the default device, and the GAMES screen's Start button.
using e2e::Area;
constexpr Area kQuestionBox = {118, 210, 522, 270};
constexpr Area kStartButton = {440, 316, 590, 350};

// Light pixels of the area: the popups' boxes are light, the play field dark.
int LightPixels(const e2e::Picture& picture, const Area& area) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const uint16_t p = picture.pixels[static_cast<size_t>(y) * picture.width + x];
            count += (p >> 11) > 24 && ((p >> 5) & 63) > 50 && (p & 31) > 24;
        }
    return count;
}

class KeyboardPlay : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = e2e::WhyNoDemoLevels(kBuildFolder); !why.empty()) GTEST_SKIP() << why;
        folder_ = e2e::MakeProgramFolder("glimmerball_keyboard_play", kExecutable, "glimmerball", true);
    }
    void TearDown() override {
        if (!folder_.empty() && !HasFailure()) fs::remove_all(folder_);
    }

    std::string Run(const Script& script, int frames) {
        const fs::path scriptPath = folder_ / "script.txt";
        std::ofstream(scriptPath) << script.Text();
        std::ostringstream command;
        command << "LC_ALL=en_GB.UTF-8 '" << (folder_ / "glimmerball").string()
                << "' --headless --fixed-step --script '" << scriptPath.string() << "' --capture '"
                << (folder_ / "capture").string() << "' --frames " << frames;
        return e2e::RunCommand(command.str(), &exitStatus_);
    }
    e2e::Picture Read(int frame) const {
        e2e::Picture picture;
        EXPECT_TRUE(e2e::ReadCapture(folder_ / "capture" / e2e::CaptureName(frame), picture))
            << frame << ": " << SDL_GetError();
        return picture;
    }
    void KeepLook(int frame, const std::string& name) const {
        e2e::KeepLook(kBuildFolder, folder_ / "capture" / e2e::CaptureName(frame), name);
    }
    bool ReadSavedGame(SavedGame* out) const { return e2e::ReadSavedGameIn(folder_ / "save", out); }

    fs::path folder_;
    int exitStatus_ = -1;
};

TEST_F(KeyboardPlay, TheFirstLevelIsWonWithKeysAloneAndTheNextOneBegins) {
    Script script;
    script.At(6).Key(kDown).Key(kAction);  // "Play": the GAMES screen
    script.At(kQuestionShown).Capture();
    script.At(kNoChosen - 4).Key(kRight);
    script.At(kNoChosen).Capture();
    script.At(kAnswered).Key(kAction);
    script.At(kStillGames).Capture();
    script.At(kStart).Key(kAction);
    script.At(kIntroEnd).Key(kAction);
    // Return takes whatever shows: the level-start questions (YES, so the tour and the hints come),
    // the tour's balloons, the hints of the bricks and of the new ball. With nothing shown it does
    // nothing in play.
    for (int frame = kIntroEnd + 20; frame <= kLastReturn; frame += 20) {
        if (frame == kNewBall) script.At(kNewBall).Key(kAction);
        script.At(frame + 4).Key(Script::kEnter);
        // The paddle goes to and fro under the ball once it is in play.
        if (frame > kNewBall + 100) script.Hold(frame % 40 == 0 ? kLeft : kRight, 10);
    }
    script.At(kSkip).ToggleConsole().Word("skip").ToggleConsole();
    script.At(kResults).Capture();
    script.At(kContinue).Key(kAction);
    script.At(kNextLevel).Capture();
    script.At(kPaused - 10).Key(kBack);
    script.At(kPaused).Capture();
    script.At(kHighlighted - 6).Key(kDown);
    script.At(kHighlighted).Capture();

    const std::string output = Run(script, kLastFrame);
    ASSERT_EQ(exitStatus_, 0) << output;

    // The first-visit question took Right and the action key: its ring moved, it was answered No,
    // and the GAMES screen stayed until the next action key.
    const e2e::Picture asked = Read(kQuestionShown), noChosen = Read(kNoChosen), after = Read(kStillGames);
    ASSERT_FALSE(asked.pixels.empty() || noChosen.pixels.empty() || after.pixels.empty());
    EXPECT_GT(e2e::DifferingPixels(asked, noChosen, kQuestionBox), 200) << "the ring did not move to NO";
    EXPECT_EQ(e2e::DifferingPixels(asked, after, kStartButton), 0) << "the GAMES screen left with the answer";
    EXPECT_GT(e2e::DifferingPixels(asked, after, kQuestionBox), 2000) << "the question stayed";

    SavedGame saved;
    ASSERT_TRUE(ReadSavedGame(&saved));
    EXPECT_EQ(saved.hintShown[7], 1) << "the first-visit question was answered No";
    EXPECT_EQ(saved.hintShown[8], 0) << "the tour question was answered Yes";
    EXPECT_EQ(saved.hintShown[10], 1) << "the hints question was answered";
    EXPECT_EQ(saved.hintShown[11], 0) << "and answered Yes";
    EXPECT_EQ(saved.hintShown[9], 1) << "the new ball's balloon came";
    const PackageProgress* demo = saved.FindEntry("Demo");
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->levelIndex, 1) << "level 1 was won";
    ASSERT_GE(demo->records.Count(), 1);
    EXPECT_GT(demo->records[0].wallHits + demo->records[0].paddleHits, 0) << "the ball was in play";

    const std::string log = e2e::ReadText(folder_ / "save" / "log.txt");
    size_t levels = 0;
    for (size_t at = log.find("INIT GAME LEVEL in "); at != std::string::npos;
         at = log.find("INIT GAME LEVEL in ", at + 1))
        ++levels;
    EXPECT_EQ(levels, 2u) << "the first level and then the next one\n" << log;

    const e2e::Picture results = Read(kResults), next = Read(kNextLevel);
    ASSERT_FALSE(results.pixels.empty() || next.pixels.empty());
    // The results' lines are light too, a box far more.
    EXPECT_LT(LightPixels(results, {64, 82, 576, 448}), 8000) << "a popup stands over the results";
    EXPECT_GT(e2e::DifferingPixels(results, next, {64, 82, 576, 448}), 5000) << "the next level did not begin";

    // Paused on level 2: the XP bars' captions lie on the bars, above the field and its top bricks.
    const e2e::Picture paused = Read(kPaused);
    ASSERT_FALSE(paused.pixels.empty());
    EXPECT_GT(e2e::DifferingPixels(next, paused, {50, 52, 590, 74}), 300) << "no captions on the XP bars";
    KeepLook(kPaused, "pause-level-2-640x480");

    // A highlighted row's help stands in the strip, and the tanks' percentages at its ends stay.
    const e2e::Picture highlighted = Read(kHighlighted);
    ASSERT_FALSE(highlighted.pixels.empty());
    EXPECT_GT(e2e::DifferingPixels(paused, highlighted, {160, 456, 480, 480}), 100) << "no help in the strip";
    EXPECT_EQ(e2e::DifferingPixels(paused, highlighted, {0, 456, 56, 480}), 0) << "the left tank's line is hidden";
    EXPECT_EQ(e2e::DifferingPixels(paused, highlighted, {584, 456, 640, 480}), 0) << "the right tank's line is hidden";
    KeepLook(kHighlighted, "pause-highlighted-640x480");
}

// The keys around the popups, with the first visit's questions: a screenshot key under a
// question, Return on the GAMES screen, the pause menu while a question is due, an answer held
// down over the next question, and the first level waiting for its first ball.
TEST_F(KeyboardPlay, KeysKeepTheirMeaningAroundThePopupsAndTheFirstBallIsAskedFor) {
    constexpr int kF8 = 119;
    constexpr int kPausedWhileDue = 260;  // the level-start questions fall due in the pause menu
    constexpr int kResumed = 340;         // and come once play is back
    constexpr int kHeldOn = 400;          // the tour answered No with the action key, held on
    constexpr int kWaiting = 1400;        // 20 s with the paddle ready and no ball
    constexpr Area kTourBox = {100, 200, 540, 280};
    Script script;
    script.At(6).Key(kDown).Key(kAction);  // "Play": the GAMES screen and its first-visit question
    script.At(30).Key(kF8);
    script.At(40).Key(kBack);  // answers the question No
    script.At(46).Capture();
    script.At(50).Key(Script::kEnter);  // starts the level
    script.At(120).Capture();
    script.At(130).Key(kAction);  // ends the intro
    script.At(140).Key(kBack);
    script.At(kPausedWhileDue).Capture();
    script.At(300).Key(kBack);
    script.At(kResumed).Capture();
    script.At(360).Key(kRight);  // NO
    script.At(370).Line("keydown " + std::to_string(kAction));
    for (int repeat = 375; repeat <= 395; repeat += 5) script.At(repeat).Line("keydown " + std::to_string(kAction));
    script.At(kHeldOn).Capture().Line("keyup " + std::to_string(kAction));
    script.At(410).Key(kRight).Key(kAction);  // the hints question: NO
    script.At(kWaiting).Capture();

    const std::string output = Run(script, kWaiting + 5);
    ASSERT_EQ(exitStatus_, 0) << output;

    EXPECT_TRUE(fs::exists(folder_ / "save" / "shot0000.jpg")) << "F8 under the question wrote no screenshot";
    const e2e::Picture games = Read(46), started = Read(120);
    ASSERT_FALSE(games.pixels.empty() || started.pixels.empty());
    EXPECT_GT(e2e::DifferingPixels(games, started, kStartButton), 2000) << "Return did not start the level";

    const e2e::Picture paused = Read(kPausedWhileDue), resumed = Read(kResumed), heldOn = Read(kHeldOn),
                       waiting = Read(kWaiting);
    ASSERT_FALSE(paused.pixels.empty() || resumed.pixels.empty() || heldOn.pixels.empty() || waiting.pixels.empty());
    EXPECT_LT(LightPixels(paused, kTourBox), 500) << "a question stands over the pause menu";
    EXPECT_GT(LightPixels(resumed, kTourBox), 5000) << "the tour question did not come back with play";
    EXPECT_GT(LightPixels(heldOn, kTourBox), 5000) << "the held key's repeats answered the hints question";

    SavedGame saved;
    ASSERT_TRUE(ReadSavedGame(&saved));
    EXPECT_EQ(saved.hintShown[8], 1) << "the tour question was answered No";
    EXPECT_EQ(saved.hintShown[10], 1) << "the hints question was answered";
    EXPECT_EQ(saved.hintShown[11], 1) << "by the player's No, not by a repeat's Yes";

    // "Press Space for the first ball of" and the level's title, across the middle of the field.
    EXPECT_GT(LightPixels(waiting, {150, 290, 490, 335}), 400) << "level 1 waits for its first ball with no word";
    KeepLook(kWaiting, "first-ball-level-1-640x480");
}

}  // namespace
