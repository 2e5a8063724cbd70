/*
 * Turns the text of legends, package lists and level sources into checked data, and checked levels
 * into file bytes. A level source goes through header lines up to "grid:", 14 rows of codes looked
 * up in a legend parsed beforehand, checks on the level as a whole, and last the listing of its
 * cells for the compiler. Among those checks is a rough play-through that alternates between
 * flooding the space a ball can reach and hitting what borders it. The parsers stop at the first
 * fault, and what they have filled in by then is incomplete. Rows count from 0 at the top, and are
 * turned over only when cell positions are computed.
 */
#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>

#include "engine/core/array.h"
#include "game/world/brick_looks.h"
#include "tools/datagen/levels.h"

namespace datagen {

// The position in this table is the kind's number, which ParseItems uses as the index into
// itemCounts: "MultiBall" is 8 and "Points500" is 14. Moving a name would file its counts under
// another kind.
const char* const kPowerItemKindNames[kPowerItemKindCount] = {
    "PaddleFast",  "PaddleSlow", "BallFast", "BallSlow",     "RedEnergy", "BlueEnergy", "PaddleBig",
    "PaddleSmall", "MultiBall",  "MadBall",  "ElectricBall", "Auto",      "Points100",  "Points200",
    "Points500",   "Zapper",     "Gluon",    "Laser",        "Emerald",   "Topaz",      "Ruby",
    "Tnt",         "Prediction", "Random",   "Cannon",       "Tractor"};

namespace {

constexpr int kMaxItemCount = 127;
constexpr size_t kMaxNameLength = 31;  // the shown title is the file's name, kept in 32 bytes

// Every '\r' is dropped, so both kinds of line end read alike. Empty lines are kept, which is what
// lets callers use index + 1 as the line number: "a\r\n\r\nb" gives "a", "" and "b". A final line
// without '\n' still counts.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Text made only of blanks comes out empty, which the callers take as a blank line.
std::string Trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return text.substr(begin, end - begin);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The result is false in every case, so a parser can report and leave in one statement: return
// Fault(...).
bool Fault(std::string* error, const std::string& path, int line, const std::string& reason) {
    *error = path + ":" + std::to_string(line) + ": " + reason;
    return false;
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || std::strchr(" -'!,.&", c) != nullptr;
}

// Takes brick looks only: the -1 of an empty cell would pass the first test, so callers must skip
// empty cells before asking.
bool CanCarryItem(int look) {
    return look <= 20 || (look >= 32 && look <= 45) || (look >= 53 && look <= 55) || (look >= 60 && look <= 63) ||
           (look >= 70 && look <= 75);
}

// Messages count rows and columns from 1, the code from 0.
std::string CellName(int row, int column) {
    return "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1);
}

// The level in the large, as a ball sees it: what each cell is, what has been cleared, and what
// the ball has hit so far. Ghosts let balls through half the time and break like bricks the other
// half.
enum class ReachCell { Empty, Brick, Sequence, DoorA, DoorB, Key, SwitchA, SwitchB, Wall, PassableBrick };
// State of the play-through. ClassifyCells must fill cells before anything reads them, and they
// stay fixed afterwards; the other fields only move forward, which is what makes the rounds in
// FindUnreachableBrick come to an end.
struct Reach {
    ReachCell cells[kLevelRows][kLevelColumns];
    bool cleared[kLevelRows][kLevelColumns] = {};
    // The number a sequence brick must have to break next.
    int nextRank = 1;
    // keyHit opens DoorB and makes DoorA breakable; closedSwitchHit opens SwitchB. Neither is ever
    // reset.
    bool keyHit = false, closedSwitchHit = false;

