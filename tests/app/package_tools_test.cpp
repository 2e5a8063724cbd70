// The authors' package tools: the thumbnail sheet, the sequencer's categories and passes, and the
// statistics rows.
#include "app/package_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/files/file_system.h"
#include "engine/system/files.h"
#include "engine/graphics/image.h"
#include "engine/resources/jpeg_codec.h"
#include "engine/system/paths.h"
#include "game/base/virtual_screen.h"
#include "game/play/level.h"
#include "game/play/level_file.h"
#include "tests/support/engine_services_fixture.h"
#include "tests/support/zip_builder.h"

namespace {

namespace fs = std::filesystem;

// A level built in memory: looks at the first grid cells, and item counts by kind.
std::unique_ptr<Level> MakeLevel(const std::vector<uint16_t>& looks, const std::map<int, int>& items = {}) {
    auto level = std::make_unique<Level>();
    for (size_t i = 0; i < looks.size(); ++i) {
        // Fills rows of twenty cells, 25 apart across and 14 apart in y. Index 21, for example, is
        // the second cell of the second row, at (106, 217).
        level->SetCell(looks[i], static_cast<uint16_t>(81 + 25 * (i % 20)), static_cast<uint16_t>(203 + 14 * (i / 20)));
    }
    // Counts are stored in a byte, so a test must stay at 255 or below.
    for (auto [kind, count] : items) level->itemCounts[kind] = static_cast<uint8_t>(count);
    return level;
}

// One look stands for each kind of brick here, though a kind can have several looks: 21 and 22
// both count as type 1 in the CountBricksOfType check below.
constexpr uint16_t kPlain = 0, kMetal = 21, kGlow = 37, kGhost = 53, kSlot = 64, kKey = 67, kSwitch = 76,
                   kSequence = 66, kRepel = 47, kBounce = 56, kExplode = 49, kSwing = 40, kGlass = 35, kDirt = 32;

TEST(LevelCategory, TheFirstMatchingRuleWins) {
    const struct {
        const char* name;
        std::vector<uint16_t> looks;
        std::map<int, int> items;
        const char* category;
    } cases[] = {
        {"My BoNuS level.lvl", {kMetal, kMetal}, {{15, 1}}, "BONUS"},
        {"multi bonus.lvl", {kPlain}, {}, "BONUS"},
        {"Multiball.lvl", {kKey}, {}, "MULTI"},
        {"refuel stop.lvl", {kPlain}, {}, "REFUEL"},
        {"a.lvl", {kMetal, kPlain, kMetal}, {}, "METAL_GLOW"},
        {"b.lvl", {kGlow, kGlow}, {{18, 2}}, "METAL_GLOW"},
        {"c.lvl", {kMetal, kGhost}, {}, "MISC"},  // neither only metal nor only ghost
        {"d.lvl", {kPlain, kKey, 70}, {}, "SLOT_KEY_SWITCH_SEQ"},
        {"e.lvl", {kSwitch}, {}, "SLOT_KEY_SWITCH_SEQ"},
        {"f.lvl", {kSequence}, {}, "SLOT_KEY_SWITCH_SEQ"},
        {"g.lvl", {kSlot, kSlot, kPlain}, {}, "MISC"},  // slots are not among the tests
        {"h.lvl", {kGhost, kPlain}, {}, "FIELD_BOUNCE_GHOST"},
        {"i.lvl", {kRepel, kPlain}, {}, "FIELD_BOUNCE_GHOST"},
        {"j.lvl", {kBounce}, {}, "FIELD_BOUNCE_GHOST"},
        {"k.lvl", {kExplode}, {{16, 1}}, "EXPLODE_MOVE"},
        {"l.lvl", {kSwing}, {}, "EXPLODE_MOVE"},
        {"m.lvl", {kPlain}, {{17, 1}, {19, 1}}, "GUN"},
        {"n.lvl", {kPlain}, {{20, 1}}, "GEM"},
        {"o.lvl", {kPlain, kGlass}, {{12, 3}}, "MISC"},
    };
    Array<LevelCategory> categories;
    MakeLevelCategories(&categories);
    ASSERT_EQ(categories.Count(), 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto level = MakeLevel(c.looks, c.items);
        const int32_t index = ChooseLevelCategory(c.name, *level);
        // The index is checked with ASSERT because it is used on the list straight afterwards.
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 10);
        EXPECT_STREQ(categories[index].name.c_str(), c.category);
    }
}

