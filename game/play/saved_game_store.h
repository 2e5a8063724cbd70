#pragma once

#include "engine/core/array.h"
#include "engine/core/result.h"
#include "engine/core/string.h"
#include "game/base/saved_game.h"

// Where saved games live and the upkeep around saving them. Each call takes the saved game it
// works on; the game's own copies (current_saved_game.h) pass the current one.

// The save folder + name + ".savedgame". False with out empty when name is not a plain name: a
// name read from the settings or typed by a player is never used as a path.
bool GetSavedGamePath(String* out, const String& name);

// Fills in the level checksums the game's records still lack, from the package files.
void UpdateLevelChecksums(SavedGame* game);

// UpdateLevelChecksums, then the game is written whole beside the old file and renamed over it; a
// failure is logged and returned, and the old file stays as it was.
Result SaveSavedGame(SavedGame* game, const String& name);

// Appends a fresh entry for the package when its level list can be read. No check for a duplicate.
bool AddPackage(SavedGame* game, const char* package);
// AddPackage for every name of packageNames that has no entry yet; packages that cannot be read
// are skipped (and logged). False only without a game.
bool EnsureAllPackages(SavedGame* game, const Array<String>& packageNames);
// Reads the current entry's level list into levelNames and refreshes its count and checksum; false
// when there is no current entry (an index outside the entries included) or its list is unreadable.
bool RefreshPackageInfo(SavedGame* game, Array<String>* levelNames);
// The current entry is "Main" or "Demo"; false when there is no current entry.
bool IsPackageBuiltIn(SavedGame* game);
