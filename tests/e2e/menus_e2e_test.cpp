// The menus of the real game, run headless: pages reached with keys and taps, options kept over
// a restart, the language switch, the back key on the title page, and the controls screen. Each
// run has a program folder of its own; what the player sees is compared frame by frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/menu_commands.h"
#include "engine/ui/key_bindings.h"
#include "engine/ui/language_table.h"
#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExecutable = GLIMMERBALL_PATH;
const fs::path kBuildFolder = kExecutable.parent_path();

// Keys as the script names them.
constexpr int kDown = 40, kUp = 38, kRight = 39, kLeft = 37, kAction = 193, kBack = 196;

using e2e::ReadText;

// The pixels of a capture (empty when it cannot be read). The title screen's arcs crawl at random
// over the two title artworks (rows 60 to 236 on the 640 by 480 picture, and the stamps' few pixels
// around them), so two visits of one page differ there: that band is left out. No menu page draws
// into it, and no tap of these runs comes near enough for an arc to jump to it.
std::vector<uint16_t> Pixels(const fs::path& path) {
    e2e::Picture picture;
    if (!e2e::ReadCapture(path, picture)) return std::vector<uint16_t>();
    constexpr int kArcBandTop = 54, kArcBandBottom = 244;
    for (int y = kArcBandTop; y < kArcBandBottom && y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) picture.pixels[static_cast<size_t>(y) * picture.width + x] = 0;
    }
    return picture.pixels;
}

// Builds a script: keys and taps two frames apart, captures named by the frame they land on.
class Script {
public:
    explicit Script(int startFrame) : frame_(startFrame) { text_ << "at " << frame_ << "\n"; }
    Script& Key(int code, int times = 1) {
        for (int i = 0; i < times; ++i) Step("key " + std::to_string(code));
        return *this;
    }
    Script& Move(int x, int y) { return Step("move " + std::to_string(x) + " " + std::to_string(y)); }
    Script& Tap(int x, int y) { return Step("tap " + std::to_string(x) + " " + std::to_string(y)); }
    // Captures the frame now due; returns its number through `frame`.
    Script& Capture(int* frame) {
        text_ << "capture\n";
        *frame = frame_;
        return Step("");
    }
    int Frame() const { return frame_; }
    std::string Text() const { return text_.str(); }

private:
    Script& Step(const std::string& command) {
        if (!command.empty()) text_ << command << "\n";
        text_ << "wait 2\n";
        frame_ += 2;
        return *this;
    }
    std::ostringstream text_;
    int frame_;
};

class MenuRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kBuildFolder / "demo.zip")) GTEST_SKIP() << "the data package has not been generated";
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ =
            e2e::MakeProgramFolder("glimmerball_menus_" + std::string(test->name()), kExecutable, "glimmerball", true);
    }
    void TearDown() override {
        if (!folder_.empty() && !::testing::Test::HasFailure()) fs::remove_all(folder_);
    }
    static void LinkOrCopy(const fs::path& from, const fs::path& to) { e2e::LinkOrCopy(from, to); }

    // Runs the game with the script; the captures go to capture/<run>.
    std::string Run(const std::string& script, const std::string& run, const std::string& options) {
        const fs::path scriptPath = folder_ / ("script-" + run + ".txt");
        std::ofstream(scriptPath) << script;
        std::ostringstream command;
        command << "LC_ALL=en_GB.UTF-8 '" << (folder_ / "glimmerball").string()
                << "' --headless --fixed-step --script '" << scriptPath.string() << "' --capture '"
                << (folder_ / "capture" / run).string() << "' " << options;
        return e2e::RunCommand(command.str(), &exitStatus_);
    }
    fs::path Capture(const std::string& run, int frame) const {
        return folder_ / "capture" / run / e2e::CaptureName(frame);
    }
    std::vector<uint16_t> Frame(const std::string& run, int frame) const { return Pixels(Capture(run, frame)); }
    std::string Log() const { return ReadText(folder_ / "save" / "log.txt"); }

    fs::path folder_;
    int exitStatus_ = -1;
};

// The title menu comes up by frame 6; the first key selects, the next ones move and activate.
constexpr int kStart = 6;

// Rows on the default device in landscape (640 by 480): the item font's line height is 32 and
// the rows start at 2L - nL/2 + H/2 + 55, or higher, so that they end half a row above the help
// line (at 480 - 8 - 17 = 455).
int RowY(int items, int row) {
    const int top = std::min(2 * 32 - items * 32 / 2 + 240 + 55, 455 - 16 - items * 32);
    return top + row * 32 + 16;
}

