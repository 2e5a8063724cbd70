#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/play/level_file.h"
#include "game/world/brick.h"
#include "game/world/game_object.h"

// The level being played or edited: brick placements on the 640 by 480 virtual screen and the
// number of power items of each kind it hands out. Play turns the placements into live bricks and
// then forgets them; the editor keeps them and draws them through one prototype brick per look.
class Level : public GameObject {
public:
    static constexpr int kPrototypeCount = 80;

    Level();
    ~Level() override;

    // Prototype i takes look i.
    void InitPrototypes();
    // No cells, no items; counts as a change.
    void Clear();
    // Replaces the look of the cell at exactly (x, y), else appends a cell.
    void SetCell(uint16_t look, uint16_t cellX, uint16_t cellY);
    // Parses a level file image of size bytes: 72 + 6 x cells on success, 0 on failure (with a
    // message box for a file that is not a level or is of an unknown version). Never reads past
    // size; a file cut inside its cells keeps the cells it holds.
    uint32_t Parse(const uint8_t* data, uint32_t size);
    // Creates the bricks of the cells, lets them pop up one after another and deals the items.
    void BuildBricks();
    // The sum of the item counts of kinds first to last (a count is a signed byte in the file).
    int32_t CountItems(int32_t first, int32_t last) const;
    // The cells through the prototypes (the editor). A look outside the table draws as the default
    // brick. alpha is not used.
    void Draw(int32_t alpha) override;

    uint8_t modified = 0;
    uint32_t version = 0;
    char name[kLevelNameSize + 1] = {};  // always terminated
    Brick prototypes[kPrototypeCount];
    uint8_t itemCounts[kPowerItemKindCount] = {};
    Array<LevelCell> cells;
};

extern Level* currentLevel;

// Whether a brick of this look may carry a power item (plain, dirt, glass, light, glow, moving,
// ghost and door bricks).
bool LookCanCarryItem(uint32_t look);

// Reads a level file into currentLevel through the file system, loose files of the program's
// folder enabled for the read. playerChosen: the path came from a file dialog and may lie anywhere.
bool LoadLevelFile(const char* path, bool playerChosen = false);
// LoadLevelFile, then the level title becomes the file's base name, the old bricks go, the new
// ones are built and the cells cleared.
bool LoadLevelFileAndBuild(const char* path, bool playerChosen = false);
// With data (a level file image of size bytes): the old bricks go and the level is parsed and
// built. Without: the level file levelName of the current package is loaded and built.
bool LoadLevel(const char* levelName, const uint8_t* data, uint32_t size);

// The file name after the last separator without its last extension, into out (at most
// outSize - 1 characters and a zero). Without a '.', out is left as it was.
void GetFileBaseName(const char* path, char* out, int32_t outSize);
