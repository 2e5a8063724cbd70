// The authors' tools run by the real program headless: "-shot" and "-sequence" on the generated
// "Demo" package before any window exists, and the level editor opened from the menus, a level
// laid, saved through the file dialog and then loaded into a game.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/array.h"
#include "engine/resources/jpeg_codec.h"
#include "game/play/level_file.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/zip_builder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExecutable = GLIMMERBALL_PATH;
const fs::path kPlayApp = DEMO_PLAY_APP_PATH;
const fs::path kBuildFolder = kExecutable.parent_path();
const fs::path kLevelSources = LEVEL_SOURCES_DIR;

class Script : public e2e::ScriptSteps<Script> {};

// What a level source says of a level: its name, its bricks and the sum of its item counts.
struct SourceLevel {
    std::string name;
    int bricks = 0;
    int items = 0;
};

SourceLevel ReadSource(const fs::path& path) {
    SourceLevel level;
    std::ifstream in(path);
    std::string line;
    int gridRows = -1;  // the 14 lines after "grid:" are the rows, "#" codes (metal) included
    while (std::getline(in, line)) {
        if (gridRows >= 0) {
            if (gridRows++ >= 14) break;
            for (size_t i = 0; i + 1 < line.size(); i += 2) level.bricks += line.compare(i, 2, "..") != 0 ? 1 : 0;
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("name: ", 0) == 0) {
            level.name = line.substr(6);
        } else if (line.rfind("items:", 0) == 0) {
            std::istringstream items(line.substr(6));
            std::string kind;
            int count = 0;
            while (items >> kind >> count) {
                level.items += count;
                items.ignore(1, ',');
            }
        } else if (line == "grid:") {
            gridRows = 0;
        }
    }
    return level;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

class ToolRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kBuildFolder / "demo.zip")) GTEST_SKIP() << "the data package has not been generated";
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ =
            e2e::MakeProgramFolder("glimmerball_tools_" + std::string(test->name()), kExecutable, "glimmerball", true);
    }
    void TearDown() override {
        if (!folder_.empty() && !HasFailure()) fs::remove_all(folder_);
    }
    std::string Run(const std::string& program, const std::string& arguments) {
        return e2e::RunCommand("LC_ALL=en_GB.UTF-8 '" + (folder_ / program).string() + "' " + arguments, &exitStatus_);
    }
    std::string Save(const std::string& name) const { return (folder_ / "save" / name).string(); }

    fs::path folder_;
    int exitStatus_ = -1;
};

