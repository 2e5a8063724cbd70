/*
 * Turns a level file image into cell placements and those into live bricks. Parse fills the cells
 * and item counts, BuildBricks makes a brick for each cell and deals the items at random, and
 * BuildAndForget then empties the level. The loaders at the end chain these steps: LoadLevelFile
 * reads and parses, LoadLevelFileAndBuild adds the title and the removal of old bricks, and
 * LoadLevel chooses between an image in memory and a file of the current package. They share
 * currentLevel and return false while it is null. Old bricks have to go before BuildBricks, which
 * deals items to any fitting brick in the object list.
 */
#include "game/play/level.h"

#include <cstring>
#include <new>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/files/file_system.h"
#include "engine/system/message_box.h"
#include "engine/ui/language_table.h"
#include "game/base/front_end.h"
#include "game/base/game_state.h"
#include "game/base/level_package.h"
#include "game/base/virtual_screen.h"
#include "game/play/hints.h"
#include "game/play/new_ball.h"
#include "game/play/program.h"
#include "game/world/text_names.h"

Level* currentLevel = nullptr;

namespace {

void ShowLevelError(int text) {
    sys::ShowMessageBox(MainWindow(), languageTable.GetText(text), languageTable.GetText(Text::LevelFileCaption),
                        msgStylePlain);
}

// Packs a position into one map key, x in the upper 16 bits and y in the lower: (81, 203) gives 81
// x 65536 + 203 = 5308619. Two different positions cannot share a key.
uint32_t CellKey(uint16_t x, uint16_t y) { return (static_cast<uint32_t>(x) << 16) | y; }

}  // namespace

Level::Level() {
    layer = 100;
    cells.SetGrowBy(16);
    Clear();
    // Has to follow Clear, which marks the level as changed.
    modified = 0;
}

Level::~Level() { cells.Free(); }

void Level::InitPrototypes() {
    for (int i = 0; i < kPrototypeCount; ++i) prototypes[i].SetLook(static_cast<BrickLook>(i));
}

void Level::Clear() {
    cells.Free();
    cells.SetGrowBy(16);
    std::memset(itemCounts, 0, sizeof itemCounts);
    modified = 1;
}

// Searches the cells one by one, so a position holds one cell at most. The level counts as changed
// even when the look stays the same.
void Level::SetCell(uint16_t look, uint16_t cellX, uint16_t cellY) {
    modified = 1;
    for (LevelCell& cell : cells) {
        if (cell.x == cellX && cell.y == cellY) {
            cell.look = look;
            return;
        }
    }
    cells.Add(LevelCell{cellX, cellY, look});
}

uint32_t Level::Parse(const uint8_t* data, uint32_t size) {
    // Runs before the file is examined, so after a failed parse the level is empty and marked as
    // changed.
    Clear();
    LevelFileContents contents;
    const LevelParseStatus status = ParseLevelFile(data, size, &contents);
    switch (status) {
        case LevelParseStatus::BadVersion: ShowLevelError(Text::UnknownLevelVersion); return 0;
        case LevelParseStatus::BadMagic:
        case LevelParseStatus::Truncated:
            Log("Not a level file (%s)\r\n", status == LevelParseStatus::BadMagic ? "magic" : "too short");
            ShowLevelError(Text::NotALevel);
            return 0;
        case LevelParseStatus::CellsCut:
            Log("Level file cut short: %d of %u cells\r\n", contents.cells.Count(), contents.declaredCells);
            break;
        case LevelParseStatus::Ok: break;
    }
    version = static_cast<uint32_t>(contents.version);
    std::memcpy(name, contents.name, sizeof name);
    std::memcpy(itemCounts, contents.itemCounts, sizeof itemCounts);

    // Same rule as SetCell (a later cell at the same place replaces the look), by lookup: a file
    // may hold tens of thousands of cells.
    std::unordered_map<uint32_t, int> byPosition;
    cells.SetCapacity(contents.cells.Count(), false);
    for (const LevelCell& cell : contents.cells) {
        // Count() is the index that Add is about to fill, so the map leads to the cell's place in
        // the array. If Add fails, the entry is erased again, or a later duplicate would write
        // past the last cell.
        const auto [it, inserted] = byPosition.try_emplace(CellKey(cell.x, cell.y), cells.Count());
        if (!inserted) {
            cells[it->second].look = cell.look;
        } else if (!cells.Add(cell)) {
            byPosition.erase(it);
        }
    }
    modified = 1;
    // Counts the cells read from the file, duplicates included, so the result can exceed what the
    // merged cells would give: 10 cells read give 72 + 6 x 10 = 132.
    return kLevelHeaderSize + kLevelCellSize * static_cast<uint32_t>(contents.cells.Count());
}

bool LookCanCarryItem(uint32_t look) {
    return look <= 20 || (look >= 32 && look <= 45) || (look >= 53 && look <= 55) || (look >= 60 && look <= 63) ||
           (look >= 70 && look <= 75);
}

