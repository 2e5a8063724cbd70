#include "game/base/saved_game.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/base/level_checksum.h"
#include "game/play/saved_game_store.h"
#include "game/world/text_names.h"
#include "tests/core/alloc_failure.h"
#include "tests/game/level_files_fixture.h"
#include "tests/game/recording_front_end.h"
#include "tests/support/file_size_limit.h"

namespace {

// Level records are packed as they lie in files: their fields are compared through a copy, never
// through a reference that could be misaligned.
template <typename T>
T Copy(T value) {
    return value;
}

uint32_t Crc(const std::string& bytes) { return LevelCrc(bytes.data(), static_cast<uint32_t>(bytes.size())); }
uint32_t Crc32Of(uint32_t v) { return Crc(Bytes().U32(v).data); }

// One package entry as the file holds it, with its checksum worked out from the documented rule:
// version 1 (earlier builds) leaves the name out of it, version 2 takes it in.
struct EntrySpec {
    uint32_t version = 2;
    uint16_t levelCount = 3;
    std::string name = "Mine";
    uint32_t score = 1234;
    uint16_t levelIndex = 2;
    uint8_t red = 90, blue = 80;
    uint8_t ammo[3] = {1, 2, 3};
    uint16_t completions = 1;
    uint32_t packageChecksum = 0xCAFEF00D;
    std::string xpCounters = std::string("ABCDEFGHIJKL");
    std::string xpSkills = std::string("abcdef");
    std::vector<std::string> records;  // 147 bytes each

    uint32_t Checksum() const {
        std::string all;
        for (const std::string& r : records) all += r;
        return Crc(Bytes().U16(levelCount).data) + Crc32Of(score) + Crc(Bytes().U16(levelIndex).data) +
               Crc(Bytes().U16(completions).data) + Crc(Bytes().U8(red).data) + Crc(Bytes().U8(blue).data) +
               Crc(std::string(reinterpret_cast<const char*>(ammo), 3)) + Crc32Of(packageChecksum) + Crc(xpCounters) +
               Crc(xpSkills) + Crc(all) + (version >= 2 ? Crc(name) : 0);
    }
    std::string Encode() const {
        Bytes b;
        b.U32(version).U16(levelCount).Str(name).U32(score).U16(levelIndex).U8(red).U8(blue);
        b.U8(ammo[0]).U8(ammo[1]).U8(ammo[2]).U16(completions).U32(Checksum()).U32(packageChecksum);
        b.Raw(xpCounters).Raw(xpSkills).U32(static_cast<uint32_t>(records.size()));
        for (const std::string& r : records) b.Raw(r);
        return b.data;
    }
};

std::string RecordBytes(uint32_t points, uint32_t levelCrc, bool known) {
    Bytes b;
    b.U32(points).U32(points / 2).U32(123).U32(levelCrc).U16(147).U16(7);
    b.Zeros(146 - b.data.size());
    b.U8(known ? 1 : 0);
    return b.data;
}

std::string TimeBytes(unsigned year) {
    Bytes b;
    b.U16(year).U16(5).U16(2).U16(17).U16(10).U16(20).U16(30).U16(400);
    return b.data;
}

struct GameSpec {
    uint32_t version = 4;
    int32_t currentPackage = 0;
    uint32_t counterA = 0, counterB = 0, levelStarts = 9;
    std::string guid = "{1234-ABCD}";
    std::vector<EntrySpec> entries;
    uint32_t difficulty = 2;
    bool badChecksum = false;

