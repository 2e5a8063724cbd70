#include "app/saved_games.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/guid.h"
#include "engine/core/log.h"
#include "engine/core/string.h"
#include "engine/core/text_encoding.h"
#include "engine/files/file_system.h"
#include "engine/system/clock.h"
#include "engine/system/files.h"
#include "engine/system/machine.h"
#include "game/play/current_saved_game.h"
#include "game/base/front_end.h"
#include "game/base/game_state.h"
#include "game/base/level_package.h"
#include "game/play/save_notices.h"
#include "game/play/saved_game_store.h"

namespace {

// Saved-game names built from the owner's name leave room for the number that makes them unique.
constexpr uint32_t kOwnerNameLimit = 240;
constexpr int kUniqueNameTries = 100000;

bool EndsWithNoCase(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           EqualsIgnoringCase(text.c_str() + (text.size() - suffix.size()), suffix.c_str());
}

int IndexOfName(const Array<String>& names, const String& name) {
    for (int i = 0; i < names.Count(); ++i) {
        if (names[i] == name) return i;
    }
    return -1;
}

// The native path of a saved game's file; empty when the name cannot be a file name.
std::string SavedGameFile(const String& name) {
    String path;
    if (!GetSavedGamePath(&path, name)) return std::string();
    return sys::NativePath(path.c_str());
}

// A free path in the obsolete folder for a saved game called name (with the words after it), the
// folder made when missing; empty when it cannot be made.
std::string FreeObsoletePath(const String& name, const char* words) {
    String saveFolder;
    GetSaveFolder(&saveFolder);
    if (saveFolder.IsEmpty()) return std::string();
    const std::string folder = sys::NativePath(saveFolder.c_str()) + kObsoleteSavedGameFolder;
    if (!sys::MakeFolder(folder)) {
        Log("Cannot make the folder for obsolete saved games\r\n");
        return std::string();
    }
    const std::string base = folder + "/" + sys::Windows1252ToUtf8(name.c_str()) + words;
    std::string to = base + ".savedgame";
    for (int n = 2; sys::Exists(to) && n < kUniqueNameTries; ++n) to = base + " " + std::to_string(n) + ".savedgame";
    return to;
}

// Moves an obsolete saved game into the obsolete folder under a name that is free there.
void MoveAside(const String& name) {
    const std::string from = SavedGameFile(name);
    if (from.empty()) return;
    const std::string to = FreeObsoletePath(name, "");
    if (to.empty()) return;
    if (sys::MoveWithoutReplacing(from, to)) {
        Log("Moved obsolete saved game %s aside\r\n", name.c_str());
    } else {
        Log("Cannot move obsolete saved game %s aside\r\n", name.c_str());
    }
}

// The current game failed a checksum as it was loaded and had values reset: the file as it was
// is kept in the obsolete folder (the player may want it back), the player is told, and the
// repaired game is saved so that the next start does not find the damage again.
void KeepDamagedOriginal(const String& name) {
    constexpr uint64_t kMostBytes = 16u << 20;
    const std::string from = SavedGameFile(name);
    std::vector<uint8_t> bytes;
    const std::string to = FreeObsoletePath(name, " damaged");
    const bool kept = !from.empty() && !to.empty() &&
                      sys::ReadWholeFile(from, bytes, kMostBytes).status == sys::ReadStatus::Ok &&
                      sys::WriteFileAtomically(to, bytes.data(), bytes.size()) == sys::WriteStatus::Ok;
    Log(kept ? "Kept the damaged saved game %s aside\r\n" : "Cannot keep the damaged saved game %s aside\r\n",
        name.c_str());
    char text[600];
    std::snprintf(text, sizeof text,
                  kept ? "The saved game %s was damaged: its progress starts again. The damaged file is kept in "
                         "the folder \"%s\"."
                       : "The saved game %s was damaged: its progress starts again.",
                  name.c_str(), kObsoleteSavedGameFolder);
    TheFrontEnd().TellPlayer(text);
    if (kept) SaveCurrentGame();
}

void ListSavedGames() {
    String saveFolder;
    GetSaveFolder(&saveFolder);
    ListFiles(saveFolder.c_str(), &gameState.savedGameNames, "*.savedgame", true);
}

void ListPackages() {
    String folder = GetExeDirectory();
    folder.Append("levels");
    ListFiles(folder.c_str(), &gameState.packageNames, "*.package", true);
    for (int i = 0; i < gameState.packageNames.Count();) {
        if (IsBuiltInPackage(gameState.packageNames[i].c_str())) {
            gameState.packageNames.RemoveAt(i);
        } else {
            ++i;
        }
    }
}

}  // namespace

