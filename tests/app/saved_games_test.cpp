#include "app/saved_games.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/guid.h"
#include "engine/core/text_encoding.h"
#include "engine/system/fake/fake_machine.h"
#include "engine/system/fake/fake_message_boxes.h"
#include "engine/system/files.h"
#include "engine/system/keys.h"
#include "engine/system/sdl/sdl_box_text.h"
#include "engine/ui/language_table.h"
#include "game/base/game_state.h"
#include "game/play/current_saved_game.h"
#include "game/play/level_file.h"
#include "game/play/save_notices.h"
#include "game/play/saved_game_store.h"
#include "game/world/text_names.h"
#include "tests/core/alloc_failure.h"
#include "tests/game/level_files_fixture.h"
#include "tests/support/broken_lines.h"

namespace {

namespace fs = std::filesystem;

std::string LevelFile() {
    const LevelCell cell{81, 203, 0};
    const uint8_t counts[kPowerItemKindCount] = {};
    Array<uint8_t> bytes;
    EXPECT_TRUE(WriteLevelFile("one", counts, &cell, 1, &bytes));
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Count()));
}

// A program folder with the built-in "Demo" in its data package, a save folder and the owner's name
// and message boxes under the test's control.
class SavedGamesTest : public LevelFilesTest {
protected:
    void SetUp() override {
        LevelFilesTest::SetUp();
        const std::string level = LevelFile();
        WriteDataPackage({{"levels/Demo.package", "Levels:\r\na.lvl\r\nb.lvl\r\n"},
                          {"levels/Demo/a.lvl", level},
                          {"levels/Demo/b.lvl", level}});
        gameState.savedGameNames.Free();
        gameState.packageNames.Free();
        gameState.savedGameName = "";
        currentSavedGame.DeleteEntries();
        currentSavedGame.currentPackage = -1;
        clock_.systemTime.year = 2026;
    }
    void TearDown() override {
        if (textsStoodIn_) languageTable.strings = fileTexts_;
        gameState.savedGameNames.Free();
        gameState.packageNames.Free();
        gameState.savedGameName = "";
        currentSavedGame.DeleteEntries();
        currentSavedGame.currentPackage = -1;
        LevelFilesTest::TearDown();
    }
    // Short stand-ins for the language file's texts (every other one reads "Todo"), so that what is
    // told compares whole; the file's texts come back after the test, also after one that failed.
    void StandInTexts(std::initializer_list<std::pair<int32_t, const char*>> texts) {
        if (!textsStoodIn_) fileTexts_ = languageTable.strings;
        textsStoodIn_ = true;
        while (languageTable.Count() < Text::kCount) languageTable.strings.Add(String("Todo"));
        for (const auto& [number, text] : texts) languageTable.strings[number] = text;
    }
    // The texts of the box that tells a game damaged as it was loaded, as short stand-ins.
    void StandInDamageTexts() {
        StandInTexts({
            {Text::SavedGameReset, "%s reset."},
            {Text::SavedGameLostDemo, "%s lost Demo."},
            {Text::SavedGameDamagedProgressKept, "%s kept."},
            {Text::SavedGameDetailsReset, "Dates reset."},
            {Text::PlayingInsteadOfLostPackage, "Lost: %s."},
            {Text::PlayingInsteadOfUnreadablePackage, "%s: %s."},
            {Text::PlayingPackage, "On %s."},
            {Text::DamagedFileKept, "Kept."},
            {Text::DamagedFileKeptInSaveFolder, "Kept as:\r\n%s"},
            {Text::DamagedFileNotKept, "%s not kept."},
        });
    }
    std::string SaveFile(const std::string& name) const { return Path("save/" + name + ".savedgame"); }
    void WriteUserPackage(const std::string& name) {
        WriteLoose("levels/" + name + ".package", "Levels:\r\nx.lvl\r\n");
        WriteLoose("levels/" + name + "/x.lvl", LevelFile());
    }

    sys::FakeMachine machine_;
    sys::ScopedService<sys::Machine> installedMachine_{machine_};
    bool textsStoodIn_ = false;
    Array<String> fileTexts_;
    sys::FakeMessageBoxes boxes_;
    sys::ScopedService<sys::MessageBoxes> installedBoxes_{boxes_};
};

TEST(SavedGameNames, OwnerNamesAreFilteredAndMadeUnique) {
    sys::FakeMachine machine;
    sys::ScopedService<sys::Machine> installed(machine);
    gameState.savedGameNames.Free();
    String name;

    machine.ownerName = "X-Y 7";
    MakeUniqueSavedGameName(&name);
    EXPECT_EQ(name, "XY 7");
    gameState.savedGameNames.Add(name);
    MakeUniqueSavedGameName(&name);
    EXPECT_EQ(name, "XY 72");

    machine.ownerName = "-/.";  // nothing usable: the default name
    gameState.savedGameNames.Free();
    MakeUniqueSavedGameName(&name);
    EXPECT_EQ(name, "Player");
    gameState.savedGameNames.Add("Player");
    gameState.savedGameNames.Add("Player2");
    MakeUniqueSavedGameName(&name);
    EXPECT_EQ(name, "Player3");

    // An owner name too long for the number to fit still gives a new name, and the search ends.
    machine.ownerName = std::string(400, 'a');
    gameState.savedGameNames.Free();
    GetOwnerName(&name);
    gameState.savedGameNames.Add(name);
    String unique;
    MakeUniqueSavedGameName(&unique);
    EXPECT_NE(unique, name);
    EXPECT_LT(unique.Length(), 256u);
    gameState.savedGameNames.Free();
}

// A name whose file could not be looked for (no memory for its path) is not free: the listing may
// have missed the file the same way, and a new game made under the name would be saved over it.
// Where there is no save folder at all, the name is free.
TEST_F(SavedGamesTest, ANewGameNeverTakesTheNameOfAFileThatCouldNotBeLookedFor) {
    machine_.ownerName = "Ann";
    WriteLoose("save/Ann.savedgame", "a game the listing missed");
    gameState.savedGameNames.Free();
    // A working folder without a save folder, where a path that lost the program folder would look;
    // the test's own comes back however the test ends.
    struct WorkingFolder {
        fs::path previous = fs::current_path();
        explicit WorkingFolder(const fs::path& folder) {
            fs::create_directory(folder);
            fs::current_path(folder);
        }
        ~WorkingFolder() { fs::current_path(previous); }
    };
    const WorkingFolder elsewhere(Path("elsewhere"));
    // One refusal, or two in a row: the second lands on the look at whether the save folder is there.
    for (const Allocations kind : {Allocations::Nothrow, Allocations::Ordinary}) {
        for (const int refusals : {1, 2}) {
            SCOPED_TRACE(std::string(kind == Allocations::Nothrow ? "nothrow, " : "ordinary, ") +
                         std::to_string(refusals) + " refused");
            for (int allowed = 0;; ++allowed) {
                ASSERT_LT(allowed, 1000) << "the name was never made";
                SCOPED_TRACE(allowed);
                String name;
                int refused = 0;
                {
                    ScopedAllocationFailure refuse(allowed, refusals, kind);
                    MakeUniqueSavedGameName(&name);
                    refused = refuse.Refused();
                }
                if (refused == 0) {
                    EXPECT_STREQ(name.c_str(), "Ann2");
                    break;
                }
                EXPECT_STRNE(name.c_str(), "Ann");
            }
        }
    }

    // Where no save folder can be made, no file can be there either: the owner's name is free.
    fs::remove_all(Path("save"));
    WriteLoose("save", "a file where the folder belongs");
    String name;
    MakeUniqueSavedGameName(&name);
    EXPECT_STREQ(name.c_str(), "Ann");
}

TEST(SavedGameNames, GuidsHaveTheirShape) {
    String guid;
    MakeGuidString(guid);
    ASSERT_EQ(guid.Length(), 38u);
    const std::string text = guid.c_str();
    EXPECT_EQ(text.front(), '{');
    EXPECT_EQ(text.back(), '}');
    for (size_t dash : {9u, 14u, 19u, 24u}) EXPECT_EQ(text[dash], '-') << text;
    EXPECT_EQ(text.substr(27), "0000000000}") << "only the first of the last eight bytes is random";
}

