// The first level of the generated "Demo" package played to its end by the real game, headless:
// the console's "auto" keeps the ball in play, scripted pointer moves steer the paddle, "skip"
// clears the level once the ball has been at the bricks for a while; the won level's record lands
// in the saved game and the next level is set up. The new player meets the first hint balloon and
// the level-start questions on the way and taps them away as a player would. (The loading step is
// entered directly, as the GAMES screen's start would.)
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/base/saved_game.h"
#include "game/world/power_item.h"
#include "tests/e2e/e2e_support.h"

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
        if (const std::string why = e2e::WhyNoDemoLevels(kBuildFolder); !why.empty()) GTEST_SKIP() << why;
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
    // The capture of a frame; empty (and the test failed) when it cannot be read.
    e2e::Picture Read(int frame) const {
        e2e::Picture picture;
        EXPECT_TRUE(e2e::ReadCapture(Capture(frame), picture)) << frame << ": " << SDL_GetError();
        return picture;
    }
    // The first of the frames whose capture passes the test; -1 when none does.
    int FirstFrameWhere(const std::vector<int>& frames, const std::function<bool(const e2e::Picture&)>& test) const {
        for (int frame : frames) {
            const e2e::Picture picture = Read(frame);
            if (!picture.pixels.empty() && test(picture)) return frame;
        }
        return -1;
    }

    void KeepLook(int frame, const std::string& name) const { e2e::KeepLook(kBuildFolder, Capture(frame), name); }
    // The one saved game of the run.
    bool ReadSavedGame(SavedGame* out) const { return e2e::ReadSavedGameIn(folder_ / "save", out); }

    fs::path folder_;
    int exitStatus_ = -1;
};

// Every step-th frame from `from` up to (not including) `to`.
std::vector<int> EveryFrame(int from, int to, int step) {
    std::vector<int> frames;
    for (int frame = from; frame < to; frame += step) frames.push_back(frame);
    return frames;
}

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

// The opening every run shares: "auto" keeps the ball in play, the action key ends the intro and
// makes the first ball.
void StartWithNewBall(Script& script) {
    script.At(kConsoleFrame).ToggleConsole().Word("auto").ToggleConsole();
    script.At(kStartFrame).Key(kAction);
    script.At(kNewBallFrame).Key(kAction);
}

// The new ball's balloon tapped away, and No to both level-start questions.
void AnswerFirstQuestions(Script& script) {
    script.At(kHintTapped).Tap(400, 310);
    script.At(kTourNo).Tap(386, 258);
    script.At(kHintsNo).Tap(405, 266);
}

