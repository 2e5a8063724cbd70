#include "game/base/game_state.h"

#include <cstring>
#include <string>

#include "engine/files/file_system.h"
#include "engine/system/files.h"

// Built in this translation unit in no fixed order against the front end's globals: nothing built
// before main() reads or writes it.
GameState gameState;
SavedGame& currentSavedGame = gameState.savedGame;

GameState::GameState() {
    levelNames.SetGrowBy(1);
    savedGameNames.SetGrowBy(1);
    packageNames.SetGrowBy(1);
}

const char* MakeAppSubfolder(const char* name) {
    // Long enough for any real program folder; a path that does not fit is refused rather than cut,
    // since a shortened path would name some other folder.
    static char folder[1024];
    folder[0] = '\0';
    if (name == nullptr) return nullptr;

    const String base = GetExeDirectory();
    std::string path = base.c_str();
    const size_t baseLength = path.size();
    path += name;
    if (path.empty() || path.back() != '\\') path += '\\';
    if (path.size() >= sizeof folder) return nullptr;

    if (!FileExists(path.c_str())) {
        // Create every folder along the name in turn; one that is already there is no error.
        for (size_t i = baseLength; i < path.size(); ++i) {
            if (path[i] != '\\') continue;
            if (i == baseLength) continue;  // an empty component
            if (!sys::MakeFolder(sys::NativePath(path.substr(0, i)))) return nullptr;
        }
    }
    std::memcpy(folder, path.c_str(), path.size() + 1);
    return folder;
}

void GetSaveFolder(String* out) {
    if (out == nullptr) return;
    const char* folder = MakeAppSubfolder("save");
    *out = folder != nullptr ? folder : "";
}

SavedGame* GetCurrentSavedGame() { return &currentSavedGame; }

PackageProgress* GetCurrentPackageProgress() {
    // Unchecked, an index outside the entries would read past them before any saved game is loaded.
    return currentSavedGame.GetEntry(currentSavedGame.currentPackage);
}

int32_t GetDisplayedLevelIndex() {
    if (gameState.cheatUsed == 1) return 0;
    if (gameState.chosenLevel != -1) return gameState.chosenLevel;
    const PackageProgress* progress = GetCurrentPackageProgress();
    if (progress == nullptr) return 0;
    const int32_t recordCount = progress->records.Count();
    int32_t index = progress->levelIndex;
    if (index >= recordCount) index = recordCount - 1;
    if (gameState.levelResultsStored >= 1 && index >= 1 && index < recordCount - 1) return index - 1;
    return index;
}