TEST_F(SavedGamesTest, AFirstStartMakesAGameWithDemoAndSavesIt) {
    machine_.ownerName = "Ann";
    RescanSavedGames();
    ASSERT_TRUE(LoadSavedGame(gameState.savedGameName.c_str()));
    EXPECT_EQ(gameState.savedGameName, "Ann");
    ASSERT_EQ(currentSavedGame.entries.Count(), 1);
    EXPECT_EQ(currentSavedGame.entries[0]->name, "Demo");
    EXPECT_EQ(currentSavedGame.difficulty, 1u);
    EXPECT_EQ(currentSavedGame.guid.Length(), 38u);
    EXPECT_EQ(gameState.levelNames.Count(), 2);
    EXPECT_TRUE(fs::exists(SaveFile("Ann")));

    // The next start finds it again.
    currentSavedGame.DeleteEntries();
    RescanSavedGames();
    ASSERT_EQ(gameState.savedGameNames.Count(), 1);
    ASSERT_TRUE(LoadSavedGame("Ann"));
    EXPECT_EQ(currentSavedGame.entries.Count(), 1);
}

// A current game that cannot be loaded is told, with what became of its file and the game played in
// its place. The texts it is told with are short stand-ins, so that what is told compares whole.
class UnloadableGamesTest : public SavedGamesTest {
protected:
    void SetUp() override {
        SavedGamesTest::SetUp();
        StandInTexts({
            {Text::SavedGameMovedAside, "%s moved aside."},
            {Text::SavedGameDamaged, "%s damaged."},
            {Text::SavedGameCannotBeOpened, "%s cannot be opened."},
            {Text::PlayingSavedGameInstead, "%s instead."},
            {Text::PlayingNewSavedGame, "New %s instead."},
        });
        StandInDamageTexts();
    }
    std::vector<std::string> Told() {
        std::vector<std::string> told;
        for (const auto& box : boxes_.shown) told.push_back(box.text);
        boxes_.shown.clear();
        return told;
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        for (const String& name : gameState.savedGameNames) names.push_back(name.c_str());
        return names;
    }
    // Whether anything has the path's name, a link to nothing included.
    static bool Taken(const std::string& path) { return fs::exists(fs::symlink_status(path)); }
    // The bytes of the new game Ann, saved with a score whose one bit is then flipped: a game whose
    // entry fails its checksum, so that it is reset as it is loaded.
    std::string GameOfAnnWithAScoreFlipped() {
        machine_.ownerName = "Ann";
        RescanSavedGames();
        EXPECT_TRUE(LoadSavedGame(""));
        currentSavedGame.entries[0]->score = 0x12345678;
        EXPECT_TRUE(Succeeded(SaveCurrentGame()));
        std::string flipped = ReadBinaryFile(SaveFile("Ann"));
        const size_t at = flipped.find(std::string("\x78\x56\x34\x12", 4));
        if (at == std::string::npos) {
            ADD_FAILURE() << "the score is not in the file";
            return flipped;
        }
        flipped[at] = static_cast<char>(flipped[at] ^ 0x04);
        return flipped;
    }
};

// How a game's file can be broken: by what is written in its place, given the bytes of a good game.
struct Breakage {
    const char* what;
    bool damaged;  // else it cannot be opened
    bool listed;   // when it cannot be opened: whether the listing still finds it
    std::string (*breakIt)(const std::string& path, const std::string& good);
};

const Breakage kBreakages[] = {
    {"cut in half", true, false,
     [](const std::string& path, const std::string& good) {
         const std::string cut = good.substr(0, good.size() / 2);
         EXPECT_TRUE(WriteBinaryFile(path, cut));
         return cut;
     }},
    {"its last byte dropped", true, false,
     [](const std::string& path, const std::string& good) {
         const std::string cut = good.substr(0, good.size() - 1);
         EXPECT_TRUE(WriteBinaryFile(path, cut));
         return cut;
     }},
    {"empty", true, false,
     [](const std::string& path, const std::string&) {
         EXPECT_TRUE(WriteBinaryFile(path, ""));
         return std::string();
     }},
    {"too large", true, false,
     [](const std::string& path, const std::string& good) {
         EXPECT_TRUE(WriteBinaryFile(path, good));
         fs::resize_file(path, Serializable::kMaxFileSize + 1);  // sparse: no disk is filled
         return ReadBinaryFile(path);
     }},
    {"a folder", false, false,
     [](const std::string& path, const std::string&) {
         fs::create_directory(path);
         return std::string();
     }},
    {"a FIFO", false, true,
     [](const std::string& path, const std::string&) {
         EXPECT_EQ(mkfifo(path.c_str(), 0644), 0);
         return std::string();
     }},
    {"a link to nothing", false, true,
     [](const std::string& path, const std::string&) {
         fs::create_symlink("nowhere.savedgame", path);
         return std::string();
     }},
};

TEST_F(UnloadableGamesTest, ACurrentGameThatCannotBeLoadedIsToldAndTheFirstListedIsPlayed) {
    machine_.ownerName = "Ann";
    RescanSavedGames();
    ASSERT_TRUE(LoadSavedGame(""));
    const std::string good = ReadBinaryFile(SaveFile("Ann"));
    const std::string zoe = SaveFile("Zoe");
    const std::string keptBefore = Path("save/obsolete/Zoe damaged.savedgame");

    for (const Breakage& breakage : kBreakages) {
        SCOPED_TRACE(breakage.what);
        WriteLoose("save/obsolete/Zoe damaged.savedgame", "kept before");
        const std::string broken = breakage.breakIt(zoe, good);
        RescanSavedGames();
        Told();
        ASSERT_TRUE(LoadSavedGame("Zoe"));
        EXPECT_EQ(gameState.savedGameName, "Ann");
        if (breakage.damaged) {
            EXPECT_EQ(Told(), (std::vector<std::string>{"Zoe moved aside. Ann instead."}));
            EXPECT_FALSE(Taken(zoe));
            EXPECT_TRUE(ReadBinaryFile(Path("save/obsolete/Zoe damaged 2.savedgame")) == broken)
                << "not moved as it was";
            EXPECT_EQ(Listed(), (std::vector<std::string>{"Ann"}));
        } else {
            EXPECT_EQ(Told(), (std::vector<std::string>{"Zoe cannot be opened. Ann instead."}));
            EXPECT_TRUE(Taken(zoe)) << "left where it is";
            EXPECT_FALSE(Taken(Path("save/obsolete/Zoe damaged 2.savedgame")));
            EXPECT_EQ(Listed(),
                      breakage.listed ? (std::vector<std::string>{"Ann", "Zoe"}) : (std::vector<std::string>{"Ann"}));
        }
        EXPECT_EQ(ReadBinaryFile(keptBefore), "kept before") << "a kept file was replaced";
        EXPECT_EQ(ReadBinaryFile(SaveFile("Ann")), good);
        fs::remove_all(zoe);
        fs::remove_all(Path("save/obsolete"));
    }
}

// While alive, a test that runs as root runs as another user (nobody), to whom file permissions
// apply, with the folder handed to that user so that the game can still write there; a test run by
// anyone else runs as it is. Ok() is false when root could not take that user on.
class AsUserWithoutPrivileges {
public:
    // notHanded: a path under the folder that stays root's, as a run under sudo leaves it.
    explicit AsUserWithoutPrivileges(const std::string& folder, const std::string& notHanded = "") {
        if (geteuid() != 0) return;
        constexpr uid_t kNobody = 65534;
        constexpr gid_t kNoGroup = 65534;
        std::error_code error;
        bool handed = lchown(folder.c_str(), kNobody, kNoGroup) == 0;
        for (auto it = fs::recursive_directory_iterator(folder, error); handed && !error && it != fs::end(it);
             it.increment(error)) {
            if (it->path() != notHanded) handed = lchown(it->path().c_str(), kNobody, kNoGroup) == 0;
        }
        if (!handed || error || setegid(kNoGroup) != 0) {
            ok_ = false;
            return;
        }
        switched_ = seteuid(kNobody) == 0;
        ok_ = switched_;
        if (!switched_) setegid(0);
    }
    ~AsUserWithoutPrivileges() {
        if (!switched_) return;
        EXPECT_EQ(seteuid(0), 0);
        EXPECT_EQ(setegid(0), 0);
    }
    AsUserWithoutPrivileges(const AsUserWithoutPrivileges&) = delete;
    AsUserWithoutPrivileges& operator=(const AsUserWithoutPrivileges&) = delete;
    bool Ok() const { return ok_; }

private:
    bool ok_ = true;
    bool switched_ = false;
};

