// The "-sequence" tool: the statistics table of a package's levels and a package that orders the
// levels by kind, one of each category per pass.
#include <cstdio>
#include <new>
#include <string>

#include "app/package_tools.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/files/file_system.h"
#include "game/base/game_state.h"
#include "game/base/level_package.h"
#include "game/play/level.h"
#include "game/world/brick_looks.h"

namespace {

// In the order of Category: MakeLevelCategories adds the names one after another, and the enum
// values serve as indices into that array.
constexpr const char* kCategoryNames[] = {
    "BONUS",        "MULTI", "REFUEL", "METAL_GLOW", "SLOT_KEY_SWITCH_SEQ", "FIELD_BOUNCE_GHOST",
    "EXPLODE_MOVE", "GUN",   "GEM",    "MISC"};
enum Category : int32_t {
    kBonus,
    kMulti,
    kRefuel,
    kMetalGlow,
    kSlotKeySwitchSeq,
    kFieldBounceGhost,
    kExplodeMove,
    kGun,
    kGem,
    kMisc
};

// The name and 32 columns, in the order of the values in FormatLevelStatsRow; a change to one
// needs the same change in the other.
constexpr const char* kStatsHeader =
    "Name,bricks,standard bricks,advanced bricks,ether bricks,power items,standard items,advanced items,bad "
    "items,ether,points,guns,gems,zapper,gluon,laser,movingBricks,explodingBricks,fieldBricks,bounceBricks,"
    "slotBricks,keyBricks,switchBricks,seqBricks,onlyMetal,onlyGlass,onlyGlow,onlyGhost,onlyCrackle,bonus,multi,"
    "refuel,demoRating\r\n";

int32_t Items(const Level& level, int32_t kind) { return level.CountItems(kind, kind); }
int32_t ItemRange(const Level& level, int32_t first, int32_t last) { return level.CountItems(first, last); }
// Counts the cells whose look is of a kind from first to last, both included.
int32_t KindRange(const Level& level, int32_t first, int32_t last) {
    int32_t count = 0;
    for (const LevelCell& cell : level.cells) {
        const int32_t kind = static_cast<int32_t>(GetBrickLookInfo(cell.look).kind);
        count += kind >= first && kind <= last ? 1 : 0;
    }
    return count;
}
// The level has bricks of this kind, and every brick that is not plain is of it.
bool OnlyOfKind(const Level& level, int32_t kind) {
    // Without this a level of nothing but plain bricks would pass, since the loop finds nothing to
    // reject.
    if (CountBricksOfType(level, kind) < 1) return false;
    for (const LevelCell& cell : level.cells) {
        const int32_t k = static_cast<int32_t>(GetBrickLookInfo(cell.look).kind);
        if (k != 0 && k != kind) return false;
    }
    return true;
}

// Finds the word anywhere in the name, whatever the name's case; the word itself must be in lower
// case.
bool NameHas(const char* fileName, const char* word) {
    String lower(fileName);
    lower.MakeLower();
    return lower.Find(word) >= 0;
}

}  // namespace

int32_t CountBricksOfType(const Level& level, int32_t kind) { return KindRange(level, kind, kind); }

// Replaces whatever the array held with the ten categories, their level lists empty.
void MakeLevelCategories(Array<LevelCategory>* out) {
    out->Free();
    out->SetCapacity(10, false);
    for (const char* name : kCategoryNames) {
        LevelCategory category;
        category.name = name;
        category.levels.SetGrowBy(1);
        out->Add(category);
    }
}

// The first test that holds decides, so the order of the tests is part of the result. The name
// goes before the contents: "Bonus Multi" is kBonus whatever bricks it has. A level with both a
// brick of kind 8 and an item of kind 15 is kExplodeMove, not kGun.
int32_t ChooseLevelCategory(const char* fileName, const Level& level) {
    if (NameHas(fileName, "bonus")) return kBonus;
    if (NameHas(fileName, "multi")) return kMulti;
    if (NameHas(fileName, "refuel")) return kRefuel;
    if (OnlyOfKind(level, static_cast<int32_t>(BrickKind::Metal)) ||
        OnlyOfKind(level, static_cast<int32_t>(BrickKind::Glow)))
        return kMetalGlow;
    // Slots are not among the tests.
    if (KindRange(level, 25, 30) > 0) return kSlotKeySwitchSeq;
    // Ghost bricks count only when every brick that isn't plain is one, while a single brick of
    // kinds 17 to 22 is enough.
    if (OnlyOfKind(level, static_cast<int32_t>(BrickKind::Ghost)) || KindRange(level, 17, 22) > 0)
        return kFieldBounceGhost;
    if (KindRange(level, 8, 14) > 0) return kExplodeMove;
    if (ItemRange(level, 15, 17) > 0) return kGun;
    if (ItemRange(level, 18, 20) > 0) return kGem;
    return kMisc;
}

