/*
 * Exercises the file functions on real temporary folders: path conversion, reading, whole-file
 * writing, moving, listing and lookup without regard to case. The functions report through return
 * values, and the tests then look into the folder to see that a refused call changed nothing and
 * left no temporary file. The program folder and the save folder's read-only state are shared by
 * the process, so a test that sets them sets them again at its end. The last tests refuse memory
 * to the same functions and expect a complete result or a clean failure.
 */
#include "engine/system/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/system/paths.h"
#include "tests/core/alloc_failure.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/zip_builder.h"
#include "tests/system/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Gives the names of files and folders alike, without their paths. They are sorted because a
// directory is read in no particular order, and the tests compare whole lists.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(NativePath, TurnsBackslashesIntoSlashesAndTextIntoUtf8) {
    EXPECT_EQ(sys::NativePath("levels\\Main\\one.lvl"), "levels/Main/one.lvl");
    // The byte EB is ë in Windows-1252 and becomes the two bytes C3 AB in UTF-8.
    EXPECT_EQ(sys::NativePath("save\\Zo\xEB.savedgame"), "save/Zo\xC3\xAB.savedgame");
}

TEST(NativePath, KeepsTheProgramFolderAsTheSystemSpellsIt) {
    // A folder name in UTF-8 that Windows-1252 cannot hold.
    const std::string folder = "/home/\xD0\xB4\xD0\xB8\xD0\xBC\xD0\xB0/game/";
    sys::SetProgramFolderForTesting(folder);
    // The program folder at the front must pass through untouched: its bytes are UTF-8 already,
    // and taking each for a Windows-1252 character would encode them twice. Only the rest is
    // converted, with E9 becoming C3 A9.
    EXPECT_EQ(sys::NativePath(folder + "levels\\x\xE9.lvl"), folder + "levels/x\xC3\xA9.lvl");
    sys::SetProgramFolderForTesting("");
}

TEST(ReadFileInto, ReadsWholeFilesThatFitAndReportsTheSizeOfOnesThatDoNot) {
    TempFolder folder;
    const std::string path = folder.Path() + "f.bin";
    ASSERT_TRUE(WriteBinaryFile(path, "hello"));
    char buffer[8] = {};
    // The limit equals the file's size, so a file that fills the room exactly still fits and no
    // byte is set aside for a terminator.
    sys::ReadOutcome read = sys::ReadFileInto(path, buffer, 5);
    EXPECT_EQ(read.status, sys::ReadStatus::Ok);
    EXPECT_EQ(read.size, 5u);
    EXPECT_EQ(std::string(buffer, 5), "hello");

    // One byte too little: the size reported is still the file's full 5, not the 4 that would fit.
    read = sys::ReadFileInto(path, buffer, 4);
    EXPECT_EQ(read.status, sys::ReadStatus::TooLarge);
    EXPECT_EQ(read.size, 5u);

    EXPECT_EQ(sys::ReadFileInto(folder.Path() + "missing", buffer, 8).status, sys::ReadStatus::CannotOpen);
    // POSIX lets a folder be opened for reading, so a successful open alone does not prove that
    // there is a file to read.
    EXPECT_EQ(sys::ReadFileInto(folder.Path(), buffer, 8).status, sys::ReadStatus::CannotOpen);  // a folder

    std::vector<uint8_t> whole;
    EXPECT_EQ(sys::ReadWholeFile(path, whole, 5).status, sys::ReadStatus::Ok);
    EXPECT_EQ(std::string(whole.begin(), whole.end()), "hello");
    EXPECT_EQ(sys::ReadWholeFile(path, whole, 4).status, sys::ReadStatus::TooLarge);
    // The vector still held the bytes of the read before, and a failed read must not leave them to
    // be taken for its own.
    EXPECT_TRUE(whole.empty());
}

