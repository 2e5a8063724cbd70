#pragma once

#include <cstdint>

#include "engine/core/array.h"

// The ".lvl" level file, little-endian and packed:
//   0  u32 magic 0x8143
//   4  i32 format version 0..3 (0 reads like 1)
//   8  u32 total size, 72 + 6 * cells in version 3 (written, not trusted)
//  12  32 bytes level name, zero-padded (may fill all 32 bytes)
//  44  one count byte per power-item kind: 26 in version 3, 16 in version 2, 15 in versions 0 and 1
//  then u16 cell count and the cells, 6 bytes each (x, y, look).
constexpr uint32_t kLevelFileMagic = 0x8143;
constexpr int32_t kLevelFileVersion = 3;
constexpr int kLevelNameSize = 32;
constexpr int kPowerItemKindCount = 26;
constexpr uint32_t kLevelHeaderSize = 72;  // up to the first cell in version 3
constexpr uint32_t kLevelCellSize = 6;

struct LevelCell {
    uint16_t x;
    uint16_t y;     // virtual units, measured from the bottom like the game's screen y
    uint16_t look;  // BrickLook
};
static_assert(sizeof(LevelCell) == 6);

enum class LevelParseStatus : int32_t {
    Ok = 0,
    Truncated = 1,  // the data ends inside the header: not a level file
    BadMagic = 2,
    BadVersion = 3,  // negative or above kLevelFileVersion
    CellsCut = 4,    // the data ends inside the cells: the cells present were read
};

struct LevelFileContents {
    int32_t version = 0;
    char name[kLevelNameSize + 1] = {};  // always terminated
    uint8_t itemCounts[kPowerItemKindCount] = {};
    uint32_t declaredCells = 0;  // the file's cell count
    Array<LevelCell> cells;      // in file order, as many as the data holds
};

// Reads at most size bytes of data. Ok and CellsCut fill out; the other results leave out cleared.
// Item counts of the older versions are moved to the current kind order.
LevelParseStatus ParseLevelFile(const uint8_t* data, uint32_t size, LevelFileContents* out);

// The bytes of a version 3 file holding these values (the level editor's layout).
bool WriteLevelFile(const char* name, const uint8_t* itemCounts, const LevelCell* cells, uint32_t cellCount,
                    Array<uint8_t>* out);