    // For a given cell the answer can turn from false to true but never back: DoorA and SwitchA
    // stay passable after a key or switch is hit, since a ball may go through before that.
    bool Passable(int r, int c) const {
        if (cleared[r][c]) return true;
        switch (cells[r][c]) {
            case ReachCell::Empty:
            case ReachCell::DoorA:  // open until a key is hit
            case ReachCell::SwitchA:
            case ReachCell::PassableBrick: return true;
            case ReachCell::DoorB: return keyHit;
            case ReachCell::SwitchB: return closedSwitchHit;
            // Bricks and sequence bricks block until they are cleared. Keys and walls block for
            // good, because HitTouchedCells never clears them.
            default: return false;
        }
    }
};
using OpenSpace = bool[kLevelRows][kLevelColumns];

// Reduces each look to what matters for a ball's way through the grid.
void ClassifyCells(const LevelSource& level, Reach* reach) {
    for (int r = 0; r < kLevelRows; ++r) {
        for (int c = 0; c < kLevelColumns; ++c) {
            const int look = level.looks[r][c];
            ReachCell& cell = reach->cells[r][c];
            if (look < 0) {
                cell = ReachCell::Empty;
                continue;
            }
            const BrickKind kind = GetBrickLookInfo(static_cast<BrickLook>(look)).kind;
            switch (kind) {
                case BrickKind::Sequence: cell = ReachCell::Sequence; break;
                case BrickKind::DoorA: cell = ReachCell::DoorA; break;
                case BrickKind::DoorB: cell = ReachCell::DoorB; break;
                case BrickKind::Key: cell = ReachCell::Key; break;
                case BrickKind::SwitchA: cell = ReachCell::SwitchA; break;
                case BrickKind::SwitchB: cell = ReachCell::SwitchB; break;
                case BrickKind::Ghost: cell = ReachCell::PassableBrick; break;
                // Every kind without a case of its own is solid: it can be broken if winning
                // requires it to be cleared, and otherwise stands as a wall that never opens.
                default: cell = MustBeClearedToWin(kind) ? ReachCell::Brick : ReachCell::Wall;
            }
        }
    }
}

// The space the ball moves in, flooded from below the grid (the bottom row is row 13 here).
void FloodOpenSpace(const Reach& reach, OpenSpace& open) {
    std::vector<std::pair<int, int>> stack;
    // The ball can come up under any column, so each passable cell of the bottom row is a starting
    // point.
    for (int c = 0; c < kLevelColumns; ++c) {
        if (reach.Passable(kLevelRows - 1, c)) stack.push_back({kLevelRows - 1, c});
    }
    while (!stack.empty()) {
        const auto [r, c] = stack.back();
        stack.pop_back();
        // Several neighbours can push the same cell before it is popped, so it is tested again
        // here.
        if (open[r][c]) continue;
        open[r][c] = true;
        // The first two steps are down and up, the last two right and left.
        const int dr[] = {1, -1, 0, 0}, dc[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            const int nr = r + dr[k], nc = c + dc[k];
            if (nr < 0 || nr >= kLevelRows || nc < 0 || nc >= kLevelColumns || open[nr][nc] ||
                !reach.Passable(nr, nc)) {
                continue;
            }
            // A ball is taller than a row: it moves sideways only where the row above or the
            // row below is free as well (below the bottom row lies the open field).
            const bool sideways = dc[k] != 0;
            // Both columns must be free in the same neighbouring row. Going from row 5, column 3
            // to column 4 needs columns 3 and 4 passable in row 4, or both in row 6; one free cell
            // above and another below do not help. The bottom row is exempt, having the field
            // beneath it.
            if (sideways && r != kLevelRows - 1 && !(r > 0 && reach.Passable(r - 1, c) && reach.Passable(r - 1, nc)) &&
                !(r + 1 < kLevelRows && reach.Passable(r + 1, c) && reach.Passable(r + 1, nc))) {
                continue;
            }
            stack.push_back({nr, nc});
        }
    }
}

// Hits everything that borders the open space, in reading order; true when anything changed.
bool HitTouchedCells(const OpenSpace& open, const std::vector<int>& sequenceRank, Reach* reach) {
    // The bottom row is always within reach from the field below. An open cell counts as touched
    // itself, so passable bricks and open doors that the ball moves through are hit too.
    auto touched = [&](int r, int c) {
        if (r == kLevelRows - 1 || open[r][c]) return true;
        return (r > 0 && open[r - 1][c]) || (r + 1 < kLevelRows && open[r + 1][c]) || (c > 0 && open[r][c - 1]) ||
               (c + 1 < kLevelColumns && open[r][c + 1]);
    };
    bool changed = false;
    for (int r = 0; r < kLevelRows; ++r) {
        for (int c = 0; c < kLevelColumns; ++c) {
            // A reference into reach, so that the cases below mark the cell itself.
            bool& cleared = reach->cleared[r][c];
            if (cleared || !touched(r, c)) continue;
            switch (reach->cells[r][c]) {
                case ReachCell::Key:
                    // A key is never cleared, so only the first hit may count as a change;
                    // otherwise the caller's loop would not end.
                    if (!reach->keyHit) reach->keyHit = changed = true;
                    break;
                case ReachCell::SwitchB:
                    if (!reach->closedSwitchHit) reach->closedSwitchHit = changed = true;
                    break;
                case ReachCell::Brick:
                case ReachCell::PassableBrick:
                // DoorB breaks whether or not a key was hit: until then it is solid, and so
                // something a ball can break.
                case ReachCell::DoorB: cleared = changed = true; break;
                case ReachCell::DoorA:  // solid, so breakable, only after a key hit
                    if (reach->keyHit) cleared = changed = true;
                    break;
                case ReachCell::Sequence:
                    // nextRank moves on within the pass, so with 01 left of 02 in a row and both
                    // touched, both break now. With 02 on the left it has already been passed over
                    // and waits for the next round.
                    if (sequenceRank[r * kLevelColumns + c] == reach->nextRank) {
                        cleared = changed = true;
                        ++reach->nextRank;
                    }
                    break;
                default: break;
            }
        }
    }
    return changed;
}

// Plays the level through in the large: which bricks that must be cleared a ball can get at. A
// ball comes from below the grid and moves through empty cells, cleared ones, open doors and open
// switches; it fits through a gap one cell wide, but not along a passage one row high. It can hit
// whatever borders that space. Doors open and close with any key hit, switches
// with any hit on a closed switch, and sequence bricks break only in their order. Returns the
// first brick it never gets at, in reading order (row -1 when it gets at all of them).
void FindUnreachableBrick(const LevelSource& level, const std::vector<int>& sequenceRank, int* badRow, int* badColumn) {
    Reach reach;
    ClassifyCells(level, &reach);
    // Each round floods with what the rounds before have opened, then hits what borders that
    // space; the first round that changes nothing ends the loop. A change clears a cell for good
    // or sets one of two flags, so 280 cells allow at most 283 rounds.
    for (bool changed = true; changed;) {
        // Starts all false in every round, because FloodOpenSpace takes true as already visited.
        OpenSpace open = {};
        FloodOpenSpace(reach, open);
        changed = HitTouchedCells(open, sequenceRank, &reach);
    }
    *badRow = -1;
    // The break below leaves only the inner loop; the test of badRow here ends the outer one, so
    // the first brick found is kept. badColumn is written only together with it.
    for (int r = 0; r < kLevelRows && *badRow < 0; ++r) {
        for (int c = 0; c < kLevelColumns; ++c) {
            const int look = level.looks[r][c];
            if (look >= 0 && MustBeClearedToWin(GetBrickLookInfo(static_cast<BrickLook>(look)).kind) &&
                !reach.cleared[r][c]) {
                *badRow = r;
                *badColumn = c;
                break;
            }
        }
    }
}

// "Points500 1, MultiBall 2" sets counts[14] to 1 and counts[8] to 2. An empty list is valid and
// leaves the counts alone. seen belongs to the caller and outlives the call, so a kind repeated on
// a second "items:" line is caught as well.
bool ParseItems(const std::string& list, uint8_t* counts, std::set<int>* seen, std::string* reason) {
    std::stringstream entries(list);
    std::string entry;
    while (std::getline(entries, entry, ',')) {
        std::stringstream words(entry);
        std::string kindName, countText, extra;
        words >> kindName >> countText;
        // Reached by two commas in a row; a comma at the very end of the list yields no further
        // entry.
        if (kindName.empty()) {
            *reason = "an empty item entry";
            return false;
        }
        if (words >> extra) {
            *reason = "\"" + Trim(entry) + "\" is not \"<kind> <count>\"";
            return false;
        }
        const auto kind = std::find_if(std::begin(kPowerItemKindNames), std::end(kPowerItemKindNames),
                                       [&](const char* name) { return kindName == name; });
        if (kind == std::end(kPowerItemKindNames)) {
            *reason = "unknown item kind \"" + kindName + "\"";
            return false;
        }
        const int index = static_cast<int>(kind - std::begin(kPowerItemKindNames));
        // The tests run in this order so that stoi sees one to three digits and can neither throw
        // nor overflow.
        if (countText.empty() || countText.size() > 3 || !std::all_of(countText.begin(), countText.end(), IsDigit) ||
            std::stoi(countText) > kMaxItemCount) {
            *reason = "the count of " + kindName + " must be 0 to " + std::to_string(kMaxItemCount);
            return false;
        }
        if (!seen->insert(index).second) {
            *reason = kindName + " is counted twice";
            return false;
        }
        counts[index] = static_cast<uint8_t>(std::stoi(countText));
    }
    return true;
}

}  // namespace

// Fills looks and codes together, one entry in each per line, so that they stay each other's
// inverse. Words after the look are description and are not read.
bool ParseLevelLegend(const std::string& path, const std::string& text, LevelLegend* out, std::string* error) {
    *out = LevelLegend();
    const std::vector<std::string> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int line = static_cast<int>(i + 1);
        const std::string content = Trim(lines[i]);
        // "#" followed by a blank starts a comment; "#" and a letter is a metal brick's code.
        if (content.empty() || content == "#" || content.rfind("# ", 0) == 0) continue;
        std::stringstream words(content);
        std::string code, lookText;
        words >> code >> lookText;
        // The length is tested first, since the digit test reads both characters. A pair of digits
        // would be taken for a sequence number in a grid, and ".." for an empty cell.
        if (code.size() != kLevelCodeWidth || code == ".." || (IsDigit(code[0]) && IsDigit(code[1]))) {
            return Fault(error, path, line, "\"" + code + "\" cannot be a brick code");
        }
        // At most two digits reach stoi, so the value is 99 or less before it is compared with the
        // number of looks.
        if (lookText.empty() || lookText.size() > 2 || !std::all_of(lookText.begin(), lookText.end(), IsDigit) ||
            std::stoi(lookText) >= static_cast<int>(kBrickLookCount)) {
            return Fault(error, path, line, "the code \"" + code + "\" needs a brick look from 0 to 79");
        }
        const int look = std::stoi(lookText);
        if (look == static_cast<int>(kSequenceLook)) {
            return Fault(error, path, line, "sequence bricks are written as their numbers, 01 to 99");
        }
        // emplace leaves an existing entry as it is and reports false, which is how a repeated
        // code shows; the next test finds a repeated look the same way.
        if (!out->looks.emplace(code, look).second) {
            return Fault(error, path, line, "the code \"" + code + "\" is given twice");
        }
        if (!out->codes.emplace(look, code).second) {
            return Fault(error, path, line, "look " + lookText + " already has the code \"" + out->codes[look] + "\"");
        }
    }
    // Only the whole text can show that a look is missing, so this comes last and the error names
    // the file without a line.
    for (int look = 0; look < static_cast<int>(kBrickLookCount); ++look) {
        if (look != static_cast<int>(kSequenceLook) && out->codes.count(look) == 0) {
            *error = path + ": look " + std::to_string(look) + " has no code";
            return false;
        }
    }
    return true;
}

