#include "app/saved_games.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "app/guid.h"
#include "engine/core/log.h"
#include "engine/core/string.h"
#include "engine/core/text_encoding.h"
#include "engine/core/text_format.h"
#include "engine/files/file_system.h"
#include "engine/files/folder_listing.h"
#include "engine/system/clock.h"
#include "engine/system/machine.h"
#include "engine/ui/language_table.h"
#include "game/base/front_end.h"
#include "game/base/game_state.h"
#include "game/base/level_package.h"
#include "game/play/current_saved_game.h"
#include "game/play/save_notices.h"
#include "game/play/saved_game_store.h"
#include "game/world/text_names.h"

namespace {

// Saved-game names built from the owner's name leave room for the number that makes them unique.
constexpr uint32_t kOwnerNameLimit = 240;
constexpr int kUniqueNameTries = 100000;

int IndexOfName(const Array<String>& names, const String& name) {
    for (int i = 0; i < names.Count(); ++i) {
        if (names[i] == name) return i;
    }
    return -1;
}

// Appends the language text, formatted with the names, as a sentence of what is told. The C++
// library's string throws when memory runs out, and the game has no exceptions: a sentence that
// cannot join the others is told on its own at once.
template <typename... Names>
void AppendSentence(std::string* told, int32_t text, const Names&... names) {
    char sentence[1024];
    FormatText(sentence, languageTable.GetText(text), names...);
    try {
        told->reserve(told->size() + 1 + std::strlen(sentence));  // then the appends cannot fail
        if (!told->empty()) *told += " ";
        *told += sentence;
    } catch (const std::bad_alloc&) {
        TheFrontEnd().TellPlayer(sentence);
    }
}

// What the player is told of the current game called name, damaged and put right as it was loaded:
// one box with what became of its progress ("starts again" only where an entry's progress was
// reset), the values the game's own checksum reset, which package is played when the repairs
// touched the packages, and where the file as it was found is kept, or that it is kept nowhere and
// the game is not saved.
std::string DescribeDamage(const String& name, SavedGame& game, DamagedCopyPlace place, const String& keptAs) {
    const SavedGameRepairs& repairs = game.repairs;
    std::string told;
    const int32_t progress = repairs.demoPutBack          ? Text::SavedGameLostDemo
                             : game.AnyEntryResetOnLoad() ? Text::SavedGameReset
                                                          : Text::SavedGameDamagedProgressKept;
    AppendSentence(&told, progress, name.c_str());
    if (game.headerResetOnLoad) AppendSentence(&told, Text::SavedGameDetailsReset);
    if (repairs.Any()) {
        const PackageProgress* current = game.GetEntry(game.currentPackage);
        const char* playing = current != nullptr ? current->name.c_str() : "";
        if (repairs.currentLost) {
            AppendSentence(&told, Text::PlayingInsteadOfLostPackage, playing);
        } else if (!repairs.currentUnreadable.IsEmpty()) {
            AppendSentence(&told, Text::PlayingInsteadOfUnreadablePackage, repairs.currentUnreadable.c_str(), playing);
        } else {
            AppendSentence(&told, Text::PlayingPackage, playing);
        }
    }
    switch (place) {
        case DamagedCopyPlace::ObsoleteFolder: AppendSentence(&told, Text::DamagedFileKept); break;
        case DamagedCopyPlace::SaveFolder:
            AppendSentence(&told, Text::DamagedFileKeptInSaveFolder, keptAs.c_str());
            break;
        case DamagedCopyPlace::Nowhere: AppendSentence(&told, Text::DamagedFileNotKept, name.c_str()); break;
    }
    return told;
}

// The current game was damaged as it was loaded and was put right (a failed checksum reset values,
// or the package upkeep mended it): the file as it was is kept (the player may want it back), the
// player is told, and the repaired game is saved so that the next start does not find the damage
// again. Until a copy is kept, every save of the game is refused (SaveSavedGame), also one at a quit
// while the box is up: a file that could not be kept is not saved over while the game is played.
void KeepDamagedOriginal(const String& name) {
    String keptAs;
    const DamagedCopyPlace place = KeepDamagedSavedGameCopy(name, &keptAs);
    currentSavedGame.foundFileKept = place != DamagedCopyPlace::Nowhere;
    TheFrontEnd().TellPlayer(DescribeDamage(name, currentSavedGame, place, keptAs).c_str());
    if (currentSavedGame.foundFileKept) SaveCurrentGame();
}

// A saved game that cannot be loaded is never replaced without a word: the player hears what
// became of it, and (TellWhatIsPlayedInstead) which game is played in its place. A damaged file is
// moved aside, as it is, and leaves the list, so that choosing it again does not fail again; one
// that cannot be opened or read stays where it is, since it may read once the player has mended
// what is wrong. A file that is not there at all was removed from outside: nothing is lost there.
void NoteUnloadableGame(const String& name, int32_t result, std::string* told) {
    int32_t text = Text::SavedGameCannotBeOpened;
    switch (ExplainSavedGameLoadFailure(name, result)) {
        case SavedGameLoadFault::Missing: return;
        case SavedGameLoadFault::Damaged:
            text = Text::SavedGameDamaged;
            if (MoveDamagedSavedGameAside(name)) {
                text = Text::SavedGameMovedAside;
                const int index = IndexOfName(gameState.savedGameNames, name);
                if (index >= 0) gameState.savedGameNames.RemoveAt(index);
            }
            break;
        case SavedGameLoadFault::Unreadable: break;
    }
    AppendSentence(told, text, name.c_str());
}

// Tells what NoteUnloadableGame noted, when anything, with the game now current (made new or not);
// without one (making a new game failed) only what was noted.
void TellWhatIsPlayedInstead(std::string& told, bool current, bool made) {
    if (told.empty()) return;
    if (current) {
        AppendSentence(&told, made ? Text::PlayingNewSavedGame : Text::PlayingSavedGameInstead,
                       gameState.savedGameName.c_str());
    }
    TheFrontEnd().TellPlayer(told.c_str());
}

// Copies the name of a game to load into out. Without memory for the copy the game cannot be read,
// as when memory runs out while its file is read: it is noted so, with its name, never taken as no
// name, which would play the first listed game in its place without a word (and the settings would
// then name that one).
bool CopyNameToLoad(const char* name, String* out, std::string* told) {
    *out = String(name);
    if (!out->IsEmpty()) return true;
    Log("Saved game %s could not be read: no memory for its name\r\n", name);
    AppendSentence(told, Text::SavedGameCannotBeOpened, name);
    return false;
}

void ListSavedGames() { ListSavedGameNames(&gameState.savedGameNames); }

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

void RescanSavedGames() {
    ListSavedGames();
    ListPackages();
    bool discarded = false;
    for (const String& name : gameState.savedGameNames) {
        SavedGame probe;
        if (LoadSavedGameFile(&probe, name) < 0) continue;  // unreadable files stay listed
        if (probe.version < 3 || name.IsEmpty()) {
            MoveObsoleteSavedGameAside(name);
            discarded = true;
        }
    }
    if (discarded) ListSavedGames();
}

bool LoadSavedGame(const char* name) {
    const Array<String>& names = gameState.savedGameNames;
    const bool named = name != nullptr && name[0] != '\0';
    if (!named && (names.IsEmpty() || names[0].IsEmpty())) return CreateSavedGame(false);
    std::string told;  // of the games that could not be loaded
    String wanted;
    // name is read only while no game has been loaded (here, and below where its copy failed): it may
    // be a listed name's own text or the current name's, which a load frees.
    bool copied = CopyNameToLoad(named ? name : names[0].c_str(), &wanted, &told);
    for (int attempt = 0;; ++attempt) {
        const String* tried = &wanted;  // the name of the game tried, the current name once it is loaded
        if (copied) {
            const int32_t result = LoadSavedGameFile(&currentSavedGame, wanted);
            if (result >= 0) {
                // Moved, not copied: a copy that memory refused would leave the game played before
                // named current, and its file would be saved over with this game.
                gameState.savedGameName = std::move(wanted);
                tried = &gameState.savedGameName;
                // No checksum covers the current package's index, and a damaged name leaves an entry
                // that can find no package: both are mended here, before the validation.
                const bool ensured = EnsureAllPackages();
                MendCurrentPackage(&currentSavedGame);
                const bool usable =
                    ensured && currentSavedGame.ValidatePackages() && currentSavedGame.currentPackage >= 0;
                // Only after the mending: play reads the current package's level list.
                RefreshCurrentPackageInfo();
                if (usable) {
                    TellWhatIsPlayedInstead(told, true, false);
                    if (currentSavedGame.damagedOnLoad || currentSavedGame.repairs.Any())
                        KeepDamagedOriginal(gameState.savedGameName);
                    return true;
                }
            } else {
                NoteUnloadableGame(wanted, result, &told);
            }
        }
        // Once, the first listed game stands in for one that cannot be used (a damaged one has left
        // the list by now, and the game after it is the first). A name that could not be copied is
        // still the one given: nothing was loaded, and nothing has changed.
        if (attempt > 0 || names.IsEmpty()) break;
        const bool sameGame = copied ? names[0] == *tried : !named || names[0] == name;
        if (sameGame) break;
        copied = CopyNameToLoad(names[0].c_str(), &wanted, &told);
    }
    const bool made = CreateSavedGame(false);
    TellWhatIsPlayedInstead(told, made, true);
    return made;
}

bool CreateSavedGame(bool saveCurrentFirst) {
    if (saveCurrentFirst) SaveCurrentGameIfAny();
    String name;
    MakeUniqueSavedGameName(&name);
    // Without memory for the owner's name there is none: a game made without one could never be
    // saved, and the settings, naming no game, would start the first listed one next time.
    if (name.IsEmpty()) {
        Log("Cannot make a new saved game: no memory for its name\r\n");
        return false;
    }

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
    // Moved: a refused copy would leave the game before named current, whose file the save below
    // would then write the new game over.
    gameState.savedGameName = std::move(name);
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
    // A name whose file is taken by something unlisted (a folder, say) is no free name either: the new
    // game could never be saved there.
    const auto taken = [](const String& name) {
        return IndexOfName(gameState.savedGameNames, name) >= 0 || IsSavedGameFileTaken(name);
    };
    for (int n = 2; taken(*out) && n < kUniqueNameTries; ++n) {
        char text[256];
        std::snprintf(text, sizeof text, "%s%d", owner.c_str(), n);
        *out = text;
    }
}

bool RenameCurrentSavedGame(const String& newName) {
    const String current = gameState.savedGameName;
    if (newName == current) return true;
    if (IndexOfName(gameState.savedGameNames, newName) >= 0) return false;
    const Result moved = RenameSavedGameFile(current, newName);
    if (moved == kInvalidArgument) return false;
    String noticeKey = current;
    noticeKey.Append(kSavedGameExtension);
    noticeKey.Append(" rename");
    if (Failed(moved)) return NoteSaveOutcome(noticeKey.c_str(), false, "The saved game could not be renamed.");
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
    if (!DeleteSavedGameFile(gameState.savedGameName)) return false;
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