// A file the player may not read (the permissions of another user's file) is not damaged: it stays
// where it is and listed, since it may read once the permissions are mended.
TEST_F(UnloadableGamesTest, AGameNotOursToReadIsToldAndStaysWhereItIs) {
    machine_.ownerName = "Ann";
    RescanSavedGames();
    ASSERT_TRUE(LoadSavedGame(""));
    const std::string good = ReadBinaryFile(SaveFile("Ann"));
    WriteLoose("save/Zoe.savedgame", good);
    fs::permissions(SaveFile("Zoe"), fs::perms::none);
    const AsUserWithoutPrivileges user(folder_);
    if (!user.Ok()) GTEST_SKIP() << "run as root, which reads every file, and no other user could be taken on";
    ASSERT_TRUE(ReadBinaryFile(SaveFile("Zoe")).empty()) << "the file reads: nothing to see";

    RescanSavedGames();
    Told();
    ASSERT_TRUE(LoadSavedGame("Zoe"));
    EXPECT_EQ(gameState.savedGameName, "Ann");
    EXPECT_EQ(Told(), (std::vector<std::string>{"Zoe cannot be opened. Ann instead."}));
    EXPECT_TRUE(Taken(SaveFile("Zoe"))) << "left where it is";
    EXPECT_FALSE(Taken(Path("save/obsolete/Zoe damaged.savedgame")));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Ann", "Zoe"}));
    EXPECT_EQ(ReadBinaryFile(SaveFile("Ann")), good);
}

