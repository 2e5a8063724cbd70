/*
 * Checks the level file format and what the game makes of it. The format tests lay out files with
 * LevelBytes and parse them, or write one and read it back. The LevelTest cases go further: bytes
 * become cells and item counts in a Level, and BuildBricks turns those into bricks in the global
 * objectList. The loading functions take no level argument and work on currentLevel, so the
 * fixture points it at its own Level before each test.
 */
#include "game/play/level_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/system/fake/fake_message_boxes.h"
#include "engine/system/service.h"
#include "engine/ui/language_table.h"
#include "game/base/game_state.h"
#include "game/play/level.h"
#include "game/world/game_object.h"
#include "tests/game/level_files_fixture.h"

namespace {

struct Cell {
    unsigned x, y, look;
};

// A level file of any version laid out by hand: counts holds the item bytes as the version stores
// them (15, 16 or 26 of them).
std::string LevelBytes(int32_t version, const std::vector<uint8_t>& counts, const std::vector<Cell>& cells,
                       const std::string& name = "Name", int declaredCells = -1) {
    Bytes b;
    // The header is magic, version and size at 4 bytes each, the name at 12 to 43, item bytes from
    // 44 and a 2-byte cell count. The size field assumes version 3's 72-byte header for every
    // version: version 0 with two cells states 84 but has 73 bytes, and still parses as Ok.
    b.U32(0x8143).U32(static_cast<uint32_t>(version)).U32(72 + 6 * static_cast<uint32_t>(cells.size()));
    std::string padded = name;
    padded.resize(32, '\0');
    b.Raw(padded);
    for (uint8_t c : counts) b.U8(c);
    b.U16(declaredCells >= 0 ? static_cast<unsigned>(declaredCells) : static_cast<unsigned>(cells.size()));
    for (const Cell& c : cells) b.U16(c.x).U16(c.y).U16(c.look);
    return b.data;
}

// Slot i holds i + 1, so a count that lands in the wrong slot shows where it came from, and a zero
// can only mean a kind the file lacks.
std::vector<uint8_t> Sequence(int n) {
    std::vector<uint8_t> v;
    for (int i = 0; i < n; ++i) v.push_back(static_cast<uint8_t>(i + 1));
    return v;
}

// Parses from a heap block of exactly the file's size, so reading past it is a real overrun.
LevelParseStatus Parse(const std::string& bytes, LevelFileContents* out) {
    std::unique_ptr<uint8_t[]> block(new uint8_t[bytes.size() + 1]);
    std::memcpy(block.get(), bytes.data(), bytes.size());
    return ParseLevelFile(block.get(), static_cast<uint32_t>(bytes.size()), out);
}

TEST(LevelFile, ReadsEveryVersionIntoTheCurrentKindOrder) {
    const std::vector<Cell> cells = {{10, 20, 3}, {630, 470, 79}};
    struct Case {
        int32_t version;
        int itemBytes;
        uint32_t cellOffset;
        std::vector<uint8_t> expected;  // 26 counts
    };
    std::vector<uint8_t> old15 = Sequence(15);
    old15.resize(26, 0);
    // Version 2 kept Zapper, Points100, Points200, Points500 at positions 12..15.
    std::vector<uint8_t> v2 = Sequence(12);
    // The file's bytes 12 to 15 hold 13, 14, 15, 16. The first moves to index 15 and the other
    // three each move down one place.
    v2.insert(v2.end(), {14, 15, 16, 13});
    v2.resize(26, 0);
    const Case cases[] = {{0, 15, 59, old15}, {1, 15, 59, old15}, {2, 16, 60, v2}, {3, 26, 70, Sequence(26)}};
    for (const Case& c : cases) {
        const std::string bytes = LevelBytes(c.version, Sequence(c.itemBytes), cells);
        // Checks the hand-made layout first, so a slip in LevelBytes is not taken for a parser
        // error.
        ASSERT_EQ(static_cast<unsigned char>(bytes[c.cellOffset]), 2u) << c.version;
        LevelFileContents contents;
        ASSERT_EQ(Parse(bytes, &contents), LevelParseStatus::Ok) << c.version;
        EXPECT_EQ(contents.version, c.version);
        EXPECT_EQ(std::vector<uint8_t>(contents.itemCounts, contents.itemCounts + 26), c.expected) << c.version;
        ASSERT_EQ(contents.cells.Count(), 2);
        EXPECT_EQ(contents.cells[1].x, 630);
        EXPECT_EQ(contents.cells[1].y, 470);
        EXPECT_EQ(contents.cells[1].look, 79);
        EXPECT_STREQ(contents.name, "Name");
    }
}

TEST(LevelFile, RefusesForeignAndFutureFiles) {
    struct Case {
        const char* what;
        std::string bytes;
        LevelParseStatus status;
    };
    std::string badMagic = LevelBytes(3, Sequence(26), {});
    // Only the low byte of the magic changes, 0x8143 to 0x8144; the rest stays valid so that no
    // other check can be the cause.
    badMagic[0] = 0x44;
    const Case cases[] = {
        {"wrong magic", badMagic, LevelParseStatus::BadMagic},
        {"version 4", LevelBytes(4, Sequence(26), {}), LevelParseStatus::BadVersion},
        {"negative version", LevelBytes(-1, Sequence(26), {}), LevelParseStatus::BadVersion},
        {"empty", "", LevelParseStatus::Truncated},
    };
    for (const Case& c : cases) {
        LevelFileContents contents;
        EXPECT_EQ(Parse(c.bytes, &contents), c.status) << c.what;
        EXPECT_TRUE(contents.cells.IsEmpty()) << c.what;
    }
}

TEST(LevelFile, TruncatedFilesNeverReadPastTheirEnd) {
    const std::vector<Cell> cells = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    for (int version = 0; version <= 3; ++version) {
        const int itemBytes = version == 3 ? 26 : version == 2 ? 16 : 15;
        const std::string whole = LevelBytes(version, Sequence(itemBytes), cells);
        const size_t header = 44 + itemBytes + 2;
        for (size_t size = 0; size < whole.size(); ++size) {
            LevelFileContents contents;
            const LevelParseStatus status = Parse(whole.substr(0, size), &contents);
            // A file without its full header is refused. From there on, the whole cells that fit
            // are kept and a partial one is dropped: 85 bytes of version 3 leave 13 after the
            // header, which makes 2 cells.
            if (size < header) {
                EXPECT_EQ(status, LevelParseStatus::Truncated) << version << " " << size;
            } else {
                EXPECT_EQ(status, LevelParseStatus::CellsCut) << version << " " << size;
                EXPECT_EQ(contents.cells.Count(), static_cast<int>((size - header) / 6)) << size;
            }
        }
    }
    // A count far beyond the data keeps only the cells that are there.
    LevelFileContents contents;
    EXPECT_EQ(Parse(LevelBytes(3, Sequence(26), cells, "n", 65535), &contents), LevelParseStatus::CellsCut);
    EXPECT_EQ(contents.cells.Count(), 3);
    EXPECT_EQ(contents.declaredCells, 65535u);
}

TEST(LevelFile, NameFillingAllItsBytesIsTerminated) {
    LevelFileContents contents;
    // The file has no terminator in this name, so the parser must add one after the 32 characters.
    ASSERT_EQ(Parse(LevelBytes(3, Sequence(26), {}, std::string(32, 'N')), &contents), LevelParseStatus::Ok);
    EXPECT_EQ(std::string(contents.name), std::string(32, 'N'));
}

TEST(LevelFile, WrittenFilesReadBack) {
    uint8_t counts[26];
    for (int i = 0; i < 26; ++i) counts[i] = static_cast<uint8_t>(30 - i);
    const LevelCell cells[] = {{5, 6, 7}, {8, 9, 10}};
    Array<uint8_t> bytes;
    ASSERT_TRUE(WriteLevelFile("Round trip", counts, cells, 2, &bytes));
    ASSERT_EQ(bytes.Count(), 72 + 12);
    LevelFileContents contents;
    ASSERT_EQ(ParseLevelFile(bytes.Data(), static_cast<uint32_t>(bytes.Count()), &contents), LevelParseStatus::Ok);
    EXPECT_EQ(contents.version, 3);
    EXPECT_STREQ(contents.name, "Round trip");
    EXPECT_EQ(std::memcmp(contents.itemCounts, counts, 26), 0);
    ASSERT_EQ(contents.cells.Count(), 2);
    EXPECT_EQ(contents.cells[1].look, 10);
}

// ---- Level ----

class LevelTest : public LevelFilesTest {
protected:
    void SetUp() override {
        LevelFilesTest::SetUp();
        ClearGameObjects();
        level_ = std::make_unique<Level>();
        currentLevel = level_.get();
    }
    // currentLevel is cleared before the level is destroyed, so it does not point at a freed
    // object.
    void TearDown() override {
        ClearGameObjects();
        currentLevel = nullptr;
        level_.reset();
        LevelFilesTest::TearDown();
    }
    // Returns the bytes used, 72 plus 6 per cell for version 3, or 0 when the parse fails.
    uint32_t ParseLevel(const std::string& bytes) {
        return level_->Parse(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    }
    std::vector<Brick*> Bricks() {
        std::vector<Brick*> out;
        for (GameObject* o = objectList.First(); o != nullptr; o = o->next) {
            if (o->type == static_cast<uint32_t>(ObjectType::Brick)) out.push_back(static_cast<Brick*>(o));
        }
        return out;
    }

    sys::FakeMessageBoxes boxes_;
    // Members are built in declaration order, so boxes_ must come before the service that refers
    // to it. With the fake in place, an error message is recorded in shown.
    sys::ScopedService<sys::MessageBoxes> installedBoxes_{boxes_};
    std::unique_ptr<Level> level_;
};

TEST_F(LevelTest, ParseKeepsTheLaterLookOfACellAndCountsEveryFileCell) {
    // The first and third cell share a position. The third overwrites look 1 with 5 in slot 0,
    // leaving two cells, yet the returned size covers all three: 72 + 18.
    const std::string bytes = LevelBytes(3, Sequence(26), {{10, 10, 1}, {20, 10, 2}, {10, 10, 5}});
    EXPECT_EQ(ParseLevel(bytes), 72u + 18u);
    ASSERT_EQ(level_->cells.Count(), 2);
    EXPECT_EQ(level_->cells[0].look, 5);
    EXPECT_EQ(level_->version, 3u);
    EXPECT_EQ(level_->modified, 1);
    EXPECT_EQ(level_->itemCounts[25], 26);

    EXPECT_EQ(ParseLevel(LevelBytes(3, Sequence(26), {})), 72u);
    EXPECT_TRUE(level_->cells.IsEmpty());
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(LevelTest, ParseFailuresShowTheirBoxAndLeaveTheLevelEmpty) {
    struct Case {
        std::string bytes;
        int text;
    };
    std::string badMagic = LevelBytes(3, Sequence(26), {{1, 1, 1}});
    badMagic[1] = 0x11;
    // A file too short for its header gets the same text as a wrong magic, 338; a version outside
    // 0 to 3 gets 340.
    const Case cases[] = {{badMagic, 338},
                          {LevelBytes(7, Sequence(26), {{1, 1, 1}}), 340},
                          {LevelBytes(-5, Sequence(26), {{1, 1, 1}}), 340},
                          {"\x43\x81", 338}};
    for (const Case& c : cases) {
        // Loads a good one-cell level first. Otherwise the checks for an empty level would pass
        // even if a failed parse left the old contents alone.
        ASSERT_EQ(ParseLevel(LevelBytes(3, Sequence(26), {{1, 1, 1}})), 78u);
        boxes_.shown.clear();
        EXPECT_EQ(ParseLevel(c.bytes), 0u) << c.text;
        EXPECT_TRUE(level_->cells.IsEmpty());
        EXPECT_EQ(level_->itemCounts[0], 0);
        ASSERT_EQ(boxes_.shown.size(), 1u);
        EXPECT_EQ(boxes_.shown[0].text, languageTable.GetText(c.text));
        EXPECT_EQ(boxes_.shown[0].caption, languageTable.GetText(339));
    }
}

TEST_F(LevelTest, SetCellReplacesOrAppends) {
    level_->modified = 0;
    // A cell is matched by x and y together, so y 201 appends while the repeated 100, 200 replaces
    // in place.
    level_->SetCell(4, 100, 200);
    level_->SetCell(5, 100, 201);
    level_->SetCell(6, 100, 200);
    ASSERT_EQ(level_->cells.Count(), 2);
    EXPECT_EQ(level_->cells[0].look, 6);
    EXPECT_EQ(level_->modified, 1);
}

TEST_F(LevelTest, BuildDealsItemsOnlyToBricksThatCarryThem) {
    // Looks: 0 plain (carries), 22 and 50 and 66 never carry.
    for (uint32_t look = 0; look < 80; ++look) {
        // The bounds are inclusive: 21 + 14 + 3 + 4 + 6 gives 48 carrying looks out of 80.
        const bool carries = look <= 20 || (look >= 32 && look <= 45) || (look >= 53 && look <= 55) ||
                             (look >= 60 && look <= 63) || (look >= 70 && look <= 75);
        EXPECT_EQ(LookCanCarryItem(look), carries) << look;
    }
    struct Case {
        int items;
        int carriers;
        int others;
        int expectedWithItem;
    };
    // The number dealt is the smaller of items and carriers: 30 items for 10 carriers fill 10
    // bricks, and 3 items fill 3.
    const Case cases[] = {{30, 10, 5, 10}, {3, 10, 5, 3}, {0, 4, 4, 0}};
    for (const Case& c : cases) {
        ClearGameObjects();
        level_->Clear();
        // Steps of 40 in x keep the positions distinct; on a repeated one SetCell would replace
        // the cell and the brick count would fall short.
        for (int i = 0; i < c.carriers; ++i) level_->SetCell(1, static_cast<uint16_t>(40 * i), 100);
        for (int i = 0; i < c.others; ++i) level_->SetCell(22, static_cast<uint16_t>(40 * i), 300);
        level_->itemCounts[8] = static_cast<uint8_t>(c.items);
        level_->itemCounts[9] = 0xFF;  // read as -1: adds nothing
        level_->BuildBricks();
        const std::vector<Brick*> bricks = Bricks();
        ASSERT_EQ(static_cast<int>(bricks.size()), c.carriers + c.others);
        int withItem = 0;
        for (const Brick* b : bricks) {
            if (b->dropItem >= 0) {
                ++withItem;
                EXPECT_EQ(b->dropItem, 8);
                EXPECT_TRUE(LookCanCarryItem(b->look));
            }
            EXPECT_FLOAT_EQ(b->popupDuration, 0.7f);
        }
        EXPECT_EQ(withItem, c.expectedWithItem) << c.items;
    }
}

TEST_F(LevelTest, BricksPopUpInCellOrderOverFourSeconds) {
    const int n = 8;
    for (int i = 0; i < n; ++i) level_->SetCell(1, static_cast<uint16_t>(60 * i + 30), 240);
    level_->BuildBricks();
    std::vector<Brick*> bricks = Bricks();
    ASSERT_EQ(static_cast<int>(bricks.size()), n);
    // Among bricks of one layer the newest comes first in the list, so the last cell leads.
    for (int k = 0; k < n; ++k) {
        const Brick* b = bricks[n - 1 - k];
        // Four seconds are shared among the bricks: with 8, brick k starts from 0.5 * k, so the
        // last from 3.5. Each may start up to half a second later, and 0.01 allows for rounding.
        const float base = static_cast<float>(k) * 4.0f / n;
        EXPECT_GE(b->startDelay, base - 0.01f) << k;
        EXPECT_LE(b->startDelay, base + 0.51f) << k;
        EXPECT_FLOAT_EQ(b->popupTimer, 0.7f);
    }
}

TEST_F(LevelTest, DrawShowsForeignLooksAsTheDefaultBrick) {
    level_->SetCell(1000, 10, 10);  // no such look
    level_->SetCell(0xFFFF, 20, 10);
    level_->Draw(255);  // must not index past the 80 prototypes
    // Drawing moves a shared prototype to each cell in turn. Prototype 0 ends at x 20, the second
    // cell, which shows that look 0xFFFF fell back to look 0.
    EXPECT_EQ(level_->prototypes[0].x, static_cast<float>(VirtualToScreenX(20)));
}

TEST_F(LevelTest, LoadsFilesFromTheProgramFolderAndFromChosenPaths) {
    WriteLoose("levels/Mine/first level.lvl", LevelBytes(3, Sequence(26), {{10, 10, 1}, {50, 10, 2}}));
    EXPECT_TRUE(LoadLevelFileAndBuild("levels\\Mine\\first level.lvl"));
    EXPECT_STREQ(gameState.levelTitle.c_str(), "first level");
    EXPECT_EQ(Bricks().size(), 2u);
    EXPECT_TRUE(level_->cells.IsEmpty());  // placements live on only as bricks
    EXPECT_FALSE(diskSourceEnabled);       // restored

    // A file the player chose anywhere loads from where it is; the same path from elsewhere does not.
    const std::string outside = Path("../" + folder_.substr(folder_.rfind('/') + 1) + "-outside.lvl");
    ASSERT_TRUE(WriteBinaryFile(outside, LevelBytes(2, Sequence(16), {{1, 1, 1}})));
    EXPECT_FALSE(LoadLevelFile(outside.c_str()));
    EXPECT_TRUE(LoadLevelFile(outside.c_str(), true));
    // The permission lasts for the one call; left set, later loads would accept such paths too.
    EXPECT_FALSE(absolutePathsAllowed);
    std::remove(outside.c_str());

    EXPECT_FALSE(LoadLevelFile("levels\\Mine\\missing.lvl"));
}

TEST_F(LevelTest, LoadLevelFromMemoryReplacesTheBricks) {
    const std::string bytes = LevelBytes(1, Sequence(15), {{10, 10, 1}});
    // With a null path the level comes from the memory block. It is loaded twice so that bricks
    // kept from the first load would show as 2 instead of 1.
    ASSERT_TRUE(
        LoadLevel(nullptr, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size())));
    ASSERT_TRUE(
        LoadLevel(nullptr, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(Bricks().size(), 1u);
    // 10 bytes end inside the 61-byte header of version 1, so the load fails.
    EXPECT_FALSE(LoadLevel(nullptr, reinterpret_cast<const uint8_t*>(bytes.data()), 10));
}

TEST(LevelFileName, BaseNameWithoutFolderAndExtension) {
    struct Case {
        const char* path;
        const char* expected;
    };
    // Only the last dot of the file name counts, so two.x.lvl gives two.x. Without an extension
    // the output is left untouched, even if a folder has a dot. The long name is cut to 31
    // characters, as the 32-byte buffer also holds the terminator.
    const Case cases[] = {{"levels\\Main\\one.lvl", "one"},
                          {"/home/p/two.x.lvl", "two.x"},
                          {"three.lvl", "three"},
                          {"noext", "keep"},
                          {"levels\\a.b\\noext", "keep"},
                          {"a-very-long-level-file-name-that-does-not-fit.lvl", "a-very-long-level-file-name-tha"}};
    for (const Case& c : cases) {
        char out[32];
        std::strcpy(out, "keep");
        GetFileBaseName(c.path, out, sizeof out);
        EXPECT_STREQ(out, c.expected) << c.path;
    }
}

}  // namespace
