#pragma once

#include <cstdint>

#include "engine/core/archive.h"
#include "engine/core/array.h"
#include "engine/core/string.h"
#include "engine/system/clock.h"

// A player's saved game: progress in every level package plus one result record per level played,
// the difficulty and the hints already shown. Two checksums catch hand-edited files: the saved
// game's own over a few counters, and each package entry's over its whole progress and its name.
// A mismatch resets what the checksum guards rather than refusing the file.

constexpr int kLevelRecordSize = 147;
constexpr int kRecordItemKinds = 26;
constexpr int kRecordEventCounters = 16;

// The result record of one level, stored in files exactly as it lies in memory (packed,
// little-endian).
#pragma pack(push, 1)
struct LevelRecord {
    uint32_t points;  // package score at the end of the level
    uint32_t levelPoints;
    uint32_t timeTenths;     // level clock in tenths of a second
    uint32_t levelChecksum;  // CRC of the level file, valid when checksumKnown
    uint16_t recordSize;     // always kLevelRecordSize
    uint16_t paddleHits;
    uint16_t wallHits;
    uint16_t bricksByBalls;
    uint16_t bricksByShots;
    uint16_t newBalls;
    uint16_t levelsWithNewBall;
    uint16_t itemsCaught[kRecordItemKinds];  // by PowerItemKind
    uint8_t zero82[12];
    uint16_t events[kRecordEventCounters];
    uint8_t zero126[7];
    uint8_t difficulty;  // 0..3
    uint8_t mostBalls;
    uint8_t creatureEscapesLeft;
    uint8_t creatureEscapesRight;
    uint8_t zero137;
    uint8_t doublePoints;
    uint8_t redTankAtStart;
    uint8_t blueTankAtStart;
    uint8_t ammoAtStart[3];  // zapper, gluon, laser
    uint8_t consoleOpened;
    uint8_t submitted;  // sent to the online statistics
    uint8_t checksumKnown;
};
#pragma pack(pop)
static_assert(sizeof(LevelRecord) == kLevelRecordSize);

// Event counter indexes of LevelRecord::events (10 and 15 are unused).
enum RecordEvent : int {
    kEventBrickRun = 0,
    kEventSaucerShot = 1,
    kEventPointItemStreak = 2,
    kEventOtherItemStreak = 3,
    kEventBrickCombo = 4,
    kEventSameLookCombo = 5,
    kEventMultiBallBonus = 6,
    kEventRedWhileFull = 7,
    kEventBlueWhileFull = 8,
    kEventCreatureCaught = 9,
    kEventSlotJackpot = 11,
    kEventBallToEnergy = 12,
    kEventWindowOpened = 13,
    kEventWindowOpenedQuickly = 14,
};

// All zero except the record size.
void ClearLevelRecord(LevelRecord* record);

// A saved game's progress in one level package.
class PackageProgress : public Serializable {
public:
    // Entries of version 1, written by earlier builds, carry a checksum that leaves the package
    // name out; from version 2 it covers the name too, so that a damaged name resets the entry.
    static constexpr uint32_t kEntryVersion = 2;

    uint32_t packageChecksum = 0;  // CRC over the package name and its level names
    uint16_t levelCount = 0;
    uint32_t score = 0;
    uint16_t levelIndex = 0;  // the next level to play
    uint16_t completions = 0;
    uint8_t redTank = 0;
    uint8_t blueTank = 0;
    uint8_t ammo[3] = {};
    uint8_t xpCounters[12] = {};  // GameState's six XP progress counters
    uint8_t xpSkills[6] = {};     // the five skill levels and the rank
    String name;
    uint8_t available = 0;       // set by Validate, not stored
    uint8_t resetOnLoad = 0;     // the stored checksum failed and the progress was reset; not stored
    Array<LevelRecord> records;  // one per level index

    PackageProgress() = default;
    ~PackageProgress() override = default;

    int32_t Serialize(Archive& archive, uint32_t size) override;

