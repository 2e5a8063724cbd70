#include "game/play/saved_game_store.h"

#include <cstring>
#include <initializer_list>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/text_encoding.h"
#include "engine/core/text_format.h"
#include "engine/files/file_system.h"
#include "engine/files/folder_listing.h"
#include "engine/system/files.h"
#include "engine/system/paths.h"
#include "engine/ui/language_table.h"
#include "game/base/front_end.h"
#include "game/base/game_state.h"
#include "game/base/level_package.h"
#include "game/world/text_names.h"

namespace {

constexpr int kFreeNameTries = 100000;

// Puts the parts one after the other into out, as the program holds paths (the C++ library's strings
// throw when memory runs out, and the game has no exceptions). An append without memory leaves the
// text as it was, and a shorter path would name another file: false, with out empty, unless the
// whole went in.
bool JoinWhole(String* out, std::initializer_list<const char*> parts) {
    *out = "";
    size_t whole = 0;
    for (const char* part : parts) {
        whole += std::strlen(part);
        out->Append(part);
    }
    if (out->Length() == whole) return true;
    *out = "";
    return false;
}

void (*obsoleteNameRaceHook)(const char*) = nullptr;

// The native path of a saved game's file; empty when the name cannot be a file name or no path
// could be made (no save folder, no memory).
std::string SavedGameFile(const String& name) {
    String path;
    if (!GetSavedGamePath(&path, name)) return std::string();
    return sys::NativePath(path.c_str());
}

// Whether there is no save folder, so that no saved game can be there; false when that could not be
// found out (no memory to ask).
bool SaveFolderIsMissing() {
    const String program = GetExeDirectory();
    String folder;
    if (program.IsEmpty() || !JoinWhole(&folder, {program.c_str(), "save"})) return false;
    const std::string native = sys::NativePath(folder.c_str());
    return !native.empty() && !sys::IsFolder(native);
}

// A free path in the obsolete folder for a saved game called name (with the words after it), the
// folder made when missing; empty when it cannot be made.
std::string FreeObsoletePath(const String& name, const char* words) {
    String saveFolder;
    GetSaveFolder(&saveFolder);
    String folder;
    String base;
    if (saveFolder.IsEmpty() || !JoinWhole(&folder, {saveFolder.c_str(), sys::kObsoleteFolder}) ||
        !JoinWhole(&base, {folder.c_str(), "\\", name.c_str(), words})) {
        return std::string();
    }
    if (!sys::MakeFolder(sys::NativePath(folder.c_str()))) {
        Log("Cannot make the folder for obsolete saved games\r\n");
        return std::string();
    }
    const std::string native = sys::NativePath(base.c_str());
    if (native.empty()) return std::string();
    return sys::FreeNumberedPath(native, kSavedGameExtension, kFreeNameTries);
}

// A free path in the save folder itself for the copy of a damaged game called name, where the
// obsolete folder cannot take it; empty without a save folder. Its extension makes it no saved game,
// and no other search of the save folder (saved games, screenshots, temporaries) matches it.
std::string FreeKeptCopyPath(const String& name) {
    static constexpr char kKeptCopyExtension[] = ".savedgame.kept";
    String saveFolder;
    GetSaveFolder(&saveFolder);
    String base;
    if (saveFolder.IsEmpty() || !JoinWhole(&base, {saveFolder.c_str(), name.c_str(), " damaged"})) return std::string();
    const std::string native = sys::NativePath(base.c_str());
    if (native.empty()) return std::string();
    return sys::FreeNumberedPath(native, kKeptCopyExtension, kFreeNameTries);
}

// Writes the bytes as a new file at the path freePath() finds free. A name taken between the search
// and the write is searched for again: the file never replaces one kept before. The path written,
// or empty.
template <typename FreePath>
std::string WriteAtFreeName(const std::vector<uint8_t>& bytes, const FreePath& freePath) {
    constexpr int kWriteAttempts = 100;
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        std::string to = freePath();  // not const: it is moved out, as a copy could fail for memory
        if (to.empty()) return std::string();
        if (obsoleteNameRaceHook != nullptr) obsoleteNameRaceHook(to.c_str());
        const sys::NewFileStatus written = sys::WriteNewFile(to, bytes.data(), bytes.size());
        if (written == sys::NewFileStatus::Ok) return to;
        if (written != sys::NewFileStatus::Taken) return std::string();
    }
    return std::string();
}

