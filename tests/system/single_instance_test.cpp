#include "engine/system/single_instance.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
