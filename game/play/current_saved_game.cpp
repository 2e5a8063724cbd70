#include "game/play/current_saved_game.h"

#include "game/play/game_state.h"
#include "game/play/saved_game_store.h"

void UpdateLevelChecksums() { UpdateLevelChecksums(GetCurrentSavedGame()); }

Result SaveCurrentGame() { return SaveSavedGame(GetCurrentSavedGame(), gameState.savedGameName); }

bool AddPackage(const char* package) { return AddPackage(GetCurrentSavedGame(), package); }

bool EnsureAllPackages() { return EnsureAllPackages(GetCurrentSavedGame(), gameState.packageNames); }

bool RefreshCurrentPackageInfo() { return RefreshPackageInfo(GetCurrentSavedGame(), &gameState.levelNames); }

bool IsCurrentPackageBuiltIn() { return IsPackageBuiltIn(GetCurrentSavedGame()); }