// Moves the file of the saved game called name, as it is, into the obsolete folder under the first
// free "<name><words>" there. A name taken between the search and the move is searched for again:
// the file never replaces one kept before. False when it stays where it was.
bool MoveIntoObsoleteFolder(const String& name, const char* words) {
    constexpr int kMoveAttempts = 100;
    const std::string from = SavedGameFile(name);
    for (int attempt = 0; !from.empty() && attempt < kMoveAttempts; ++attempt) {
        const std::string to = FreeObsoletePath(name, words);
        if (to.empty()) return false;
        if (obsoleteNameRaceHook != nullptr) obsoleteNameRaceHook(to.c_str());
        if (sys::MoveWithoutReplacing(from, to)) return true;
        if (!sys::IsNameTaken(to)) return false;
    }
    return false;
}

// A package that is skipped would simply be missing from the GAMES screen: the player is told,
// once a run for each package file, since every saved game loaded skips it again.
void TellUnreadablePackage(const String& package) {
    static std::set<std::string> told;
    String path;
    GetPackagePath(&path, package);
    if (!told.insert(path.c_str()).second) return;
    char text[1024];
    FormatText(text, languageTable.GetText(Text::PackageUnreadable), package.c_str());
    TheFrontEnd().TellPlayer(text);
}

// A fresh entry for the package, or null when its level list cannot be read.
PackageProgress* NewPackageEntry(const char* package) {
    if (package == nullptr) return nullptr;
    Array<String> levels;
    if (!ReadPackageLevelList(package, &levels)) return nullptr;
    PackageProgress* entry = new (std::nothrow) PackageProgress;
    if (entry == nullptr) return nullptr;
    entry->name = package;
    entry->SetDefaults();
    entry->SetPackageInfo(levels);
    return entry;
}

constexpr const char* kDemo = "Demo";

// Whether the package's level list can be read.
bool IsPackageReadable(const char* package) {
    Array<String> levels;
    return ReadPackageLevelList(package, &levels);
}

// Every game starts with Demo, and the player cannot remove it: a game without it lost it to
// damage, its name for one (then the entry can no longer find its package). An entry called Demo in
// another letter case is Demo's, whose name the data package would not find: it gets its name back.
// Otherwise Demo goes back in the first place, where a new game has it, and the entry that lost its
// name moves down, where the player can remove it. When the current package cannot be read the game
// goes on with Demo: else every Start would refuse a package that is not there, run after run. The
// load that found the game tells the player (game->repairs).
void PutDemoBack(SavedGame* game) {
    if (game->FindEntry(kDemo) != nullptr) return;
    for (PackageProgress* entry : game->entries) {
        if (entry == nullptr || !EqualsIgnoringCase(entry->name.c_str(), kDemo)) continue;
        Log("Gave the package %s of the saved game its name Demo back\r\n", entry->name.c_str());
        entry->name = kDemo;
        game->repairs.demoNameMended = true;
        return;
    }
    PackageProgress* demo = NewPackageEntry(kDemo);
    if (demo == nullptr || !game->entries.InsertAt(demo, 0)) {
        delete demo;
        Log("The saved game has lost the package Demo, which cannot be read\r\n");
        return;
    }
    game->repairs.demoPutBack = true;
    if (game->currentPackage >= 0) game->currentPackage += 1;
    const PackageProgress* current = game->GetEntry(game->currentPackage);
    const bool playable = current != nullptr && IsPackageReadable(current->name.c_str());
    if (!playable) game->currentPackage = 0;
    Log(playable ? "Put the package Demo back into the saved game\r\n"
                 : "Put the package Demo back into the saved game and made it current\r\n");
}