// What play needs of the level as a whole: a brick to clear, a brick to carry each item, a key for
// doors, and every brick that must be cleared within a ball's reach. gridLine is the line of
// "grid:", for the faults.
bool CheckWholeLevel(const LevelSource& level, const std::vector<int>& sequenceRank, const std::string& path,
                     int gridLine, std::string* error) {
    int toClear = 0, carriers = 0, items = 0;
    // doorA serves only to choose the message: without a key a DoorA stays open, while a DoorB
    // stays closed.
    bool doorA = false, doors = false, key = false;
    for (int row = 0; row < kLevelRows; ++row) {
        for (int column = 0; column < kLevelColumns; ++column) {
            const int look = level.looks[row][column];
            if (look < 0) continue;
            const BrickKind kind = GetBrickLookInfo(static_cast<BrickLook>(look)).kind;
            toClear += MustBeClearedToWin(kind) ? 1 : 0;
            carriers += CanCarryItem(look) ? 1 : 0;
            doorA = doorA || kind == BrickKind::DoorA;
            doors = doors || kind == BrickKind::DoorA || kind == BrickKind::DoorB;
            key = key || kind == BrickKind::Key;
        }
    }
    for (uint8_t count : level.itemCounts) items += count;
    if (toClear == 0) return Fault(error, path, gridLine, "the level has no brick that must be cleared");
    // Each item needs a brick of its own: 3 items on 3 carriers pass, 4 do not.
    if (items > carriers) {
        return Fault(error, path, gridLine,
                     std::to_string(items) + " items but only " + std::to_string(carriers) +
                         " bricks that can carry one: the rest would be lost");
    }
    if (doors && !key) {
        return Fault(error, path, gridLine,
                     doorA ? "the level has doors that only a key can close, and no key"
                           : "the level has doors and no key to open them");
    }
    // Runs after the plain counts, so a missing key is reported as such and not as a brick out of
    // reach.
    int badRow = -1, badColumn = -1;
    FindUnreachableBrick(level, sequenceRank, &badRow, &badColumn);
    if (badRow >= 0) {
        return Fault(error, path, gridLine + 1 + badRow,
                     "no ball can reach the brick at " + CellName(badRow, badColumn) + ", and it must be cleared");
    }
    return true;
}