// Where the obsolete folder takes nothing (a file named obsolete in its place, for root as for
// anyone; a folder that is not ours to write, as a run under sudo leaves it), the move of a damaged
// game stops: the player is told that it stays, never that it was moved. The copy of a reset game
// goes into the save folder itself then, under a name that no listing takes for a saved game and
// that the start's clean-up of temporaries leaves, numbered beside an earlier copy (the unnumbered
// name first, then the first number free). The box says where, and the saves of a level start and
// of the quit write the repaired game beside it; a game damaged again is kept beside both copies.
TEST_F(UnloadableGamesTest, WhereTheObsoleteFolderTakesNothingTheCopyStaysInTheSaveFolder) {
    const std::string flipped = GameOfAnnWithAScoreFlipped();
    ASSERT_FALSE(HasFailure());
    const std::string cut = flipped.substr(0, 40);  // cut short: damaged
    const std::string obsolete = Path("save/obsolete");
    const struct {
        const char* what;
        bool notOurs;  // else a file has the folder's name
    } ways[] = {{"a file named obsolete", false}, {"an obsolete folder not ours to write", true}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        fs::remove_all(Path("save/obsolete"));
        fs::remove_all(Path("save/Lee damaged.savedgame.kept"));
        fs::remove_all(Path("save/Lee damaged 3.savedgame.kept"));
        WriteLoose("save/Lee.savedgame", flipped);
        WriteLoose("save/Zoe.savedgame", cut);
        WriteLoose("save/Lee damaged 2.savedgame.kept", "kept before");
        if (way.notOurs) {
            fs::create_directory(obsolete);
            fs::permissions(obsolete, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        } else {
            WriteLoose("save/obsolete", "in the folder's place");
        }
        const AsUserWithoutPrivileges user(folder_, obsolete);
        if (!user.Ok()) GTEST_SKIP() << "run as root, which writes every folder, and no other user could be taken on";
        RescanSavedGames();
        Told();

        ASSERT_TRUE(LoadSavedGame("Zoe"));
        EXPECT_EQ(gameState.savedGameName, "Ann");
        EXPECT_EQ(Told(), (std::vector<std::string>{"Zoe damaged. Ann instead."}));
        EXPECT_EQ(ReadBinaryFile(SaveFile("Zoe")), cut) << "left where it is, as it is";

        ASSERT_TRUE(LoadSavedGame("Lee"));
        EXPECT_EQ(gameState.savedGameName, "Lee");
        EXPECT_EQ(Told(), (std::vector<std::string>{"Lee reset. Kept as:\r\nLee damaged.savedgame.kept"}));
        EXPECT_TRUE(ReadBinaryFile(Path("save/Lee damaged.savedgame.kept")) == flipped) << "not kept as it was";
        EXPECT_EQ(ReadBinaryFile(Path("save/Lee damaged 2.savedgame.kept")), "kept before");
        EXPECT_TRUE(Succeeded(SaveCurrentGame()));  // as a level start does
        SaveCurrentGameIfAny();                     // as the quit does
        EXPECT_TRUE(ReadBinaryFile(Path("save/Lee damaged.savedgame.kept")) == flipped);
        sys::RemoveStaleTemporaries(Path("save"));
        EXPECT_TRUE(ReadBinaryFile(Path("save/Lee damaged.savedgame.kept")) == flipped)
            << "the start's clean-up took the copy";
        RescanSavedGames();
        EXPECT_EQ(Listed(), (std::vector<std::string>{"Ann", "Lee", "Zoe"})) << "the copy is listed as a game";
        ASSERT_TRUE(LoadSavedGame("Lee"));
        EXPECT_TRUE(Told().empty()) << "the repaired game was not saved";

        // Damaged again, with the unnumbered name and the second taken: the next number.
        WriteLoose("save/Lee.savedgame", flipped);
        RescanSavedGames();
        ASSERT_TRUE(LoadSavedGame("Lee"));
        EXPECT_EQ(Told(), (std::vector<std::string>{"Lee reset. Kept as:\r\nLee damaged 3.savedgame.kept"}));
        EXPECT_TRUE(ReadBinaryFile(Path("save/Lee damaged 3.savedgame.kept")) == flipped) << "not kept as it was";
        EXPECT_TRUE(ReadBinaryFile(Path("save/Lee damaged.savedgame.kept")) == flipped)
            << "the first copy was replaced";
        EXPECT_EQ(ReadBinaryFile(Path("save/Lee damaged 2.savedgame.kept")), "kept before");
        if (way.notOurs) {
            EXPECT_TRUE(fs::is_empty(obsolete));
        } else {
            EXPECT_EQ(ReadBinaryFile(obsolete), "in the folder's place");
        }
    }
}

// Where nothing can be written as the damaged game is loaded (the save folder on a full disk), the
// file as found is the only one there is: the box says that it was kept nowhere, and no save writes
// over it, neither the quit's as the box is up (the display may go away under it) nor, once there
// is room again, a level start's, the quit's, a rename's or the switch to a new game's. The next
// load of the game keeps the file and saves the repaired game.
TEST_F(UnloadableGamesTest, ADamagedFileKeptNowhereIsNeverSavedOver) {
    const std::string flipped = GameOfAnnWithAScoreFlipped();
    ASSERT_FALSE(HasFailure());
    WriteLoose("save/Lee.savedgame", flipped);
    RescanSavedGames();
    Told();

    // The quit that a display gone under the box brings saves what it finds.
    struct QuittingBoxes : sys::FakeMessageBoxes {
        sys::Answer Show(sys::WindowId owner, const char* text, const char* caption, uint32_t style) override {
            SaveCurrentGameIfAny();
            return FakeMessageBoxes::Show(owner, text, caption, style);
        }
    } quitting;
    {
        struct Reset {
            ~Reset() {
                sys::SetSaveFolderFull(false);
                ForgetSaveFailures();
            }
        } reset;
        sys::ScopedService<sys::MessageBoxes> installed(quitting);
        sys::SetSaveFolderFull(true);
        ASSERT_TRUE(LoadSavedGame("Lee"));
    }
    ASSERT_EQ(quitting.shown.size(), 1u);
    EXPECT_EQ(quitting.shown[0].text, "Lee reset. Lee not kept.");
    EXPECT_EQ(gameState.savedGameName, "Lee");
    EXPECT_FALSE(Taken(Path("save/obsolete")));
    EXPECT_TRUE(ReadBinaryFile(SaveFile("Lee")) == flipped) << "saved over under the box";

    EXPECT_TRUE(Failed(SaveCurrentGame()));  // a level start's
    SaveCurrentGameIfAny();                  // the quit's
    EXPECT_TRUE(ReadBinaryFile(SaveFile("Lee")) == flipped) << "saved over once there was room";
    EXPECT_TRUE(Told().empty()) << "the box told it already";
    ASSERT_TRUE(RenameCurrentSavedGame(String("Mo")));
    EXPECT_TRUE(Failed(SaveCurrentGame()));
    EXPECT_TRUE(ReadBinaryFile(SaveFile("Mo")) == flipped) << "saved over under its new name";
    ASSERT_TRUE(CreateSavedGame(true));
    EXPECT_EQ(gameState.savedGameName, "Ann2");
    EXPECT_TRUE(ReadBinaryFile(SaveFile("Mo")) == flipped) << "saved over as the new game came";
    EXPECT_TRUE(fs::exists(SaveFile("Ann2"))) << "the new game is saved as any other";
    EXPECT_TRUE(Told().empty());

    // Chosen again with room on the disk, it is kept and saved repaired.
    ASSERT_TRUE(LoadSavedGame("Mo"));
    EXPECT_EQ(Told(), (std::vector<std::string>{"Mo reset. Kept."}));
    EXPECT_TRUE(ReadBinaryFile(Path("save/obsolete/Mo damaged.savedgame")) == flipped);
    ASSERT_TRUE(LoadSavedGame("Mo"));
    EXPECT_TRUE(Told().empty()) << "the repaired game was not saved";
}

TEST_F(UnloadableGamesTest, WhenNoOtherGameCanBePlayedANewOneIsMadeAndNamed) {
    machine_.ownerName = "Bo";
    WriteLoose("save/Zed.savedgame", "not a saved game");
    RescanSavedGames();
    ASSERT_EQ(Listed(), (std::vector<std::string>{"Zed"}));  // unreadable files stay listed
    // The first listed game is the broken one itself: no endless retry, a new game instead.
    ASSERT_TRUE(LoadSavedGame("Zed"));
    EXPECT_EQ(gameState.savedGameName, "Bo");
    EXPECT_EQ(Told(), (std::vector<std::string>{"Zed moved aside. New Bo instead."}));
    EXPECT_EQ(ReadBinaryFile(Path("save/obsolete/Zed damaged.savedgame")), "not a saved game");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Bo"}));

    // A folder in the place of the only game: the new game takes a name it can be saved under.
    fs::remove(SaveFile("Bo"));
    fs::create_directory(SaveFile("Bo"));
    RescanSavedGames();
    ASSERT_TRUE(LoadSavedGame("Bo"));
    EXPECT_EQ(gameState.savedGameName, "Bo2");
    EXPECT_EQ(Told(), (std::vector<std::string>{"Bo cannot be opened. New Bo2 instead."}));
    EXPECT_TRUE(fs::is_directory(SaveFile("Bo")));
    EXPECT_TRUE(fs::is_regular_file(SaveFile("Bo2")));

    // A game that is not there at all was removed on purpose: the first listed one, without a word.
    ASSERT_TRUE(LoadSavedGame("Nobody"));
    EXPECT_EQ(gameState.savedGameName, "Bo2");
    EXPECT_TRUE(Told().empty());
}

// Choosing a broken game on the GAMES screen tells it too: a damaged one leaves the list, so the next
// choice finds the next game; one that cannot be opened is told each time it is chosen.
TEST_F(UnloadableGamesTest, ChoosingABrokenGameOnTheGamesScreenIsTold) {
    machine_.ownerName = "Ann";
    RescanSavedGames();
    ASSERT_TRUE(LoadSavedGame(""));
    WriteLoose("save/Zoe.savedgame", ReadBinaryFile(SaveFile("Ann")).substr(0, 40));
    ASSERT_EQ(mkfifo(SaveFile("Yan").c_str(), 0644), 0);
    RescanSavedGames();
    ASSERT_EQ(Listed(), (std::vector<std::string>{"Ann", "Yan", "Zoe"}));
    App& a = app;

    a.PreviousSavedGame();  // from the first to the last: Zoe
    EXPECT_EQ(Told(), (std::vector<std::string>{"Zoe moved aside. Ann instead."}));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Ann", "Yan"}));
    EXPECT_EQ(gameState.savedGameName, "Ann");
    EXPECT_EQ(a.typedName, "Ann");
    for (int i = 0; i < 2; ++i) {
        a.NextSavedGame();
        EXPECT_EQ(Told(), (std::vector<std::string>{"Yan cannot be opened. Ann instead."}));
        EXPECT_EQ(gameState.savedGameName, "Ann");
    }
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Ann", "Yan"}));
}

// The notices of games that cannot be loaded join the sentences of what became of a game and of the
// game played instead, with the games' names, which an owner's name can make longer than a line of
// the desktop's box: the box shows each whole.
TEST_F(SavedGamesTest, TheNoticesOfUnloadableGamesShowWholeInTheDesktopsBox) {
    const LanguageTable kept = languageTable;
    ASSERT_EQ(languageTable.LoadFile(ENGLISH_TEXTS_PATH), kOk);
    machine_.ownerName = std::string(100, 'Q');
    RescanSavedGames();
    ASSERT_TRUE(LoadSavedGame(""));
    ASSERT_TRUE(CreateSavedGame(true));
    const std::string first = gameState.savedGameNames[0].c_str(), second = gameState.savedGameNames[1].c_str();
    const std::string good = ReadBinaryFile(SaveFile(first));
    boxes_.shown.clear();

    WriteLoose("save/" + second + ".savedgame", good.substr(0, good.size() / 2));
    ASSERT_TRUE(LoadSavedGame(second.c_str()));  // moved aside, the first played instead
    fs::create_directory(SaveFile(second));
    ASSERT_TRUE(LoadSavedGame(second.c_str()));  // cannot be opened, the first played instead
    WriteLoose("save/" + first + ".savedgame", good.substr(0, good.size() / 2));
    ASSERT_TRUE(LoadSavedGame(first.c_str()));  // moved aside, a new game played instead

    ASSERT_EQ(boxes_.shown.size(), 3u);
    for (const auto& shown : boxes_.shown) {
        SCOPED_TRACE(shown.text);
        EXPECT_NE(shown.text.find(first), std::string::npos);
        const std::string box = sys::BoxText(shown.text);
        EXPECT_TRUE(Utf8LinesWithin(box, sys::kBoxLineLength));
        EXPECT_TRUE(LinesBrokenFrom(shown.text, sys::Utf8ToWindows1252(box), sys::kBoxLineLength));
    }
    languageTable = kept;
}

// A game whose reading runs out of memory is not damaged: whichever allocation of its load is
// refused, the engine's own or one the C++ library makes as the paths are built (the program
// folder's, the save folder's, the file's), the file stays where it is, as it is, and stays listed;
// when the load fails, the player is told that it cannot be opened and plays the first listed game.
TEST_F(UnloadableGamesTest, AGameReadWithoutMemoryStaysWhereItIs) {
    machine_.ownerName = "Ann";
    RescanSavedGames();
    ASSERT_TRUE(LoadSavedGame(""));
    const std::string zoe = ReadBinaryFile(SaveFile("Ann"));
    WriteLoose("save/Zoe.savedgame", zoe);
    RescanSavedGames();
    const std::vector<std::string> toldWhenRefused = {"Zoe cannot be opened. Ann instead."};
    for (const Allocations kind : {Allocations::Nothrow, Allocations::Ordinary}) {
        SCOPED_TRACE(kind == Allocations::Nothrow ? "nothrow" : "ordinary");
        int refusedLoads = 0;
        for (int allowed = 0;; ++allowed) {
            ASSERT_LT(allowed, 10000) << "the load never got through";
            SCOPED_TRACE(allowed);
            int refused = 0;
            {
                ScopedAllocationFailure refuse(allowed, 1, kind);
                LoadSavedGame("Zoe");
                refused = refuse.Refused();
            }
            if (refused == 0) break;
            ASSERT_TRUE(ReadBinaryFile(SaveFile("Zoe")) == zoe);
            ASSERT_FALSE(Taken(Path("save/obsolete")));
            EXPECT_EQ(Listed(), (std::vector<std::string>{"Ann", "Zoe"}));
            const std::vector<std::string> told = Told();
            if (told.empty()) continue;
            EXPECT_EQ(told, toldWhenRefused);
            EXPECT_EQ(gameState.savedGameName, "Ann");
            ++refusedLoads;
        }
        EXPECT_GT(refusedLoads, 0) << "no refusal failed the load";
        EXPECT_EQ(gameState.savedGameName, "Zoe");
    }
}

// The start's saved-game work without memory: whichever allocation of the rescan of the save folder
// and the load of the current game is refused, every game stays where it is, as it is, no game is
// made, and a game that could not be read is told as one that cannot be opened.
TEST_F(UnloadableGamesTest, AStartWithoutMemoryLeavesEveryGameWhereItIs) {
    machine_.ownerName = "Ann";
    RescanSavedGames();
    ASSERT_TRUE(LoadSavedGame(""));
    const std::string game = ReadBinaryFile(SaveFile("Ann"));
    WriteLoose("save/Zoe.savedgame", game);
    const auto savedGames = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Path("save")))
            if (entry.path().extension() == ".savedgame") names.push_back(entry.path().stem().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    for (const Allocations kind : {Allocations::Nothrow, Allocations::Ordinary}) {
        SCOPED_TRACE(kind == Allocations::Nothrow ? "nothrow" : "ordinary");
        int toldUnreadable = 0;
        for (int allowed = 0;; ++allowed) {
            ASSERT_LT(allowed, 10000) << "the start never got through";
            SCOPED_TRACE(allowed);
            int refused = 0;
            {
                ScopedAllocationFailure refuse(allowed, 1, kind);
                RescanSavedGames();
                LoadSavedGame("Zoe");
                refused = refuse.Refused();
            }
            ASSERT_EQ(savedGames(), (std::vector<std::string>{"Ann", "Zoe"}));
            ASSERT_TRUE(ReadBinaryFile(SaveFile("Ann")) == game);
            ASSERT_TRUE(ReadBinaryFile(SaveFile("Zoe")) == game);
            ASSERT_FALSE(Taken(Path("save/obsolete")));
            const std::vector<std::string> told = Told();
            if (refused == 0) {
                EXPECT_TRUE(told.empty());
                EXPECT_EQ(gameState.savedGameName, "Zoe");
                break;
            }
            if (told.empty()) continue;
            EXPECT_EQ(told, (std::vector<std::string>{"Zoe cannot be opened. Ann instead."}));
            ++toldUnreadable;
        }
        EXPECT_GT(toldUnreadable, 0) << "no refusal failed the load";
    }
}

