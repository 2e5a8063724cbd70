#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/play/level_file.h"

// The level sources of data/levels/: readable text that the generator checks and compiles into
// version 3 level files.
//
// legend.txt gives every brick look a two-character code ("rr" red, "#s" silver metal...); a
// level source (campaign/<name>.level) is
//
//     # comments
//     name: First Light
//     items: Points500 1, MultiBall 2
//     grid:
//     <14 rows of 20 cells, two characters a cell, ".." for none; the top row first>
//
// A pair of digits ("01".."99") is a sequence brick: the number is its place in the order the
// player must hit them. Demo.list and Main.list name the level sources of the two packages in
// playing order.
namespace datagen {

constexpr int kLevelColumns = 20;
constexpr int kLevelRows = 14;
constexpr int kLevelCodeWidth = 2;

// Centre of a grid cell on the virtual screen, y from the bottom; row 0 is the bottom row.
constexpr uint16_t LevelCellX(int column) { return static_cast<uint16_t>(81 + 25 * column); }
constexpr uint16_t LevelCellY(int row) { return static_cast<uint16_t>(203 + 14 * row); }

// "PaddleFast", "PaddleSlow" ... "Tractor": the power-item kinds by number, as the sources name them.
extern const char* const kPowerItemKindNames[kPowerItemKindCount];

struct LevelLegend {
    std::map<std::string, int> looks;  // code -> brick look
    std::map<int, std::string> codes;  // brick look -> code
};

// legend.txt: "code look description" a line; "# " starts a comment line. Every look 0..79 but the sequence
// look has exactly one code; codes are two printable characters other than blanks and pairs of
// digits, and ".." stays the empty cell. path is only used in the error text.
bool ParseLevelLegend(const std::string& path, const std::string& text, LevelLegend* out, std::string* error);

struct LevelSource {
    std::string name;
    uint8_t itemCounts[kPowerItemKindCount] = {};
    // looks[row][column], row 0 at the top as the source shows it; -1 for an empty cell.
    std::array<std::array<int, kLevelColumns>, kLevelRows> looks{};
    // The cells as the file holds them: the top row first, left to right, except that the
    // sequence bricks among them come in the order of their numbers (the game numbers them in file
    // order). Bricks pop up in this order.
    std::vector<LevelCell> cells;
};

// Reads and checks one level source. error is "<path>:<line>: reason" for the first fault: an
// unknown or repeated header line, a name the game cannot show as a file name (1 to 31 letters,
// digits, blanks and - ' ! , . &, no blank at either end), an unknown item kind or a count outside
// 0..127, a grid that is not 14 rows of 20 codes, an unknown code, sequence numbers that are not
// 1..n, nothing to clear, more items than bricks that can carry them, doors without a key, or a
// brick that must be cleared and that no ball can reach.
bool ParseLevelSource(const std::string& path, const std::string& text, const LevelLegend& legend, LevelSource* out,
                      std::string* error);

// The version 3 level file of a checked source.
std::vector<uint8_t> CompileLevel(const LevelSource& level);

// Level source names of a package list ("# comment" lines and blank lines skipped); error names
// the line of a name that is not a plain file name or that is listed twice.
bool ParseLevelList(const std::string& path, const std::string& text, std::vector<std::string>* names,
                    std::vector<int>* lines, std::string* error);

}  // namespace datagen