void Level::BuildBricks() {
    const int n = cells.Count();
    if (n < 1) return;
    // Spreads the starts over 4 seconds whatever the number of cells: with 100 cells the step is
    // 0.04, so cell 50 waits 2 seconds plus its random share.
    const float step = 4.0f / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        const LevelCell& cell = cells[i];
        Brick* brick = CreateBrick(cell.look, VirtualToScreenX(cell.x), VirtualToScreenY(cell.y), -1);
        if (brick == nullptr) continue;
        brick->popupDuration = 0.7f;
        brick->popupTimer = 0.7f;
        const float r = RandomUnit();
        brick->startDelay = r * 0.5f + static_cast<float>(i) * step;
    }
    // The level intro starts again, and with it the level-start questions.
    playStarted = 0;
    introEnded = 0;
    levelStartHintTimer = 0.0f;
    levelStartHintsShown = 0;

    Array<int32_t> bag;
    bag.SetGrowBy(64);
    for (int itemKind = 0; itemKind < kPowerItemKindCount; ++itemKind) {
        // The byte is read as signed, so a negative count puts nothing in the bag.
        const int count = static_cast<int8_t>(itemCounts[itemKind]);
        for (int k = 0; k < count; ++k) bag.Add(itemKind);
    }
    Array<Brick*> candidates;
    candidates.SetGrowBy(64);
    for (GameObject* object = objectList.First(); object != nullptr; object = object->next) {
        if (object->type != static_cast<uint32_t>(ObjectType::Brick)) continue;
        Brick* brick = static_cast<Brick*>(object);
        if (LookCanCarryItem(brick->look)) candidates.Add(brick);
    }
    // Each round removes both the item and the brick, so a brick is dealt one item at most. Items
    // left over when the bricks run out are dropped: 3 items and 2 fitting bricks leave one
    // undealt.
    while (!bag.IsEmpty() && !candidates.IsEmpty()) {
        const int i = Random() % bag.Count();
        const int j = Random() % candidates.Count();
        candidates[j]->dropItem = bag[i];
        bag.RemoveAt(i);
        candidates.RemoveAt(j);
    }
}

int32_t Level::CountItems(int32_t first, int32_t last) const {
    int32_t sum = 0;
    for (int32_t itemKind = first < 0 ? 0 : first; itemKind <= last && itemKind < kPowerItemKindCount; ++itemKind)
        sum += static_cast<int8_t>(itemCounts[itemKind]);
    return sum;
}

void Level::Draw(int32_t /*alpha*/) {
    // Numbering restarts on each draw and moves on only after a sequence brick, so the third such
    // cell in cell order shows 3.
    uint16_t sequence = 1;
    for (const LevelCell& cell : cells) {
        // A look outside the table draws as the default brick, as building would make it.
        Brick& prototype = prototypes[cell.look < kPrototypeCount ? cell.look : 0];
        prototype.prevX = prototype.x;
        prototype.prevY = prototype.y;
        prototype.x = static_cast<float>(VirtualToScreenX(cell.x));
        prototype.y = static_cast<float>(VirtualToScreenY(cell.y));
        prototype.sequenceNumber = sequence;
        if (prototype.kind == static_cast<uint32_t>(BrickKind::Sequence)) ++sequence;
        prototype.Draw(255);
    }
}

bool LoadLevelFile(const char* path, bool playerChosen) {
    if (path == nullptr || currentLevel == nullptr) return false;
    String packagePath;
    GetDataPackagePath(&packagePath);
    const bool previousDisk = FileSystem::EnableDiskFiles(true);
    const bool previousAbsolute = FileSystem::AllowAbsolutePaths(playerChosen);
    uint8_t* data = nullptr;
    int size = 0;
    const Result loaded = FileSystem::LoadFile(path, packagePath.c_str(), &data, &size);
    // Both settings are put back before the result is tested, so a failed read restores them too.
    FileSystem::AllowAbsolutePaths(previousAbsolute);
    FileSystem::EnableDiskFiles(previousDisk);
    if (Failed(loaded) || size < 0) {
        Log("Cannot read level file %s\r\n", path);
        return false;
    }
    return currentLevel->Parse(data, static_cast<uint32_t>(size)) != 0;
}

void GetFileBaseName(const char* path, char* out, int32_t outSize) {
    if (path == nullptr || out == nullptr || outSize < 1) return;
    const char* start = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/') start = p + 1;
    }
    // Searching from start ignores dots in folder names, and only the last extension goes:
    // "levels/cave.two.lvl" gives "cave.two".
    const char* dot = std::strrchr(start, '.');
    if (dot == nullptr) return;
    std::memset(out, 0, static_cast<size_t>(outSize));
    size_t length = static_cast<size_t>(dot - start);
    if (length > static_cast<size_t>(outSize - 1)) length = static_cast<size_t>(outSize - 1);
    std::memcpy(out, start, length);
}

namespace {

void BuildAndForget() {
    currentLevel->BuildBricks();
    currentLevel->Clear();
}

}  // namespace

bool LoadLevelFileAndBuild(const char* path, bool playerChosen) {
    // Loading comes first, so a file that cannot be read or parsed leaves the bricks and the title
    // as they were.
    if (!LoadLevelFile(path, playerChosen)) return false;
    char title[32] = {};
    GetFileBaseName(path, title, sizeof title);
    gameState.levelTitle = title;
    RemoveObjectsOfType(ObjectType::Brick, false);
    BuildAndForget();
    return true;
}

bool LoadLevel(const char* levelName, const uint8_t* data, uint32_t size) {
    if (currentLevel == nullptr) return false;
    if (data != nullptr) {
        RemoveObjectsOfType(ObjectType::Brick, false);
        if (currentLevel->Parse(data, size) == 0) return false;
        BuildAndForget();
        return true;
    }
    if (levelName == nullptr) return false;
    const PackageProgress* package = GetCurrentPackageProgress();
    if (package == nullptr) {
        Log("No current level package for level %s\r\n", levelName);
        return false;
    }
    String path;
    GetLevelFilePath(&path, package->name, levelName);
    // Lives until the function returns and so spans the whole load below.
    ScopedPackageAccess access(package->name.c_str());
    return LoadLevelFileAndBuild(path.c_str());
}