void AddToCategory(Array<LevelCategory>& categories, const char* fileName, const Level& level) {
    const int32_t index = ChooseLevelCategory(fileName, level);
    if (index >= categories.Count()) return;
    Array<String>& levels = categories[index].levels;
    // SequenceLevels takes levels from the front, so those with item 15 or item 18 come up before
    // the rest of their category. Among themselves they end up reversed: A added before B gives B,
    // A.
    const bool front = (index == kGun && Items(level, 15) > 0) || (index == kGem && Items(level, 18) > 0);
    if (front) levels.InsertAt(String(fileName), 0);
    else levels.Add(String(fileName));
}

namespace {

// The last category takes the place of the one removed.
void RemoveCategory(Array<LevelCategory>& categories, int32_t index) {
    // Removal changes the order of the categories, so an index found before the call may mean
    // another category afterwards.
    const int32_t last = categories.Count() - 1;
    if (index != last) std::swap(categories[index], categories[last]);
    categories.RemoveAt(last);
}

}  // namespace

// Draws one level from each remaining category per pass, in random order, until all are used up;
// the categories are empty afterwards. With A1, A2 in one category and B1 in another, the first
// pass gives A1 and B1 in either order, and A2 follows. Within a category the levels keep their
// order.
void SequenceLevels(Array<LevelCategory>& categories, Array<String>* out) {
    for (int32_t i = 0; i < categories.Count();) {
        categories[i].used = 0;
        // After a removal the index stays, because the former last category now sits there and has
        // to be looked at too.
        if (categories[i].levels.IsEmpty()) RemoveCategory(categories, i);
        else ++i;
    }
    while (!categories.IsEmpty()) {
        int32_t candidates = 0;
        for (const LevelCategory& category : categories) candidates += category.used ? 0 : 1;
        if (candidates == 0) {
            for (LevelCategory& category : categories) category.used = 0;
            candidates = categories.Count();
        }
        // The draw counts unused categories only. With three categories, the first of them used,
        // and a pick of 1, the loop skips index 0, lowers the pick at index 1 and stops at index
        // 2.
        int32_t pick = Random() % candidates;
        int32_t index = 0;
        for (; index < categories.Count(); ++index) {
            if (categories[index].used) continue;
            if (pick-- == 0) break;
        }
        LevelCategory& drawn = categories[index];
        // This is the last category of the pass, so clearing all flags opens the next one. Its own
        // flag is cleared as well, so it may be drawn again straight away.
        if (candidates == 1) {
            for (LevelCategory& category : categories) category.used = 0;
        } else {
            drawn.used = 1;
        }
        // The name is copied out before its entry is removed.
        out->Add(drawn.levels[0]);
        drawn.levels.RemoveAt(0);
        // Has to be the last step, since it moves the array's entries and drawn is a reference to
        // one of them.
        if (drawn.levels.IsEmpty()) RemoveCategory(categories, index);
    }
}

// Gives the row without a line end, which the caller adds. The file name is written as it stands,
// without quotes.
String FormatLevelStatsRow(const char* fileName, const Level& level) {
    const int32_t cells = level.cells.Count();
    // Columns overlap on purpose of the ranges: a brick of kind 4 counts among all bricks, in 0 to
    // 7 and in 4 to 5. The bound 1000 serves as an open upper end.
    const int32_t values[32] = {
        cells,
        KindRange(level, 0, 7),
        KindRange(level, 8, 1000),
        KindRange(level, 4, 5),
        ItemRange(level, 0, 25),
        ItemRange(level, 0, 14),
        ItemRange(level, 15, 25),
        Items(level, 1) + Items(level, 2) + Items(level, 7) + Items(level, 9),
        ItemRange(level, 4, 5),
        ItemRange(level, 12, 14),
        ItemRange(level, 15, 17),
        ItemRange(level, 18, 20),
        Items(level, 15),
        Items(level, 16),
        Items(level, 17),
        KindRange(level, 8, 13),
        KindRange(level, 14, 14),
        KindRange(level, 17, 18),
        KindRange(level, 19, 22),
        KindRange(level, 23, 23),
        KindRange(level, 25, 27),
        KindRange(level, 28, 29),
        KindRange(level, 30, 30),
        OnlyOfKind(level, 1) ? 1 : 0,
        OnlyOfKind(level, 3) ? 1 : 0,
        OnlyOfKind(level, 6) ? 1 : 0,
        OnlyOfKind(level, 15) ? 1 : 0,
        OnlyOfKind(level, 2) ? 1 : 0,
        NameHas(fileName, "bonus") ? 1 : 0,
        NameHas(fileName, "multi") ? 1 : 0,
        NameHas(fileName, "refuel") ? 1 : 0,
        Items(level, 9) + Items(level, 10) + Items(level, 16) + Items(level, 17) + ItemRange(level, 19, 25),
    };
    String row(fileName);
    char number[16];
    for (int32_t value : values) {
        // A comma, at most 11 characters of a 32-bit number and the terminator make 13, which fits
        // the 16 bytes.
        std::snprintf(number, sizeof number, ",%d", value);
        row += number;
    }
    return row;
}