TEST(WriteFileAtomically, ReplacesTheOldFileWhole) {
    TempFolder folder;
    const std::string path = folder.Path() + "settings.dat";
    EXPECT_EQ(sys::WriteFileAtomically(path, "first version", 13), sys::WriteStatus::Ok);
    // Shorter than the first text, so any of the old 13 bytes left behind would show.
    EXPECT_EQ(sys::WriteFileAtomically(path, "second", 6), sys::WriteStatus::Ok);
    EXPECT_EQ(ReadBinaryFile(path), "second");
    EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"settings.dat"}));
    // Mode 0644, compared in full: a file written under a temporary name for its owner alone would
    // carry that narrower mode through the rename.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST(RemoveStaleTemporaries, RemovesOnlyWhatInterruptedWritesLeft) {
    TempFolder folder;
    const std::string dir = folder.Path();
    // Only the first two names end in .tmp- and six letters or digits. Of the others that come
    // close, one has a single character there, one goes on after the six, and one has an
    // underscore among them.
    for (const char* name : {"Player.savedgame.tmp-Ab12Cd", "settings.dat.tmp-ZZZZZZ", "settings.dat", "notes.tmp-1",
                             "level.tmp-ABCDEF.bak", "x.tmp-ab_12c", "registry.ini"})
        ASSERT_TRUE(WriteBinaryFile(dir + name, "x"));
    // The name fits the form, but it belongs to a folder, and folders are kept.
    fs::create_directory(dir + "folder.tmp-abcdef");
    // An interrupted write of the real service leaves a name of the same form.
    EXPECT_TRUE(sys::IsOwnTemporaryName("controls.dat.tmp-q1W2e3"));

    EXPECT_EQ(sys::RemoveStaleTemporaries(dir), 2);
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"folder.tmp-abcdef", "level.tmp-ABCDEF.bak", "notes.tmp-1",
                                                      "registry.ini", "settings.dat", "x.tmp-ab_12c"}));
}

TEST(MoveWithoutReplacing, MovesToAFreeNameAndNeverOverATakenOne) {
    TempFolder folder;
    const std::string a = folder.Path() + "Anna.savedgame";
    const std::string b = folder.Path() + "Bert.savedgame";
    const std::string c = folder.Path() + "Cleo.savedgame";
    ASSERT_EQ(sys::WriteFileAtomically(a, "anna", 4), sys::WriteStatus::Ok);
    ASSERT_EQ(sys::WriteFileAtomically(b, "bert", 4), sys::WriteStatus::Ok);

    // A plain POSIX rename would replace the target here, so both files are read again to see that
    // neither was touched.
    EXPECT_FALSE(sys::MoveWithoutReplacing(a, b));
    EXPECT_EQ(ReadBinaryFile(a), "anna");
    EXPECT_EQ(ReadBinaryFile(b), "bert");

    EXPECT_TRUE(sys::MoveWithoutReplacing(a, c));
    EXPECT_EQ(ReadBinaryFile(c), "anna");
    EXPECT_FALSE(sys::Exists(a));
    // The source went away with the move above, so this fails although the new name is free.
    EXPECT_FALSE(sys::MoveWithoutReplacing(a, folder.Path() + "Dora.savedgame"));  // nothing to move
}

TEST(WriteNewFile, WritesAFreshFileAndNeverReplacesWhatIsThere) {
    TempFolder folder;
    const std::string path = folder.Path() + "shot0000.jpg";
    EXPECT_EQ(sys::WriteNewFile(path, "new", 3), sys::NewFileStatus::Ok);
    EXPECT_EQ(ReadBinaryFile(path), "new");
    // A taken name has a status of its own, apart from Failed, so a caller can tell it from a
    // write that went wrong.
    EXPECT_EQ(sys::WriteNewFile(path, "newer", 5), sys::NewFileStatus::Taken);
    EXPECT_EQ(ReadBinaryFile(path), "new");
    // The parent folder is missing, and it is not made on the way.
    EXPECT_EQ(sys::WriteNewFile(folder.Path() + "missing/shot0000.jpg", "x", 1), sys::NewFileStatus::Failed);
    EXPECT_EQ(FilesIn(folder.Path()).size(), 1u) << "no temporary file is left behind";
}

