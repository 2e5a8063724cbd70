// Preloaded into two copies of the game by the two-copies tests. Each copy's first try for the
// single-instance lock (its first exclusive flock, of the save folder or of a ".lock" file) waits
// until both copies have come to it, so that they reach the lock together whatever the machine's
// speed or load, as two copies started by one double click may. The copy that takes the lock then
// stops once it has written its number into the lock file, until the test lets it go: meanwhile the
// other copy must end, and the test reads the save folder as that copy left it. GLIMMERBALL_START_
// TOGETHER names the folder where the copies meet: each leaves "arrived-<pid>" there, the holder
// "holding-<pid>", and the test's file "go" lets the holder on. A test that starts one copy alone,
// to hold it with the lock taken, leaves an "arrived-" file of its own there first.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* meeting = nullptr;
std::atomic<bool> arrived{false};
std::atomic<bool> held{false};

// Longer than any test waits for a copy, so that a copy left waiting by a failed test still ends.
constexpr int kPatienceMs = 180'000;
constexpr int kLookMs = 5;

__attribute__((constructor)) void ReadSettings() {
    meeting = std::getenv("GLIMMERBALL_START_TOGETHER");
    // Programs the game starts do not meet.
    unsetenv("LD_PRELOAD");
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool IsFolder(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsLockFile(int fd) {
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length < 5) return false;
    target[length] = '\0';
    return std::strcmp(target + length - 5, ".lock") == 0;
}

std::string InMeeting(const std::string& name) { return std::string(meeting) + "/" + name; }

void Leave(const std::string& name) {
    const int fd = open(InMeeting(name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) close(fd);
}

int CountArrived() {
    DIR* folder = opendir(meeting);
    if (folder == nullptr) return 0;
    int count = 0;
    while (const dirent* entry = readdir(folder)) count += std::strncmp(entry->d_name, "arrived-", 8) == 0 ? 1 : 0;
    closedir(folder);
    return count;
}

template <typename Condition>
void WaitUntil(Condition condition) {
    for (int waited = 0; waited < kPatienceMs && !condition(); waited += kLookMs) {
        const timespec pause{0, kLookMs * 1'000'000L};
        nanosleep(&pause, nullptr);
    }
}

void StopWhenHolding(int fd) {
    if (meeting == nullptr || !IsLockFile(fd) || held.exchange(true)) return;
    Leave("holding-" + std::to_string(getpid()));
    WaitUntil([] { return access(InMeeting("go").c_str(), F_OK) == 0; });
}

}  // namespace

extern "C" int flock(int fd, int operation) {
    static const auto next = Next<int (*)(int, int)>("flock");
    if (meeting != nullptr && (operation & LOCK_EX) != 0 && (IsFolder(fd) || IsLockFile(fd)) &&
        !arrived.exchange(true)) {
        Leave("arrived-" + std::to_string(getpid()));
        WaitUntil([] { return CountArrived() >= 2; });
    }
    return next(fd, operation);
}

extern "C" ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    static const auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    const ssize_t written = next(fd, data, size, offset);
    StopWhenHolding(fd);
    return written;
}

extern "C" ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
    static const auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
    const ssize_t written = next(fd, data, size, offset);
    StopWhenHolding(fd);
    return written;
}
