#include "game/play/current_saved_game.h"

#include "game/base/game_state.h"
#include "game/play/save_notices.h"
#include "game/play/saved_game_store.h"

void UpdateLevelChecksums() { UpdateLevelChecksums(GetCurrentSavedGame()); }

const char* const kProgressNotSaved = "Your progress could not be saved.";

Result SaveCurrentGame() {
    SavedGame* game = GetCurrentSavedGame();
    const Result result = SaveSavedGame(game, gameState.savedGameName);
    // The load that found the game damaged told the player already that it is not saved while its
    // file as found is kept nowhere: no notice at every save.
    if (game->MustLeaveFoundFile()) return result;
    String file = gameState.savedGameName;
    file.Append(kSavedGameExtension);
    NoteSaveOutcome(file.c_str(), Succeeded(result), kProgressNotSaved);
    return result;
}

bool AddPackage(const char* package) { return AddPackage(GetCurrentSavedGame(), package); }

bool EnsureAllPackages() { return EnsureAllPackages(GetCurrentSavedGame(), gameState.packageNames); }

bool RefreshCurrentPackageInfo() { return RefreshPackageInfo(GetCurrentSavedGame(), &gameState.levelNames); }

bool IsCurrentPackageBuiltIn() { return IsPackageBuiltIn(GetCurrentSavedGame()); }