TEST(SaveFolderReadOnly, RefusesEveryChangeInsideTheSaveFolderOnly) {
    TempFolder folder;
    // Has to come before EnsureSaveFolder, which makes the save folder inside the program folder;
    // this keeps the test within its temporary folder.
    sys::SetProgramFolderForTesting(folder.Path());
    ASSERT_TRUE(sys::EnsureSaveFolder());
    const std::string save = sys::SaveFolder();
    const std::string game = save + "Ann.savedgame";
    const std::string outside = folder.Path() + "outside.txt";
    ASSERT_EQ(sys::WriteFileAtomically(game, "old", 3), sys::WriteStatus::Ok);

    sys::SetSaveFolderReadOnly(true);
    EXPECT_EQ(sys::WriteFileAtomically(game, "new", 3), sys::WriteStatus::CannotCreate);
    EXPECT_FALSE(sys::MoveWithoutReplacing(game, save + "Bo.savedgame"));
    EXPECT_FALSE(sys::DeleteFile(game));
    EXPECT_FALSE(sys::MakeFolder(save + "obsolete"));
    // Succeeds even while read-only, because a folder that exists needs no change.
    EXPECT_TRUE(sys::MakeFolder(save));  // already there
    EXPECT_EQ(sys::WriteFileAtomically(outside, "x", 1), sys::WriteStatus::Ok);
    // Lifted before the checks below, the last of which shows that the same write now goes
    // through.
    sys::SetSaveFolderReadOnly(false);

    EXPECT_EQ(ReadBinaryFile(game), "old");
    EXPECT_EQ(sys::WriteFileAtomically(game, "new", 3), sys::WriteStatus::Ok);
    sys::SetProgramFolderForTesting("");
}

// Each way a write can fail leaves the old file as it was and no temporary file behind.
TEST(WriteFileAtomically, FailureLeavesTheOldFile) {
    TempFolder folder;
    const std::string path = folder.Path() + "game.savedgame";
    ASSERT_TRUE(WriteBinaryFile(path, "old contents"));
    const std::string big(4096, 'n');
    {
        // The 4,096 bytes go far past this limit of 100, so the write breaks off partway. The
        // inner block lifts the limit before the folder is looked at.
        ScopedFileSizeLimit diskFullAfter(100);
        // Without a working limit the write would simply succeed and the case would test nothing.
        ASSERT_TRUE(diskFullAfter.Active());
        EXPECT_EQ(sys::WriteFileAtomically(path, big.data(), big.size()), sys::WriteStatus::Failed);
    }
    EXPECT_EQ(ReadBinaryFile(path), "old contents");
    EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"game.savedgame"}));

    // The rename fails: a folder with something in it stands where the file should go.
    const std::string blocked = folder.Path() + "blocked";
    fs::create_directories(blocked + "/inside");
    // By now the contents have been written under a temporary name, so the failed rename must also
    // remove that file; the list below would show it.
    EXPECT_EQ(sys::WriteFileAtomically(blocked, "x", 1), sys::WriteStatus::Failed);
    EXPECT_TRUE(fs::is_directory(blocked + "/inside"));
    EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"blocked", "game.savedgame"}));

    // With no folder to put a file in, the write ends before anything is created, which is
    // CannotCreate and not Failed.
    EXPECT_EQ(sys::WriteFileAtomically(folder.Path() + "no/such/folder/f", "x", 1), sys::WriteStatus::CannotCreate);
}

TEST(Folders, ListMakeAndQuery) {
    TempFolder folder;
    ASSERT_TRUE(sys::MakeFolder(folder.Path() + "levels"));
    EXPECT_TRUE(sys::MakeFolder(folder.Path() + "levels"));  // already there
    ASSERT_TRUE(WriteBinaryFile(folder.Path() + "b.package", "b"));
    ASSERT_TRUE(WriteBinaryFile(folder.Path() + "a.package", "a"));
    EXPECT_FALSE(sys::MakeFolder(folder.Path() + "a.package"));  // a file stands there

    std::vector<sys::FolderEntry> entries;
    // The entries are expected in name order, whatever order the files were made in.
    ASSERT_TRUE(sys::ListFolder(folder.Path(), entries));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "a.package");
    EXPECT_FALSE(entries[0].isFolder);
    EXPECT_EQ(entries[1].name, "b.package");
    EXPECT_EQ(entries[2].name, "levels");
    EXPECT_TRUE(entries[2].isFolder);
    EXPECT_FALSE(sys::ListFolder(folder.Path() + "missing", entries));

    uint64_t size = 0;
    EXPECT_TRUE(sys::GetFileSize(folder.Path() + "a.package", size));
    EXPECT_EQ(size, 1u);
    // A folder has no file size, so the call fails even though the name exists.
    EXPECT_FALSE(sys::GetFileSize(folder.Path() + "levels", size));
    EXPECT_TRUE(sys::Exists(folder.Path() + "levels"));
    EXPECT_TRUE(sys::IsFolder(folder.Path() + "levels"));
    // Unlike MoveWithoutReplacing, this takes the place of a file that is there: b.package held
    // "b" and now holds "a".
    EXPECT_TRUE(sys::RenameOver(folder.Path() + "a.package", folder.Path() + "b.package"));
    EXPECT_EQ(ReadBinaryFile(folder.Path() + "b.package"), "a");
    EXPECT_TRUE(sys::DeleteFile(folder.Path() + "b.package"));
    EXPECT_FALSE(sys::Exists(folder.Path() + "b.package"));
    EXPECT_FALSE(sys::DeleteFile(folder.Path() + "b.package"));
}

