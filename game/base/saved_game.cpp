#include "game/base/saved_game.h"

#include <cstring>
#include <new>
#include <utility>

#include "engine/core/log.h"
#include "game/base/level_checksum.h"
#include "game/base/level_package.h"

void ClearLevelRecord(LevelRecord* record) {
    if (record == nullptr) return;
    std::memset(record, 0, sizeof *record);
    record->recordSize = kLevelRecordSize;
}

namespace {

// Returns a failed transfer's result (a short file and a want of memory are told apart by their
// callers), else adds its bytes to the running total.
#define TRANSFER_OR_FAIL(total, expression)        \
    do {                                           \
        const int32_t transferred_ = (expression); \
        if (transferred_ < 0) return transferred_; \
        (total) += transferred_;                   \
    } while (0)

template <typename T>
uint32_t CrcOf(const T& value) {
    return LevelCrc(&value, sizeof value);
}

// Every field of a saved game up to this build's version is known, and no file written by a build
// holds bytes after them: bytes left over show a damaged header (a version, an entry count or an
// entry's version) that ended the read early, with progress in the bytes never read. Such a file
// is refused as damaged, so that it is kept and not saved over. Later versions may append fields.
int32_t RefuseBytesLeftOver(const Archive& archive, int32_t fileVersion, int32_t total) {
    if (!archive.isLoading || archive.countOnly || archive.remaining == 0 ||
        fileVersion > static_cast<int32_t>(SavedGame::kVersion))
        return total;
    Log("Saved game: %u bytes after the end of a version %d file\r\n", archive.remaining, fileVersion);
    return kArchiveSerializeFailed;
}

}  // namespace

uint32_t ComputePackageChecksum(const String& package, const Array<String>& levelNames) {
    uint32_t crc = UpdateLevelCrc(kLevelCrcInitial, package.c_str(), package.Length());
    for (const String& level : levelNames) crc = UpdateLevelCrc(crc, level.c_str(), level.Length());
    return crc;
}

// ---- PackageProgress ----

void PackageProgress::SetDefaults() {
    redTank = 100;
    blueTank = 100;
    ammo[0] = ammo[1] = ammo[2] = 50;
    score = 0;
    levelIndex = 0;
    completions = 0;
    std::memset(xpCounters, 0, sizeof xpCounters);
    std::memset(xpSkills, 0, sizeof xpSkills);
}

void PackageProgress::SetPackageInfo(const Array<String>& levelNames) {
    levelCount = static_cast<uint16_t>(levelNames.Count());
    packageChecksum = ComputePackageChecksum(name, levelNames);
}

void PackageProgress::Reset() {
    records.Free();
    packageChecksum = 0;
    levelCount = 0;
    score = 0;
    levelIndex = 0;
    completions = 0;
    redTank = blueTank = 0;
    std::memset(ammo, 0, sizeof ammo);
    std::memset(xpCounters, 0, sizeof xpCounters);
    std::memset(xpSkills, 0, sizeof xpSkills);
}

uint32_t PackageProgress::ComputeChecksum(uint32_t entryVersion) const {
    uint32_t sum = CrcOf(levelCount) + CrcOf(score) + CrcOf(levelIndex) + CrcOf(completions) + CrcOf(redTank) +
                   CrcOf(blueTank) + LevelCrc(ammo, sizeof ammo) + CrcOf(packageChecksum) +
                   LevelCrc(xpCounters, sizeof xpCounters) + LevelCrc(xpSkills, sizeof xpSkills);
    sum += LevelCrc(records.Data(), static_cast<uint32_t>(records.Count()) * kLevelRecordSize);
    if (entryVersion >= 2) sum += LevelCrc(name.c_str(), name.Length());
    return sum;
}