// The cells in reading order, the sequence bricks among them in the order of their numbers.
void ListCells(const std::map<int, std::pair<int, int>>& sequenceCells, LevelSource* out) {
    // Places in out->cells that hold sequence bricks, in reading order. The second loop hands
    // these places out again by number: for 02, rr, 01 they are 0 and 2, and 01 moves to place 0
    // and 02 to place 2, with rr untouched between them.
    std::vector<size_t> sequenceSlots;
    for (int row = 0; row < kLevelRows; ++row) {
        for (int column = 0; column < kLevelColumns; ++column) {
            const int look = out->looks[row][column];
            if (look < 0) continue;
            if (look == static_cast<int>(kSequenceLook)) sequenceSlots.push_back(out->cells.size());
            // LevelCellY counts rows from the bottom, so the source's top row becomes row 13 with
            // y = 203 + 14 * 13 = 385.
            out->cells.push_back(
                LevelCell{LevelCellX(column), LevelCellY(kLevelRows - 1 - row), static_cast<uint16_t>(look)});
        }
    }
    size_t slot = 0;
    // The map runs through the numbers in ascending order. It has one entry for each sequence look
    // in the grid, so slot stays within sequenceSlots. All these cells share one look, so only the
    // position needs replacing.
    for (const auto& [number, place] : sequenceCells) {
        LevelCell& cell = out->cells[sequenceSlots[slot++]];
        cell.x = LevelCellX(place.second);
        cell.y = LevelCellY(kLevelRows - 1 - place.first);
    }
}