TEST_F(DemoPlay, TheFirstLevelIsPlayedWonRecordedAndTheNextOneStarts) {
    Script script;
    StartWithNewBall(script);
    // Read off captures: the balloon points at the new ball from above it, the questions' boxes
    // lie centred.
    script.At(kHintCapture).Capture();
    AnswerFirstQuestions(script);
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

// The console's steps of a run, each at its first frame (a step may go on for frames, as typing
// does), written into the script in frame order.
class Steps {
public:
    void At(int frame, std::function<void(Script&)> step) { steps_.emplace_back(frame, std::move(step)); }
    void Capture(int frame) {
        At(frame, [](Script& s) { s.Capture(); });
    }
    void Console(int frame, std::vector<std::string> words) {
        At(frame, [words](Script& s) {
            s.ToggleConsole();
            for (const std::string& word : words) s.Word(word);
            s.ToggleConsole();
        });
    }
    void Move(int frame, int x) {
        At(frame, [x](Script& s) { s.Move(x, 420); });
    }
    // The action held: a gun fires every 0.2 s.
    void Hold(int from, int to) {
        At(from, [](Script& s) { s.Line("keydown " + std::to_string(kAction)); });
        At(to, [](Script& s) { s.Line("keyup " + std::to_string(kAction)); });
    }
    // The run's whole script: the opening every run shares, the level's first questions answered,
    // then the steps.
    Script AfterTheOpening() {
        Script script;
        StartWithNewBall(script);
        AnswerFirstQuestions(script);
        WriteInto(script);
        return script;
    }
    void WriteInto(Script& script) {
        std::stable_sort(steps_.begin(), steps_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [frame, step] : steps_) {
            script.At(frame);
            step(script);
        }
    }

private:
    std::vector<std::pair<int, std::function<void(Script&)>>> steps_;
};

bool BulletGreen(uint16_t pixel) { return (pixel >> 11) < 20 && ((pixel >> 5) & 63) > 40 && (pixel & 31) < 20; }
bool GluonCyan(uint16_t pixel) { return (pixel >> 11) < 20 && ((pixel >> 5) & 63) > 36 && (pixel & 31) > 14; }
bool GaugeMagenta(uint16_t pixel) { return (pixel >> 11) > 16 && ((pixel >> 5) & 63) < 16 && (pixel & 31) > 16; }
bool NotBlack(uint16_t pixel) { return pixel != 0; }

// The four guns of a new player's game in a level of the real package, each dropped by the console
// onto the paddle and fired once caught: the zapper's two bullets and the gluon's shots fly up, the
// laser cuts a way through the rows, the cannon's blast breaks a wide patch, and the gauges beside
// the field empty as the shots go. The bullets, the gluon's shot, the laser's cut and the blast
// are kept as looks.
TEST_F(DemoPlay, CaughtGunsFireAndTheirShotsBreakBricks) {
    constexpr int kZapperAt = 280, kGluonAt = 330, kLaserAt = 200, kCannonAt = 420;  // paddle positions
    constexpr int kZapperBefore = 445, kFireZapper = 450, kZapperTo = 500;
    constexpr int kGluonBefore = 745, kFireGluon = 750, kGluonTo = 800;
    constexpr int kLaserBefore = 1045, kFireLaser = 1050, kLaserAfter = 1170;
    constexpr int kCannonBefore = 1395, kFireCannon = 1400, kCannonAfter = 1520, kLast = 1530;
    Steps steps;
    steps.Move(205, kZapperAt);
    steps.Console(208, {"fullgems", "pzapper"});
    steps.Hold(kFireZapper, kZapperTo);
    steps.Move(510, kGluonAt);
    steps.Console(513, {"pgluon"});
    steps.Hold(kFireGluon, kGluonTo);
    steps.Move(810, kLaserAt);
    steps.Console(813, {"plaser"});
    steps.Hold(kFireLaser, kFireLaser + 50);
    steps.Move(1180, kCannonAt);
    steps.Console(1183, {"pcannon"});
    steps.At(kFireCannon, [](Script& s) { s.Key(kAction); });
    for (int frame : {kZapperBefore, kGluonBefore, kLaserBefore, kLaserAfter, kCannonBefore, kCannonAfter})
        steps.Capture(frame);
    std::vector<int> zapperShots, gluonShots, cannonFlight;
    for (int frame = kFireZapper + 2; frame < kZapperTo; frame += 4) zapperShots.push_back(frame);
    for (int frame = kFireGluon + 2; frame < kGluonTo; frame += 4) gluonShots.push_back(frame);
    for (int frame = kFireCannon + 4; frame < kCannonAfter; frame += 2) cannonFlight.push_back(frame);
    for (const auto* frames : {&zapperShots, &gluonShots, &cannonFlight})
        for (int frame : *frames) steps.Capture(frame);
    const Script script = steps.AfterTheOpening();

    // The bricks are counted as the lit pixels of their rows: without the background layers, whose
    // stars and clouds would count too.
    const std::string output = Run(script.Text(), kLast, "--layers off");
    ASSERT_EQ(exitStatus_, 0) << output;
    // The first of the frames with more of the colour in the rectangle than the frame before the
    // gun fired (by at least `more` pixels); -1 when none has.
    auto firstWith = [&](const std::vector<int>& frames, int before, int left, int top, int right, int bottom,
                         bool (*match)(uint16_t), int more) {
        const e2e::Picture reference = Read(before);
        if (reference.pixels.empty()) return -1;
        const int base = CountColour(reference, left, top, right, bottom, match);
        return FirstFrameWhere(frames, [&](const e2e::Picture& picture) {
            return CountColour(picture, left, top, right, bottom, match) >= base + more;
        });
    };

    // The shots between the paddle and the bricks: the zapper's green pair, the gluon's cyan ball.
    const int bullets =
        firstWith(zapperShots, kZapperBefore, kZapperAt - 50, 200, kZapperAt + 50, 410, BulletGreen, 12);
    EXPECT_GE(bullets, 0) << "no zapper bullets over the paddle";
    const int gluon = firstWith(gluonShots, kGluonBefore, kGluonAt - 30, 200, kGluonAt + 30, 410, GluonCyan, 8);
    EXPECT_GE(gluon, 0) << "no gluon shot over the paddle";

    // The bricks of the three rows over the paddle (solid colour; the fading particles of broken
    // bricks are sparse).
    const e2e::Picture laserBefore = Read(kLaserBefore), laserAfter = Read(kLaserAfter);
    const e2e::Picture cannonBefore = Read(kCannonBefore), cannonAfter = Read(kCannonAfter);
    auto rows = [&](const e2e::Picture& p, int x) { return CountColour(p, x - 12, 142, x + 12, 186, NotBlack); };
    EXPECT_GT(rows(laserBefore, kLaserAt), 600) << "no bricks over the laser";
    EXPECT_LT(rows(laserAfter, kLaserAt), rows(laserBefore, kLaserAt) / 3) << "the laser cut no way through";
    auto blast = [&](const e2e::Picture& p) {
        return CountColour(p, kCannonAt - 80, 142, kCannonAt + 80, 186, NotBlack);
    };
    EXPECT_GT(blast(cannonBefore), 4000) << "no bricks over the cannon";
    EXPECT_LT(blast(cannonAfter), blast(cannonBefore) / 2) << "the cannon's blast broke too little";
    // The blast's moment: the first frame of the shot's flight whose rows lost half their bricks.
    const int blasted = FirstFrameWhere(
        cannonFlight, [&](const e2e::Picture& picture) { return blast(picture) < blast(cannonBefore) / 2; });
    EXPECT_GE(blasted, 0) << "no blast during the shot's flight";

    // The gauges beside the field, zapper (green), gluon (cyan) and laser (magenta) from the left:
    // each gun's gauge falls as it fires, and the laser's empties with its five shots of 20.
    const e2e::Picture zapperBefore = Read(kZapperBefore), gluonBefore = Read(kGluonBefore);
    auto gauge = [](const e2e::Picture& p, int gun, bool (*match)(uint16_t)) {
        return CountColour(p, 606 + 11 * gun, 376, 615 + 11 * gun, 455, match);
    };
    EXPECT_GT(gauge(zapperBefore, 0, BulletGreen), gauge(gluonBefore, 0, BulletGreen) + 20) << "the zapper's gauge";
    EXPECT_GT(gauge(gluonBefore, 1, GluonCyan), gauge(laserBefore, 1, GluonCyan) + 50) << "the gluon's gauge";
    EXPECT_GT(gauge(laserBefore, 2, GaugeMagenta), 300);
    EXPECT_LT(gauge(laserAfter, 2, GaugeMagenta), 20);

    if (bullets >= 0) KeepLook(bullets, "guns-zapper-bullets");
    if (gluon >= 0) KeepLook(gluon, "guns-gluon-shot");
    KeepLook(kLaserAfter, "guns-laser-cut");
    if (blasted >= 0) KeepLook(blasted, "guns-cannon-blast");
}

// The other 22 kinds of item, dropped by the console onto the paddle in a level of the real package:
// first those that fall from the top of the field (points, gems, the aiming guide, the random bonus,
// the tractor beam), then those that appear just over the paddle (speeds, energy, sizes, the extra,
// mad and electric balls, the safety floor), and last the TNT, whose fuses blow up the bricks that
// are left, so that the level is won and its record counts every kind caught. A frame with the
// items coming down is kept as a look.
TEST_F(DemoPlay, EveryOtherItemKindIsCaughtAndTheTntWinsTheLevel) {
    const std::vector<std::string> fromTheTop = {"points1",   "points2",     "points3", "pzappergem", "pgluongem",
                                                 "plasergem", "pprediction", "prandom", "ptractor"};
    // The balls that the extra, mad and electric items bring break bricks fast: they come last but
    // one, so that bricks are left for the TNT.
    const std::vector<std::string> overThePaddle = {"pup",      "pdown", "bup",   "bdown", "red",     "blue", "pbigger",
                                                    "psmaller", "pauto", "multi", "mad",   "electro", "ptnt"};
    constexpr int kFalling = 400, kLast = 900;
    Steps steps;
    steps.Move(205, 320);
    steps.Console(210, fromTheTop);
    steps.Capture(kFalling);
    steps.Console(kFalling + 5, overThePaddle);
    const Script script = steps.AfterTheOpening();
    const std::string output = Run(script.Text(), kLast, "--layers off");
    ASSERT_EQ(exitStatus_, 0) << output;

    SavedGame saved;
    ASSERT_TRUE(ReadSavedGame(&saved));
    const PackageProgress* demo = saved.FindEntry("Demo");
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->levelIndex, 1) << "the level was not won";
    ASSERT_GE(demo->records.Count(), 1);
    const LevelRecord& record = demo->records[0];
    for (int kind = 0; kind < kPowerItemKinds; ++kind) {
        const auto gun = static_cast<PowerItemKind>(kind);
        if (gun == PowerItemKind::Zapper || gun == PowerItemKind::Gluon || gun == PowerItemKind::Laser ||
            gun == PowerItemKind::Cannon)
            continue;
        EXPECT_GE(record.itemsCaught[kind], 1) << "kind " << kind << " was not caught";
    }
    KeepLook(kFalling, "items-coming-down");
}