TEST(FindFileIgnoringCase, PrefersTheExactNameThenMatchesEachPartWithoutCase) {
    TempFolder folder;
    fs::create_directories(folder.Path() + "Levels/MyPack");
    // Two names that differ only in case, which takes a file system that tells them apart. ONE.LVL
    // fits both, and One.lvl wins because a capital O sorts before a small one.
    ASSERT_TRUE(WriteBinaryFile(folder.Path() + "Levels/MyPack/One.lvl", "1"));
    ASSERT_TRUE(WriteBinaryFile(folder.Path() + "Levels/MyPack/one.lvl", "2"));
    const std::string base = folder.Path();
    struct Case {
        const char* relative;
        std::string found;
    } cases[] = {
        {"Levels/MyPack/One.lvl", base + "Levels/MyPack/One.lvl"},
        {"Levels/MyPack/one.lvl", base + "Levels/MyPack/one.lvl"},
        {"levels/mypack/ONE.LVL", base + "Levels/MyPack/One.lvl"},  // the first match in name order
        {"LEVELS/MyPack", base + "Levels/MyPack"},
        {"levels/mypack/two.lvl", ""},
        {"nothing/one.lvl", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        // The path found carries the spelling on disk, not the one asked for, and is empty when
        // any part has no match.
        EXPECT_EQ(sys::FindFileIgnoringCase(base, c.relative), c.found);
    }
}

// The program folder is found once: asking for it again allocates nothing, so no path built on it
// can fail there for want of memory.
TEST(ProgramFolder, IsHadWithoutMemory) {
    // This first call gets the folder found and kept, before memory is refused.
    const std::string found = sys::ProgramFolder();
    size_t length = 0;
    int refused = 0;
    {
        // With none let through, the very first allocation in the block would be refused and
        // counted.
        ScopedAllocationFailure refuse(0, -1, Allocations::Ordinary);
        // Takes just the length, since copying the string could allocate by itself.
        length = sys::ProgramFolder().size();
        refused = refuse.Refused();
    }
    // The checks stand outside the block because the test library may allocate too.
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(length, found.size());
}

// The paths and lists are built in the C++ library's strings and vectors, which throw when memory
// runs out, and the game has no exceptions: whichever allocation of a call is refused, the call
// fails through its result as for a file that is not there, or it succeeds whole.
TEST(FilesWithoutMemory, FailThroughTheirResults) {
    TempFolder folder;
    const std::string base = folder.Path();
    sys::SetProgramFolderForTesting(base);
    ASSERT_TRUE(sys::EnsureSaveFolder());
    const std::string save = base + "save/";
    fs::create_directories(base + "Levels/MyPack");
    ASSERT_TRUE(WriteBinaryFile(base + "Levels/MyPack/One.lvl", "1"));
    const std::string game = save + "Ann.savedgame";
    // The arguments are made before the refusals, which would otherwise hit the test's own strings.
    const std::string programPath = base + "save\\Zo\xEB.savedgame";
    const std::string levels = base + "Levels/MyPack";
    const std::string copyBase = save + "Ann";
    const std::string extension = ".savedgame";
    std::string text;
    std::vector<sys::FolderEntry> entries;
    sys::WriteStatus written = sys::WriteStatus::Ok;
    // Gives the game file's text, "old" or "new", and adds " +tmp" unless that file is alone in
    // the save folder. A temporary file left by a failed write therefore spoils the outcome.
    const auto fileAndTemporaries = [&] { return ReadBinaryFile(game) + (FilesIn(save).size() == 1 ? "" : " +tmp"); };
    std::vector<uint8_t> bytes;
    sys::ReadOutcome read;
    int removed = 0;
    const std::string stale = save + "Ann.savedgame.tmp-Ab12Cd";
    struct Case {
        const char* what;
        std::function<void()> act;  // runs while allocations are refused
        // Runs after the refusals have ended, so it may build strings and read the folder freely.
        std::function<std::string()> outcome;
        // The outcome when the call succeeds, and the one allowed when it fails for want of
        // memory.
        std::string whole, failed;
        std::function<void()> prepare = [] {};  // before each try, allocations allowed
    } cases[] = {
        {"a native path", [&] { text = sys::NativePath(programPath); }, [&] { return text; },
         base + "save/Zo\xC3\xAB.savedgame", ""},
        {"a folder's list", [&] { text = sys::ListFolder(levels, entries) ? "listed" : ""; },
         [&] {
             // A list that fails halfway must come back empty, not with the entries read so far.
             if (text.empty()) return std::string(entries.empty() ? "" : "a part listed");
             return entries.size() == 1 && entries[0].name == "One.lvl" ? text : "listed wrong";
         },
         "listed", ""},
        {"a file found without regard to case",
         [&] { text = sys::FindFileIgnoringCase(base, "levels/mypack/ONE.LVL"); }, [&] { return text; },
         base + "Levels/MyPack/One.lvl", ""},
        {"a free numbered name", [&] { text = sys::FreeNumberedPath(copyBase, extension, 100); }, [&] { return text; },
         save + "Ann 2.savedgame", ""},
        {"a file written whole", [&] { written = sys::WriteFileAtomically(game, "new", 3); },
         [&] { return (written == sys::WriteStatus::Ok ? "ok " : "failed ") + fileAndTemporaries(); }, "ok new",
         "failed old"},
        {"a write into the read-only save folder",
         [&] {
             // Switched on and off inside the act, as the state is shared and would otherwise
             // block later writes to the save folder. Both outcomes of this row are the same:
             // running out of memory while the path is checked must never let the write through.
             sys::SetSaveFolderReadOnly(true);
             written = sys::WriteFileAtomically(game, "new", 3);
             sys::SetSaveFolderReadOnly(false);
         },
         [&] {
             return (written == sys::WriteStatus::CannotCreate ? "refused " : "let through ") + fileAndTemporaries();
         },
         "refused old", "refused old"},
        {"a whole file read", [&] { read = sys::ReadWholeFile(game, bytes, 100); },
         [&] {
             // A failed read must hand over no bytes at all, neither part of the file nor what the
             // vector held before.
             if (read.status != sys::ReadStatus::Ok)
                 return std::string(bytes.empty() ? "failed" : "failed, bytes kept");
             return "read " + std::string(bytes.begin(), bytes.end());
         },
         "read old", "failed"},
        {"stale temporaries removed", [&] { removed = sys::RemoveStaleTemporaries(save); },
         [&] { return std::to_string(removed) + (fs::exists(stale) ? " left" : " gone"); }, "1 gone", "0 left",
         [&] { ASSERT_TRUE(WriteBinaryFile(stale, "half")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Try 0 refuses the first allocation of the call, try 1 the second, and so on until a try
        // meets no refusal. A call that allocates three times thus takes four tries.
        for (int allowed = 0;; ++allowed) {
            // Ends the test if a call goes on meeting refusals, which would otherwise loop
            // forever.
            ASSERT_LT(allowed, 1000) << "the call never got through";
            SCOPED_TRACE(allowed);
            // Written afresh for each try, because a write that succeeded in spite of a refusal
            // leaves "new" behind.
            ASSERT_TRUE(WriteBinaryFile(game, "old"));
            c.prepare();
            // Cleared so that a result of the try before cannot pass for this one's.
            text.clear();
            entries.clear();
            int refused = 0;
            {
                // Lets the given number of allocations through and then refuses a single one, so
                // the call's own cleanup has memory again.
                ScopedAllocationFailure refuse(allowed, 1, Allocations::Ordinary);
                c.act();
                // Read here because the counter goes out of scope with the block.
                refused = refuse.Refused();
            }
            const std::string got = c.outcome();
            // Nothing was refused, so the call had all the memory it wanted and must have
            // succeeded. It has no further allocation to try, and the row is done.
            if (refused == 0) {
                EXPECT_EQ(got, c.whole);
                break;
            }
            // After a refusal either outcome will do, but nothing between them: "failed old +tmp"
            // or "a part listed" matches neither.
            EXPECT_TRUE(got == c.whole || got == c.failed) << got;
        }
    }
    sys::SetProgramFolderForTesting("");
}

}  // namespace