// Loads every level of the package in turn, collecting the table and the categories, then orders
// the levels and writes both files. The table keeps the package's order; the sequence is drawn at
// random. It takes over the global currentLevel, so a level held there before is lost.
bool SequencePackage(const char* package) {
    if (!CheckToolPackageName(package)) return false;
    String folder;
    // Both paths are put together before the folder is checked, so that the failure message can
    // name the file.
    GetSaveFolder(&folder);
    const String statsPath = folder + package + " stats.csv";
    const String sequencePath = folder + package + " sequenced.package";
    if (folder.IsEmpty()) {
        PrintOutputFailure(-1, statsPath);
        return false;
    }
    Array<String> names;
    if (!ReadPackageLevelList(package, &names)) {
        PrintToolMessage("Failed to get level list of %s.\n", package);
        return false;
    }
    delete currentLevel;
    currentLevel = new (std::nothrow) Level;
    if (currentLevel == nullptr) return false;
    currentLevel->InitPrototypes();
    Array<LevelCategory> categories;
    MakeLevelCategories(&categories);

    char line[512];
    std::string stats;
    std::snprintf(line, sizeof line, "%s Package Level Stats\r\n%d levels\r\n\r\n", package, names.Count());
    stats += line;
    stats += kStatsHeader;
    bool loaded = true;
    for (const String& name : names) {
        String path;
        GetLevelFilePath(&path, String(package), name);
        ScopedPackageAccess access(package);
        if (!LoadLevelFile(path.c_str())) {
            // Nothing is written: the files of an earlier run stay as they were.
            PrintToolMessage("Failed to load level %s.\n", name.c_str());
            loaded = false;
            break;
        }
        stats += FormatLevelStatsRow(name.c_str(), *currentLevel).c_str();
        stats += "\n";
        AddToCategory(categories, name.c_str(), *currentLevel);
    }
    // Freed before the outcome is tested, so that currentLevel is null after a failed load as well
    // as after a good one.
    delete currentLevel;
    currentLevel = nullptr;
    if (!loaded) return false;

    std::string sequenced = "// Glimmerball Demo 3.1 Level Sequencer\r\n";
    // The counts must be written before SequenceLevels runs, because it empties the categories.
    for (const LevelCategory& category : categories) {
        std::snprintf(line, sizeof line, "// %d %s\r\n", category.levels.Count(), category.name.c_str());
        sequenced += line;
    }
    Array<String> order;
    SequenceLevels(categories, &order);
    sequenced += "Levels:\r\n";
    for (int32_t i = 0; i < order.Count(); ++i) {
        sequenced += order[i].c_str();
        // Line breaks go between the names only, so the file ends with the last name.
        if (i + 1 < order.Count()) sequenced += "\r\n";
    }

    // Both texts are complete in memory before the first file is written. WriteBuffer's result is
    // 0 on success; any other value is handed on to the failure message.
    int32_t written = WriteBuffer(stats.data(), static_cast<uint32_t>(stats.size()), statsPath.c_str());
    if (written != 0) {
        PrintOutputFailure(written, statsPath);
        return false;
    }
    written = WriteBuffer(sequenced.data(), static_cast<uint32_t>(sequenced.size()), sequencePath.c_str());
    if (written != 0) {
        PrintOutputFailure(written, sequencePath);
        return false;
    }
    PrintToolMessage("Output for package %s done.\r\n", package);
    return true;
}
