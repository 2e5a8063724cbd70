#include "engine/system/single_instance.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "temp_folder.h"

namespace sys {
namespace {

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

// The lock file deleted from outside while the game ran, and a second copy took a new one: the
// first copy's clean exit must leave that one, or a third copy starts beside the second. A child
// forked by the holder shares its lock, and its release must not remove it either.
TEST(SingleInstance, AReleaseRemovesOnlyItsOwnFile) {
    TempFolder folder;
    const std::string path = InstanceLockPath(folder.Path(), "Game WndCls");
    InstanceLock first, second;
    ASSERT_EQ(first.Acquire(path, "First"), LockOutcome::Taken);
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
// written its number: it waits for it, and takes the lock when the winner ends meanwhile.
struct LateHolder {
    int fd = -1;
    bool ends = false;  // ends in the wait, instead of writing its number
    int looks = 0;
};
LateHolder late;

void HolderActsOnTheSecondLook(const std::string&) {
    if (++late.looks != 2) return;
    if (late.ends) {
        close(late.fd);
        late.fd = -1;
        return;
    }
    const std::string text = std::to_string(getpid()) + "\nWinner\n";
    EXPECT_EQ(write(late.fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

TEST(SingleInstance, ACopyThatLostByAMomentWaitsForTheHolderToNameItself) {
    for (const bool holderEnds : {false, true}) {
        SCOPED_TRACE(holderEnds ? "the holder ended in the wait" : "the holder wrote its number late");
        TempFolder folder;
        const std::string path = InstanceLockPath(folder.Path(), "Game WndCls");
        late = {open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644), holderEnds, 0};
        ASSERT_GE(late.fd, 0);
        ASSERT_EQ(flock(late.fd, LOCK_EX | LOCK_NB), 0);
        SetLockRaceHookForTests(HolderActsOnTheSecondLook);
        InstanceLock starting;
        int holder = -1;
        const LockOutcome took = TakeOrFindInstance(starting, path, "Starting", holder);
        SetLockRaceHookForTests(nullptr);
        EXPECT_GE(late.looks, 2);
        if (holderEnds) {
            EXPECT_EQ(took, LockOutcome::Taken);
            EXPECT_EQ(FindInstanceHolder(path, "Starting"), getpid());
        } else {
            EXPECT_EQ(took, LockOutcome::HeldByAnother);
            EXPECT_EQ(holder, getpid()) << "the holder was not named";
            close(late.fd);
        }
    }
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
