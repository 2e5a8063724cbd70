#pragma once

#include <cstdint>

class Level;

// The bytes of a level as the editor saves it: a version 3 level file (see level_file.h) holding the
// level's name, item counts and cells in their order. buffer must hold SerializedLevelSize(level)
// bytes. Returns that size, or 0 when the level cannot be written (more cells than the file's
// 16-bit count can say) and nothing was written.
uint32_t SerializeLevel(const Level& level, uint8_t* buffer);

// 72 + 6 x cells.
uint32_t SerializedLevelSize(const Level& level);