// Boxes that record what they are told with no allocation refused: the recording is the test's.
class UnrefusedBoxes : public sys::MessageBoxes {
public:
    explicit UnrefusedBoxes(sys::MessageBoxes& boxes) : boxes_(boxes) {}
    sys::Answer Show(sys::WindowId owner, const char* text, const char* caption, uint32_t style) override {
        const ScopedAllocationPause pause;
        return boxes_.Show(owner, text, caption, style);
    }

private:
    sys::MessageBoxes& boxes_;
};

// A game that cannot be opened is told whichever allocation fails after its load: a sentence that
// cannot join the others for want of memory is told on its own.
TEST_F(UnloadableGamesTest, AGameThatCannotBeOpenedIsToldWhateverAllocationFailsAfter) {
    machine_.ownerName = "Ann";
    RescanSavedGames();
    ASSERT_TRUE(LoadSavedGame(""));
    fs::create_directory(SaveFile("Zoe"));
    UnrefusedBoxes unrefused(boxes_);
    sys::ScopedService<sys::MessageBoxes> installed(unrefused);
    for (int allowed = 0;; ++allowed) {
        ASSERT_LT(allowed, 10000) << "the load never got through";
        SCOPED_TRACE(allowed);
        int refused = 0;
        {
            ScopedAllocationFailure refuse(allowed, 1, Allocations::Ordinary);
            LoadSavedGame("Zoe");
            refused = refuse.Refused();
        }
        const std::vector<std::string> told = Told();
        if (refused == 0) {
            EXPECT_EQ(told, (std::vector<std::string>{"Zoe cannot be opened. Ann instead."}));
            break;
        }
        std::string all;
        for (const std::string& text : told) all += text + "|";
        EXPECT_NE(all.find("Zoe cannot be opened."), std::string::npos) << all;
        EXPECT_TRUE(fs::is_directory(SaveFile("Zoe")));
        // A refusal in Ann's load made a new game in her place: it goes, for the next round.
        for (const auto& entry : fs::directory_iterator(Path("save")))
            if (entry.path().extension() == ".savedgame" && entry.path().stem() != "Ann" &&
                entry.path().stem() != "Zoe")
                fs::remove(entry.path());
        RescanSavedGames();
    }
}

// A name that memory refuses to copy is a game that cannot be read, never no name: no name would
// play the first listed game without a word, and the settings would name that one from then on. Nor
// may a refused copy leave the game before named current once another is loaded, to be saved over
// with it. A game is loaded as the start loads the settings' name (one listed after the first, the
// first, none) and as the GAMES screen steps to it, with one allocation, or eight in a row, refused
// anywhere on the way: either that game is played and nothing is told, or the player is told that it
// cannot be opened and it is not the one played; and a game that is played is the one its name says.
// A new game made meanwhile never takes the name of the game left, nor none.
TEST_F(UnloadableGamesTest, AGameWhoseNameCannotBeCopiedIsToldAndNoOtherTakesItsName) {
    machine_.ownerName = "Ann";
    RescanSavedGames();
    ASSERT_TRUE(LoadSavedGame(""));
    const std::string ann = ReadBinaryFile(SaveFile("Ann"));
    // Zoltan's game is Ann's on another difficulty, which tells whose game is played.
    currentSavedGame.difficulty = 3;
    gameState.savedGameName = "Zoltan";
    ASSERT_TRUE(Succeeded(SaveCurrentGame()));
    const std::string zoltan = ReadBinaryFile(SaveFile("Zoltan"));
    const std::map<std::string, uint32_t> difficulties = {{"Ann", 1u}, {"Zoltan", 3u}};
    UnrefusedBoxes unrefused(boxes_);
    sys::ScopedService<sys::MessageBoxes> installed(unrefused);
    // The fake clock records the load's sleeps between retries: the record is the test's, so room is
    // kept for it, and a refusal cannot land there.
    clock_.sleeps.reserve(1000);
    const struct {
        const char* way;
        const char* named;  // by the settings at the start; null: stepped to on the GAMES screen from Ann
        std::string played;
    } loads[] = {
        {"the start", "Zoltan", "Zoltan"},
        {"the start with the first listed", "Ann", "Ann"},
        {"the start with no name", "", "Ann"},
        {"the GAMES screen", nullptr, "Zoltan"},
    };
    for (const auto& load : loads) {
        for (const int refusals : {1, 8}) {
            SCOPED_TRACE(std::string(load.way) + ", " + std::to_string(refusals) + " refused");
            int toldUnreadable = 0;
            for (int allowed = 0;; ++allowed) {
                ASSERT_LT(allowed, 10000) << "the load never got through";
                SCOPED_TRACE(allowed);
                RescanSavedGames();
                if (load.named == nullptr) {
                    ASSERT_TRUE(LoadSavedGame("Ann"));
                } else {
                    currentSavedGame.DeleteEntries();
                    currentSavedGame.currentPackage = -1;
                    gameState.savedGameName = load.named;
                }
                Told();
                ForgetSaveFailures();
                clock_.sleeps.clear();
                int refused = 0;
                {
                    ScopedAllocationFailure refuse(allowed, refusals, Allocations::Both);
                    if (load.named == nullptr) app.NextSavedGame();
                    else LoadSavedGame(gameState.savedGameName.c_str());
                    refused = refuse.Refused();
                }
                ASSERT_TRUE(ReadBinaryFile(SaveFile("Ann")) == ann);
                ASSERT_TRUE(ReadBinaryFile(SaveFile("Zoltan")) == zoltan);
                ASSERT_FALSE(Taken(Path("save/obsolete")));
                std::string told;
                for (const std::string& text : Told())
                    if (text != kProgressNotSaved) told += text + "|";
                const std::string current = gameState.savedGameName.c_str();
                const bool playing = currentSavedGame.currentPackage >= 0;
                if (told.empty()) {
                    EXPECT_EQ(current, load.played);
                } else {
                    EXPECT_NE(told.find(load.played + " cannot be opened."), std::string::npos) << told;
                    if (playing) {
                        EXPECT_NE(current, load.played) << told;
                    }
                    ++toldUnreadable;
                }
                if (playing) {
                    EXPECT_FALSE(current.empty()) << "a game is played under no name";
                    const auto known = difficulties.find(current);
                    EXPECT_EQ(currentSavedGame.difficulty, known != difficulties.end() ? known->second : 1u)
                        << "the game played is not " << current << "'s";
                }
                // A game made in the game's place goes, for the next round.
                for (const auto& entry : fs::directory_iterator(Path("save")))
                    if (entry.path().extension() == ".savedgame" && difficulties.count(entry.path().stem()) == 0)
                        fs::remove(entry.path());
                if (refused == 0 || HasFailure()) break;
            }
            EXPECT_GT(toldUnreadable, 0) << "no refusal kept the game from being read";
        }
    }

    // A new game made on the GAMES screen, from Zoltan's: whatever is refused, either Zoltan's game
    // stays current, or the new one is, under a name of its own.
    for (int allowed = 0;; ++allowed) {
        ASSERT_LT(allowed, 10000) << "the new game was never made";
        SCOPED_TRACE("a new game, " + std::to_string(allowed) + " allowed");
        RescanSavedGames();
        ASSERT_TRUE(LoadSavedGame("Zoltan"));
        clock_.sleeps.clear();
        int refused = 0;
        {
            ScopedAllocationFailure refuse(allowed, 1, Allocations::Both);
            CreateSavedGame(true);
            refused = refuse.Refused();
        }
        Told();
        ASSERT_TRUE(ReadBinaryFile(SaveFile("Ann")) == ann);
        ASSERT_TRUE(ReadBinaryFile(SaveFile("Zoltan")) == zoltan);
        const std::string current = gameState.savedGameName.c_str();
        if (current == "Zoltan") {
            EXPECT_EQ(currentSavedGame.difficulty, 3u) << "the new game is played under Zoltan's name";
        } else {
            EXPECT_FALSE(current.empty() || difficulties.count(current) != 0) << "named \"" << current << "\"";
            EXPECT_EQ(currentSavedGame.difficulty, 1u);
        }
        for (const auto& entry : fs::directory_iterator(Path("save")))
            if (entry.path().extension() == ".savedgame" && difficulties.count(entry.path().stem()) == 0)
                fs::remove(entry.path());
        if (refused == 0) {
            EXPECT_EQ(current, "Ann2");
            break;
        }
        if (HasFailure()) break;
    }
}