int32_t PackageProgress::Serialize(Archive& archive, uint32_t /*size*/) {
    int32_t total = 0;
    int32_t entryVersion = static_cast<int32_t>(kEntryVersion);
    TRANSFER_OR_FAIL(total, archive.TransferValue(entryVersion));
    if (archive.isLoading && entryVersion <= 0) return total;  // an empty entry holds only its version

    uint32_t checksum = archive.isLoading ? 0 : ComputeChecksum();
    TRANSFER_OR_FAIL(total, archive.TransferValue(levelCount));
    TRANSFER_OR_FAIL(total, archive.TransferString(name));
    TRANSFER_OR_FAIL(total, archive.TransferValue(score));
    TRANSFER_OR_FAIL(total, archive.TransferValue(levelIndex));
    TRANSFER_OR_FAIL(total, archive.TransferValue(redTank));
    TRANSFER_OR_FAIL(total, archive.TransferValue(blueTank));
    TRANSFER_OR_FAIL(total, archive.Transfer(ammo, sizeof ammo));
    TRANSFER_OR_FAIL(total, archive.TransferValue(completions));
    TRANSFER_OR_FAIL(total, archive.TransferValue(checksum));
    TRANSFER_OR_FAIL(total, archive.TransferValue(packageChecksum));
    TRANSFER_OR_FAIL(total, archive.Transfer(xpCounters, sizeof xpCounters));
    TRANSFER_OR_FAIL(total, archive.Transfer(xpSkills, sizeof xpSkills));

    uint32_t recordCount = static_cast<uint32_t>(records.Count());
    TRANSFER_OR_FAIL(total, archive.TransferValue(recordCount));
    if (archive.isLoading) {
        records.Free();
        // The count comes from the file: only as many records as its remaining bytes can hold are
        // allocated, and a count the bytes cannot back fails the read.
        const uint32_t present = archive.remaining / kLevelRecordSize;
        if (recordCount > present) {
            Log("Saved game: %u level records claimed, room for %u\r\n", recordCount, present);
            return -1;
        }
        if (recordCount > 0 && !records.SetSize(static_cast<int>(recordCount), false)) {
            Log("Saved game: no memory for %u level records\r\n", recordCount);
            return kOutOfMemory;
        }
    }
    if (recordCount > 0) TRANSFER_OR_FAIL(total, archive.Transfer(records.Data(), recordCount * kLevelRecordSize));

    resetOnLoad = 0;
    // An entry is checked in the form its own version carries: an older build's file stays good.
    if (archive.isLoading && checksum != ComputeChecksum(static_cast<uint32_t>(entryVersion))) {
        Log("Saved game: progress of package %s failed its checksum and was reset\r\n", name.c_str());
        Reset();
        // The player goes on from the start of the package with what a new game brings, not
        // with empty tanks and no ammunition.
        SetDefaults();
        resetOnLoad = 1;
    }
    return total;
}

bool PackageProgress::Validate() {
    available = 0;
    Array<String> levels;
    if (!ReadPackageLevelList(name.c_str(), &levels)) return false;
    for (int i = 0; i < levels.Count(); ++i) {
        uint32_t crc = 0;
        if (!ComputeLevelChecksum(name.c_str(), levels[i].c_str(), &crc)) return false;
        if (i >= levelIndex) continue;
        LevelRecord* record = records.At(i);
        if (record != nullptr && record->checksumKnown != 0 && record->levelChecksum != crc) {
            Log("Saved game: level %d of %s changed since its result; result cleared\r\n", i, name.c_str());
            ClearLevelRecord(record);
        }
    }
    if (levelIndex >= levels.Count()) levelIndex = 0;
    available = 1;
    return true;
}

// ---- SavedGame ----

SavedGame::SavedGame() { entries.SetGrowBy(1); }

SavedGame::~SavedGame() { DeleteEntries(); }

void SavedGame::DeleteEntries() {
    for (PackageProgress* entry : entries) delete entry;
    entries.Free();
}

PackageProgress* SavedGame::GetEntry(int32_t index) {
    PackageProgress** entry = entries.At(index);
    return entry != nullptr ? *entry : nullptr;
}

PackageProgress* SavedGame::FindEntry(const char* package) {
    if (package == nullptr) return nullptr;
    // As the loose files are looked up: the exact name first, then one that differs in its case.
    for (PackageProgress* entry : entries) {
        if (entry != nullptr && entry->name.Equals(package)) return entry;
    }
    for (PackageProgress* entry : entries) {
        if (entry != nullptr && IsSamePackage(entry->name.c_str(), package)) return entry;
    }
    return nullptr;
}

uint32_t SavedGame::ComputeChecksum() const {
    return CrcOf(counterA) + CrcOf(counterB) + LevelCrc(guid.c_str(), guid.Length()) + CrcOf(levelStarts);
}