// The electric links, the flying saucer and the creature in the real package: the bolts from the
// tanks to a new ball, the saucer called from the console flying under the top wall with its
// exhaust until "saucerhit" brings it down, the creature called out by "pemby" peeking in at the
// lower right (away from the paddle) until the paddle bursts it, the tractor beam's bolt from the
// paddle to an item beside it, and in a later level the brick blaster's bolt from a tank to its
// target. The two last bolts are kept as looks.
TEST_F(DemoPlay, BoltsTheSaucerAndTheCreatureShowInPlay) {
    constexpr int kBolts = 116, kReleased = 300;
    constexpr int kSaucerCall = 310, kSaucerFlies = 370, kSaucerHit = 400, kSaucerGone = 500;
    constexpr int kCreatureCall = 510, kCreatureIn = 560, kCatch = 570, kCaught = 620;
    constexpr int kTractor = 630, kBeside = 850, kBeamPaddleAt = 440, kBeamFrom = 960, kBeamTo = 1160;
    constexpr int kRocket = kBeamTo + 130, kBlasterBefore = kRocket + 260, kBlaster = kBlasterBefore + 3;
    constexpr int kLast = kBlaster + 50;
    Script script;
    StartWithNewBall(script);
    script.At(kBolts).Capture();
    AnswerFirstQuestions(script);
    script.At(205).Move(150, 420);  // the paddle on the left: the creature comes on the right
    script.At(kReleased).Capture();
    script.At(kSaucerCall).ToggleConsole().Word("saucer").ToggleConsole();
    script.At(kSaucerFlies).Capture();
    script.At(kSaucerHit).ToggleConsole().Word("saucerhit").ToggleConsole();
    script.At(kSaucerGone).Capture();
    script.At(kCreatureCall).ToggleConsole().Word("pemby").ToggleConsole();
    script.At(kCreatureIn).Capture();
    script.At(kCatch).Move(560, 420);
    script.At(kCaught).Capture();
    // The tractor beam caught, then an item dropped at x 300 while the paddle waits beside it: the
    // beam's bolt joins them once the item comes level with the paddle.
    script.At(kTractor).ToggleConsole().Word("ptractor").ToggleConsole();
    script.At(kBeside).Move(300, 420);
    script.At(kBeside + 2).ToggleConsole().Word("points1").ToggleConsole();
    script.At(kBeside + 30).Move(kBeamPaddleAt, 420);
    for (int frame = kBeamFrom; frame < kBeamTo; frame += 4) script.At(frame).Capture();
    // "goto 16" wins this level; the next is the rocket, whose four glass bricks take two hits: one
    // hit to every brick ("ha1") leaves them alone, few enough for the brick blaster, and the action
    // fires it (with full tanks) once the level's first ball is in play.
    script.At(kBeamTo + 10).ToggleConsole().Word("goto16").ToggleConsole();
    script.At(kRocket).Key(kAction);
    script.At(kRocket + 50).Key(kAction);
    script.At(kRocket + 90).Key(kAction);
    script.At(kRocket + 210).ToggleConsole().Word("ha1").Word("fullliquid").ToggleConsole();
    script.At(kBlasterBefore).Capture();
    script.At(kBlaster).Key(kAction);
    for (int frame = kBlaster + 2; frame < kLast; frame += 4) script.At(frame).Capture();
    const std::string output = Run(script.Text(), kLast);
    ASSERT_EQ(exitStatus_, 0) << output;
    e2e::Picture bolts, released, flies, gone, creature, caught;
    for (auto [frame, picture] : {std::pair{kBolts, &bolts},
                                  {kReleased, &released},
                                  {kSaucerFlies, &flies},
                                  {kSaucerGone, &gone},
                                  {kCreatureIn, &creature},
                                  {kCaught, &caught}}) {
        ASSERT_TRUE(e2e::ReadCapture(Capture(frame), *picture)) << frame << ": " << SDL_GetError();
    }

    // Red bolts between the left tank and the ball, blue ones on the right; gone with the release.
    auto red = [](uint16_t pixel) { return (pixel >> 11) > 20 && ((pixel >> 5) & 63) < 40 && (pixel & 31) < 20; };
    auto blue = [](uint16_t pixel) { return (pixel >> 11) < 20 && (pixel & 31) > 24; };
    EXPECT_GT(CountColour(bolts, 70, 250, 300, 420, red), 100) << "no red bolts";
    EXPECT_GT(CountColour(bolts, 340, 250, 570, 420, blue), 100) << "no blue bolts";
    EXPECT_LT(CountColour(released, 70, 250, 300, 420, red), 20) << "the bolts stayed after the release";

    // The saucer and its white exhaust under the top wall; shot down, it fills the first step of
    // the saucers' XP bar (the second slot above the field).
    auto notBlack = [](uint16_t pixel) { return pixel != 0; };
    auto pureGreen = [](uint16_t pixel) { return ((pixel >> 5) & 63) > 40 && (pixel >> 11) < 16 && (pixel & 31) < 16; };
    // (The stars and clouds behind the field show there too, the saucer far more.)
    EXPECT_GT(CountColour(flies, 380, 86, 577, 122, notBlack), CountColour(released, 380, 86, 577, 122, notBlack) + 300)
        << "no saucer";
    EXPECT_LT(CountColour(released, 170, 54, 240, 72, pureGreen), 5);
    EXPECT_GT(CountColour(gone, 170, 54, 240, 72, pureGreen), 50) << "the saucer was not shot down";

    // The green creature in the lower right corner; burst once the paddle's right end reached it.
    const int creatureIn = CountColour(creature, 545, 400, 577, 448, pureGreen);
    EXPECT_GT(creatureIn, 150) << "no creature";
    EXPECT_LT(CountColour(released, 545, 400, 577, 448, pureGreen), 10);
    EXPECT_LT(CountColour(caught, 545, 400, 577, 448, pureGreen), creatureIn / 3) << "the creature was not caught";

    // The tractor beam's green bolt between the item's side and the paddle's left end, lit in some
    // frame where the first frame of the watch (the item still high) had nothing.
    auto beam = [&](const e2e::Picture& p) { return CountColour(p, 322, 385, kBeamPaddleAt - 52, 440, pureGreen); };
    const int unlit = beam(Read(kBeamFrom));
    const int beamShown = FirstFrameWhere(EveryFrame(kBeamFrom + 4, kBeamTo, 4),
                                          [&](const e2e::Picture& picture) { return beam(picture) > unlit + 12; });
    EXPECT_GE(beamShown, 0) << "no tractor beam to the item";
    if (beamShown >= 0) KeepLook(beamShown, "bolts-tractor-beam");

    // The brick blaster's bolt from the rocket's window, red to the left tank or blue to the right
    // one: its end enters the field beside the tank in some frame of its flight, where the frame
    // before it had none (the items that the hit bricks dropped fall further in).
    auto blasterBolt = [&](const e2e::Picture& p) {
        return CountColour(p, 62, 280, 130, 370, red) + CountColour(p, 510, 280, 577, 370, blue);
    };
    SavedGame saved;
    ASSERT_TRUE(ReadSavedGame(&saved));
    const PackageProgress* demo = saved.FindEntry("Demo");
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->levelIndex, 15) << "the rocket was not reached";
    const int before = blasterBolt(Read(kBlasterBefore));
    const int blasted = FirstFrameWhere(EveryFrame(kBlaster + 2, kLast, 4), [&](const e2e::Picture& picture) {
        return blasterBolt(picture) > before + 10;
    });
    EXPECT_GE(blasted, 0) << "no bolt of the brick blaster";
    if (blasted >= 0) KeepLook(blasted, "bolts-brick-blaster");
}

}  // namespace
