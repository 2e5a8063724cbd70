// Named pipes put where the program expects its files: every reader refuses them at once. A
// blocking open would hold start-up for ever, so each check runs in a child process that an
// alarm ends should it ever wait.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <vector>

#include "engine/system/file_registry.h"
#include "engine/system/files.h"
#include "engine/system/memory_registry.h"
#include "engine/system/single_instance.h"
#include "temp_folder.h"

namespace sys {
namespace {

// The registry's loading, reached directly.
struct LoadableRegistry : FileRegistry {
    using FileRegistry::FileRegistry;
    using FileRegistry::Load;
};

// Runs the check in a child: true when it returned true within a few seconds.
bool ReturnsTrueWithoutBlocking(const std::function<bool()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(5);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return false;
    EXPECT_FALSE(WIFSIGNALED(status)) << "the check blocked on the pipe";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(NamedPipes, AreRefusedWithoutWaitingOnThem) {
    TempFolder folder;
    const std::string pipe = folder.Path() + "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

    EXPECT_TRUE(ReturnsTrueWithoutBlocking([&] {
        std::vector<uint8_t> bytes;
        return ReadWholeFile(pipe, bytes, 1 << 20).status == ReadStatus::CannotOpen;
    })) << "the file service (icon.bmp is read through it)";
    EXPECT_TRUE(ReturnsTrueWithoutBlocking([&] {
        LoadableRegistry registry(pipe);
        RegistryData data;
        registry.Load(data);
        return data.keys.empty();
    })) << "the registry file";
    EXPECT_TRUE(ReturnsTrueWithoutBlocking([&] { return FindInstanceHolder(pipe, "Glimmerball") == 0; }))
        << "looking for the lock's holder";
    EXPECT_TRUE(ReturnsTrueWithoutBlocking([&] {
        InstanceLock lock;
        return lock.Acquire(pipe, "Glimmerball") == LockOutcome::NotAFile;
    })) << "taking the lock";
}

}  // namespace
}  // namespace sys
