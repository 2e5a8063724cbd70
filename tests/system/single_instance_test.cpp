#include "engine/system/single_instance.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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