// The index of Demo's entry, or -1.
int32_t IndexOfDemo(SavedGame* game) {
    const PackageProgress* demo = game->FindEntry(kDemo);
    for (int32_t i = 0; demo != nullptr && i < game->entries.Count(); ++i) {
        if (game->entries[i] == demo) return i;
    }
    return -1;
}

}  // namespace

bool GetSavedGamePath(String* out, const String& name) {
    if (out == nullptr) return false;
    *out = "";
    if (!IsPlainName(name.c_str())) {
        Log("Refused saved-game name \"%s\"\r\n", name.c_str());
        return false;
    }
    String folder;
    GetSaveFolder(&folder);
    return !folder.IsEmpty() && JoinWhole(out, {folder.c_str(), name.c_str(), kSavedGameExtension});
}

void ListSavedGameNames(Array<String>* out) {
    String saveFolder;
    GetSaveFolder(&saveFolder);
    const std::string pattern = std::string("*") + kSavedGameExtension;
    ListFiles(saveFolder.c_str(), out, pattern.c_str(), true);
}

int32_t LoadSavedGameFile(SavedGame* game, const String& name) {
    String path;
    if (!GetSavedGamePath(&path, name)) return kInvalidArgument;
    return LoadSavedGame(game, path.c_str());
}

SavedGameLoadFault ExplainSavedGameLoadFailure(const String& name, int32_t result) {
    const std::string path = SavedGameFile(name);
    if (path.empty() && IsPlainName(name.c_str())) {
        // The name can be a file's, but no path could be made for it (no memory, or no save folder):
        // the file may well be there, and was not read.
        Log("Saved game %s could not be read: no path could be made for it\r\n", name.c_str());
        return SavedGameLoadFault::Unreadable;
    }
    if (path.empty() || !sys::IsNameTaken(path)) return SavedGameLoadFault::Missing;
    if (result == kArchiveCannotOpen) {
        Log("Saved game %s cannot be opened: it is no regular file, or not ours to read\r\n", name.c_str());
        return SavedGameLoadFault::Unreadable;
    }
    if (result == kOutOfMemory) {
        Log("Saved game %s could not be read: no memory for what it holds\r\n", name.c_str());
        return SavedGameLoadFault::Unreadable;
    }
    if (result == kArchiveCannotReadWrite) {
        // Empty and oversized files fail as a failed read does; only their size tells them apart.
        uint64_t size = 0;
        if (!sys::GetFileSize(path, size) || (size != 0 && size <= Serializable::kMaxFileSize)) {
            Log("Saved game %s could not be read (a read error, or no memory)\r\n", name.c_str());
            return SavedGameLoadFault::Unreadable;
        }
        Log("Saved game %s is damaged: %llu bytes\r\n", name.c_str(), static_cast<unsigned long long>(size));
        return SavedGameLoadFault::Damaged;
    }
    if (result != kArchiveSerializeFailed) {
        // No path could be made for the name (no memory, or no save folder): the file was not read.
        Log("Saved game %s could not be read (%d)\r\n", name.c_str(), result);
        return SavedGameLoadFault::Unreadable;
    }
    Log("Saved game %s is damaged: its contents end short or make no sense\r\n", name.c_str());
    return SavedGameLoadFault::Damaged;
}

bool IsSavedGameFileTaken(const String& name) {
    const std::string path = SavedGameFile(name);
    if (!path.empty()) return sys::IsNameTaken(path);
    // A name that can be a file's, whose path could not be made while the save folder is there (no
    // memory for it), cannot be told free: a game made under it could be saved over that file.
    return IsPlainName(name.c_str()) && !SaveFolderIsMissing();
}