    uint32_t Checksum() const {
        return Crc32Of(counterA) + Crc32Of(counterB) + Crc(guid) + Crc32Of(levelStarts) + (badChecksum ? 1 : 0);
    }
    std::string Encode() const {
        Bytes b;
        b.U32(version);
        if (static_cast<int32_t>(version) < 1) return b.data;
        b.U32(static_cast<uint32_t>(currentPackage)).U32(counterA).U32(counterB).U32(levelStarts).Str(guid);
        b.U32(Checksum()).U32(static_cast<uint32_t>(entries.size()));
        for (const EntrySpec& e : entries) b.Raw(e.Encode());
        if (version >= 4) b.Raw(TimeBytes(2025)).Raw(TimeBytes(2026));
        if (version >= 2) {
            std::string hints(256, '\0');
            hints[0] = 1;
            hints[255] = 1;
            b.Raw(hints).U32(difficulty);
        }
        return b.data;
    }
};

EntrySpec TypicalEntry(uint32_t version = 2) {
    EntrySpec e;
    e.version = version;
    e.records = {RecordBytes(100, 0x11111111, true), RecordBytes(250, 0, false)};
    return e;
}

class SavedGameTest : public LevelFilesTest {
protected:
    void SetUp() override {
        LevelFilesTest::SetUp();
        clock_.systemTime = sys::TimeRecord{2030, 1, 1, 1, 1, 1, 1, 1};
    }
    // Loads bytes (written to a file) into game; the result of LoadSavedGame.
    int32_t LoadBytes(const std::string& bytes, SavedGame* game) {
        const std::string path = Path("load.savedgame");
        EXPECT_TRUE(WriteBinaryFile(path, bytes));
        return LoadSavedGame(game, path.c_str());
    }
    // A game that belongs to someone else, to see that failed loads leave it alone.
    static void MakeOtherPlayer(SavedGame* game) {
        game->guid = "other";
        game->levelStarts = 77;
        game->difficulty = 3;
        auto* entry = new PackageProgress;
        entry->name = "Theirs";
        entry->score = 999;
        game->entries.Add(entry);
    }
    static void ExpectOtherPlayer(SavedGame& game) {
        EXPECT_STREQ(game.guid.c_str(), "other");
        EXPECT_EQ(game.levelStarts, 77u);
        EXPECT_EQ(game.difficulty, 3u);
        ASSERT_EQ(game.entries.Count(), 1);
        EXPECT_STREQ(game.entries[0]->name.c_str(), "Theirs");
        EXPECT_EQ(game.entries[0]->score, 999u);
    }
};

TEST_F(SavedGameTest, ReadsEveryVersionOfTheLayout) {
    for (uint32_t version = 1; version <= 4; ++version) {
        GameSpec spec;
        spec.version = version;
        // An entry as earlier builds wrote it, whose checksum leaves the name out, and one as this
        // build writes it.
        spec.entries = {TypicalEntry(1), TypicalEntry(2)};
        SavedGame game;
        ASSERT_GT(LoadBytes(spec.Encode(), &game), 0) << version;
        EXPECT_EQ(game.version, version);
        EXPECT_STREQ(game.guid.c_str(), "{1234-ABCD}");
        EXPECT_EQ(game.levelStarts, 9u) << "checksum must pass, version " << version;
        EXPECT_FALSE(game.damagedOnLoad) << version;
        ASSERT_EQ(game.entries.Count(), 2);
        EXPECT_EQ(game.entries[0]->score, 1234u) << "the older entry's checksum must pass, version " << version;
        const PackageProgress& e = *game.entries[1];
        EXPECT_STREQ(e.name.c_str(), "Mine");
        EXPECT_EQ(e.score, 1234u);
        EXPECT_EQ(e.levelIndex, 2);
        EXPECT_EQ(e.levelCount, 3);
        EXPECT_EQ(e.completions, 1);
        EXPECT_EQ(e.blueTank, 80);
        EXPECT_EQ(e.ammo[2], 3);
        EXPECT_EQ(e.packageChecksum, 0xCAFEF00Du);
        EXPECT_EQ(e.xpSkills[5], 'f');
        ASSERT_EQ(e.records.Count(), 2);
        EXPECT_EQ(Copy(e.records[1].points), 250u);
        EXPECT_EQ(Copy(e.records[0].levelChecksum), 0x11111111u);
        EXPECT_EQ(Copy(e.records[0].paddleHits), 7);
        EXPECT_EQ(Copy(e.records[0].checksumKnown), 1);
        if (version >= 4) {
            EXPECT_EQ(game.created.year, 2025);
            EXPECT_EQ(game.lastPlayed.year, 2026);
            EXPECT_EQ(game.lastPlayed.milliseconds, 400);
        } else {
            EXPECT_EQ(game.created.year, 2030) << version;
            EXPECT_EQ(game.lastPlayed.year, 2030) << version;
        }
        EXPECT_EQ(game.difficulty, version >= 2 ? 2u : 1u);
        EXPECT_EQ(game.hintShown[255], version >= 2 ? 1 : 0);
    }
    // Version 0: the version alone.
    SavedGame empty;
    EXPECT_EQ(LoadBytes(Bytes().U32(0).data, &empty), 4);
    EXPECT_TRUE(empty.entries.IsEmpty());
}

TEST_F(SavedGameTest, WritesTheVersion4LayoutByteForByte) {
    // An entry read from an earlier build's file is written as this build writes entries.
    GameSpec spec;
    spec.entries = {TypicalEntry(1), EntrySpec{}};
    SavedGame game;
    ASSERT_GT(LoadBytes(spec.Encode(), &game), 0);
    const std::string path = Path("written.savedgame");
    ASSERT_GT(game.SaveToFile(path.c_str()), 0);
    GameSpec written = spec;
    written.entries[0].version = 2;
    EXPECT_EQ(ReadBinaryFile(path), written.Encode());
    EXPECT_EQ(game.GetSerializedSize(), static_cast<int32_t>(written.Encode().size()));

    // A fresh entry with no records sums the empty CRC 0xFFFFFFFF into its checksum.
    PackageProgress fresh;
    fresh.SetDefaults();
    EntrySpec same;
    same.levelCount = 0;
    same.score = 0;
    same.levelIndex = 0;
    same.red = same.blue = 100;
    same.ammo[0] = same.ammo[1] = same.ammo[2] = 50;
    same.completions = 0;
    same.packageChecksum = 0;
    same.xpCounters = std::string(12, '\0');
    same.xpSkills = std::string(6, '\0');
    same.name = "";
    EXPECT_EQ(fresh.ComputeChecksum(), same.Checksum());
}

TEST_F(SavedGameTest, ChecksumsResetOnlyWhatTheyGuard) {
    GameSpec spec;
    spec.entries = {TypicalEntry()};
    const std::string good = spec.Encode();
    const size_t nameAt = good.find("Mine");
    const size_t scoreAt = nameAt + 5;

    {  // A changed score clears that entry's progress but keeps its name.
        std::string bytes = good;
        bytes[scoreAt] ^= 0x40;
        SavedGame game;
        ASSERT_GT(LoadBytes(bytes, &game), 0);
        const PackageProgress& e = *game.entries[0];
        EXPECT_STREQ(e.name.c_str(), "Mine");
        EXPECT_EQ(e.score, 0u);
        EXPECT_EQ(e.levelIndex, 0);
        EXPECT_TRUE(e.records.IsEmpty());
        EXPECT_EQ(game.levelStarts, 9u);  // the game's own checksum still holds
        EXPECT_TRUE(game.AnyEntryResetOnLoad());
        EXPECT_FALSE(game.headerResetOnLoad);
    }
    // A changed name: this build's entries are reset, keeping the name as read, and the load tells
    // of the damage; an earlier build's entry does not cover its name, and is only renamed.
    for (const uint32_t entryVersion : {2u, 1u}) {
        SCOPED_TRACE(entryVersion);
        GameSpec named = spec;
        named.entries[0].version = entryVersion;
        std::string bytes = named.Encode();
        bytes[nameAt] = static_cast<char>(0x89);
        SavedGame game;
        ASSERT_GT(LoadBytes(bytes, &game), 0);
        const PackageProgress& e = *game.entries[0];
        EXPECT_STREQ(e.name.c_str(), "\x89ine");
        const bool reset = entryVersion >= 2;
        EXPECT_EQ(e.score, reset ? 0u : 1234u);
        EXPECT_EQ(e.records.Count(), reset ? 0 : 2);
        EXPECT_EQ(game.damagedOnLoad, reset);
        EXPECT_EQ(game.levelStarts, 9u);
    }
    {  // A changed counter resets dates, counterB, level starts and difficulty; progress stays. The
       // game loaded over one whose damaged file was kept has a file as found of its own to keep.
        GameSpec edited = spec;
        edited.counterA = 5;
        edited.badChecksum = false;
        std::string bytes = edited.Encode();
        // Put the checksum of the unedited game back, as a hand edit of counterA would leave it.
        const std::string original = Bytes().U32(spec.Checksum()).data;
        bytes.replace(4 + 4 + 12 + spec.guid.size() + 1, 4, original);
        SavedGame game;
        game.foundFileKept = true;
        ASSERT_GT(LoadBytes(bytes, &game), 0);
        EXPECT_TRUE(game.headerResetOnLoad);
        EXPECT_FALSE(game.AnyEntryResetOnLoad());
        EXPECT_TRUE(game.MustLeaveFoundFile());
        EXPECT_EQ(game.counterB, 5u);
        EXPECT_EQ(game.levelStarts, 0u);
        EXPECT_EQ(game.difficulty, 1u);
        EXPECT_EQ(game.lastPlayed.year, game.created.year);
        EXPECT_EQ(game.entries[0]->score, 1234u);
    }
    {  // A difficulty no menu can set is not trusted.
        GameSpec odd = spec;
        odd.difficulty = 200;
        SavedGame game;
        ASSERT_GT(LoadBytes(odd.Encode(), &game), 0);
        EXPECT_EQ(game.difficulty, 1u);
    }
}

TEST_F(SavedGameTest, TruncatedOrCorruptFilesLeaveTheCurrentGameAlone) {
    GameSpec spec;
    spec.entries = {TypicalEntry(), TypicalEntry()};
    const std::string whole = spec.Encode();
    for (size_t size = 1; size < whole.size(); ++size) {
        SavedGame game;
        MakeOtherPlayer(&game);
        EXPECT_LT(LoadBytes(whole.substr(0, size), &game), 0) << size;
        ExpectOtherPlayer(game);
    }

    // Counts that the file cannot back are refused before anything is allocated for them.
    struct Case {
        const char* what;
        std::string bytes;
    };
    GameSpec manyEntries = spec;
    std::string entries = manyEntries.Encode();
    const size_t entryCountAt = 4 + 4 + 12 + spec.guid.size() + 1 + 4;
    entries.replace(entryCountAt, 4, Bytes().U32(0xFFFFFFF0u).data);
    EntrySpec e = TypicalEntry();
    std::string entry = e.Encode();
    entry.replace(entry.size() - 2 * 147 - 4, 4, Bytes().U32(0x7FFFFFFFu).data);
    std::string records =
        Bytes().U32(4).U32(0).U32(0).U32(0).U32(9).Str(spec.guid).U32(spec.Checksum()).U32(1).data + entry;
    const Case cases[] = {{"entry count", entries}, {"record count", records}};
    for (const Case& c : cases) {
        SavedGame game;
        MakeOtherPlayer(&game);
        EXPECT_LT(LoadBytes(c.bytes, &game), 0) << c.what;
        ExpectOtherPlayer(game);
    }
    SavedGame game;
    MakeOtherPlayer(&game);
    EXPECT_LT(LoadSavedGame(&game, Path("absent.savedgame").c_str()), 0);
    ExpectOtherPlayer(game);
}

// Up to this build's version every field is known and no build writes anything after them: bytes
// left over mean that a damaged header (the version, the entry count, an entry's version) ended the
// read early, and the progress in them was never read. A later version may append fields.
TEST_F(SavedGameTest, BytesLeftAfterTheLastFieldAreRefusedUpToThisVersion) {
    GameSpec one;
    one.entries = {TypicalEntry()};
    GameSpec two = one;
    two.entries.push_back(TypicalEntry());
    const size_t entryCountAt = 4 + 4 + 12 + one.guid.size() + 1 + 4;
    const auto changed = [](std::string bytes, size_t at, uint32_t value) {
        return bytes.replace(at, 4, Bytes().U32(value).data);
    };
    GameSpec later = two;
    later.version = 5;
    struct Case {
        std::string what;
        std::string bytes;
        int32_t result;
    };
    std::vector<Case> cases = {
        {"the version's top byte damaged", changed(two.Encode(), 0, 0x80000004u), kArchiveSerializeFailed},
        {"the entry count 0", changed(one.Encode(), entryCountAt, 0), kArchiveSerializeFailed},
        {"the entry count one lower", changed(two.Encode(), entryCountAt, 1), kArchiveSerializeFailed},
        {"the first entry's version 0", changed(one.Encode(), entryCountAt + 4, 0), kArchiveSerializeFailed},
        {"version 5 with bytes after its fields", later.Encode() + "later",
         static_cast<int32_t>(later.Encode().size())},
    };
    for (uint32_t version = 1; version <= 4; ++version) {
        GameSpec spec = two;
        spec.version = version;
        cases.push_back({"version " + std::to_string(version) + " with a byte more", spec.Encode() + '\0',
                         kArchiveSerializeFailed});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavedGame game;
        MakeOtherPlayer(&game);
        EXPECT_EQ(LoadBytes(c.bytes, &game), c.result);
        if (c.result < 0) {
            ExpectOtherPlayer(game);
        } else {
            EXPECT_EQ(game.version, 5u);
            ASSERT_EQ(game.entries.Count(), 2);
            EXPECT_EQ(game.entries[1]->score, 1234u);
        }
    }
}

TEST_F(SavedGameTest, RoundTripPassesBothChecksums) {
    SavedGame game;
    game.guid = "{G}";
    game.levelStarts = 3;
    game.counterA = 2;
    game.counterB = 2;
    game.difficulty = 0;
    game.created = sys::TimeRecord{2024, 2, 3, 4, 5, 6, 7, 8};
    game.lastPlayed = sys::TimeRecord{2024, 3, 3, 4, 5, 6, 7, 8};
    game.hintShown[40] = 1;
    auto* entry = new PackageProgress;
    entry->name = "Mine";
    entry->SetDefaults();
    entry->score = 555;
    entry->levelIndex = 1;
    LevelRecord record;
    ClearLevelRecord(&record);
    record.points = 42;
    record.itemsCaught[25] = 3;
    record.events[kEventWindowOpenedQuickly] = 2;
    entry->records.Add(record);
    game.entries.Add(entry);

    const std::string path = Path("round.savedgame");
    ASSERT_GT(game.SaveToFile(path.c_str()), 0);
    SavedGame back;
    ASSERT_GT(LoadSavedGame(&back, path.c_str()), 0);
    EXPECT_EQ(back.levelStarts, 3u);
    EXPECT_EQ(back.difficulty, 0u);
    EXPECT_EQ(back.lastPlayed.month, 3);
    EXPECT_EQ(back.hintShown[40], 1);
    ASSERT_EQ(back.entries.Count(), 1);
    EXPECT_EQ(back.entries[0]->score, 555u);
    ASSERT_EQ(back.entries[0]->records.Count(), 1);
    EXPECT_EQ(std::memcmp(&back.entries[0]->records[0], &record, sizeof record), 0);
}

// ---- repair against the level files, upkeep and saving ----

class SavedGameFilesTest : public SavedGameTest {
protected:
    void SetUp() override {
        SavedGameTest::SetUp();
        WriteLoose("levels/Mine.package", "Levels:\r\na.lvl\r\nb.lvl\r\nc.lvl\r\n");
        WriteLoose("levels/Mine/a.lvl", "level a");
        WriteLoose("levels/Mine/b.lvl", "level b");
        WriteLoose("levels/Mine/c.lvl", "level c");
    }
    static uint32_t FileCrc(const char* text) { return LevelCrc(text, static_cast<uint32_t>(std::strlen(text))); }
    static PackageProgress* AddEntry(SavedGame* game, const char* name, uint16_t levelIndex) {
        auto* entry = new PackageProgress;
        entry->name = name;
        entry->SetDefaults();
        entry->levelIndex = levelIndex;
        game->entries.Add(entry);
        return entry;
    }
    static LevelRecord Record(uint32_t points, uint32_t crc, uint8_t known) {
        LevelRecord r;
        ClearLevelRecord(&r);
        r.points = points;
        r.levelChecksum = crc;
        r.checksumKnown = known;
        return r;
    }
};

TEST_F(SavedGameFilesTest, ValidateClearsResultsOfChangedLevelsItHasPassed) {
    SavedGame game;
    PackageProgress* entry = AddEntry(&game, "Mine", 2);
    entry->records.Add(Record(10, FileCrc("level a"), 1));
    entry->records.Add(Record(20, 0xBAD, 1));            // passed, changed since: cleared
    entry->records.Add(Record(30, 0xBAD, 1));            // not passed yet: kept
    PackageProgress* gone = AddEntry(&game, "Gone", 0);  // no package on disk
    game.currentPackage = 5;

    EXPECT_EQ(game.ValidatePackages(), 1);
    EXPECT_EQ(entry->available, 1);
    EXPECT_EQ(gone->available, 0);
    EXPECT_EQ(Copy(entry->records[0].points), 10u);
    EXPECT_EQ(Copy(entry->records[1].points), 0u);
    EXPECT_EQ(Copy(entry->records[1].recordSize), 147);
    EXPECT_EQ(Copy(entry->records[2].points), 30u);
    EXPECT_EQ(entry->levelIndex, 2);
    EXPECT_EQ(game.currentPackage, 0);

    // A package that shrank below the level index starts over.
    entry->levelIndex = 15;
    EXPECT_TRUE(entry->Validate());
    EXPECT_EQ(entry->levelIndex, 0);

    SavedGame none;
    none.currentPackage = 3;
    none.ValidatePackages();
    EXPECT_EQ(none.currentPackage, -1);
    EXPECT_EQ(none.GetEntry(3), nullptr);
    EXPECT_EQ(none.GetEntry(-1), nullptr);
}

TEST_F(SavedGameFilesTest, UpdateFillsMissingLevelChecksums) {
    SavedGame game;
    PackageProgress* entry = AddEntry(&game, "Mine", 3);
    entry->records.Add(Record(1, 0, 0));
    entry->records.Add(Record(2, 0x1234, 1));
    UpdateLevelChecksums(&game);
    EXPECT_EQ(Copy(entry->records[0].checksumKnown), 1);
    EXPECT_EQ(Copy(entry->records[0].levelChecksum), FileCrc("level a"));
    EXPECT_EQ(Copy(entry->records[1].levelChecksum), 0x1234u);  // known ones stay
}

TEST_F(SavedGameFilesTest, PackagesAreAddedOncePerName) {
    SavedGame game;
    Array<String> names;
    names.Add("Mine");
    ASSERT_TRUE(EnsureAllPackages(&game, names));
    ASSERT_TRUE(EnsureAllPackages(&game, names));
    ASSERT_EQ(game.entries.Count(), 1);
    const PackageProgress& e = *game.entries[0];
    EXPECT_EQ(e.levelCount, 3);
    EXPECT_EQ(e.redTank, 100);
    EXPECT_EQ(e.ammo[1], 50);
    EXPECT_EQ(e.packageChecksum, FileCrc("Minea.lvlb.lvlc.lvl"));
    EXPECT_TRUE(e.records.IsEmpty());

    // A package that cannot be read is skipped, not a reason to refuse the game.
    names.Add("Absent");
    EXPECT_TRUE(EnsureAllPackages(&game, names));
    EXPECT_EQ(game.entries.Count(), 1);
    EXPECT_FALSE(AddPackage(&game, "..\\Mine"));

    Array<String> levels;
    game.currentPackage = 0;
    EXPECT_TRUE(RefreshPackageInfo(&game, &levels));
    EXPECT_EQ(levels.Count(), 3);
    EXPECT_FALSE(IsPackageBuiltIn(&game));
    game.currentPackage = 1;  // outside the entries
    EXPECT_FALSE(RefreshPackageInfo(&game, &levels));
    EXPECT_FALSE(IsPackageBuiltIn(&game));
}

// A game that lost Demo (to a damaged name, say) gets it back in the first place, and a current
// package that cannot be read gives way to it; an entry called Demo in another case is Demo's and
// gets its name back. Nothing is told here: the load that found the game tells it, from the repairs.
// A game that holds Demo keeps its entries as they are, with a missing user package current among
// them.
TEST_F(SavedGameFilesTest, AGameThatLostDemoGetsItBackAndPlaysItWhenItsPackageIsGone) {
    WriteDataPackage({{"levels/Demo.package", "Levels:\r\nd.lvl\r\n"}, {"levels/Demo/d.lvl", "level d"}});
    using Names = std::vector<std::string>;
    const std::string lost = std::string(1, '\x89') + "emo";  // Demo, its first letter damaged
    enum Repair { kNone, kPutBack, kNameMended };
    const struct {
        const char* what;
        Names entries;
        int32_t current;
        Names entriesAfter;
        int32_t currentAfter;
        Repair repair;
    } cases[] = {
        {"the current entry lost its name", {lost, "Mine"}, 0, {"Demo", lost, "Mine"}, 0, kPutBack},
        {"another entry lost its name", {lost, "Mine"}, 1, {"Demo", lost, "Mine"}, 2, kPutBack},
        {"the current index names no entry", {lost}, 7, {"Demo", lost}, 0, kPutBack},
        {"no current entry", {lost, "Mine"}, -1, {"Demo", lost, "Mine"}, 0, kPutBack},
        {"the current user package is gone too", {lost, "Gone"}, 1, {"Demo", lost, "Gone"}, 0, kPutBack},
        {"Demo's name damaged in its case", {"Mine", "dEMO"}, 0, {"Mine", "Demo"}, 0, kNameMended},
        {"Demo is there, the current user package gone", {"Demo", "Gone"}, 1, {"Demo", "Gone"}, 1, kNone},
        {"Demo is there beside a user package demo", {"Demo", "demo"}, 1, {"Demo", "demo"}, 1, kNone},
        {"an older game with Main", {"Main", "Demo", "Mine"}, 0, {"Main", "Demo", "Mine"}, 0, kNone},
    };
    const Array<String> noUserPackages;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gameplay_test::WithRecordingFrontEnd host;
        SavedGame game;
        for (const std::string& name : c.entries) AddEntry(&game, name.c_str(), 0)->score = 7;
        game.currentPackage = c.current;
        ASSERT_TRUE(EnsureAllPackages(&game, noUserPackages));
        Names after;
        for (const PackageProgress* entry : game.entries) after.push_back(entry->name.c_str());
        EXPECT_EQ(after, c.entriesAfter);
        EXPECT_EQ(game.currentPackage, c.currentAfter);
        EXPECT_EQ(game.repairs.demoPutBack, c.repair == kPutBack);
        EXPECT_EQ(game.repairs.demoNameMended, c.repair == kNameMended);
        EXPECT_TRUE(host.frontEnd.told.empty());
        if (c.repair == kNameMended) {
            EXPECT_EQ(game.FindEntry("Demo")->score, 7u) << "its progress is kept";
        }
        if (c.repair != kPutBack) continue;
        const PackageProgress& demo = *game.entries[0];
        EXPECT_EQ(demo.levelCount, 1);
        EXPECT_EQ(demo.score, 0u);
        EXPECT_EQ(demo.redTank, 100) << "Demo comes back as a new game has it";
    }
}