int32_t SavedGame::Serialize(Archive& archive, uint32_t size) {
    int32_t total = 0;
    if (!archive.isLoading) version = kVersion;
    TRANSFER_OR_FAIL(total, archive.TransferValue(version));
    const int32_t fileVersion = static_cast<int32_t>(version);
    if (fileVersion < 1) return RefuseBytesLeftOver(archive, fileVersion, total);  // it holds only its version

    uint32_t checksum = archive.isLoading ? 0 : ComputeChecksum();
    TRANSFER_OR_FAIL(total, archive.TransferValue(currentPackage));
    TRANSFER_OR_FAIL(total, archive.TransferValue(counterA));
    TRANSFER_OR_FAIL(total, archive.TransferValue(counterB));
    TRANSFER_OR_FAIL(total, archive.TransferValue(levelStarts));
    TRANSFER_OR_FAIL(total, archive.TransferString(guid));
    TRANSFER_OR_FAIL(total, archive.TransferValue(checksum));

    uint32_t entryCount = static_cast<uint32_t>(entries.Count());
    TRANSFER_OR_FAIL(total, archive.TransferValue(entryCount));
    if (archive.isLoading) {
        DeleteEntries();
        // Every entry takes at least its 4-byte version: a count the rest of the file cannot hold
        // is corrupt, and is refused before anything is allocated for it.
        if (entryCount > archive.remaining / 4) {
            Log("Saved game: %u package entries claimed, room for at most %u\r\n", entryCount, archive.remaining / 4);
            return -1;
        }
        if (entryCount > 0 && !entries.SetCapacity(static_cast<int>(entryCount), false)) {
            Log("Saved game: no memory for %u package entries\r\n", entryCount);
            return kOutOfMemory;
        }
        for (uint32_t i = 0; i < entryCount; ++i) {
            PackageProgress* entry = new (std::nothrow) PackageProgress;
            if (entry == nullptr) {
                Log("Saved game: no memory for a package entry\r\n");
                return kOutOfMemory;
            }
            entries.Add(entry);  // capacity was reserved above
            TRANSFER_OR_FAIL(total, entry->Serialize(archive, size));
        }
    } else {
        for (PackageProgress* entry : entries) {
            if (entry == nullptr) return -1;
            TRANSFER_OR_FAIL(total, entry->Serialize(archive, size));
        }
    }

    if (fileVersion >= 4) {
        TRANSFER_OR_FAIL(total, archive.Transfer(&created, sizeof created));
        TRANSFER_OR_FAIL(total, archive.Transfer(&lastPlayed, sizeof lastPlayed));
    } else if (archive.isLoading) {
        created = lastPlayed = sys::Clocks().GetSystemTime();
    }
    if (fileVersion >= 2) {
        TRANSFER_OR_FAIL(total, archive.Transfer(hintShown, sizeof hintShown));
        TRANSFER_OR_FAIL(total, archive.TransferValue(difficulty));
    } else if (archive.isLoading) {
        std::memset(hintShown, 0, sizeof hintShown);
        difficulty = 1;
    }

    if (archive.isLoading) {
        repairs = SavedGameRepairs();
        headerResetOnLoad = checksum != ComputeChecksum();
        damagedOnLoad = headerResetOnLoad || AnyEntryResetOnLoad();
        if (headerResetOnLoad) {
            Log("Saved game: checksum mismatch; dates, level starts and difficulty reset\r\n");
            lastPlayed = created;
            counterB = counterA;
            levelStarts = 0;
            difficulty = 1;
        }
        // The difficulty indexes tables of the game: a value no menu can set is corrupt.
        if (difficulty > 3) difficulty = 1;
    }
    return RefuseBytesLeftOver(archive, fileVersion, total);
}

bool SavedGame::AnyEntryResetOnLoad() const {
    for (const PackageProgress* entry : entries) {
        if (entry != nullptr && entry->resetOnLoad != 0) return true;
    }
    return false;
}

int32_t SavedGame::ValidatePackages() {
    for (PackageProgress* entry : entries) {
        if (entry != nullptr) entry->Validate();
    }
    if (currentPackage >= entries.Count()) currentPackage = entries.IsEmpty() ? -1 : 0;
    return 1;
}

void SavedGame::Swap(SavedGame& other) {
    std::swap(version, other.version);
    std::swap(currentPackage, other.currentPackage);
    std::swap(counterA, other.counterA);
    std::swap(counterB, other.counterB);
    std::swap(levelStarts, other.levelStarts);
    std::swap(guid, other.guid);
    std::swap(difficulty, other.difficulty);
    std::swap(created, other.created);
    std::swap(lastPlayed, other.lastPlayed);
    std::swap(hintShown, other.hintShown);
    std::swap(entries, other.entries);
    std::swap(damagedOnLoad, other.damagedOnLoad);
    std::swap(headerResetOnLoad, other.headerResetOnLoad);
    std::swap(repairs, other.repairs);
    std::swap(foundFileKept, other.foundFileKept);
}

int32_t LoadSavedGame(SavedGame* game, const char* path) {
    if (game == nullptr) return kArchiveCannotOpen;
    SavedGame loaded;
    const int32_t result = loaded.LoadFromFile(path);
    if (result < 0) {
        Log("Cannot load saved game %s (%d)\r\n", path != nullptr ? path : "(null)", result);
        return result;
    }
    game->Swap(loaded);
    return result;
}