// User packages that cannot be read get no entry, so they would simply be missing from the GAMES
// screen: the player is told of each one, once, however many saved games skip it.
TEST_F(SavedGamesTest, UnreadableUserPackagesLockNobodyOutAndAreToldOnce) {
    StandInTexts({
        {Text::PackageUnreadable, "Package %s unreadable"},
    });
    WriteUserPackage("Mine");
    WriteLoose("levels/Broken.package", "no list here");
    WriteLoose("levels/Empty.package", "");
    WriteLoose("levels/Missing.package", "Levels:\r\nx.lvl\r\ngone.lvl\r\n");  // a level not there
    WriteLoose("levels/Missing/x.lvl", LevelFile());
    machine_.ownerName = "Kim";
    RescanSavedGames();
    ASSERT_EQ(gameState.packageNames.Count(), 4);
    ASSERT_TRUE(LoadSavedGame(""));
    ASSERT_EQ(currentSavedGame.entries.Count(), 2);
    EXPECT_EQ(currentSavedGame.entries[1]->name, "Mine");
    std::vector<std::string> told;
    for (const auto& box : boxes_.shown) told.push_back(box.text);
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, (std::vector<std::string>{"Package Broken unreadable", "Package Empty unreadable",
                                              "Package Missing unreadable"}));

    // Another saved game, and this one again: the packages are skipped again, without a word.
    boxes_.shown.clear();
    ASSERT_TRUE(CreateSavedGame(true));
    ASSERT_TRUE(LoadSavedGame("Kim"));
    EXPECT_EQ(currentSavedGame.entries.Count(), 2);
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(SavedGamesTest, AFailedCreationLeavesTheCurrentGame) {
    machine_.ownerName = "Cy";
    RescanSavedGames();
    ASSERT_TRUE(LoadSavedGame(""));
    const String guid = currentSavedGame.guid;
    // Without "Demo" no game can be made; the one in play stays whole.
    WriteDataPackage({{"other.txt", "x"}});
    EXPECT_FALSE(CreateSavedGame(false));
    EXPECT_EQ(currentSavedGame.guid, guid);
    EXPECT_EQ(currentSavedGame.entries.Count(), 1);
    EXPECT_EQ(gameState.savedGameName, "Cy");
    EXPECT_EQ(gameState.savedGameNames.Count(), 1);
}

TEST_F(SavedGamesTest, ObsoleteGamesAreMovedAsideAndStayReadable) {
    machine_.ownerName = "Di";
    RescanSavedGames();
    ASSERT_TRUE(LoadSavedGame(""));
    // A game of a format before version 3 (this one holds nothing but its version).
    const std::string old("\0\0\0\0", 4);
    WriteLoose("save/Old.savedgame", old);

    RescanSavedGames();
    ASSERT_EQ(gameState.savedGameNames.Count(), 1);
    EXPECT_EQ(gameState.savedGameNames[0], "Di");
    EXPECT_FALSE(fs::exists(SaveFile("Old")));
    EXPECT_EQ(ReadBinaryFile(Path("save/obsolete/Old.savedgame")), old);
}

TEST_F(SavedGamesTest, RenameAndDeleteNeverLoseAnotherGame) {
    machine_.ownerName = "Eve";
    RescanSavedGames();
    ASSERT_TRUE(LoadSavedGame(""));
    ASSERT_TRUE(CreateSavedGame(true));  // "Eve2", now current
    ASSERT_EQ(gameState.savedGameName, "Eve2");
    const std::string eve = ReadBinaryFile(SaveFile("Eve"));

    EXPECT_TRUE(RenameCurrentSavedGame(String("Eve2")));  // its own name: nothing to do
    EXPECT_FALSE(RenameCurrentSavedGame(String("Eve")));  // taken
    // A file that is not listed is never replaced either.
    WriteLoose("save/Fay.savedgame", "someone else's");
    EXPECT_FALSE(RenameCurrentSavedGame(String("Fay")));
    EXPECT_EQ(ReadBinaryFile(SaveFile("Fay")), "someone else's");
    EXPECT_EQ(gameState.savedGameName, "Eve2");

    ASSERT_TRUE(RenameCurrentSavedGame(String("Gus")));
    EXPECT_EQ(gameState.savedGameName, "Gus");
    EXPECT_TRUE(fs::exists(SaveFile("Gus")));
    EXPECT_FALSE(fs::exists(SaveFile("Eve2")));

    // Deleting the current one of several loads the first remaining.
    fs::remove(SaveFile("Fay"));
    RescanSavedGames();
    ASSERT_TRUE(DeleteCurrentSavedGame());
    EXPECT_FALSE(fs::exists(SaveFile("Gus")));
    EXPECT_EQ(gameState.savedGameName, "Eve");
    EXPECT_EQ(ReadBinaryFile(SaveFile("Eve")), eve);
    // The only game left cannot be deleted.
    EXPECT_FALSE(DeleteCurrentSavedGame());
    EXPECT_TRUE(fs::exists(SaveFile("Eve")));
}

// Every file of the save folder with its bytes.
std::map<std::string, std::string> SaveFolderFiles(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadBinaryFile(entry.path().string());
    return files;
}

TEST_F(SavedGamesTest, AFullDiskLosesNothingAndTellsThePlayerOncePerFile) {
    machine_.ownerName = "Ida";
    RescanSavedGames();
    ASSERT_TRUE(LoadSavedGame(""));
    ASSERT_TRUE(app.WriteSettings());
    ASSERT_TRUE(app.LoadSaveControls(true));
    const auto before = SaveFolderFiles(Path("save"));
    ASSERT_EQ(before.size(), 3u);

    struct Reset {
        ~Reset() {
            sys::SetSaveFolderFull(false);
            ForgetSaveFailures();
        }
    } reset;
    sys::SetSaveFolderFull(true);
    boxes_.shown.clear();
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(CreateSavedGame(true)) << "the new game is played on from memory";
        EXPECT_FALSE(app.LoadSaveControls(true));
        EXPECT_FALSE(app.WriteSettings());
        EXPECT_FALSE(RenameCurrentSavedGame(String(round == 0 ? "Jo" : "Kim")));
    }
    // Nothing on the disk changed, and no temporary file was left behind.
    EXPECT_EQ(SaveFolderFiles(Path("save")), before);
    std::vector<std::string> told;
    for (const auto& box : boxes_.shown) told.push_back(box.text);
    EXPECT_EQ(told, (std::vector<std::string>{
                        "Your progress could not be saved.",  // Ida, saved as the new game replaces it
                        "Your progress could not be saved.",  // Ida2, the first new game
                        "The controls could not be saved.",
                        "The settings could not be saved.",
                        "The saved game could not be renamed.",
                        "Your progress could not be saved.",  // Ida3, the second: another file
                        "The saved game could not be renamed.",
                    }));
    EXPECT_EQ(gameState.savedGameName, "Ida3") << "the screen shows the name the file still has";

    // Once there is room, the saves go through; a later failure is told again.
    sys::SetSaveFolderFull(false);
    EXPECT_TRUE(app.WriteSettings());
    EXPECT_TRUE(Succeeded(SaveCurrentGame()));
    EXPECT_TRUE(fs::exists(SaveFile("Ida3")));
    sys::SetSaveFolderFull(true);
    boxes_.shown.clear();
    EXPECT_FALSE(app.WriteSettings());
    EXPECT_EQ(boxes_.shown.size(), 1u);
}