TEST_F(ToolRun, ShotDrawsEveryDemoLevelIntoOneSheetWithoutAWindow) {
    const std::string output = Run("glimmerball", "--headless -shot Demo");
    ASSERT_EQ(exitStatus_, 0) << output;
    const std::string log = e2e::ReadText(folder_ / "save" / "log.txt");
    EXPECT_NE(log.find("Package Demo shots output.\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("GAPI properties"), std::string::npos) << "a window was opened\n" << log;

    const std::string jpeg = ReadBinaryFile(Save("Demo levels.jpg"));
    uint16_t* pixels = nullptr;
    int32_t width = 0, height = 0;
    ASSERT_EQ(DecodeJpeg(reinterpret_cast<const uint8_t*>(jpeg.data()), static_cast<int32_t>(jpeg.size()), &pixels,
                         &width, &height),
              kOk);
    std::ifstream list(kLevelSources / "Demo.list");
    int levels = 0;
    for (std::string line; std::getline(list, line);) levels += !line.empty() && line[0] != '#' ? 1 : 0;
    EXPECT_EQ(width, 5 * 502);
    EXPECT_EQ(height, (levels + 4) / 5 * 196);
    // Every thumbnail shows bricks; the places after the last level are black.
    for (int i = 0; i < (levels + 4) / 5 * 5; ++i) {
        int lit = 0;
        for (int y = (i / 5) * 196; y < (i / 5 + 1) * 196; y += 2)
            for (int x = (i % 5) * 502; x < (i % 5 + 1) * 502; x += 2) lit += pixels[y * width + x] > 0x18E3 ? 1 : 0;
        if (i < levels) EXPECT_GT(lit, 50) << "thumbnail " << i;
        else EXPECT_EQ(lit, 0) << "place " << i;
    }
    delete[] pixels;

    EXPECT_EQ(Run("glimmerball", "--headless -shot ../Demo"), "Invalid package name.\n");
    EXPECT_NE(exitStatus_, 0);
    EXPECT_EQ(Run("glimmerball", "--headless -shot Nowhere"), "Failed to get level list of Nowhere.\n");
    EXPECT_NE(exitStatus_, 0);
}

TEST_F(ToolRun, SequenceWritesStatisticsThatMatchTheSourcesAndAPackageOfEveryLevel) {
    const std::string output = Run("glimmerball", "--headless -sequence Demo");
    ASSERT_EQ(exitStatus_, 0) << output;
    EXPECT_EQ(output, "Output for package Demo done.\r\n");
    EXPECT_NE(e2e::ReadText(folder_ / "save" / "log.txt").find("Package Demo sequenced.\n"), std::string::npos);

    std::vector<SourceLevel> sources;
    std::ifstream list(kLevelSources / "Demo.list");
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line[0] != '#')
            sources.push_back(ReadSource(kLevelSources / "campaign" / (line + ".level")));
    }
    ASSERT_FALSE(sources.empty());

    const std::vector<std::string> lines = Split(ReadBinaryFile(Save("Demo stats.csv")), '\n');
    ASSERT_EQ(lines.size(), 4 + sources.size());
    EXPECT_EQ(lines[0], "Demo Package Level Stats\r");
    EXPECT_EQ(lines[1], std::to_string(sources.size()) + " levels\r");
    EXPECT_EQ(Split(lines[3], ',').size(), 33u);
    std::multiset<std::string> names;
    for (size_t i = 0; i < sources.size(); ++i) {
        SCOPED_TRACE(sources[i].name);
        const std::vector<std::string> row = Split(lines[4 + i], ',');
        ASSERT_EQ(row.size(), 33u);
        EXPECT_EQ(row[0], sources[i].name + ".lvl");
        EXPECT_EQ(std::atoi(row[1].c_str()), sources[i].bricks);
        EXPECT_EQ(std::atoi(row[5].c_str()), sources[i].items);
        names.insert(row[0]);
    }

    // The sequenced package names every level once, after the category counts.
    const std::string sequenced = ReadBinaryFile(Save("Demo sequenced.package"));
    EXPECT_EQ(sequenced.rfind("// Glimmerball Demo 3.1 Level Sequencer\r\n", 0), 0u);
    const size_t levelsAt = sequenced.find("Levels:\r\n");
    ASSERT_NE(levelsAt, std::string::npos);
    std::multiset<std::string> sequencedNames;
    for (std::string name : Split(sequenced.substr(levelsAt + 9), '\n')) {
        if (!name.empty() && name.back() == '\r') name.pop_back();
        sequencedNames.insert(name);
    }
    EXPECT_EQ(sequencedNames, names);

    EXPECT_EQ(Run("glimmerball", "--headless -sequence a/b"), "Invalid package name.\n");
    EXPECT_NE(exitStatus_, 0);
}

// The editor on the default 640 by 480 picture, where a virtual point (vx, vy) is the window
// point (vx, 480 - vy).
constexpr int kEditorOpen = 14, kLaid = 30, kCounted = 44, kMirrored = 50, kSaved = 60, kLeft = 70;