// No checksum covers the current package's index, and a current entry reset by its checksum whose
// package cannot be read had its name damaged: both give way to Demo. A package that is missing with
// its entry intact stays current, as a game without entries stays without a current one.
TEST_F(SavedGameFilesTest, ACurrentPackageLostToDamageGivesWayToDemo) {
    using Names = std::vector<std::string>;
    const struct {
        const char* what;
        Names entries;
        int reset;  // the entry whose checksum failed, or -1
        int32_t current;
        int32_t currentAfter;
        bool lost;
        const char* unreadable;
    } cases[] = {
        {"a negative index", {"Demo", "Mine"}, -1, -1, 0, true, ""},
        {"a negative index, Demo second", {"Main", "Demo", "Mine"}, -1, -16777214, 1, true, ""},
        {"an index past the entries", {"Demo", "Mine"}, -1, 2, 0, true, ""},
        {"past the entries, no Demo", {"Mine", "Other"}, -1, 5, 0, true, ""},
        {"a reset entry that cannot be read", {"Demo", "Extrb"}, 1, 1, 0, false, "Extrb"},
        {"a reset entry that reads", {"Demo", "Mine"}, 1, 1, 1, false, ""},
        {"a missing package, its entry intact", {"Demo", "Gone"}, -1, 1, 1, false, ""},
        {"a reset Demo that cannot be read", {"Mine", "Demo"}, 1, 1, 1, false, ""},
        {"no Demo to give way to", {"Gone"}, 0, 0, 0, false, ""},
        {"no entries", {}, -1, -1, -1, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SavedGame game;
        for (const std::string& name : c.entries) AddEntry(&game, name.c_str(), 0);
        if (c.reset >= 0) game.entries[c.reset]->resetOnLoad = 1;
        game.currentPackage = c.current;
        MendCurrentPackage(&game);
        EXPECT_EQ(game.currentPackage, c.currentAfter);
        EXPECT_EQ(game.repairs.currentLost, c.lost);
        EXPECT_STREQ(game.repairs.currentUnreadable.c_str(), c.unreadable);
        EXPECT_EQ(game.entries.Count(), static_cast<int>(c.entries.size())) << "no entry comes or goes";
    }
}

// A package name damaged only in its letter case still finds its loose files, so its entry is the
// package's: no second entry is added beside it, and an entry named exactly so is found first.
TEST_F(SavedGameFilesTest, ANameDamagedInItsCaseKeepsItsOneEntry) {
    SavedGame game;
    PackageProgress* damaged = AddEntry(&game, "mINE", 2);
    Array<String> names;
    names.Add("Mine");
    ASSERT_TRUE(EnsureAllPackages(&game, names));
    ASSERT_EQ(game.entries.Count(), 1);
    EXPECT_TRUE(damaged->Validate()) << "its package is found";
    EXPECT_EQ(damaged->levelIndex, 2);
    EXPECT_EQ(game.FindEntry("Mine"), damaged);

    PackageProgress* exact = AddEntry(&game, "Mine", 0);
    EXPECT_EQ(game.FindEntry("Mine"), exact);
    EXPECT_EQ(game.FindEntry("mINE"), damaged);
    EXPECT_EQ(game.FindEntry("Mind"), nullptr);
}

// Runs act with the allowed-th allocation of the kind refused, for allowed = 0, 1, ... until act
// makes no more, each time after prepare; check sees each outcome and whether a refusal landed.
template <typename Prepare, typename Act, typename Check>
void ForEachRefusal(Allocations kind, Prepare prepare, Act act, Check check) {
    for (int allowed = 0;; ++allowed) {
        ASSERT_LT(allowed, 1000) << "the call never got through";
        SCOPED_TRACE(allowed);
        prepare();
        int refused = 0;
        {
            ScopedAllocationFailure refuse(allowed, 1, kind);
            act();
            refused = refuse.Refused();
        }
        check(refused > 0);
        if (refused == 0) return;
    }
}

const char* KindName(Allocations kind) { return kind == Allocations::Nothrow ? "nothrow" : "ordinary"; }

// A read that runs out of memory says nothing about the file: whichever allocation of the load is
// refused, the engine's own or one the C++ library makes for the paths, the load fails with a result
// other than a damaged file's or a file's that cannot be opened and leaves the game alone, and the
// file is sorted as one that could not be read, to be left where it is.
TEST_F(SavedGameFilesTest, ALoadThatRunsOutOfMemoryIsNoDamage) {
    GameSpec spec;
    spec.entries = {TypicalEntry(), TypicalEntry()};
    WriteLoose("save/Kim.savedgame", spec.Encode());
    const String kim = "Kim";  // made before the refusals, which would otherwise hit it
    for (const Allocations kind : {Allocations::Nothrow, Allocations::Ordinary}) {
        SCOPED_TRACE(KindName(kind));
        int failed = 0;
        int outOfMemory = 0;
        std::unique_ptr<SavedGame> game;
        int32_t result = 0;
        ForEachRefusal(
            kind,
            [&] {
                game = std::make_unique<SavedGame>();
                MakeOtherPlayer(game.get());
            },
            [&] { result = LoadSavedGameFile(game.get(), kim); },
            [&](bool refused) {
                if (!refused) {
                    EXPECT_GT(result, 0);
                    return;
                }
                if (result >= 0) return;
                EXPECT_NE(result, kArchiveSerializeFailed);
                EXPECT_NE(result, kArchiveCannotOpen) << "a file that is there was taken for one that is not";
                EXPECT_EQ(ExplainSavedGameLoadFailure("Kim", result), SavedGameLoadFault::Unreadable);
                ExpectOtherPlayer(*game);
                ++failed;
                if (result == kOutOfMemory) ++outOfMemory;
            });
        EXPECT_GT(failed, 0) << "no refusal failed the load";
        if (kind == Allocations::Nothrow) {
            EXPECT_GT(outOfMemory, 0) << "no refusal reached what the file holds";
        }
    }
}

// Without memory a saved game's path is made whole or not at all (a shorter one would name another
// file), and a game that is there is never sorted as missing for want of its path: it stays where
// it is, and the player is told.
TEST_F(SavedGameFilesTest, WithoutMemoryAPathIsWholeOrNoneAndAGameThereIsNeverMissing) {
    WriteLoose("save/Kim.savedgame", "what is there");
    const std::string whole = folder_ + "/save\\Kim.savedgame";
    const String kim = "Kim";
    for (const Allocations kind : {Allocations::Nothrow, Allocations::Ordinary}) {
        SCOPED_TRACE(KindName(kind));
        String path;
        bool made = false;
        ForEachRefusal(
            kind, [] {}, [&] { made = GetSavedGamePath(&path, kim); },
            [&](bool refused) {
                if (made) {
                    EXPECT_EQ(std::string(path.c_str()), whole);
                } else {
                    EXPECT_TRUE(refused);
                    EXPECT_TRUE(path.IsEmpty());
                }
            });
        SavedGameLoadFault fault = SavedGameLoadFault::Missing;
        ForEachRefusal(
            kind, [] {}, [&] { fault = ExplainSavedGameLoadFailure(kim, kOutOfMemory); },
            [&](bool) { EXPECT_EQ(fault, SavedGameLoadFault::Unreadable); });
    }
}

// A damaged game moved aside without memory goes into the obsolete folder whole, or stays where it
// is: never under a name that a path cut short would give it.
TEST_F(SavedGameFilesTest, ADamagedGameMovedAsideWithoutMemoryGoesWholeOrStays) {
    WriteLoose("save/Lee.savedgame", "damaged");
    const std::string kept = Path("save/obsolete/Lee damaged.savedgame");
    const String lee = "Lee";
    for (const Allocations kind : {Allocations::Nothrow, Allocations::Ordinary}) {
        SCOPED_TRACE(KindName(kind));
        bool moved = false;
        ForEachRefusal(
            kind, [] {}, [&] { moved = MoveDamagedSavedGameAside(lee); },
            [&](bool refused) {
                EXPECT_TRUE(moved || refused);
                std::vector<std::string> names;
                for (const auto& entry : std::filesystem::recursive_directory_iterator(Path("save")))
                    if (entry.is_regular_file()) names.push_back(entry.path().string());
                EXPECT_EQ(names, std::vector<std::string>{moved ? kept : Path("save/Lee.savedgame")});
                if (moved) std::filesystem::rename(kept, Path("save/Lee.savedgame"));
                std::filesystem::remove_all(Path("save/obsolete"));
            });
        EXPECT_EQ(ReadBinaryFile(Path("save/Lee.savedgame")), "damaged");
    }
}

// The copy of a damaged game, kept before the repaired game may be saved over it, is written whole
// or not at all whichever allocation fails: where one was refused it is kept nowhere (so that the
// file as found is left alone) or, when it got through, it is the file byte for byte, where it says.
TEST_F(SavedGameFilesTest, ADamagedGamesCopyWithoutMemoryIsWholeOrNone) {
    WriteLoose("save/Lee.savedgame", "damaged");
    const String lee = "Lee";
    for (const Allocations kind : {Allocations::Nothrow, Allocations::Ordinary}) {
        SCOPED_TRACE(KindName(kind));
        DamagedCopyPlace place = DamagedCopyPlace::Nowhere;
        String keptAs;
        int keptNowhere = 0;
        ForEachRefusal(
            kind, [] {}, [&] { place = KeepDamagedSavedGameCopy(lee, &keptAs); },
            [&](bool refused) {
                std::vector<std::string> copies;
                for (const auto& entry : std::filesystem::recursive_directory_iterator(Path("save")))
                    if (entry.is_regular_file() && entry.path() != Path("save/Lee.savedgame"))
                        copies.push_back(entry.path().string());
                if (place == DamagedCopyPlace::Nowhere) {
                    EXPECT_TRUE(refused);
                    EXPECT_EQ(copies, std::vector<std::string>{});
                    ++keptNowhere;
                } else {
                    // A refusal on the obsolete folder's road leaves the copy to the save folder.
                    const std::string where = place == DamagedCopyPlace::ObsoleteFolder
                                                  ? Path("save/obsolete/Lee damaged.savedgame")
                                                  : Path("save/Lee damaged.savedgame.kept");
                    EXPECT_EQ(copies, std::vector<std::string>{where});
                    EXPECT_TRUE(place == DamagedCopyPlace::ObsoleteFolder || refused);
                    if (!copies.empty()) {
                        EXPECT_EQ(ReadBinaryFile(copies[0]), "damaged");
                    }
                }
                std::filesystem::remove_all(Path("save/obsolete"));
                std::filesystem::remove(Path("save/Lee damaged.savedgame.kept"));
            });
        EXPECT_GT(keptNowhere, 0) << "no refusal kept the copy from being written";
        EXPECT_EQ(ReadBinaryFile(Path("save/Lee.savedgame")), "damaged");
    }
}

// What takes the free name between the search and the taking (another program, or the player) is
// never written over, a link to nothing as much as a file: the damaged game's copy and its move go
// to the next free name.
bool plantLink = false;
std::string plantedAt;
void PlantOnce(const char* path) {
    if (!plantedAt.empty()) return;
    plantedAt = path;
    if (plantLink) {
        std::filesystem::create_symlink("nowhere", path);
    } else {
        EXPECT_TRUE(WriteBinaryFile(path, "planted"));
    }
}

// Whatever has the name, read as the name holds it: a link's target, else the file's bytes.
std::string HeldBy(const std::string& path) {
    if (std::filesystem::is_symlink(path)) return "-> " + std::filesystem::read_symlink(path).string();
    return ReadBinaryFile(path);
}

struct SetAside {
    const char* what;
    bool (*setAside)(const String& name);
    bool leavesTheFile;
};
const SetAside kSetAsides[] = {
    {"the copy",
     [](const String& name) { return KeepDamagedSavedGameCopy(name, nullptr) == DamagedCopyPlace::ObsoleteFolder; },
     true},
    {"the move", MoveDamagedSavedGameAside, false},
};

TEST_F(SavedGameFilesTest, TheDamagedCopyAndMoveNeverReplaceWhatTookTheirName) {
    for (const SetAside& c : kSetAsides) {
        for (const bool link : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (link ? ", a link to nothing planted" : ", a file planted"));
            SavedGame game;
            game.guid = "{damaged}";
            ASSERT_EQ(SaveSavedGame(&game, "Lee"), kOk);
            const std::string bytes = ReadBinaryFile(Path("save/Lee.savedgame"));
            ASSERT_FALSE(bytes.empty());
            plantedAt.clear();
            plantLink = link;
            SetObsoleteNameRaceHookForTests(PlantOnce);
            const bool done = c.setAside("Lee");
            SetObsoleteNameRaceHookForTests(nullptr);
            EXPECT_TRUE(done);
            ASSERT_FALSE(plantedAt.empty()) << "the name was never about to be taken";
            EXPECT_EQ(HeldBy(Path("save/obsolete/Lee damaged.savedgame")), link ? "-> nowhere" : "planted");
            EXPECT_EQ(HeldBy(Path("save/obsolete/Lee damaged 2.savedgame")), bytes);
            EXPECT_EQ(std::filesystem::exists(Path("save/Lee.savedgame")), c.leavesTheFile);
            std::filesystem::remove_all(Path("save/obsolete"));
        }
    }
}