TEST(LevelCategory, ZapperAndEmeraldLevelsGoToTheFront) {
    Array<LevelCategory> categories;
    MakeLevelCategories(&categories);
    // Item kind 15 puts a level at the front of its category and the other gun kinds at the back:
    // laser, then zapper before it, then gluon at the end. Kind 18 does the same among the gems,
    // so emerald passes ruby.
    AddToCategory(categories, "laser.lvl", *MakeLevel({kPlain}, {{17, 1}}));
    AddToCategory(categories, "zapper.lvl", *MakeLevel({kPlain}, {{15, 1}}));
    AddToCategory(categories, "gluon.lvl", *MakeLevel({kPlain}, {{16, 2}}));
    AddToCategory(categories, "ruby.lvl", *MakeLevel({kPlain}, {{20, 1}}));
    AddToCategory(categories, "emerald.lvl", *MakeLevel({kPlain}, {{18, 1}}));
    // The position of a category in the list is its identity here: 7 is GUN and 8 is GEM.
    const Array<String>& guns = categories[7].levels;
    ASSERT_EQ(guns.Count(), 3);
    EXPECT_STREQ(guns[0].c_str(), "zapper.lvl");
    EXPECT_STREQ(guns[1].c_str(), "laser.lvl");
    EXPECT_STREQ(guns[2].c_str(), "gluon.lvl");
    ASSERT_EQ(categories[8].levels.Count(), 2);
    EXPECT_STREQ(categories[8].levels[0].c_str(), "emerald.lvl");
}