TEST_F(ToolRun, TheEditorLaysALevelThatSavesAndLoadsIntoAGame) {
    const std::string level = (folder_ / "mine.lvl").string();
    Script script;
    script.At(6).Tap(320, 359);   // Extras
    script.At(10).Tap(320, 343);  // Level editor
    script.At(kEditorOpen).Capture();
    script.Tap(205, 480 - 410);  // look 5 of the palette
    script.Line("press 131 " + std::to_string(480 - 245));
    script.Line("wait 1").Move(180, 480 - 231).Line("wait 1").Move(231, 480 - 217).Line("wait 1");
    script.Line("release 231 " + std::to_string(480 - 217)).Line("wait 2");
    script.At(kLaid).Capture();
    for (int i = 0; i < 3; ++i) script.Tap(356, 480 - 140);  // three multi-ball items
    script.At(kCounted).Capture();
    script.Tap(330, 439);  // mirror left to right
    script.At(kMirrored).Capture();
    script.Line("choose " + level).Tap(290, 439);  // save
    script.At(kSaved).Capture();
    script.Tap(370, 439);  // leave: saved, so nothing is asked
    script.At(kLeft).Capture();
    std::ofstream(folder_ / "editor.txt") << script.Text();
    const std::string run =
        Run("glimmerball", "--headless --fixed-step --script '" + (folder_ / "editor.txt").string() + "' --capture '" +
                               (folder_ / "capture").string() + "' --frames 76");
    ASSERT_EQ(exitStatus_, 0) << run;
    EXPECT_EQ(run.find("[message box]"), std::string::npos) << "nothing was asked\n" << run;

    // 5 by 3 bricks and their mirror image, three multi-balls.
    const std::string bytes = ReadBinaryFile(level);
    ASSERT_EQ(bytes.size(), 72u + 6u * 30u) << run;
    LevelFileContents contents;
    ASSERT_EQ(
        ParseLevelFile(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &contents),
        LevelParseStatus::Ok);
    EXPECT_EQ(contents.itemCounts[8], 3);
    std::set<std::pair<int, int>> cells;
    for (const LevelCell& cell : contents.cells) {
        EXPECT_EQ(cell.look, 5);
        cells.insert({cell.x, cell.y});
    }
    EXPECT_TRUE(cells.count({131, 245}) && cells.count({231, 217}) && cells.count({637 - 131, 245}));

    // The editor's frames: the grid under the laid bricks, the title menu after leaving.
    e2e::Picture open, laid, left;
    ASSERT_TRUE(e2e::ReadCapture(folder_ / "capture" / e2e::CaptureName(kEditorOpen), open)) << SDL_GetError();
    ASSERT_TRUE(e2e::ReadCapture(folder_ / "capture" / e2e::CaptureName(kLaid), laid)) << SDL_GetError();
    ASSERT_TRUE(e2e::ReadCapture(folder_ / "capture" / e2e::CaptureName(kLeft), left)) << SDL_GetError();
    auto at = [](const e2e::Picture& p, int x, int y) { return p.pixels[static_cast<size_t>(y) * p.width + x]; };
    EXPECT_EQ(at(open, 131, 480 - 245), 0) << "an empty cell of the grid is black";
    EXPECT_NE(at(laid, 131, 480 - 245), 0) << "a laid brick";
    EXPECT_NE(at(left, 131, 480 - 245), at(laid, 131, 480 - 245)) << "the editor was left";
    // The editor with its counts and statistics, kept as a look (outside the repository).
    std::error_code error;
    fs::create_directories(kBuildFolder / "looks", error);
    fs::copy_file(folder_ / "capture" / e2e::CaptureName(kCounted), kBuildFolder / "looks" / "editor-640x480.bmp",
                  fs::copy_options::overwrite_existing, error);
    EXPECT_FALSE(error) << error.message();

    // The file loads into a game through the console's "loadlevel".
    fs::remove_all(folder_ / "capture");
    e2e::LinkOrCopy(kPlayApp, folder_ / "demo_play_app");
    Script play;
    play.At(30).ToggleConsole().Line("choose " + level).Word("loadlevel").ToggleConsole();
    play.At(400).Capture();
    std::ofstream(folder_ / "play.txt") << play.Text();
    const std::string played =
        Run("demo_play_app", "--headless --fixed-step --script '" + (folder_ / "play.txt").string() + "' --capture '" +
                                 (folder_ / "capture").string() + "' --frames 402");
    ASSERT_EQ(exitStatus_, 0) << played;
    EXPECT_NE(played.find("[file dialog] answer: " + level), std::string::npos) << played;
    EXPECT_EQ(e2e::ReadText(folder_ / "save" / "log.txt").find("Cannot read level file"), std::string::npos);
    e2e::Picture game;
    ASSERT_TRUE(e2e::ReadCapture(folder_ / "capture" / e2e::CaptureName(400), game)) << SDL_GetError();
    // The row through the point shows the laid brick's colour over most of the brick's middle: the
    // star of a brick that holds an item (dealt at random) or a particle of the paddle flying in may
    // cover a few pixels of it.
    const uint16_t brickColour = at(laid, 131, 480 - 245);
    auto brickAt = [&](int x, int y) {
        int same = 0;
        for (int dx = -10; dx <= 10; ++dx) same += at(game, x + dx, y) == brickColour ? 1 : 0;
        return same;
    };
    EXPECT_GE(brickAt(131, 480 - 245), 8) << "the brick stands where it was laid";
    EXPECT_GE(brickAt(637 - 131, 480 - 245), 8) << "and its mirror image";
}

}  // namespace