// A link that leads nowhere still holds its name: the copy and the move pass over it to the next
// free name instead of failing on it, and leave it as it was.
TEST_F(SavedGameFilesTest, ALinkToNothingAtTheFreeNameIsPassedOver) {
    for (const SetAside& c : kSetAsides) {
        SCOPED_TRACE(c.what);
        SavedGame game;
        game.guid = "{damaged}";
        ASSERT_EQ(SaveSavedGame(&game, "Lee"), kOk);
        const std::string bytes = ReadBinaryFile(Path("save/Lee.savedgame"));
        std::filesystem::create_directories(Path("save/obsolete"));
        std::filesystem::create_symlink("nowhere", Path("save/obsolete/Lee damaged.savedgame"));
        EXPECT_TRUE(c.setAside("Lee"));
        EXPECT_EQ(HeldBy(Path("save/obsolete/Lee damaged.savedgame")), "-> nowhere");
        EXPECT_EQ(HeldBy(Path("save/obsolete/Lee damaged 2.savedgame")), bytes);
        EXPECT_EQ(std::filesystem::exists(Path("save/Lee.savedgame")), c.leavesTheFile);
        std::filesystem::remove_all(Path("save/obsolete"));
    }
}

TEST_F(SavedGameFilesTest, SavedGameNamesMustBePlain) {
    String path;
    ASSERT_TRUE(GetSavedGamePath(&path, "Kim"));
    EXPECT_EQ(std::string(path.c_str()), folder_ + "/save\\Kim.savedgame");
    for (const char* name : {"", "../Kim", "a\\b", "/etc/x", ".."}) {
        EXPECT_FALSE(GetSavedGamePath(&path, name)) << name;
        EXPECT_TRUE(path.IsEmpty());
    }
    SavedGame game;
    EXPECT_LT(SaveSavedGame(&game, "../escape"), 0);
}

