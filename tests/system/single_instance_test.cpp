#include "engine/system/single_instance.h"

#include <gtest/gtest.h>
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

}  // namespace
}  // namespace sys
