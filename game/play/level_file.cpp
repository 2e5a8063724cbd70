/*
 * Converts a level between its file bytes and its fields in memory. Parsing clears the result,
 * checks magic and version, then works out from the version where the item counts end and the
 * cells begin. Writing sizes the whole buffer first, zeroes it and fills in the fields at fixed
 * offsets. Both directions handle numbers byte by byte, so the host's byte order and alignment
 * don't matter.
 */
#include "game/play/level_file.h"

#include <cstring>

namespace {

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
void PutU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr uint32_t kItemCountsOffset = 44;

// Kind numbers of the four counts that version 2 kept at positions 12..15.
constexpr int kPoints100 = 12, kPoints200 = 13, kPoints500 = 14, kZapper = 15;

void Reset(LevelFileContents* out) {
    out->version = 0;
    std::memset(out->name, 0, sizeof out->name);
    std::memset(out->itemCounts, 0, sizeof out->itemCounts);
    out->declaredCells = 0;
    out->cells.Free();
    out->cells.SetGrowBy(16);
}

}  // namespace

LevelParseStatus ParseLevelFile(const uint8_t* data, uint32_t size, LevelFileContents* out) {
    if (out == nullptr) return LevelParseStatus::Truncated;
    Reset(out);
    if (data == nullptr || size < 8) return LevelParseStatus::Truncated;
    if (ReadU32(data) != kLevelFileMagic) return LevelParseStatus::BadMagic;
    const int32_t version = static_cast<int32_t>(ReadU32(data + 4));
    if (version < 0 || version > kLevelFileVersion) return LevelParseStatus::BadVersion;

    // The count block's length moves everything after it: version 2 has its cell count at 44 + 16
    // = 60 and its first cell at 62, version 3 at 70 and 72.
    const uint32_t itemBytes = version >= 3 ? 26 : version == 2 ? 16 : 15;
    const uint32_t countOffset = kItemCountsOffset + itemBytes;
    if (size < countOffset + 2) return LevelParseStatus::Truncated;

    out->version = version;
    std::memcpy(out->name, data + 12, kLevelNameSize);
    out->name[kLevelNameSize] = '\0';
    const uint8_t* items = data + kItemCountsOffset;
    if (version >= 3) {
        std::memcpy(out->itemCounts, items, 26);
    } else if (version == 2) {
        // Version 2 kept the zapper ahead of the three point kinds, so positions 12 to 15 are
        // reordered. Kinds 16 and up keep the zeros from Reset.
        std::memcpy(out->itemCounts, items, 12);
        out->itemCounts[kZapper] = items[12];
        out->itemCounts[kPoints100] = items[13];
        out->itemCounts[kPoints200] = items[14];
        out->itemCounts[kPoints500] = items[15];
    } else {
        std::memcpy(out->itemCounts, items, 15);
    }

    out->declaredCells = ReadU16(data + countOffset);
    const uint32_t cellBytes = size - (countOffset + 2);
    const uint32_t present = cellBytes / kLevelCellSize;
    // The smaller count wins, so a wrong declared count never reads past the data. With 8 bytes
    // left and 3 cells declared, 1 cell is taken and the result is CellsCut.
    const uint32_t taken = present < out->declaredCells ? present : out->declaredCells;
    if (taken > 0 && !out->cells.SetCapacity(static_cast<int>(taken), false)) {
        // The name and counts are already filled in here, so they are cleared again.
        Reset(out);
        return LevelParseStatus::Truncated;
    }
    const uint8_t* cell = data + countOffset + 2;
    for (uint32_t i = 0; i < taken; ++i, cell += kLevelCellSize) {
        out->cells.Add(LevelCell{ReadU16(cell), ReadU16(cell + 2), ReadU16(cell + 4)});
    }
    return taken < out->declaredCells ? LevelParseStatus::CellsCut : LevelParseStatus::Ok;
}

bool WriteLevelFile(const char* name, const uint8_t* itemCounts, const LevelCell* cells, uint32_t cellCount,
                    Array<uint8_t>* out) {
    // The cell count is stored in 16 bits. This limit also keeps the total at 393282 bytes or
    // less, which fits the int cast below.
    if (out == nullptr || cellCount > 0xFFFF || (cellCount > 0 && cells == nullptr)) return false;
    const uint32_t total = kLevelHeaderSize + kLevelCellSize * cellCount;
    if (!out->SetSize(static_cast<int>(total), false)) return false;
    uint8_t* p = out->Data();
    std::memset(p, 0, total);
    PutU32(p, kLevelFileMagic);
    PutU32(p + 4, kLevelFileVersion);
    PutU32(p + 8, total);
    // A name of 32 or more characters fills the field with no terminator; the parser adds its own.
    if (name != nullptr) std::memcpy(p + 12, name, strnlen(name, kLevelNameSize));
    if (itemCounts != nullptr) std::memcpy(p + kItemCountsOffset, itemCounts, kPowerItemKindCount);
    PutU16(p + 70, static_cast<uint16_t>(cellCount));
    for (uint32_t i = 0; i < cellCount; ++i) {
        uint8_t* c = p + kLevelHeaderSize + i * kLevelCellSize;
        PutU16(c, cells[i].x);
        PutU16(c + 2, cells[i].y);
        PutU16(c + 4, cells[i].look);
    }
    return true;
}