TEST_F(SavedGameFilesTest, AFailedSaveKeepsThePreviousFile) {
    SavedGame game;
    game.guid = "{first}";
    game.levelStarts = 1;
    ASSERT_EQ(SaveSavedGame(&game, "Kim"), kOk);
    String path;
    ASSERT_TRUE(GetSavedGamePath(&path, "Kim"));
    // The game's path names the folder with a backslash; the test reads the file where it lies.
    const std::string onDisk = Path("save/Kim.savedgame");
    const std::string before = ReadBinaryFile(onDisk);
    ASSERT_FALSE(before.empty());

    PackageProgress* entry = AddEntry(&game, "Mine", 0);
    for (int i = 0; i < 40; ++i) entry->records.Add(Record(i, 0, 1));
    game.levelStarts = 2;
    {
        ScopedFileSizeLimit limit(before.size() + 64);  // the disk fills up halfway through the save
        ASSERT_TRUE(limit.Active());
        EXPECT_LT(SaveSavedGame(&game, "Kim"), 0);
    }
    EXPECT_EQ(ReadBinaryFile(onDisk), before);
    SavedGame back;
    ASSERT_GT(LoadSavedGame(&back, path.c_str()), 0);
    EXPECT_EQ(back.levelStarts, 1u);
    EXPECT_STREQ(back.guid.c_str(), "{first}");
}

}  // namespace