TEST_F(SavedGamesTest, ADamagedGameIsKeptAsideToldAndStartsAgainWithNewGameValues) {
    StandInDamageTexts();
    machine_.ownerName = "Lee";
    RescanSavedGames();
    ASSERT_TRUE(LoadSavedGame(""));
    PackageProgress& demo = *currentSavedGame.entries[0];
    demo.score = 0x12345678;
    demo.levelIndex = 1;
    demo.redTank = 30;
    demo.ammo[0] = 3;
    ASSERT_TRUE(Succeeded(SaveCurrentGame()));

    // One bit of the score flipped, as a failing disk might.
    std::string bytes = ReadBinaryFile(SaveFile("Lee"));
    const std::string score("\x78\x56\x34\x12", 4);
    const size_t at = bytes.find(score);
    ASSERT_NE(at, std::string::npos);
    bytes[at] = static_cast<char>(bytes[at] ^ 0x04);
    WriteLoose("save/Lee.savedgame", bytes);

    currentSavedGame.DeleteEntries();
    boxes_.shown.clear();
    RescanSavedGames();
    ASSERT_TRUE(LoadSavedGame("Lee"));
    const PackageProgress& reset = *currentSavedGame.entries[0];
    EXPECT_EQ(reset.levelIndex, 0);
    EXPECT_EQ(reset.score, 0u);
    EXPECT_EQ(reset.redTank, 100) << "as a new game, not empty";
    EXPECT_EQ(reset.blueTank, 100);
    EXPECT_EQ(reset.ammo[0], 50);
    EXPECT_EQ(ReadBinaryFile(Path("save/obsolete/Lee damaged.savedgame")), bytes);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, "Lee reset. Kept.");

    // The repaired game was saved: the next start finds nothing wrong.
    currentSavedGame.DeleteEntries();
    boxes_.shown.clear();
    RescanSavedGames();
    ASSERT_TRUE(LoadSavedGame("Lee"));
    EXPECT_FALSE(currentSavedGame.damagedOnLoad);
    EXPECT_TRUE(boxes_.shown.empty());
    EXPECT_EQ(gameState.savedGameNames.Count(), 1) << "the copy is not listed as a game";
}

// Damage that a load puts right after it has read the game: the file as it was found is kept in the
// obsolete folder, byte for byte, one box names the game and tells what became of its progress
// ("reset" only where an entry's progress was), what the game's own checksum reset, which package
// is played, and that the file was kept; the mended game is saved, so that the next load tells
// nothing. Where nothing can be written at the load (a full disk), the box says that the file was
// kept nowhere, and no save writes over it once there is room; the next load keeps it. A name
// damaged only in its case still finds its package: that game keeps one entry of it and is told
// nothing. The texts are short stand-ins, so that what is told compares whole.
TEST_F(SavedGamesTest, DamageFoundAfterTheLoadIsKeptAsideAndToldInOneBox) {
    StandInDamageTexts();
    WriteUserPackage("Extra");
    machine_.ownerName = "Ann";
    using Names = std::vector<std::string>;
    enum Flip { kNoFlip, kHeader, kDemoScore };  // a bit flipped: a counter of the header, Demo's score
    const struct {
        const char* what;
        int32_t current;     // as the file has it, of Demo and Extra
        std::string entry;   // the entry whose name is damaged, or empty
        std::string damage;  // its name then
        bool earlierBuild;   // that entry was written by a build whose checksum leaves the name out
        std::string told;    // the one box but for where the file was kept, or empty for none
        Names entriesAfter;
        const char* playing;
        int demoLevel;
        Flip flip = kNoFlip;
    } cases[] = {
        {"Demo reset", 0, "", "", false, "Ann reset.", {"Demo", "Extra"}, "Demo", 0, kDemoScore},
        // the game's own checksum failed, with the entries whole; then with the index damaged too
        {"the header only", 0, "", "", false, "Ann kept. Dates reset.", {"Demo", "Extra"}, "Demo", 1, kHeader},
        {"+ index", -1, "", "", false, "Ann kept. Dates reset. Lost: Demo.", {"Demo", "Extra"}, "Demo", 1, kHeader},
        // Demo's name damaged in an earlier build's entry, whose checksum cannot tell; then with Extra current
        {"lost", 0, "Demo", "\211emo", true, "Ann lost Demo. On Demo.", {"Demo", "\211emo", "Extra"}, "Demo", 0},
        {"lost 1", 1, "Demo", "\211emo", true, "Ann lost Demo. On Extra.", {"Demo", "\211emo", "Extra"}, "Extra", 0},
        {"negative", -16777216, "", "", false, "Ann kept. Lost: Demo.", {"Demo", "Extra"}, "Demo", 1},
        {"past the entries", 2, "", "", false, "Ann kept. Lost: Demo.", {"Demo", "Extra"}, "Demo", 1},
        // the current user package's name damaged in an entry of this build, whose checksum fails
        {"Extrb", 1, "Extra", "Extrb", false, "Ann reset. Extrb: Demo.", {"Demo", "Extrb", "Extra"}, "Demo", 1},
        // names damaged in their case only, in earlier builds' entries; Demo's also with Extra current
        {"demo", 0, "Demo", "demo", true, "Ann kept. On Demo.", {"Demo", "Extra"}, "Demo", 1},
        {"demo 1", 1, "Demo", "demo", true, "Ann kept. On Extra.", {"Demo", "Extra"}, "Extra", 1},
        {"eXTRA", 1, "Extra", "eXTRA", true, "", {"Demo", "eXTRA"}, "eXTRA", 1},
    };
    struct Reset {
        ~Reset() {
            sys::SetSaveFolderFull(false);
            ForgetSaveFailures();
        }
    } reset;
    for (const auto& c : cases) {
        for (const bool full : {false, true}) {
            if (full && c.told.empty()) continue;  // nothing to keep
            SCOPED_TRACE(std::string(c.what) + (full ? ", the disk full at the load" : ""));
            fs::remove_all(Path("save"));
            gameState.savedGameName = "";
            RescanSavedGames();
            ASSERT_TRUE(LoadSavedGame(""));
            ASSERT_EQ(currentSavedGame.entries.Count(), 2);
            currentSavedGame.entries[0]->levelIndex = 1;
            ASSERT_TRUE(Succeeded(SaveCurrentGame()));
            std::string bytes = ReadBinaryFile(SaveFile("Ann"));
            const int32_t current = c.current;
            std::memcpy(&bytes[4], &current, 4);
            if (!c.entry.empty()) {
                const PackageProgress& entry = *currentSavedGame.FindEntry(c.entry.c_str());
                const size_t nameAt = bytes.find(c.entry + '\0');
                ASSERT_NE(nameAt, std::string::npos);
                ASSERT_EQ(c.damage.size(), c.entry.size());
                if (c.earlierBuild) {
                    const uint32_t version = 1, checksum = entry.ComputeChecksum(1);
                    std::memcpy(&bytes[nameAt - 6], &version, 4);
                    std::memcpy(&bytes[nameAt + c.entry.size() + 1 + 13], &checksum, 4);
                }
                bytes.replace(nameAt, c.damage.size(), c.damage);
            }
            if (c.flip == kHeader) bytes[8] = static_cast<char>(bytes[8] ^ 0x10);
            if (c.flip == kDemoScore) {
                const size_t scoreAt = bytes.find(std::string("Demo", 5)) + 5;
                bytes[scoreAt] = static_cast<char>(bytes[scoreAt] ^ 0x10);
            }
            WriteLoose("save/Ann.savedgame", bytes);

            // Loads the game and expects the box told, or none, and the game mended as the case has it.
            const auto load = [&](const std::string& told) {
                boxes_.shown.clear();
                currentSavedGame.DeleteEntries();
                RescanSavedGames();
                ASSERT_TRUE(LoadSavedGame("Ann"));
                std::vector<std::string> shown;
                for (const auto& box : boxes_.shown) shown.push_back(box.text);
                EXPECT_EQ(shown, told.empty() ? std::vector<std::string>{} : std::vector<std::string>{told});
                Names after;
                for (const PackageProgress* entry : currentSavedGame.entries) after.push_back(entry->name.c_str());
                EXPECT_EQ(after, c.entriesAfter);
                const PackageProgress* playing = GetCurrentPackageProgress();
                ASSERT_NE(playing, nullptr);
                EXPECT_STREQ(playing->name.c_str(), c.playing);
                EXPECT_EQ(currentSavedGame.FindEntry("Demo")->levelIndex, c.demoLevel);
                EXPECT_EQ(gameState.levelNames.Count(), c.playing == std::string("Demo") ? 2 : 1);
            };
            if (full) {
                sys::SetSaveFolderFull(true);
                load(c.told + " Ann not kept.");
                sys::SetSaveFolderFull(false);
                EXPECT_FALSE(fs::exists(Path("save/obsolete")));
                EXPECT_TRUE(Failed(SaveCurrentGame()));  // as a level start does
                SaveCurrentGameIfAny();                  // as the quit does
                EXPECT_TRUE(ReadBinaryFile(SaveFile("Ann")) == bytes) << "the file as found was saved over";
            }
            load(c.told.empty() ? "" : c.told + " Kept.");
            EXPECT_EQ(fs::exists(Path("save/obsolete")), !c.told.empty());
            if (!c.told.empty()) {
                EXPECT_TRUE(ReadBinaryFile(Path("save/obsolete/Ann damaged.savedgame")) == bytes);
            }
            load("");  // the mended game was saved
        }
    }
}

