#include "engine/system/single_instance.h"

#include <gtest/gtest.h>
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
        ASSERT_TRUE(lock.Acquire(path, "Glimmerball"));
        InstanceLock second;
        EXPECT_FALSE(second.Acquire(path, "Glimmerball")) << "one holder at a time";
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
    ASSERT_TRUE(lock.Acquire(path, "Game"));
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
        EXPECT_TRUE(ending.thirdCopy->Acquire(path, ending.thirdTitle));
    }
}

TEST(SingleInstance, ACopyThatLocksARemovedFileStartsOver) {
    for (const bool thirdCopyStarts : {false, true}) {
        SCOPED_TRACE(thirdCopyStarts ? "a third copy took the lock in the gap" : "nobody else started");
        TempFolder folder;
        const std::string path = InstanceLockPath(folder.Path(), "Game WndCls");
        InstanceLock holder, third, starting;
        ASSERT_TRUE(holder.Acquire(path, "Holder"));
        ending = {&holder, thirdCopyStarts ? &third : nullptr};
        SetLockRaceHookForTests(EndTheHolderOnce);
        const bool took = starting.Acquire(path, "Starting");
        SetLockRaceHookForTests(nullptr);
        ASSERT_TRUE(ending.done);
        if (thirdCopyStarts) {
            EXPECT_FALSE(took) << "two copies would hold the lock";
            EXPECT_EQ(FindInstanceHolder(path, "Third"), getpid());
        } else {
            EXPECT_TRUE(took);
            EXPECT_EQ(FindInstanceHolder(path, "Starting"), getpid()) << "the path names the file it holds";
            InstanceLock later;
            EXPECT_FALSE(later.Acquire(path, "Later")) << "a later copy must see the holder";
        }
    }
}

}  // namespace
}  // namespace sys