TEST_F(MenuRun, KeysAndTapsReachEveryPageAndTheBackKeyQuits) {
    // With keys. Title: Play, Options, Extras, Info, Exit. Options: Controls, Display, Sound,
    // Gameplay, Misc, Back. Display (wide screen): Rotation, Outline, Effects, Performance, Back.
    int title = 0, options = 0, display = 0, effects = 0, performance = 0, sound = 0, gameplay = 0, misc = 0,
        controlsPage = 0, titleAgain = 0, extras = 0;
    Script keys(kStart);
    keys.Capture(&title).Key(kDown, 2).Key(kAction).Capture(&options);
    keys.Key(kDown, 2).Key(kAction).Capture(&display);
    keys.Key(kDown, 3).Key(kAction).Capture(&effects).Key(kBack);
    keys.Key(kDown, 4).Key(kAction).Capture(&performance).Key(kBack).Key(kBack);
    keys.Key(kDown, 3).Key(kAction).Capture(&sound).Key(kBack);
    keys.Key(kDown, 4).Key(kAction).Capture(&gameplay).Key(kBack);
    keys.Key(kDown, 5).Key(kAction).Capture(&misc).Key(kBack);
    keys.Key(kDown, 1).Key(kAction).Capture(&controlsPage).Key(kBack);
    keys.Key(kBack).Capture(&titleAgain);
    keys.Key(kDown, 3).Key(kAction).Capture(&extras).Key(kBack).Key(kBack);
    const int quitFrame = keys.Frame();
    int after = 0;
    keys.Key(kUp).Capture(&after);  // never reached: the back key on the title page has quit
    std::string output = Run(keys.Text(), "keys", "--frames " + std::to_string(quitFrame + 40));
    ASSERT_EQ(exitStatus_, 0) << output;
    EXPECT_NE(Log().find("Done.\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(Capture("keys", after))) << "the back key on the title page did not quit";

    const std::vector<int> pages = {options,  display, effects,      performance, sound,
                                    gameplay, misc,    controlsPage, extras};
    const auto titleFrame = Frame("keys", title);
    ASSERT_FALSE(titleFrame.empty());
    EXPECT_EQ(Frame("keys", titleAgain), titleFrame) << "back from Options leads to the same title page";
    for (size_t a = 0; a < pages.size(); ++a) {
        const auto frame = Frame("keys", pages[a]);
        ASSERT_FALSE(frame.empty()) << pages[a];
        EXPECT_NE(frame, titleFrame) << pages[a];
        for (size_t b = a + 1; b < pages.size(); ++b)
            EXPECT_NE(frame, Frame("keys", pages[b])) << pages[a] << " " << pages[b];
    }

    // With taps, page by page: each page looks as it did when reached by the keys.
    struct TapStep {
        int items, row, expectedFrame;  // the page tapped on, its row, the page reached (key run's frame)
    } const taps[] = {
        {5, 1, options}, {6, 1, display},      {5, 2, effects}, {7, 6, display},  {5, 3, performance}, {6, 5, display},
        {5, 4, options}, {6, 2, sound},        {7, 6, options}, {6, 3, gameplay}, {6, 5, options},     {6, 4, misc},
        {4, 3, options}, {6, 0, controlsPage}, {4, 3, options}, {6, 5, title},    {5, 2, extras},      {2, 1, title},
    };
    Script tapScript(kStart);
    std::vector<int> tapFrames;
    for (const TapStep& t : taps) {
        int frame = 0;
        tapScript.Tap(320, RowY(t.items, t.row)).Capture(&frame);
        tapFrames.push_back(frame);
    }
    output = Run(tapScript.Text(), "taps", "--frames " + std::to_string(tapScript.Frame() + 2));
    ASSERT_EQ(exitStatus_, 0) << output;
    for (size_t i = 0; i < tapFrames.size(); ++i)
        EXPECT_EQ(Frame("taps", tapFrames[i]), Frame("keys", taps[i].expectedFrame)) << "tap " << i;
}

TEST_F(MenuRun, AnOptionChangedInTheMenuIsSavedAndShownAfterARestart) {
    // Sound page: Metal Sounds, Music Caption, Effects Volume...; select the volume and step it down.
    auto toVolume = [](Script& s) { s.Key(kDown, 2).Key(kAction).Key(kDown, 3).Key(kAction).Key(kDown, 3); };
    std::string output = Run("", "plain", "--frames 8");
    ASSERT_EQ(exitStatus_, 0) << output;
    const std::string defaults = ReadText(folder_ / "save" / "settings.dat");
    int before = 0, changed = 0;
    Script first(kStart);
    toVolume(first);
    first.Capture(&before).Key(kLeft).Capture(&changed).Key(kBack).Key(kBack).Key(kBack);
    output = Run(first.Text(), "first", "--frames 200");
    ASSERT_EQ(exitStatus_, 0) << output;
    const std::string settings = ReadText(folder_ / "save" / "settings.dat");
    ASSERT_EQ(settings.size(), defaults.size());
    // The volume of 100 became 90 in the file, and nothing else changed.
    std::vector<size_t> differing;
    for (size_t i = 0; i < settings.size(); ++i)
        if (settings[i] != defaults[i]) differing.push_back(i);
    ASSERT_EQ(differing.size(), 1u);
    EXPECT_EQ(static_cast<uint8_t>(defaults[differing[0]]), 100);
    EXPECT_EQ(static_cast<uint8_t>(settings[differing[0]]), 90);

    int shown = 0;
    Script second(kStart);
    toVolume(second);
    second.Capture(&shown);
    output = Run(second.Text(), "second", "--frames " + std::to_string(second.Frame() + 2));
    ASSERT_EQ(exitStatus_, 0) << output;
    EXPECT_NE(Frame("first", before), Frame("first", changed)) << "the step shows";
    EXPECT_EQ(Frame("second", shown), Frame("first", changed)) << "the restart shows the changed volume";
    EXPECT_NE(Log().find("Loaded settings.\n"), std::string::npos);
}

TEST_F(MenuRun, TheLanguageItemSwitchesTheTextsAndKeepsThePlace) {
    // A second language: English with a mark before texts 100 to 199 (the Gameplay page's labels).
    std::string german = ReadText(folder_ / "languages" / "English.txt");
    ASSERT_FALSE(german.empty());
    german = std::regex_replace(german, std::regex("<LANGUAGE>English</LANGUAGE>"), "<LANGUAGE>German</LANGUAGE>");
    german = std::regex_replace(german, std::regex("<(1[0-9][0-9])>"), "<$1>DE ");
    std::ofstream(folder_ / "languages" / "German.txt", std::ios::binary) << german;

    // Gameplay page: New Ball, Collisions, Hints, Language; the option starts at System (0).
    int english = 0, switched = 0, again = 0, after = 0;
    Script s(kStart);
    s.Key(kDown, 2).Key(kAction).Key(kDown, 4).Key(kAction).Key(kDown, 4);
    s.Key(kRight).Capture(&english);   // 1: English
    s.Key(kRight).Capture(&switched);  // 2: German, the menus rebuilt
    // 3: Dutch has no file here, so English comes back; then German again. Had the rebuild lost
    // the page or the selection, these keys would step some other item.
    s.Key(kRight).Key(kLeft).Capture(&again);
    s.Key(kBack).Key(kBack).Key(kBack).Key(kUp).Capture(&after);
    const std::string output = Run(s.Text(), "language", "--frames 200");
    ASSERT_EQ(exitStatus_, 0) << output;
    EXPECT_NE(Frame("language", english), Frame("language", switched)) << "the texts switched";
    EXPECT_EQ(Frame("language", again), Frame("language", switched));
    EXPECT_FALSE(fs::exists(Capture("language", after))) << "the back keys led out of the menus and quit";
    EXPECT_NE(Log().find("Done.\n"), std::string::npos);
}

TEST_F(MenuRun, RebindingEveryActionWritesTheControlsAndARestartShowsThem) {
    // Options, Controls, the redefine command, then the "Set Keys" button.
    auto toControlsScreen = [](Script& s, int down, int action) {
        s.Key(down, 2).Key(action).Key(down).Key(action).Key(action).Key(action);
    };
    int defaults = 0, rebound = 0;
    Script first(kStart);
    toControlsScreen(first, kDown, kAction);
    first.Capture(&defaults).Tap(272, 447);
    for (int action = 0; action < 17; ++action) first.Key('A' + action);
    first.Tap(272, 447);                 // a tap while rebinding leaves the last action unbound
    first.Move(0, 0).Capture(&rebound);  // away from the buttons' hover glow
    std::string output = Run(first.Text(), "first", "--frames " + std::to_string(first.Frame() + 2));
    ASSERT_EQ(exitStatus_, 0) << output;
    ASSERT_TRUE(fs::exists(folder_ / "save" / "controls.dat"));

    KeyBindings saved;
    for (int action = 0; action < 18; ++action) saved.AddAction("a", 0, 0);
    ASSERT_GT(saved.LoadFromFile((folder_ / "save" / "controls.dat").c_str()), 0);
    for (int action = 0; action < 17; ++action) EXPECT_EQ(saved.primaryKeys[action], 'A' + action);
    EXPECT_EQ(saved.primaryKeys[17], KeyBindings::kNoKey);

    int shown = 0;
    Script second(kStart);
    // The menus now answer to the new keys: action 0 is A, action 4 (down) is E.
    toControlsScreen(second, 'E', 'A');
    second.Move(0, 0).Capture(&shown);
    output = Run(second.Text(), "second", "--frames " + std::to_string(second.Frame() + 2));
    ASSERT_EQ(exitStatus_, 0) << output;
    EXPECT_NE(Log().find("Loaded control map.\n"), std::string::npos);
    EXPECT_NE(Frame("first", defaults), Frame("first", rebound));
    EXPECT_EQ(Frame("second", shown), Frame("first", rebound)) << "the restart shows the new key names";
}

// The menu recognises commands by their label text, so every generated language file must give
// each command label a text of its own: two equal labels would make one command do the other's work.
TEST(MenuLanguageFiles, EveryCommandLabelIsPresentAndDistinct) {
    const fs::path folder = kBuildFolder / "languages";
    if (!fs::exists(folder)) GTEST_SKIP() << "the language files have not been generated";
    int32_t rowCount = 0;
    const MenuCommandRow* rows = GetMenuCommandRows(&rowCount);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".txt") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        LanguageTable table;
        ASSERT_EQ(table.LoadFile(entry.path().c_str()), kOk);
        for (int32_t a = 0; a < rowCount; ++a) {
            const bool fixed = rows[a].text < 0;
            if (!fixed) {
                EXPECT_LT(rows[a].text, table.Count()) << "text " << rows[a].text << " is missing";
                EXPECT_STRNE(table.GetText(rows[a].text), "") << "text " << rows[a].text << " is empty";
            }
            const std::string label = fixed ? rows[a].fixed : table.GetText(rows[a].text);
            for (int32_t b = a + 1; b < rowCount; ++b) {
                if (rows[a].text == rows[b].text && !fixed) continue;  // one text serving two rows
                const std::string other = rows[b].text < 0 ? rows[b].fixed : table.GetText(rows[b].text);
                EXPECT_NE(label, other) << "texts " << rows[a].text << " and " << rows[b].text << " are equal";
            }
        }
    }
    EXPECT_GT(files, 0);
}