bool ListFiles(const char* folder, Array<String>* out, const char* pattern, bool stripExtension) {
    if (out == nullptr) return false;
    out->Free();
    out->SetGrowBy(16);
    if (folder == nullptr || pattern == nullptr) return false;
    // Only the "*.ext" patterns the game uses: everything after the star is the suffix.
    const std::string suffix = pattern[0] == '*' ? std::string(pattern + 1) : std::string(pattern);
    std::vector<sys::FolderEntry> entries;
    if (!sys::ListFolder(sys::NativePath(folder), entries)) return false;
    std::vector<std::string> names;
    for (const sys::FolderEntry& entry : entries) {
        if (entry.isFolder || !EndsWithNoCase(entry.name, suffix)) continue;
        std::string name = sys::Utf8ToWindows1252(entry.name);
        if (stripExtension) {
            const size_t dot = name.rfind('.');
            if (dot != std::string::npos) name.resize(dot);
        }
        names.push_back(name);
    }
    // The system lists in no particular order; a fixed one keeps the games' order stable.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (!out->Add(String(name.c_str()))) return false;
    }
    return true;
}

void RescanSavedGames() {
    ListSavedGames();
    ListPackages();
    bool discarded = false;
    for (const String& name : gameState.savedGameNames) {
        const std::string path = SavedGameFile(name);
        if (path.empty()) continue;
        SavedGame probe;
        String programPath;
        GetSavedGamePath(&programPath, name);
        if (LoadSavedGame(&probe, programPath.c_str()) < 0) continue;  // unreadable files stay listed
        if (probe.version < 3 || name.IsEmpty()) {
            MoveAside(name);
            discarded = true;
        }
    }
    if (discarded) ListSavedGames();
}

bool LoadSavedGame(const char* name) {
    String wanted = name != nullptr ? name : "";
    if (wanted.IsEmpty()) {
        if (gameState.savedGameNames.IsEmpty() || gameState.savedGameNames[0].IsEmpty()) return CreateSavedGame(false);
        wanted = gameState.savedGameNames[0];
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        String path;
        if (GetSavedGamePath(&path, wanted) && LoadSavedGame(&currentSavedGame, path.c_str()) >= 0) {
            gameState.savedGameName = wanted;
            RefreshCurrentPackageInfo();
            if (EnsureAllPackages() && currentSavedGame.ValidatePackages() && currentSavedGame.currentPackage >= 0) {
                if (currentSavedGame.damagedOnLoad) KeepDamagedOriginal(wanted);
                return true;
            }
        }
        // Once, the first listed game stands in for one that cannot be used.
        if (gameState.savedGameNames.IsEmpty() || gameState.savedGameNames[0] == wanted) break;
        wanted = gameState.savedGameNames[0];
    }
    return CreateSavedGame(false);
}