bool ParseLevelSource(const std::string& path, const std::string& text, const LevelLegend& legend, LevelSource* out,
                      std::string* error) {
    *out = LevelSource();
    // The default of 0 would be a brick look; -1 marks a cell as empty until a code fills it.
    for (auto& row : out->looks) row.fill(-1);
    const std::vector<std::string> lines = SplitLines(text);
    bool haveName = false, haveGrid = false;
    int gridLine = 0;
    std::set<int> countedKinds;
    // 0 stands for a cell without a number and never matches nextRank, which starts at 1.
    std::vector<int> sequenceRank(kLevelRows * kLevelColumns, 0);
    std::map<int, std::pair<int, int>> sequenceCells;  // number -> (row, column)

    size_t i = 0;
    for (; i < lines.size(); ++i) {
        const int line = static_cast<int>(i + 1);
        const std::string content = Trim(lines[i]);
        // Any '#' starts a comment here, unlike in the legend. Grid rows do not pass through this
        // loop, so a row that begins with a metal brick's code is still read as bricks.
        if (content.empty() || content[0] == '#') continue;
        const size_t colon = content.find(':');
        const std::string key = colon == std::string::npos ? content : content.substr(0, colon);
        const std::string value = colon == std::string::npos ? std::string() : Trim(content.substr(colon + 1));
        if (key == "name") {
            if (haveName) return Fault(error, path, line, "a second name");
            // The value is already trimmed, so blanks can only stand inside the name. It becomes a
            // file name, and Windows drops a dot at the end of one.
            if (value.empty() || value.size() > kMaxNameLength ||
                !std::all_of(value.begin(), value.end(), IsNameCharacter) || value.back() == '.') {
                return Fault(error, path, line,
                             "the name must be 1 to 31 letters, digits, blanks and - ' ! , . & (not ending in '.')");
            }
            out->name = value;
            haveName = true;
        } else if (key == "items") {
            std::string reason;
            if (!ParseItems(value, out->itemCounts, &countedKinds, &reason)) return Fault(error, path, line, reason);
        } else if (key == "grid" && colon != std::string::npos && value.empty()) {
            haveGrid = true;
            gridLine = line;
            // The break skips the loop's own increment, so this steps past "grid:" to the first
            // row.
            ++i;
            break;
        } else {
            return Fault(error, path, line, "expected \"name:\", \"items:\" or \"grid:\", not \"" + content + "\"");
        }
    }
    // No line is at fault for something absent, so the first one is named.
    if (!haveName) return Fault(error, path, 1, "the level has no name");
    if (!haveGrid) return Fault(error, path, static_cast<int>(lines.size()), "the level has no \"grid:\"");

    // The grid: exactly 14 rows; blank lines after them are fine, anything else is not.
    for (int row = 0; row < kLevelRows; ++row, ++i) {
        const int line = static_cast<int>(i + 1);
        if (i >= lines.size()) {
            return Fault(error, path, gridLine + row + 1,
                         "the grid has " + std::to_string(row) + " rows; it needs " + std::to_string(kLevelRows));
        }
        // Only blanks at the end are forgiven. Cells are found by position, so blanks in front
        // stay and make the row too long.
        std::string cells = lines[i];
        while (!cells.empty() && (cells.back() == ' ' || cells.back() == '\t')) cells.pop_back();
        if (cells.size() != kLevelColumns * kLevelCodeWidth) {
            return Fault(error, path, line,
                         "a grid row is " + std::to_string(kLevelColumns) + " cells of two characters, not " +
                             std::to_string(cells.size()) + " characters");
        }
        for (int column = 0; column < kLevelColumns; ++column) {
            // Column 3 is characters 6 and 7 of the row.
            const std::string code = cells.substr(static_cast<size_t>(column * kLevelCodeWidth), kLevelCodeWidth);
            if (code == "..") continue;
            if (IsDigit(code[0]) && IsDigit(code[1])) {
                const int number = std::stoi(code);
                // The test for 0 comes first, so 00 is never entered; emplace then refuses a
                // number that is already placed.
                if (number == 0 || !sequenceCells.emplace(number, std::make_pair(row, column)).second) {
                    return Fault(error, path, line, "the sequence number " + code + " is 00 or used twice");
                }
                out->looks[row][column] = static_cast<int>(kSequenceLook);
                sequenceRank[row * kLevelColumns + column] = number;
                continue;
            }
            const auto found = legend.looks.find(code);
            if (found == legend.looks.end()) {
                return Fault(error, path, line,
                             "unknown brick code \"" + code + "\" in column " + std::to_string(column + 1));
            }
            out->looks[row][column] = found->second;
        }
    }
    for (; i < lines.size(); ++i) {
        if (!Trim(lines[i]).empty()) {
            return Fault(error, path, static_cast<int>(i + 1),
                         "the grid has more than " + std::to_string(kLevelRows) + " rows");
        }
    }
    // The numbers are distinct and at least 1, so they run without gaps exactly when the greatest
    // equals their count: 01, 02, 04 has greatest 4 but count 3.
    if (!sequenceCells.empty() && sequenceCells.rbegin()->first != static_cast<int>(sequenceCells.size())) {
        return Fault(
            error, path, gridLine,
            "the sequence numbers must run from 01 to " + std::to_string(sequenceCells.size()) + " without gaps");
    }

    // Needs the complete grid and gapless sequence numbers, as the play-through waits for each
    // number in turn. The cells are listed only once the level has passed.
    if (!CheckWholeLevel(*out, sequenceRank, path, gridLine, error)) return false;
    ListCells(sequenceCells, out);
    return true;
}