// The title screen's arcs: they flicker over the artwork band and nowhere else, and the ends near
// the pointer jump to it. Two runs differ only in where the pointer rests (the arcs draw the same
// random numbers), so the pictures differ only where an arc went to the pointer.
TEST_F(MenuRun, TheTitleArcsCrawlOverTheArtworkAndJumpToThePointer) {
    constexpr int kPointerX = 320, kPointerY = 85;  // on the small artwork's ball
    const std::vector<int> frames = {60, 64, 100};
    auto script = [&](int x, int y) {
        std::ostringstream text;
        text << "at 10\nmove " << x << " " << y << "\n";
        for (int frame : frames) text << "at " << frame << "\ncapture\n";
        return text.str();
    };
    std::string output = Run(script(kPointerX, kPointerY), "near", "--frames 110");
    ASSERT_EQ(exitStatus_, 0) << output;
    output = Run(script(600, 400), "far", "--frames 110");
    ASSERT_EQ(exitStatus_, 0) << output;

    auto read = [&](const std::string& run, int frame) {
        e2e::Picture picture;
        EXPECT_TRUE(e2e::ReadCapture(Capture(run, frame), picture)) << run << " " << frame;
        return picture;
    };
    constexpr int kBandTop = 54, kBandBottom = 244;
    const e2e::Picture first = read("far", frames[0]), second = read("far", frames[1]);
    ASSERT_EQ(first.width, 640);
    EXPECT_GT(e2e::DifferingPixels(first, second, {0, kBandTop, 640, kBandBottom}), 100) << "the arcs stand still";
    EXPECT_EQ(e2e::DifferingPixels(first, second, {0, 0, 640, kBandTop}), 0);
    EXPECT_EQ(e2e::DifferingPixels(first, second, {0, kBandBottom, 640, 480}), 0);

    int atPointer = 0;
    for (int frame : frames) {
        const e2e::Picture near = read("near", frame), far = read("far", frame);
        EXPECT_EQ(e2e::DifferingPixels(near, far, {0, kBandBottom, 640, 480}), 0) << frame;
        atPointer += e2e::DifferingPixels(near, far, {kPointerX - 6, kPointerY - 6, kPointerX + 7, kPointerY + 7});
    }
    EXPECT_GT(atPointer, 0) << "no arc jumped to the pointer";
}

}  // namespace