TEST(LevelCategory, OnlyMetalAndOnlyGhostNeedEveryOtherBrickPlain) {
    // A flag needs at least one brick of its kind and otherwise only plain ones. Metal with ghost
    // therefore sets neither flag, and a level of plain bricks or of none sets no flag at all.
    const struct {
        std::vector<uint16_t> looks;
        int onlyMetal, onlyGlass, onlyGlow, onlyGhost, onlyCrackle;
    } cases[] = {
        {{kMetal, kGhost}, 0, 0, 0, 0, 0}, {{kMetal, kPlain, kMetal}, 1, 0, 0, 0, 0},
        {{kGlass}, 0, 1, 0, 0, 0},         {{kGlow, kPlain}, 0, 0, 1, 0, 0},
        {{kGhost, kGhost}, 0, 0, 0, 1, 0}, {{kDirt, kPlain}, 0, 0, 0, 0, 1},
        {{kPlain}, 0, 0, 0, 0, 0},         {{}, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto level = MakeLevel(c.looks);
        const std::string row = FormatLevelStatsRow("x.lvl", *level).c_str();
        // Columns 24..28 of the row (after the name): onlyMetal .. onlyCrackle.
        std::vector<int> values;
        // Starts at the first comma and so skips the name, which must not contain a comma itself.
        // atoi stops at the next comma, so no field has to be cut out.
        for (size_t at = row.find(','); at != std::string::npos; at = row.find(',', at + 1))
            values.push_back(std::atoi(row.c_str() + at + 1));
        ASSERT_EQ(values.size(), 32u) << row;
        // The vector counts from zero, so columns 24 to 28 are the elements 23 to 27.
        EXPECT_EQ((std::vector<int>{values[23], values[24], values[25], values[26], values[27]}),
                  (std::vector<int>{c.onlyMetal, c.onlyGlass, c.onlyGlow, c.onlyGhost, c.onlyCrackle}))
            << row;
    }
    // Looks 21, 21 and 22 count and the plain brick does not, which makes 3.
    EXPECT_EQ(CountBricksOfType(*MakeLevel({kMetal, kPlain, kMetal, 22}), 1), 3);
}

TEST(LevelStats, ARowCountsBricksAndItemsByKind) {
    const auto level = MakeLevel(
        {kPlain, kMetal, kExplode, kSwing, kRepel, kBounce, kSlot, kKey, kSwitch, kSequence, 30 /* red liquid */},
        {{1, 2}, {4, 1}, {5, 3}, {9, 1}, {13, 2}, {15, 1}, {16, 4}, {19, 1}, {25, 2}});
    // The first number is the eleven bricks and the fifth the sum of the item counts,
    // 2+1+3+1+2+1+4+1+2 = 17. Columns 24 to 28 are zero because the bricks are mixed.
    EXPECT_STREQ(FormatLevelStatsRow("Mix Bonus.lvl", *level).c_str(),
                 "Mix Bonus.lvl,11,3,8,1,17,9,8,3,4,2,5,1,1,4,0,1,1,1,1,1,1,1,1,0,0,0,0,0,1,0,0,8");
}

TEST(SequenceLevels, EveryPassTakesOneLevelOfEachCategoryLeft) {
    for (uint32_t seed : {1u, 2u, 77u, 12345u}) {
        SCOPED_TRACE(seed);
        // The order within a pass is random. A fixed seed makes a failure repeatable, and several
        // seeds show that the rule does not hang on one lucky order.
        SeedRandom(seed);
        Array<LevelCategory> categories;
        MakeLevelCategories(&categories);
        categories[0].levels.Add("a1");
        categories[0].levels.Add("a2");
        categories[4].levels.Add("b1");
        categories[9].levels.Add("c1");
        Array<String> order;
        SequenceLevels(categories, &order);
        ASSERT_EQ(order.Count(), 4);
        // Sequencing uses up its input: levels move out of their categories, and a category
        // without levels leaves the list. The caller must not expect the categories afterwards.
        EXPECT_TRUE(categories.IsEmpty());
        // The first pass takes a1, b1 and c1 in some order; a2 comes only in the second.
        EXPECT_STREQ(order[3].c_str(), "a2");
        std::vector<std::string> first = {order[0].c_str(), order[1].c_str(), order[2].c_str()};
        // Sorted because the seed decides the order within the first pass; only the set of three
        // is fixed.
        std::sort(first.begin(), first.end());
        EXPECT_EQ(first, (std::vector<std::string>{"a1", "b1", "c1"}));
    }
}

// A user package of loose level files in a program folder of the test's own, drawn with the
// engine's stand-in pictures (8 by 8 squares).
class ThumbnailSheetTest : public engine_services_test::EngineServicesTest {
protected:
    void SetUp() override {
        EngineServicesTest::SetUp();
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/glimmer-tools-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        // The program folder is set before the file system is reset, so the package files are
        // looked up in the test's folder from then on.
        sys::SetProgramFolderForTesting(folder_ + "/");
        FileSystem::ResetForTesting();
        FileSystem::EnableZipPackages(true);
        backBuffer.Free();
        // The buffer and the screen sizes below have to agree, as positions are scaled by the
        // screen size and drawn into this buffer.
        ASSERT_TRUE(backBuffer.Create(640, 480));
        screenWidth = 640;
        screenHeight = 480;
        playAreaWidth = 640.0f;
        playAreaHeight = 480.0f;
    }
    void TearDown() override {
        backBuffer.Free();
        FileSystem::ResetForTesting();
        sys::SetProgramFolderForTesting("");
        std::error_code ignored;
        // With an error code the removal does not throw, so the base class is still torn down when
        // the folder is missing or cannot be deleted.
        fs::remove_all(folder_, ignored);
        EngineServicesTest::TearDown();
    }
    // A package of n levels, each with one brick at the grid's top left cell.
    void WritePackage(const std::string& name, int n) {
        std::string list = "Levels:\r\n";
        fs::create_directories(fs::path(folder_) / "levels" / name);
        for (int i = 0; i < n; ++i) {
            const std::string level = "level " + std::to_string(i) + ".lvl";
            list += level + "\r\n";
            // In level coordinates y grows upwards: 385 is 203 + 13 * 14, thirteen rows above the
            // row that MakeLevel fills first.
            const LevelCell cell{81, 385, 0};
            const uint8_t items[kPowerItemKindCount] = {};
            Array<uint8_t> bytes;
            ASSERT_TRUE(WriteLevelFile("", items, &cell, 1, &bytes));
            ASSERT_TRUE(WriteBinaryFile((fs::path(folder_) / "levels" / name / level).string(),
                                        std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Count())));
        }
        // The list lies beside the folder of levels and shares its name: levels/Two.package goes
        // with levels/Two.
        ASSERT_TRUE(WriteBinaryFile((fs::path(folder_) / "levels" / (name + ".package")).string(), list));
    }
    std::string SavePath(const std::string& file) const { return (fs::path(folder_) / "save" / file).string(); }

    std::string folder_;
};