bool CreateSavedGame(bool saveCurrentFirst) {
    if (saveCurrentFirst) SaveCurrentGameIfAny();
    String name;
    MakeUniqueSavedGameName(&name);

    // The new game is built apart: a step that fails leaves the current game as it was.
    SavedGame fresh;
    const sys::TimeRecord now = sys::Clocks().GetSystemTime();
    fresh.created = now;
    fresh.lastPlayed = now;
    fresh.counterA = fresh.counterB = fresh.levelStarts = 0;
    fresh.currentPackage = -1;
    fresh.difficulty = 1;
    MakeGuidString(fresh.guid);
    if (fresh.guid.IsEmpty()) return false;
    if (!AddPackage(&fresh, "Demo")) {
        Log("Cannot make a new saved game: the package Demo cannot be read\r\n");
        return false;
    }
    fresh.currentPackage = 0;
    Array<String> levelNames;
    if (!RefreshPackageInfo(&fresh, &levelNames) || !EnsureAllPackages(&fresh, gameState.packageNames) ||
        !fresh.ValidatePackages()) {
        return false;
    }
    if (!gameState.savedGameNames.Add(name)) return false;

    currentSavedGame.Swap(fresh);
    gameState.savedGameName = name;
    gameState.levelNames = levelNames;
    SaveCurrentGame();
    return true;
}

bool IsPlayerNameCharacter(int32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
}

void GetOwnerName(String* out) {
    if (out == nullptr) return;
    const std::string owner = sys::Utf8ToWindows1252(sys::MachineFacts().GetOwnerName());
    std::string kept;
    for (char c : owner) {
        if (IsPlayerNameCharacter(static_cast<unsigned char>(c))) kept += c;
    }
    if (kept.size() > kOwnerNameLimit) kept.resize(kOwnerNameLimit);
    *out = kept.empty() ? "Player" : kept.c_str();
}

void MakeUniqueSavedGameName(String* out) {
    if (out == nullptr) return;
    String owner;
    GetOwnerName(&owner);
    *out = owner;
    for (int n = 2; IndexOfName(gameState.savedGameNames, *out) >= 0 && n < kUniqueNameTries; ++n) {
        char text[256];
        std::snprintf(text, sizeof text, "%s%d", owner.c_str(), n);
        *out = text;
    }
}

bool RenameCurrentSavedGame(const String& newName) {
    const String current = gameState.savedGameName;
    if (newName == current) return true;
    if (IndexOfName(gameState.savedGameNames, newName) >= 0) return false;
    const std::string from = SavedGameFile(current);
    const std::string to = SavedGameFile(newName);
    if (from.empty() || to.empty()) return false;
    String noticeKey = current;
    noticeKey.Append(".savedgame rename");
    if (!sys::MoveWithoutReplacing(from, to)) {
        Log("Cannot rename saved game %s to %s\r\n", current.c_str(), newName.c_str());
        return NoteSaveOutcome(noticeKey.c_str(), false, "The saved game could not be renamed.");
    }
    NoteSaveOutcome(noticeKey.c_str(), true, "");
    const int index = IndexOfName(gameState.savedGameNames, current);
    if (index >= 0) gameState.savedGameNames[index] = newName;
    gameState.savedGameName = newName;
    return true;
}

bool DeleteCurrentSavedGame() {
    Array<String>& names = gameState.savedGameNames;
    int index = IndexOfName(names, gameState.savedGameName);
    if (names.Count() < 2 || index < 0) return false;
    const std::string path = SavedGameFile(gameState.savedGameName);
    if (path.empty() || !sys::DeleteFile(path)) {
        Log("Cannot delete saved game %s\r\n", gameState.savedGameName.c_str());
        return false;
    }
    names.RemoveSwap(index);
    RescanSavedGames();
    return LoadSavedGame(names.IsEmpty() ? "" : names[0].c_str());
}

bool RemoveCurrentPackageProgress() {
    SavedGame& game = currentSavedGame;
    int index = game.currentPackage;
    if (index < 1 || index >= game.entries.Count()) return false;
    PackageProgress* entry = game.entries[index];
    if (entry == nullptr || IsBuiltInPackage(entry->name.c_str())) return false;
    delete entry;
    game.entries.RemoveSwap(index);
    game.currentPackage -= 1;
    return true;
}

void SaveCurrentGameIfAny() {
    if (gameState.savedGameName.IsEmpty() || currentSavedGame.currentPackage < 0) return;
    SaveCurrentGame();
}

int32_t CurrentPackageLevelIndex() {
    const PackageProgress* entry = GetCurrentPackageProgress();
    return entry != nullptr ? entry->levelIndex : 0;
}
