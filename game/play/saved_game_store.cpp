#include "game/play/saved_game_store.h"

#include <new>

#include "engine/core/log.h"
#include "game/base/game_state.h"
#include "game/base/level_package.h"

bool GetSavedGamePath(String* out, const String& name) {
    if (out == nullptr) return false;
    *out = "";
    if (!IsPlainName(name.c_str())) {
        Log("Refused saved-game name \"%s\"\r\n", name.c_str());
        return false;
    }
    GetSaveFolder(out);
    if (out->IsEmpty()) return false;
    out->Append(name);
    out->Append(".savedgame");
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
    if (game == nullptr || package == nullptr) return false;
    Array<String> levels;
    if (!ReadPackageLevelList(package, &levels)) return false;
    PackageProgress* entry = new (std::nothrow) PackageProgress;
    if (entry == nullptr) return false;
    entry->name = package;
    entry->SetDefaults();
    entry->SetPackageInfo(levels);
    if (!game->entries.Add(entry)) {
        delete entry;
        return false;
    }
    return true;
}

bool EnsureAllPackages(SavedGame* game, const Array<String>& packageNames) {
    if (game == nullptr) return false;
    // A user package whose list cannot be read is skipped: one broken package must not keep the
    // player from every saved game. It gets its entry once it can be read again.
    for (const String& package : packageNames) {
        if (game->FindEntry(package.c_str()) != nullptr) continue;
        if (!AddPackage(game, package.c_str())) Log("Skipped level package %s: it cannot be read\r\n", package.c_str());
    }
    return true;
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