TEST_F(ThumbnailSheetTest, TwelveLevelsMakeFiveColumnsOfThreeRowsWithBlackBesideTheLast) {
    WritePackage("Twelve", 12);
    // Twelve levels in five columns need three rows, so the sheet is 2510 by 588 pixels and has
    // fifteen places, three of them without a level.
    ASSERT_TRUE(ExportLevelThumbnails("Twelve", 5, 502, 196, nullptr));
    const std::string jpeg = ReadBinaryFile(SavePath("Twelve levels.jpg"));
    ASSERT_FALSE(jpeg.empty());
    uint16_t* pixels = nullptr;
    int32_t width = 0, height = 0;
    ASSERT_EQ(DecodeJpeg(reinterpret_cast<const uint8_t*>(jpeg.data()), static_cast<int32_t>(jpeg.size()), &pixels,
                         &width, &height),
              kOk);
    EXPECT_EQ(width, 5 * 502);
    EXPECT_EQ(height, 3 * 196);
    // Each thumbnail holds its brick at the top left; the three places after the twelfth are black.
    auto brightAround = [&](int left, int top) {
        int bright = 0;
        for (int y = top; y < top + 30; ++y) {
            // JPEG is lossy, so black need not come back as exactly zero; the limit just above it
            // keeps such noise from counting as bright.
            for (int x = left; x < left + 30; ++x) bright += pixels[y * width + x] > 0x0841 ? 1 : 0;
        }
        return bright;
    };
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        const int bright = brightAround((i % 5) * 502, (i / 5) * 196);
        if (i < 12) EXPECT_GT(bright, 20);
        else EXPECT_EQ(bright, 0);
    }
    // The decoder hands over an array made with new[], and the caller has to release it.
    delete[] pixels;
    EXPECT_EQ(currentLevel, nullptr) << "the tool's level is gone";
}