void MoveObsoleteSavedGameAside(const String& name) {
    const bool moved = MoveIntoObsoleteFolder(name, "");
    Log(moved ? "Moved obsolete saved game %s aside\r\n" : "Cannot move obsolete saved game %s aside\r\n",
        name.c_str());
}

bool MoveDamagedSavedGameAside(const String& name) {
    const bool moved = MoveIntoObsoleteFolder(name, " damaged");
    Log(moved ? "Moved the damaged saved game %s aside\r\n" : "Cannot move the damaged saved game %s aside\r\n",
        name.c_str());
    return moved;
}

// KeepDamagedSavedGameCopy's work: the copy written, and its native path in kept. Once the copy is
// written nothing more is allocated.
DamagedCopyPlace WriteDamagedCopy(const String& name, std::string* kept) {
    constexpr uint64_t kMostBytes = 16u << 20;
    const std::string from = SavedGameFile(name);
    std::vector<uint8_t> bytes;
    if (from.empty() || sys::ReadWholeFile(from, bytes, kMostBytes).status != sys::ReadStatus::Ok)
        return DamagedCopyPlace::Nowhere;
    *kept = WriteAtFreeName(bytes, [&] { return FreeObsoletePath(name, " damaged"); });
    if (!kept->empty()) return DamagedCopyPlace::ObsoleteFolder;
    *kept = WriteAtFreeName(bytes, [&] { return FreeKeptCopyPath(name); });
    return kept->empty() ? DamagedCopyPlace::Nowhere : DamagedCopyPlace::SaveFolder;
}

DamagedCopyPlace KeepDamagedSavedGameCopy(const String& name, String* keptAs) {
    if (keptAs != nullptr) *keptAs = "";
    std::string kept;
    DamagedCopyPlace place = DamagedCopyPlace::Nowhere;
    // The C++ library's strings and vectors throw when memory runs out, and the game has no
    // exceptions: without memory for the copy it is kept nowhere, so the file as found is left alone.
    try {
        place = WriteDamagedCopy(name, &kept);
    } catch (const std::bad_alloc&) {
        place = DamagedCopyPlace::Nowhere;
    }
    switch (place) {
        case DamagedCopyPlace::ObsoleteFolder: Log("Kept the damaged saved game %s aside\r\n", name.c_str()); break;
        case DamagedCopyPlace::SaveFolder:
            Log("Kept the damaged saved game %s in the save folder, as %s\r\n", name.c_str(), kept.c_str());
            break;
        case DamagedCopyPlace::Nowhere: Log("Cannot keep the damaged saved game %s anywhere\r\n", name.c_str()); break;
    }
    if (keptAs != nullptr && place != DamagedCopyPlace::Nowhere) {
        // The copy's name as the player is told it; left empty without memory to convert it.
        try {
            *keptAs = sys::Utf8ToWindows1252(kept.substr(kept.rfind('/') + 1)).c_str();
        } catch (const std::bad_alloc&) {
            *keptAs = "";
        }
    }
    return place;
}

void SetObsoleteNameRaceHookForTests(void (*hook)(const char* path)) { obsoleteNameRaceHook = hook; }

Result RenameSavedGameFile(const String& from, const String& to) {
    const std::string fromPath = SavedGameFile(from);
    const std::string toPath = SavedGameFile(to);
    if (fromPath.empty() || toPath.empty()) return kInvalidArgument;
    if (!sys::MoveWithoutReplacing(fromPath, toPath)) {
        Log("Cannot rename saved game %s to %s\r\n", from.c_str(), to.c_str());
        return kFail;
    }
    return kOk;
}

bool DeleteSavedGameFile(const String& name) {
    const std::string path = SavedGameFile(name);
    if (path.empty() || !sys::DeleteFile(path)) {
        Log("Cannot delete saved game %s\r\n", name.c_str());
        return false;
    }
    return true;
}

