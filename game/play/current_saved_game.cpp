#include "game/play/current_saved_game.h"

#include "game/base/game_state.h"
#include "game/play/save_notices.h"
#include "game/play/saved_game_store.h"

void UpdateLevelChecksums() { UpdateLevelChecksums(GetCurrentSavedGame()); }

const char* const kProgressNotSaved = "Your progress could not be saved.";

Result SaveCurrentGame() {
    const Result result = SaveSavedGame(GetCurrentSavedGame(), gameState.savedGameName);
    String file = gameState.savedGameName;
    file.Append(kSavedGameExtension);
    NoteSaveOutcome(file.c_str(), Succeeded(result), kProgressNotSaved);
    return result;
}

bool AddPackage(const char* package) { return AddPackage(GetCurrentSavedGame(), package); }

bool EnsureAllPackages() { return EnsureAllPackages(GetCurrentSavedGame(), gameState.packageNames); }

bool RefreshCurrentPackageInfo() { return RefreshPackageInfo(GetCurrentSavedGame(), &gameState.levelNames); }

bool IsCurrentPackageBuiltIn() { return IsPackageBuiltIn(GetCurrentSavedGame()); }
