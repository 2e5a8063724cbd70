// Parses arbitrary bytes as a level file. Whatever the bytes, the parser reads only what it was
// given, keeps at most the cells the data holds, and a file it accepts writes back as version 3
// and parses again to the same placements.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/play/level_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFFFFFFu) return 0;
    LevelFileContents contents;
    const LevelParseStatus status = ParseLevelFile(data, static_cast<uint32_t>(size), &contents);
    if (status != LevelParseStatus::Ok && status != LevelParseStatus::CellsCut) {
        if (!contents.cells.IsEmpty()) std::abort();
        return 0;
    }
    if (contents.name[kLevelNameSize] != '\0') std::abort();
    const uint32_t cells = static_cast<uint32_t>(contents.cells.Count());
    if (cells > contents.declaredCells || cells * kLevelCellSize > size) std::abort();

    Array<uint8_t> written;
    if (!WriteLevelFile(contents.name, contents.itemCounts, contents.cells.Data(), cells, &written)) std::abort();
    LevelFileContents again;
    if (ParseLevelFile(written.Data(), static_cast<uint32_t>(written.Count()), &again) != LevelParseStatus::Ok) {
        std::abort();
    }
    if (again.cells.Count() != contents.cells.Count() ||
        (cells > 0 && std::memcmp(again.cells.Data(), contents.cells.Data(), cells * sizeof(LevelCell)) != 0) ||
        std::memcmp(again.itemCounts, contents.itemCounts, sizeof again.itemCounts) != 0) {
        std::abort();
    }
    return 0;
}