void UpdateLevelChecksums(SavedGame* game) {
    if (game == nullptr) return;
    for (PackageProgress* entry : game->entries) {
        if (entry == nullptr) continue;
        bool missing = false;
        for (const LevelRecord& record : entry->records) missing = missing || record.checksumKnown == 0;
        if (!missing) continue;
        Array<String> levels;
        if (!ReadPackageLevelList(entry->name.c_str(), &levels)) continue;
        for (int i = 0; i < entry->records.Count() && i < levels.Count(); ++i) {
            LevelRecord& record = entry->records[i];
            if (record.checksumKnown != 0) continue;
            uint32_t crc = 0;
            if (!ComputeLevelChecksum(entry->name.c_str(), levels[i].c_str(), &crc)) continue;
            record.levelChecksum = crc;
            record.checksumKnown = 1;
        }
    }
}

Result SaveSavedGame(SavedGame* game, const String& name) {
    if (game == nullptr) return kNullPointer;
    if (game->MustLeaveFoundFile()) {
        Log("Not saving %s: its damaged file as found would be lost, and no copy of it is kept\r\n", name.c_str());
        return kFail;
    }
    String path;
    if (!GetSavedGamePath(&path, name)) return kInvalidArgument;
    UpdateLevelChecksums(game);
    const int32_t result = game->SaveToFile(path.c_str());
    if (result < 0) {
        Log("Cannot save %s (%d); the previous file is kept\r\n", path.c_str(), result);
        return result;
    }
    return kOk;
}

bool AddPackage(SavedGame* game, const char* package) {
    if (game == nullptr) return false;
    PackageProgress* entry = NewPackageEntry(package);
    if (entry == nullptr) return false;
    if (!game->entries.Add(entry)) {
        delete entry;
        return false;
    }
    return true;
}

bool EnsureAllPackages(SavedGame* game, const Array<String>& packageNames) {
    if (game == nullptr) return false;
    PutDemoBack(game);
    // A user package whose list cannot be read is skipped: one broken package must not keep the
    // player from every saved game. It gets its entry once it can be read again.
    for (const String& package : packageNames) {
        if (game->FindEntry(package.c_str()) != nullptr) continue;
        if (AddPackage(game, package.c_str())) continue;
        Log("Skipped level package %s: it cannot be read\r\n", package.c_str());
        TellUnreadablePackage(package);
    }
    return true;
}

void MendCurrentPackage(SavedGame* game) {
    if (game == nullptr || game->entries.IsEmpty()) return;
    const int32_t demo = IndexOfDemo(game);
    PackageProgress* current = game->GetEntry(game->currentPackage);
    if (current == nullptr) {
        Log("The saved game's current package %d names none of its %d packages\r\n", game->currentPackage,
            game->entries.Count());
        game->currentPackage = demo >= 0 ? demo : 0;
        game->repairs.currentLost = true;
        return;
    }
    // An entry of an earlier build has no name in its checksum: one whose package is missing cannot
    // be told from one whose name was damaged, and stays current, as an intact entry does.
    if (current->resetOnLoad == 0 || demo < 0 || game->currentPackage == demo) return;
    if (IsPackageReadable(current->name.c_str())) return;
    Log("The saved game's current package %s was damaged and cannot be read; Demo is current\r\n",
        current->name.c_str());
    game->repairs.currentUnreadable = current->name;
    game->currentPackage = demo;
}

bool RefreshPackageInfo(SavedGame* game, Array<String>* levelNames) {
    if (game == nullptr || levelNames == nullptr) return false;
    PackageProgress* entry = game->GetEntry(game->currentPackage);
    if (entry == nullptr) return false;
    if (!ReadPackageLevelList(entry->name.c_str(), levelNames)) return false;
    entry->SetPackageInfo(*levelNames);
    return true;
}

bool IsPackageBuiltIn(SavedGame* game) {
    if (game == nullptr) return false;
    const PackageProgress* entry = game->GetEntry(game->currentPackage);
    return entry != nullptr && IsBuiltInPackage(entry->name.c_str());
}