TEST_F(SavedGamesTest, ChoicesWrapWithinWhatCanBeChosen) {
    WriteUserPackage("Mine");
    RescanSavedGames();
    ASSERT_TRUE(LoadSavedGame(""));
    ASSERT_EQ(currentSavedGame.entries.Count(), 2);
    App& a = app;
    PackageProgress* demo = currentSavedGame.entries[0];
    demo->levelIndex = 3;
    currentSavedGame.currentPackage = 0;

    struct Step {
        void (*move)(App&);
        int32_t from, to;
    } const levels[] = {
        {[](App& x) { x.LevelUp(1); }, 3, 0},  {[](App& x) { x.LevelDown(1); }, 0, 3},
        {[](App& x) { x.LevelUp(10); }, 2, 0}, {[](App& x) { x.LevelDown(10); }, 2, 3},
        {[](App& x) { x.LevelUp(1); }, 1, 2},  {[](App& x) { x.LevelDown(1); }, 2, 1},
    };
    for (const Step& step : levels) {
        a.selectedLevel = step.from;
        step.move(a);
        EXPECT_EQ(a.selectedLevel, step.to) << "from " << step.from;
    }

    currentSavedGame.difficulty = 0;
    a.PreviousDifficulty();
    EXPECT_EQ(currentSavedGame.difficulty, 3u);
    a.NextDifficulty();
    EXPECT_EQ(currentSavedGame.difficulty, 0u);

    a.PreviousPackage();
    EXPECT_EQ(currentSavedGame.currentPackage, 1);
    EXPECT_EQ(a.selectedLevel, 0);
    a.NextPackage();
    EXPECT_EQ(currentSavedGame.currentPackage, 0);
    EXPECT_EQ(a.selectedLevel, 3);

    // The first package can never be removed, nor a built-in one; a user package can.
    EXPECT_FALSE(RemoveCurrentPackageProgress());
    currentSavedGame.currentPackage = 1;
    EXPECT_TRUE(RemoveCurrentPackageProgress());
    EXPECT_EQ(currentSavedGame.entries.Count(), 1);
    EXPECT_EQ(currentSavedGame.currentPackage, 0);
}

TEST_F(SavedGamesTest, SwitchingGamesWrapsAndSavesTheGameLeft) {
    machine_.ownerName = "Kit";
    RescanSavedGames();
    ASSERT_TRUE(LoadSavedGame(""));
    ASSERT_TRUE(CreateSavedGame(true));  // "Kit2", current
    App& a = app;
    currentSavedGame.difficulty = 3;  // played since its last save

    a.NextSavedGame();  // past the end: back to the first
    EXPECT_EQ(gameState.savedGameName, "Kit");
    a.PreviousSavedGame();  // before the first: the last
    EXPECT_EQ(gameState.savedGameName, "Kit2");
    EXPECT_EQ(currentSavedGame.difficulty, 3u) << "the game left was saved before switching";
    EXPECT_EQ(a.typedName, "Kit2");
}

TEST_F(SavedGamesTest, TypedNamesAreCheckedBeforeTheyRename) {
    machine_.ownerName = "Hal";
    RescanSavedGames();
    ASSERT_TRUE(LoadSavedGame(""));
    App& a = app;
    a.mode = AppMode::GamesScreen;
    a.SetNameEditing(true);
    for (int i = 0; i < 3; ++i) a.OnNameChar(8);
    for (char c : std::string("Ivy")) a.OnNameChar(c);
    a.SetNameEditing(false);  // three characters: refused with a message
    EXPECT_EQ(gameState.savedGameName, "Hal");
    ASSERT_EQ(boxes_.shown.size(), 1u);

    a.SetNameEditing(true);
    for (int i = 0; i < 3; ++i) a.OnNameChar(8);
    for (char c : std::string("Ivy-Lou ann12345678")) a.OnNameChar(c);  // '-' ignored, 16 at most
    EXPECT_EQ(a.typedName, "IvyLou ann123456");
    a.SetNameEditing(false);
    EXPECT_EQ(gameState.savedGameName, "IvyLou ann123456");
    EXPECT_TRUE(fs::exists(SaveFile("IvyLou ann123456")));

    // A blank is typed with the key that also starts the game: while a name is typed it only types.
    a.SetDefaultControls();
    a.SetNameEditing(true);
    a.OnNameChar(8);
    a.HandleGamesScreenKey(sys::key::PrimaryButton);
    a.OnNameChar(' ');
    EXPECT_EQ(a.mode, AppMode::GamesScreen);
    EXPECT_EQ(a.nameEditing, 1);
    EXPECT_EQ(a.typedName, "IvyLou ann12345 ");
    a.SetNameEditing(false);
    EXPECT_EQ(gameState.savedGameName, "IvyLou ann12345 ");
    a.mode = AppMode::Startup;
}

// The GAMES screen's two refusals each say what stopped them, under their own caption.
TEST_F(SavedGamesTest, TheGamesScreensStopBoxesSayWhatStoppedThem) {
    StandInTexts({
        {Text::PlayerNameRule, "name rule"},
        {Text::PlayerNameCaption, "name caption"},
        {Text::PackageNotAvailable, "not available"},
        {Text::PackageNotAvailableCaption, "not available caption"},
    });
    RescanSavedGames();
    ASSERT_TRUE(LoadSavedGame(""));
    ASSERT_NE(GetCurrentPackageProgress(), nullptr);
    const struct {
        const char* what;
        void (*act)(App&);
        const char* text;
        const char* caption;
    } cases[] = {
        {"a typed name too short",
         [](App& a) {
             a.SetNameEditing(true);
             for (int i = 0; i < 20; ++i) a.OnNameChar(8);
             a.OnNameChar('I');
             a.SetNameEditing(false);
         },
         "name rule", "name caption"},
        {"Start over a package that is not there",
         [](App& a) {
             GetCurrentPackageProgress()->available = 0;
             a.StartGame();
         },
         "not available", "not available caption"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app.mode = AppMode::GamesScreen;
        boxes_.shown.clear();
        c.act(app);
        ASSERT_EQ(boxes_.shown.size(), 1u);
        EXPECT_EQ(boxes_.shown[0].text, c.text);
        EXPECT_EQ(boxes_.shown[0].caption, c.caption);
    }
    app.mode = AppMode::Startup;
}

// Return starts the game on the GAMES screen, as the action key does and as it answers in the menus.
TEST_F(SavedGamesTest, ReturnStartsTheGameAsTheActionKeyDoes) {
    RescanSavedGames();
    ASSERT_TRUE(LoadSavedGame(""));
    app.SetDefaultControls();
    for (const int16_t key : {static_cast<int16_t>(sys::key::PrimaryButton), sys::key::Enter}) {
        app.mode = AppMode::GamesScreen;
        app.HandleGamesScreenKey(key);
        EXPECT_EQ(app.mode, AppMode::Loading) << key;
    }
    app.mode = AppMode::Startup;
}

}  // namespace