    void SetDefaults();
    void SetPackageInfo(const Array<String>& levelNames);
    void Reset();
    // The checksum over the progress as it is now, in the form an entry of that version carries.
    uint32_t ComputeChecksum(uint32_t entryVersion = kEntryVersion) const;
    // Checks and repairs the entry against the package's files; the result becomes available.
    bool Validate();
};

// A CRC over the package name followed by the level names, without separators.
uint32_t ComputePackageChecksum(const String& package, const Array<String>& levelNames);

// What was put right in a saved game after it was read and before it is played (the package upkeep
// of game/play/saved_game_store.h); not stored. Any of it makes the game differ from the file as it
// was found, which is kept before anything is saved over it.
struct SavedGameRepairs {
    bool demoPutBack = false;     // Demo had been lost and is back, from its first level
    bool demoNameMended = false;  // Demo's entry had its name damaged in its letter case only
    bool currentLost = false;     // the current package index named no entry
    String currentUnreadable;     // a current entry reset by its checksum whose package cannot be read

    bool Any() const { return demoPutBack || demoNameMended || currentLost || !currentUnreadable.IsEmpty(); }
};

class SavedGame : public Serializable {
public:
    static constexpr uint32_t kVersion = 4;
    static constexpr int kHintFlagCount = 256;

    uint32_t version = 0;
    int32_t currentPackage = -1;
    uint32_t counterA = 0;
    uint32_t counterB = 0;
    uint32_t levelStarts = 0;
    String guid;
    uint32_t difficulty = 1;
    sys::TimeRecord created{};
    sys::TimeRecord lastPlayed{};
    uint8_t hintShown[kHintFlagCount] = {};
    Array<PackageProgress*> entries;  // owned
    // A checksum of the file failed on the last load and guarded values were reset; not stored.
    bool damagedOnLoad = false;
    // The game's own checksum failed on the last load: the dates, the level starts, a counter and
    // the difficulty were reset, whatever became of the entries; not stored.
    bool headerResetOnLoad = false;
    SavedGameRepairs repairs;  // since the last load
    // A copy of the file as the last load found it has been kept since; not stored.
    bool foundFileKept = false;

    SavedGame();
    ~SavedGame() override;
    SavedGame(const SavedGame&) = delete;
    SavedGame& operator=(const SavedGame&) = delete;

    // Writing stores version kVersion. Reading takes versions 1 to 4 into this object; callers that
    // must not see a half-read game load into a fresh object (LoadSavedGame). A read fails with
    // kArchiveSerializeFailed when the bytes end early or, up to version kVersion, when bytes are
    // left over after the last field; with kOutOfMemory when the entries or records read cannot be
    // held.
    int32_t Serialize(Archive& archive, uint32_t size) override;

    uint32_t ComputeChecksum() const;
    // The game differs from its file as the last load found it (damage reset or repaired) and no
    // copy of that file is kept: writing the game would lose the file as found, so it is not saved.
    bool MustLeaveFoundFile() const { return (damagedOnLoad || repairs.Any()) && !foundFileKept; }
    // Whether the progress of any entry was reset by its checksum on the last load.
    bool AnyEntryResetOnLoad() const;
    // Validate for every entry, then the current package index is brought inside the entries.
    int32_t ValidatePackages();

    // The entry at index, or null outside the entries.
    PackageProgress* GetEntry(int32_t index);
    // The entry of the package (IsSamePackage), the one named exactly so before one whose name
    // differs in its case; null when there is none.
    PackageProgress* FindEntry(const char* package);
    void DeleteEntries();
    // Exchanges every field with other (the entries change owner).
    void Swap(SavedGame& other);
};

// Loads path into a fresh saved game and, only when the whole file was read, swaps it into game.
// The bytes read, or a negative result with game untouched: Serializable::TransferFile's, or one of
// Serialize's above.
int32_t LoadSavedGame(SavedGame* game, const char* path);