std::vector<uint8_t> CompileLevel(const LevelSource& level) {
    Array<uint8_t> bytes;
    if (!WriteLevelFile(level.name.c_str(), level.itemCounts, level.cells.data(),
                        static_cast<uint32_t>(level.cells.size()), &bytes)) {
        // An empty result means that WriteLevelFile failed.
        return {};
    }
    return std::vector<uint8_t>(bytes.Data(), bytes.Data() + bytes.Count());
}

// names and lines run in parallel: lines[i] is where names[i] stands, which lets the caller point
// at it in faults found later.
bool ParseLevelList(const std::string& path, const std::string& text, std::vector<std::string>* names,
                    std::vector<int>* lines, std::string* error) {
    names->clear();
    lines->clear();
    std::set<std::string> seen;
    const std::vector<std::string> all = SplitLines(text);
    for (size_t i = 0; i < all.size(); ++i) {
        const int line = static_cast<int>(i + 1);
        const std::string name = Trim(all[i]);
        if (name.empty() || name[0] == '#') continue;
        const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
            // With neither dots nor slashes a name cannot lead out of the folder it is joined to,
            // and without capitals no two names differ only in case.
            return (c >= 'a' && c <= 'z') || IsDigit(c) || c == '-' || c == '_';
        });
        if (!plain) return Fault(error, path, line, "\"" + name + "\" is not a level source name (a-z, 0-9, - and _)");
        if (!seen.insert(name).second) return Fault(error, path, line, "\"" + name + "\" is listed twice");
        names->push_back(name);
        lines->push_back(line);
    }
    // A list of nothing but comments and blank lines is a fault, with no single line to name.
    if (names->empty()) {
        *error = path + ": the list names no level";
        return false;
    }
    return true;
}

}  // namespace datagen
