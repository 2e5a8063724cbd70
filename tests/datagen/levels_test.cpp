// The level sources and the two level packages the generator compiles from them.
#include "tools/datagen/levels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/core/array.h"
#include "engine/core/string.h"
#include "engine/system/fake/fake_message_boxes.h"
#include "engine/system/service.h"
#include "game/base/level_package.h"
#include "game/play/level.h"
#include "game/play/level_file.h"
#include "game/play/level_serialize.h"
#include "game/world/brick_looks.h"
#include "tests/datagen/archive_reader.h"
#include "tests/datagen/generated_files.h"

namespace {

// Loads the legend file from the source folder, so grids in these tests use the same codes as the
// real levels. It returns a value, which rules out ASSERT macros (they need a void function). A
// parse failure therefore marks the calling test as failed, and the test still carries on with
// whatever legend came back.
datagen::LevelLegend RealLegend() {
    const std::vector<uint8_t> bytes = generated::ReadBytes(generated::kSourceFolder + "data/levels/legend.txt");
    datagen::LevelLegend legend;
    std::string error;
    EXPECT_TRUE(datagen::ParseLevelLegend("legend.txt", std::string(bytes.begin(), bytes.end()), &legend, &error))
        << error;
    return legend;
}

// 14 grid rows of 20 empty cells, with the given rows (0 at the top) starting with the given codes.
std::string Grid(const std::map<int, std::string>& rows) {
    std::string grid;
    // A cell is two characters, so a row is padded to 40 and takes 41 with its newline; the "13
    // rows" case relies on that when it cuts one row off with substr(41). Rows missing from the
    // map come out empty, and text longer than 40 is not trimmed.
    for (int r = 0; r < datagen::kLevelRows; ++r) {
        std::string line = rows.count(r) ? rows.at(r) : "";
        while (line.size() < 40) line += '.';
        grid += line + "\n";
    }
    return grid;
}

// A level source whose header takes lines 1 to 3, so grid row r stands on line 4 + r.
std::string Source(const std::map<int, std::string>& rows, const std::string& items = "Points500 1",
                   const std::string& name = "Test Level") {
    // Empty items still leave an "items: " line, so the line numbers expected by the cases hold
    // either way.
    return "name: " + name + "\nitems: " + items + "\ngrid:\n" + Grid(rows);
}

TEST(LevelSources, TheCheckerRefusesWhatCannotBePlayed) {
    const datagen::LevelLegend legend = RealLegend();
    std::string wall;  // silver across the grid
    for (int c = 0; c < 20; ++c) wall += "#s";
    struct Case {
        const char* what;
        std::string source;
        int line;            // 0: the source is fine
        const char* reason;  // part of the error
    };
    const Case cases[] = {
        {"plain bricks", Source({{13, "rrgg"}}), 0, ""},
        {"a gap one cell wide", Source({{12, "rr"}, {13, "#s..#s"}}), 0, ""},
        {"a key that closes the open doors", Source({{12, "Dg"}, {13, "..ka"}}), 0, ""},
        {"numbers hit in order", Source({{11, "02"}, {12, "01"}, {13, "..03"}}, ""), 0, ""},
        {"no name", "items: Points500 1\ngrid:\n" + Grid({{13, "rr"}}), 1, "no name"},
        {"a name too long for the title", Source({{13, "rr"}}, "", std::string(32, 'a')), 1, "1 to 31"},
        {"a name that is no file name", Source({{13, "rr"}}, "", "Up/Down"), 1, "1 to 31"},
        {"an unknown item", Source({{13, "rr"}}, "Points501 1"), 2, "unknown item kind \"Points501\""},
        {"a count above 127", Source({{13, "rr"}}, "Points500 128"), 2, "0 to 127"},
        {"an item counted twice", Source({{13, "rrrr"}}, "Laser 1, Laser 1"), 2, "twice"},
        {"an unknown header", "name: A\nsize: 3\ngrid:\n" + Grid({{13, "rr"}}), 2, "expected"},
        {"a short row", "name: A\ngrid:\n" + std::string(38, '.') + "\n" + Grid({{13, "rr"}}), 3, "20 cells"},
        {"too few rows", "name: A\ngrid:\nrr\n", 3, "a grid row is"},
        {"13 rows", "name: A\ngrid:\n" + Grid({{12, "rr"}}).substr(41), 16, "has 13 rows"},
        {"15 rows", Source({{13, "rr"}}) + "rr\n", 18, "more than 14 rows"},
        {"an unknown code", Source({{13, "rrzz"}}), 17, "unknown brick code \"zz\" in column 2"},
        {"a gap in the numbers", Source({{13, "0103"}}), 3, "without gaps"},
        {"a number twice", Source({{13, "0101"}}), 17, "used twice"},
        {"nothing to clear", Source({{13, "#s$$ka"}}, ""), 3, "no brick that must be cleared"},
        {"more items than carriers", Source({{13, "rrx1"}}, "Points500 1, Laser 1"), 3, "would be lost"},
        {"doors without a key", Source({{13, "Dy"}}), 3, "no key"},
        {"a brick walled in", Source({{11, wall}, {12, "#srr#s"}, {13, "#s#s#s"}}), 16, "row 13, column 2"},
        {"a passage one row high", Source({{11, wall}, {12, "....rr"}, {13, "..#s#s#s"}}), 16, "row 13, column 3"},
        {"the first number behind the second", Source({{11, "#s#s#s"}, {12, "#s01#s"}, {13, "..02"}}, ""), 16,
         "row 13, column 2"},
        {"a door whose key is out of reach", Source({{10, wall}, {11, "#ska#s"}, {12, "#s#s#s"}, {13, "Dg"}}), 17,
         "row 14, column 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        datagen::LevelSource level;
        std::string error;
        const bool ok = datagen::ParseLevelSource("t.level", c.source, legend, &level, &error);
        if (c.line == 0) {
            EXPECT_TRUE(ok) << error;
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(error.rfind("t.level:" + std::to_string(c.line) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Each refusal is checked by a part of its message, so a text that is rejected for some other
// reason still fails the test.
TEST(LevelSources, TheLegendAndListsRefuseAmbiguity) {
    struct Case {
        const char* what;
        bool legend;  // else a package list
        std::string text;
        const char* reason;
    };
    // A legend with a code of its own for every look: "Aa", "Ab" ...
    std::string allLooks;
    // Look 5 becomes "Af", look 27 becomes "Bb" and look 79 becomes "Db", so no code repeats. Look
    // 66 is left out, and the parse of this legend below must succeed without it.
    for (int look = 0; look < 80; ++look) {
        if (look != 66) {
            allLooks += std::string(1, static_cast<char>('A' + look / 26)) + static_cast<char>('a' + look % 26) + " " +
                        std::to_string(look) + "\n";
        }
    }
    const Case cases[] = {
        {"a code twice", true, allLooks + "Aa 5\n", "given twice"},
        {"a look twice", true, allLooks + "zz 5\n", "already has the code"},
        {"a look without a code", true, allLooks.substr(allLooks.find('\n') + 1), "look 0 has no code"},
        {"digits as a code", true, "12 5\n", "cannot be a brick code"},
        {"the empty cell as a code", true, ".. 5\n", "cannot be a brick code"},
        {"a level listed twice", false, "# list\none\ntwo\none\n", ":4: \"one\" is listed twice"},
        {"a path in a list", false, "../one\n", "not a level source name"},
        {"an empty list", false, "# nothing\n", "names no level"},
    };
    datagen::LevelLegend good;
    std::string error;
    // The unaltered legend has to pass first; otherwise the cases derived from it could fail for a
    // fault they all share.
    ASSERT_TRUE(datagen::ParseLevelLegend("legend.txt", allLooks, &good, &error)) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The string is shared by all cases, so a message left from the previous one could
        // otherwise satisfy the check below.
        error.clear();
        if (c.legend) {
            datagen::LevelLegend legend;
            EXPECT_FALSE(datagen::ParseLevelLegend("legend.txt", c.text, &legend, &error));
        } else {
            std::vector<std::string> names;
            std::vector<int> lines;
            EXPECT_FALSE(datagen::ParseLevelList("x.list", c.text, &names, &lines, &error));
        }
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Compares the compiler's bytes with those of the game's own serializer, then parses them back to
// check the order of the cells.
TEST(LevelSources, CompiledFilesAreWhatTheEditorSavesWithTheNumbersInTheirOrder) {
    datagen::LevelSource source;
    std::string error;
    ASSERT_TRUE(datagen::ParseLevelSource(
        "t.level", Source({{0, "gg"}, {12, "..03..02"}, {13, "rr01"}}, "Points500 1, Laser 1", "Order"), RealLegend(),
        &source, &error))
        << error;
    const std::vector<uint8_t> compiled = datagen::CompileLevel(source);

    Level level;
    std::strcpy(level.name, "Order");
    // Slots 14 and 17 are the Points500 and Laser counts given in the source's items line.
    level.itemCounts[14] = 1;
    level.itemCounts[17] = 1;
    for (const LevelCell& cell : source.cells) level.SetCell(cell.look, cell.x, cell.y);
    std::vector<uint8_t> saved(SerializedLevelSize(level));
    ASSERT_EQ(SerializeLevel(level, saved.data()), compiled.size());
    EXPECT_EQ(saved, compiled);

    // The top-left cell comes first; the game numbers sequence bricks in file order, so 01, 02
    // and 03 must come in that order although 03 is read first.
    LevelFileContents contents;
    ASSERT_EQ(ParseLevelFile(compiled.data(), static_cast<uint32_t>(compiled.size()), &contents), LevelParseStatus::Ok);
    // One gg, two numbers in row 12, one rr and one number in row 13 make five. Stopping here on a
    // mismatch also protects the indexing below.
    ASSERT_EQ(contents.cells.Count(), 5);
    EXPECT_EQ(contents.cells[0].x, 81);
    // y grows upwards: the bottom row is at 203 and the top row 13 steps of 14 higher, at 385.
    EXPECT_EQ(contents.cells[0].y, 203 + 14 * 13);
    EXPECT_EQ(contents.cells[0].look, 8);
    struct Place {
        uint16_t x, y;
    };
    // In order 01, 02, 03. For example, 02 is the fourth cell of grid row 12, one row above the
    // bottom, so x is 81 + 25 * 3 = 156 and y is 203 + 14 = 217.
    const Place numbered[] = {{81 + 25, 203}, {81 + 25 * 3, 203 + 14}, {81 + 25, 203 + 14}};
    int next = 0;
    for (int i = 0; i < contents.cells.Count(); ++i) {
        if (contents.cells[i].look != kSequenceLook) continue;
        // Stops before a fourth numbered brick would read past the array; the count after the loop
        // catches too few.
        ASSERT_LT(next, 3);
        EXPECT_EQ(contents.cells[i].x, numbered[next].x) << "number " << next + 1;
        EXPECT_EQ(contents.cells[i].y, numbered[next].y) << "number " << next + 1;
        ++next;
    }
    EXPECT_EQ(next, 3);
}

TEST(GeneratedLevels, BothPackagesHoldTheCampaignAndEveryLevelCanBeBuilt) {
    std::vector<generated::ArchiveEntry> entries;
    ASSERT_TRUE(generated::ReadArchive(generated::kPackagePath, &entries));
    // The map points into the entries, so that vector must stay alive and unchanged while the map
    // is used.
    std::map<std::string, const std::vector<uint8_t>*> files;
    for (const generated::ArchiveEntry& entry : entries) files[entry.name] = &entry.bytes;

    // Stands in as the message box service while the levels are parsed, so that any box shown is
    // recorded and can be checked at the end.
    sys::FakeMessageBoxes boxes;
    sys::ScopedService<sys::MessageBoxes> installedBoxes(boxes);
    std::map<std::string, std::vector<std::string>> lists;
    for (const std::string package : {"Demo", "Main"}) {
        SCOPED_TRACE(package);
        const auto found = files.find("levels/" + package + ".package");
        ASSERT_NE(found, files.end());
        Array<String> names;
        ASSERT_TRUE(ParsePackageLevelList(reinterpret_cast<const char*>(found->second->data()),
                                          static_cast<uint32_t>(found->second->size()), &names));
        EXPECT_GE(names.Count(), 100);
        int withGold = 0;
        for (int i = 0; i < names.Count(); ++i) {
            const std::string name = names[i].c_str();
            SCOPED_TRACE(name);
            lists[package].push_back(name);
            const auto file = files.find("levels/" + package + "/" + name);
            ASSERT_NE(file, files.end());
            // The listed names include a four-character ending. Without this guard the unsigned
            // subtraction below would wrap for a shorter name.
            ASSERT_GT(name.size(), 4u);
            EXPECT_LE(name.size() - 4, 31u);  // the title the game shows, in 32 bytes
            const std::vector<uint8_t>& bytes = *file->second;

            LevelFileContents contents;
            ASSERT_EQ(ParseLevelFile(bytes.data(), static_cast<uint32_t>(bytes.size()), &contents),
                      LevelParseStatus::Ok);
            EXPECT_EQ(contents.version, 3);
            Level level;
            // The same bytes also go through the game's level class, which must consume all of
            // them. Its cell count is later compared with the raw file's to find bricks that share
            // a cell.
            ASSERT_EQ(level.Parse(bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());
            int toClear = 0;
            bool key = false, openDoor = false;
            for (int k = 0; k < level.cells.Count(); ++k) {
                const LevelCell& cell = level.cells[k];
                // Positions must lie on the grid: x = 131 is 50 past the left edge, so column 2,
                // while 130 would fail.
                EXPECT_EQ((cell.x - 81) % 25, 0);
                EXPECT_EQ((cell.y - 203) % 14, 0);
                EXPECT_LE(cell.x, 81 + 25 * 19);
                EXPECT_LE(cell.y, 203 + 14 * 13);
                EXPECT_LT(cell.look, kBrickLookCount);
                toClear += MustBeClearedToWin(GetBrickLookInfo(cell.look).kind) ? 1 : 0;
                key = key || GetBrickLookInfo(cell.look).kind == BrickKind::Key;
                openDoor = openDoor || GetBrickLookInfo(cell.look).kind == BrickKind::DoorA;
            }
            EXPECT_EQ(level.cells.Count(), static_cast<int>(contents.cells.Count())) << "two bricks in one cell";
            EXPECT_GT(toClear, 0);
            // A level without an open door passes whether or not it has a key.
            EXPECT_TRUE(key || !openDoor) << "doors that start open can only be broken after a key hit";
            withGold += level.itemCounts[14] > 0 ? 1 : 0;
        }
        // Gold needs a 500-point item caught: nearly every level deals one.
        EXPECT_GE(withGold * 10, names.Count() * 9);
    }
    // Names and their order must match; the contents of the two packages' files are not compared
    // with each other.
    EXPECT_EQ(lists["Main"], lists["Demo"]);
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
