/*
 * Builds levels in memory and checks SerializeLevel from both sides: its bytes must equal those of
 * WriteLevelFile, and ParseLevelFile must give back the same level. Input that cannot be written
 * must return 0 and leave the buffer alone.
 */
#include "game/play/level_serialize.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/array.h"
#include "game/play/level.h"
#include "game/play/level_file.h"

namespace {

// An editor level of n cells filling the grid row by row, with every item count and look in use.
std::unique_ptr<Level> GridLevel(const std::string& name, int n) {
    // The name is copied without a terminator into a zeroed field, so it must not be longer than
    // that field. The item counts run 127, 126, 125 and so on, so two swapped kinds would show.
    // Cell 0 lands at (81, 203) and cell 279, the last of the full grid, at (556, 385) with look
    // 39.
    auto level = std::make_unique<Level>();
    std::memset(level->name, 0, sizeof level->name);
    std::memcpy(level->name, name.data(), name.size());
    for (int k = 0; k < kPowerItemKindCount; ++k) level->itemCounts[k] = static_cast<uint8_t>(127 - k);
    for (int i = 0; i < n; ++i) {
        level->SetCell(static_cast<uint16_t>(i % 80), static_cast<uint16_t>(81 + 25 * (i % 20)),
                       static_cast<uint16_t>(203 + 14 * (i / 20)));
    }
    return level;
}

TEST(SerializeLevel, WritesWhatTheFileWriterWritesAndReadsBack) {
    struct Case {
        std::string name;
        int cells;
    };
    const Case cases[] = {
        {"", 0}, {"Three", 3}, {"A name that fills all 32 bytes!!", 280},  // the full grid: 72 + 1680 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Level> level = GridLevel(c.name, c.cells);
        const uint32_t expectedSize = 72u + 6u * static_cast<uint32_t>(c.cells);
        ASSERT_EQ(SerializedLevelSize(*level), expectedSize);
        // The filler byte shows both a write past the end and a byte inside that was left unset,
        // which would then differ from the file writer's output.
        std::vector<uint8_t> buffer(expectedSize + 8, 0xEE);
        ASSERT_EQ(SerializeLevel(*level, buffer.data()), expectedSize);
        EXPECT_EQ(buffer[expectedSize], 0xEE) << "wrote past its size";

        // The data generator writes the campaign's files with WriteLevelFile: the same bytes.
        Array<uint8_t> written;
        ASSERT_TRUE(WriteLevelFile(c.name.c_str(), level->itemCounts, level->cells.Data(),
                                   static_cast<uint32_t>(level->cells.Count()), &written));
        ASSERT_EQ(static_cast<uint32_t>(written.Count()), expectedSize);
        EXPECT_EQ(std::memcmp(written.Data(), buffer.data(), expectedSize), 0);

        LevelFileContents contents;
        ASSERT_EQ(ParseLevelFile(buffer.data(), expectedSize, &contents), LevelParseStatus::Ok);
        EXPECT_EQ(contents.version, 3);
        EXPECT_EQ(contents.name, c.name);
        EXPECT_EQ(std::memcmp(contents.itemCounts, level->itemCounts, kPowerItemKindCount), 0);
        ASSERT_EQ(contents.cells.Count(), c.cells);
        for (int i = 0; i < c.cells; ++i) {
            EXPECT_EQ(contents.cells[i].x, level->cells[i].x);
            EXPECT_EQ(contents.cells[i].y, level->cells[i].y);
            EXPECT_EQ(contents.cells[i].look, level->cells[i].look);
        }
    }
}

TEST(SerializeLevel, RefusesWhatTheFileCannotHold) {
    const std::unique_ptr<Level> level = GridLevel("Big", 0);
    // 65536 cells are one more than a u16 can count; cut to 16 bits the count would read 0.
    for (int i = 0; i < 0x10000; ++i) level->cells.Add(LevelCell{1, 1, 1});  // beyond a u16 count
    // The buffer has room for all the cells, so the refusal comes from the count and not from lack
    // of space.
    std::vector<uint8_t> buffer(SerializedLevelSize(*level), 0xEE);
    EXPECT_EQ(SerializeLevel(*level, buffer.data()), 0u);
    // The check has to come before the first byte is written.
    EXPECT_EQ(buffer[0], 0xEE);
    EXPECT_EQ(SerializeLevel(*GridLevel("Any", 1), nullptr), 0u);
}

}  // namespace
