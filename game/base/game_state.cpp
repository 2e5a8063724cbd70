#include "game/base/game_state.h"

#include <cstring>
#include <string_view>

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

    // Built in place: a path the C++ library builds throws when memory runs out, and the game has no
    // exceptions. Without the program folder (no memory for it) there is no path at all: the name
    // alone would be a folder of the working folder.
    const String base = GetExeDirectory();
    if (base.IsEmpty()) return nullptr;
    const size_t baseLength = base.Length();
    const size_t nameLength = std::strlen(name);
    const bool endsInSeparator = nameLength > 0 && name[nameLength - 1] == '\\';
    const size_t length = baseLength + nameLength + (endsInSeparator ? 0 : 1);
    char path[sizeof folder];
    if (length >= sizeof path) return nullptr;
    std::memcpy(path, base.c_str(), baseLength);
    std::memcpy(path + baseLength, name, nameLength);
    path[length - 1] = '\\';
    path[length] = '\0';

    if (!FileExists(path)) {
        // Create every folder along the name in turn; one that is already there is no error.
        for (size_t i = baseLength; i < length; ++i) {
            if (path[i] != '\\') continue;
            if (i == baseLength) continue;  // an empty component
            if (!sys::MakeFolder(sys::NativePath(std::string_view(path, i)))) return nullptr;
        }
    }
    std::memcpy(folder, path, length + 1);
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
