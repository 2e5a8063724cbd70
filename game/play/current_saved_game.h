#pragma once

#include "engine/core/result.h"

// The saved-game upkeep on the current saved game (GameState::savedGame) and its name.

// Fills in the missing level checksums of the current saved game.
void UpdateLevelChecksums();
// What the player is told when the current saved game cannot be written.
extern const char* const kProgressNotSaved;
// Writes the current saved game to its file (GameState::savedGameName). The old file survives a
// failure, which is logged, told to the player (save_notices.h) and returned; a game refused because
// it must leave its damaged file as found (SaveSavedGame) is not told again.
Result SaveCurrentGame();
bool AddPackage(const char* package);
// AddPackage for every name of GameState::packageNames without an entry.
bool EnsureAllPackages();
// Reads the current package's level list into GameState::levelNames and refreshes the entry.
bool RefreshCurrentPackageInfo();
// The current package entry is "Main" or "Demo".
bool IsCurrentPackageBuiltIn();