TEST_F(ThumbnailSheetTest, ARefusedNameOrALevelThatFailsWritesNothingNew) {
    WritePackage("Two", 2);
    // Names that are empty or could lead out of the levels folder are refused by both tools, even
    // where the path would reach a real package, as \"../Two\" might.
    for (const char* name : {"", "..", "../Two", "a/b", "a\\b"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ExportLevelThumbnails(name, 5, 502, 196, nullptr));
        EXPECT_FALSE(SequencePackage(name));
    }
    EXPECT_FALSE(ExportLevelThumbnails("Missing", 5, 502, 196, nullptr));
    ASSERT_TRUE(WriteBinaryFile((fs::path(folder_) / "levels" / "Empty.package").string(), "Levels:\r\n"));
    EXPECT_FALSE(ExportLevelThumbnails("Empty", 5, 502, 196, nullptr)) << "no empty sheet";
    EXPECT_FALSE(fs::exists(SavePath("Empty levels.jpg")));

    // A good run comes first, so that the failing run below has files it could damage.
    ASSERT_TRUE(ExportLevelThumbnails("Two", 5, 502, 196, nullptr));
    ASSERT_TRUE(SequencePackage("Two"));
    const std::string sheet = ReadBinaryFile(SavePath("Two levels.jpg"));
    const std::string stats = ReadBinaryFile(SavePath("Two stats.csv"));
    const std::string sequence = ReadBinaryFile(SavePath("Two sequenced.package"));
    EXPECT_NE(stats.find("Two Package Level Stats\r\n2 levels\r\n\r\nName,bricks,"), std::string::npos) << stats;
    // One plain brick and no items make both levels MISC. With a single category left, each pass
    // takes its first level, so the order is fixed here despite the random passes.
    EXPECT_NE(sequence.find("// 2 MISC\r\nLevels:\r\nlevel 0.lvl\r\nlevel 1.lvl"), std::string::npos) << sequence;

    // The second level is no level any more: the files of the last good run stay as they were.
    ASSERT_TRUE(WriteBinaryFile((fs::path(folder_) / "levels" / "Two" / "level 1.lvl").string(), "not a level"));
    EXPECT_FALSE(ExportLevelThumbnails("Two", 5, 502, 196, nullptr));
    EXPECT_FALSE(SequencePackage("Two"));
    EXPECT_EQ(ReadBinaryFile(SavePath("Two levels.jpg")), sheet);
    EXPECT_EQ(ReadBinaryFile(SavePath("Two stats.csv")), stats);
    EXPECT_EQ(ReadBinaryFile(SavePath("Two sequenced.package")), sequence);
}

// What the tools print for an output that was not written: a file that could not be made is told
// from one that could not be filled, and the path is the one the system knows.
TEST_F(ThumbnailSheetTest, AFullDiskIsToldFromAFolderWithoutRoomForAFile) {
    WritePackage("Two", 2);
    // The folder is made beforehand, so what fails is the file and not the creation of its folder.
    fs::create_directories(fs::path(folder_) / "save");
    const struct {
        const char* what;
        void (*set)(bool);
        const char* words;
    } cases[] = {
        {"full", sys::SetSaveFolderFull, "Failed to write output file "},
        {"read-only", sys::SetSaveFolderReadOnly, "Failed to open output file "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(true);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(ExportLevelThumbnails("Two", 5, 502, 196, nullptr));
        EXPECT_FALSE(SequencePackage("Two"));
        const std::string printed = testing::internal::GetCapturedStdout();
        // The switch is global and has to go back before the results are checked, or the next case
        // and later tests would run with it on.
        c.set(false);
        // One line comes from each tool. SequencePackage stops at the statistics file, so nothing
        // is printed about the sequenced package.
        EXPECT_EQ(printed, c.words + SavePath("Two levels.jpg") + "\n" + c.words + SavePath("Two stats.csv") + "\n");
        // Holds for the full disk as well: a sheet that could be opened but not filled must not
        // stay behind as a broken file.
        EXPECT_FALSE(fs::exists(SavePath("Two levels.jpg")));
    }
}

TEST(PackageToolRun, TheSwitchesAreFoundAnywhereAndSequenceComesFirst) {
    // None means that the command line asks for no tool, which is different from a tool that ran
    // and failed.
    EXPECT_EQ(RunPackageTool(""), PackageToolRun::None);
    EXPECT_EQ(RunPackageTool("-language German"), PackageToolRun::None);
    // "-sequence" is tested first; the name "../x" is refused, so the run fails without writing.
    EXPECT_EQ(RunPackageTool("-shot Demo -sequence ../x"), PackageToolRun::Failed);
    // A switch without a name still counts as a request for the tool, so the result is Failed and
    // not None.
    EXPECT_EQ(RunPackageTool("-shot"), PackageToolRun::Failed) << "no name";
}

}  // namespace
