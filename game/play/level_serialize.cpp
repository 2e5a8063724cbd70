#include "game/play/level_serialize.h"

#include <cstring>

#include "engine/core/array.h"
#include "game/play/level.h"
#include "game/play/level_file.h"

uint32_t SerializedLevelSize(const Level& level) {
    return kLevelHeaderSize + kLevelCellSize * static_cast<uint32_t>(level.cells.Count());
}

uint32_t SerializeLevel(const Level& level, uint8_t* buffer) {
    if (buffer == nullptr) return 0;
    // One writer of the format for the editor and the data generator, so the two cannot drift.
    Array<uint8_t> bytes;
    if (!WriteLevelFile(level.name, level.itemCounts, level.cells.Data(), static_cast<uint32_t>(level.cells.Count()),
                        &bytes)) {
        return 0;
    }
    std::memcpy(buffer, bytes.Data(), static_cast<size_t>(bytes.Count()));
    return static_cast<uint32_t>(bytes.Count());
}
