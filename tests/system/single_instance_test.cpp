#include "engine/system/single_instance.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "temp_folder.h"

namespace sys {
namespace {

// The save folder on a file system that locks no folders: the file's lock alone keeps copies apart.
struct NoFolderLocks {
    NoFolderLocks() { SetFolderLockFailureForTests(ENOLCK); }
    ~NoFolderLocks() { SetFolderLockFailureForTests(0); }
};

// The folder's own lock, as a copy holds it that has not made its lock file yet; -1 when refused.
int LockFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

TEST(SingleInstance, TheLockNamesItsHolderWhileHeld) {
    TempFolder folder;
    const std::string path = InstanceLockPath(folder.Path(), "Glimmer/ball WndCls");
    EXPECT_EQ(path, folder.Path() + "Glimmer_ball WndCls.lock");
    EXPECT_EQ(FindInstanceHolder(path, "Glimmerball"), 0) << "no file yet";
    {
        InstanceLock lock;
        ASSERT_EQ(lock.Acquire(path, "Glimmerball"), LockOutcome::Taken);
        InstanceLock second;
        EXPECT_EQ(second.Acquire(path, "Glimmerball"), LockOutcome::HeldByAnother) << "one holder at a time";
        EXPECT_EQ(FindInstanceHolder(path, "Glimmerball"), getpid());
        EXPECT_EQ(FindInstanceHolder(path, nullptr), getpid());
        EXPECT_EQ(FindInstanceHolder(path, "Another game"), 0);
    }
    EXPECT_EQ(FindInstanceHolder(path, "Glimmerball"), 0) << "released with its holder";
    EXPECT_FALSE(std::filesystem::exists(path)) << "a clean release leaves no file behind";
}

TEST(SingleInstance, AFileLeftByACrashIsTakenAndRemovedAtRelease) {
    TempFolder folder;
    const std::string path = InstanceLockPath(folder.Path(), "Game WndCls");
    std::ofstream(path) << "99999\nGame\n";
    EXPECT_EQ(FindInstanceHolder(path, "Game"), 0) << "nobody holds it";
    InstanceLock lock;
    ASSERT_EQ(lock.Acquire(path, "Game"), LockOutcome::Taken);
    EXPECT_EQ(FindInstanceHolder(path, "Game"), getpid());
    lock.Release();
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The running copy ends between a starting copy's open of the file and its lock; the starting copy
// then locks a file that no longer has a name. It must start over on what the path names now.
struct EndingHolder {
    InstanceLock* holder = nullptr;
    InstanceLock* thirdCopy = nullptr;  // starts in the gap too, when set
    const char* thirdTitle = "Third";
    bool done = false;
};
EndingHolder ending;

void EndTheHolderOnce(const std::string& path) {
    if (ending.done) return;
    ending.done = true;
    ending.holder->Release();
    if (ending.thirdCopy != nullptr) {
        EXPECT_EQ(ending.thirdCopy->Acquire(path, ending.thirdTitle), LockOutcome::Taken);
    }
}

TEST(SingleInstance, ACopyThatLocksARemovedFileStartsOver) {
    // Where the folder is locked, no copy opens the file before the holder has removed it.
    const NoFolderLocks noFolderLocks;
    for (const bool thirdCopyStarts : {false, true}) {
        SCOPED_TRACE(thirdCopyStarts ? "a third copy took the lock in the gap" : "nobody else started");
        TempFolder folder;
        const std::string path = InstanceLockPath(folder.Path(), "Game WndCls");
        InstanceLock holder, third, starting;
        ASSERT_EQ(holder.Acquire(path, "Holder"), LockOutcome::Taken);
        ending = {&holder, thirdCopyStarts ? &third : nullptr};
        SetLockRaceHookForTests(EndTheHolderOnce);
        const LockOutcome took = starting.Acquire(path, "Starting");
        SetLockRaceHookForTests(nullptr);
        ASSERT_TRUE(ending.done);
        if (thirdCopyStarts) {
            EXPECT_EQ(took, LockOutcome::HeldByAnother) << "two copies would hold the lock";
            EXPECT_EQ(FindInstanceHolder(path, "Third"), getpid());
        } else {
            EXPECT_EQ(took, LockOutcome::Taken);
            EXPECT_EQ(FindInstanceHolder(path, "Starting"), getpid()) << "the path names the file it holds";
            InstanceLock later;
            EXPECT_EQ(later.Acquire(path, "Later"), LockOutcome::HeldByAnother) << "a later copy must see the holder";
        }
    }
}

// The lock file deleted from outside while the game ran: the save folder's lock keeps a second copy
// out, which makes no file of its own and is told that the folder is held. A child forked by the
// holder shares its locks, and its release lets neither go; the holder's own lets both go.
TEST(SingleInstance, ALockFileDeletedUnderItsHolderStillKeepsTheFolder) {
    TempFolder folder;
    const std::string path = InstanceLockPath(folder.Path(), "Game WndCls");
    InstanceLock holder, second;
    ASSERT_EQ(holder.Acquire(path, "Holder"), LockOutcome::Taken);
    EXPECT_EQ(holder.FolderLockError(), 0);
    ASSERT_EQ(unlink(path.c_str()), 0);
    EXPECT_EQ(second.Acquire(path, "Second"), LockOutcome::FolderHeld) << "two copies run on one save folder";
    EXPECT_FALSE(second.Held());
    EXPECT_FALSE(std::filesystem::exists(path)) << "the refused copy made a lock file";

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        holder.Release();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(second.Acquire(path, "Second"), LockOutcome::FolderHeld) << "a forked child's release let the folder go";

    holder.Release();
    ASSERT_EQ(second.Acquire(path, "Second"), LockOutcome::Taken) << "the holder's release kept the folder";
    EXPECT_EQ(FindInstanceHolder(path, "Second"), getpid());
}

// Where the folder cannot be locked the game still starts, on the file's lock alone, and says so.
// A second copy may then take a new file once the first one's is deleted from outside: the first
// copy's clean exit must leave that one, or a third copy starts beside the second. A child forked
// by the holder shares its lock, and its release must not remove it either.
TEST(SingleInstance, WithoutTheFoldersLockAReleaseRemovesOnlyItsOwnFile) {
    const NoFolderLocks noFolderLocks;
    TempFolder folder;
    const std::string path = InstanceLockPath(folder.Path(), "Game WndCls");
    InstanceLock first, second;
    ASSERT_EQ(first.Acquire(path, "First"), LockOutcome::Taken);
    EXPECT_EQ(first.FolderLockError(), ENOLCK) << "the fall-back was not told";
    EXPECT_EQ(second.Acquire(path, "Second"), LockOutcome::HeldByAnother) << "the file's lock kept nobody out";
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(second.Acquire(path, "Second"), LockOutcome::Taken);
    first.Release();
    EXPECT_EQ(FindInstanceHolder(path, "Second"), getpid()) << "the first copy's exit removed the second's lock";
    InstanceLock third;
    EXPECT_EQ(third.Acquire(path, "Third"), LockOutcome::HeldByAnother);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        second.Release();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(FindInstanceHolder(path, "Second"), getpid()) << "a forked child's release removed the lock";
    second.Release();
    EXPECT_FALSE(std::filesystem::exists(path)) << "the holder's own release removes its file";
}

// A copy that loses the lock to one started at the same moment may look before the winner has
// written its number, or, where the winner took the folder, before it has made its file: it waits
// for it, and takes the lock when the winner ends meanwhile.
struct LateHolder {
    int folderFd = -1;  // where the holder took the folder
    int fileFd = -1;    // its lock file, made on the second look where it took the folder
    std::string path;
    bool ends = false;  // ends in the wait, instead of naming itself
    int looks = 0;

    void End() {
        for (int* fd : {&folderFd, &fileFd}) {
            if (*fd >= 0) close(*fd);
            *fd = -1;
        }
    }
};
LateHolder late;

void HolderActsOnTheSecondLook(const std::string&) {
    if (++late.looks != 2) return;
    if (late.ends) return late.End();
    if (late.fileFd < 0) {
        late.fileFd = open(late.path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        EXPECT_EQ(flock(late.fileFd, LOCK_EX | LOCK_NB), 0);
    }
    const std::string text = std::to_string(getpid()) + "\nWinner\n";
    EXPECT_EQ(write(late.fileFd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

TEST(SingleInstance, ACopyThatLostByAMomentWaitsForTheHolderToNameItself) {
    for (const bool holderEnds : {false, true}) {
        for (const bool folderTaken : {false, true}) {
            SCOPED_TRACE(holderEnds ? "the holder ended in the wait" : "the holder named itself late");
            SCOPED_TRACE(folderTaken ? "the holder took the folder and makes its file late"
                                     : "the holder took the file alone");
            TempFolder folder;
            const std::string path = InstanceLockPath(folder.Path(), "Game WndCls");
            late = {-1, -1, path, holderEnds, 0};
            if (folderTaken) {
                late.folderFd = LockFolder(folder.Path());
                ASSERT_GE(late.folderFd, 0);
            } else {
                late.fileFd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
                ASSERT_EQ(flock(late.fileFd, LOCK_EX | LOCK_NB), 0);
            }
            SetLockRaceHookForTests(HolderActsOnTheSecondLook);
            InstanceLock starting;
            int holder = -1;
            const LockOutcome took = TakeOrFindInstance(starting, path, "Starting", holder);
            SetLockRaceHookForTests(nullptr);
            late.End();
            EXPECT_GE(late.looks, 2);
            if (holderEnds) {
                EXPECT_EQ(took, LockOutcome::Taken);
                EXPECT_EQ(FindInstanceHolder(path, "Starting"), getpid());
            } else {
                EXPECT_EQ(took, LockOutcome::HeldByAnother) << "a holder named in its file was told as unnamed";
                EXPECT_EQ(holder, getpid()) << "the holder was not named";
            }
        }
    }
}

// The locks are closed on exec: a program the game starts (a dialog, the page opener) that outlives
// it must not keep the save folder from the next start.
TEST(SingleInstance, AProgramTheHolderStartsKeepsNoneOfItsLocks) {
    TempFolder folder;
    const std::string path = InstanceLockPath(folder.Path(), "Game WndCls");
    InstanceLock lock;
    ASSERT_EQ(lock.Acquire(path, "Game"), LockOutcome::Taken);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    char ls[] = "ls", options[] = "-l", fds[] = "/proc/self/fd";
    char* arguments[] = {ls, options, fds, nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawnp(&child, "ls", &actions, nullptr, arguments, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string listing;
    char buffer[4096];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        listing.append(buffer, static_cast<size_t>(got));
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_NE(listing.find(" -> pipe:"), std::string::npos) << "the listing shows no descriptors:\n" << listing;
    const std::string folderName = folder.Path().substr(0, folder.Path().size() - 1);
    EXPECT_EQ(listing.find(" -> " + folderName + "\n"), std::string::npos) << "the folder's lock:\n" << listing;
    EXPECT_EQ(listing.find(" -> " + path + "\n"), std::string::npos) << "the file's lock:\n" << listing;
}

// What stands in the lock's place is told apart, so that the player is not told of another copy
// that does not run.
TEST(SingleInstance, SomethingElseInTheLocksPlaceIsNoOtherInstance) {
    TempFolder folder;
    const std::string pipe = folder.Path() + "pipe.lock";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string inner = folder.Path() + "folder.lock";
    ASSERT_EQ(mkdir(inner.c_str(), 0700), 0);
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire(pipe, "Glimmerball"), LockOutcome::NotAFile);
    EXPECT_EQ(lock.Acquire(inner, "Glimmerball"), LockOutcome::NotAFile);
    EXPECT_EQ(lock.Acquire(folder.Path() + "missing/x.lock", "Glimmerball"), LockOutcome::CannotOpen);
    EXPECT_FALSE(lock.Held());
}

// Found by the lock file's fuzzer: a first line beyond a process number's range came out as another
// process (4294967297 as 1, the first process; a longer one as -1, every process).
TEST(SingleInstance, ANumberBeyondAProcessNumbersRangeNamesNoHolder) {
    TempFolder folder;
    const std::string path = folder.Path() + "held.lock";
    for (const char* first : {"4294967297", "44444444444444444444444444", "2147483648", "-1", "0"}) {
        {
            std::FILE* file = std::fopen(path.c_str(), "w");
            ASSERT_NE(file, nullptr);
            std::fprintf(file, "%s\nGlimmerball\n", first);
            std::fclose(file);
        }
        const int holder = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(FindInstanceHolder(path, "Glimmerball"), 0) << first;
        close(holder);
    }
}

}  // namespace
}  // namespace sys
