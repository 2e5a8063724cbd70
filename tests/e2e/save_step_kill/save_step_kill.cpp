// Preloaded into the game by the kill test: stands in front of the C library's calls that save a
// file (making the temporary file; writing, flushing and closing it; renaming it into place; the
// flush of the folder: every save of the game takes these steps, see
// engine/system/posix/posix_files.cpp) and numbers the moment before and after each call as a
// save point. With GLIMMERBALL_KILL_AT_POINT=N the process kills itself at point N, exactly as a
// kill from outside landing there would; at point "before a write" it first writes half of the
// bytes, as a write cut short would. With GLIMMERBALL_SAVE_POINTS_FILE the number of points a whole
// run passed is written there when the run ends. The kills so land at the save steps whatever the
// machine's speed or load.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<long> points{0};
long killAt = 0;
const char* pointsFile = nullptr;

// The temporary files being written, each as its descriptor + 1 (0 is a free slot, as the slots
// are before any constructor ran): the only descriptors whose writes and closing are save steps.
constexpr int kTracked = 64;
std::atomic<int> tracked[kTracked];

__attribute__((constructor)) void ReadSettings() {
    if (const char* at = std::getenv("GLIMMERBALL_KILL_AT_POINT")) killAt = std::atol(at);
    pointsFile = std::getenv("GLIMMERBALL_SAVE_POINTS_FILE");
    // Programs the game starts are not counted.
    unsetenv("LD_PRELOAD");
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

ssize_t RealWrite(int fd, const void* data, size_t size) {
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    return next(fd, data, size);
}

// Passes a save point; true when the process is to die there (the caller may do a last thing).
bool IsKillPoint() { return points.fetch_add(1) + 1 == killAt; }
void Point() {
    if (IsKillPoint()) kill(getpid(), SIGKILL);
}

bool IsTracked(int fd) {
    for (auto& slot : tracked) {
        if (slot.load() == fd + 1) return true;
    }
    return false;
}
void Track(int fd) {
    for (auto& slot : tracked) {
        int free = 0;
        if (slot.compare_exchange_strong(free, fd + 1)) return;
    }
}
void Untrack(int fd) {
    for (auto& slot : tracked) {
        int same = fd + 1;
        if (slot.compare_exchange_strong(same, 0)) return;
    }
}

__attribute__((destructor)) void WritePointCount() {
    if (pointsFile == nullptr) return;
    static const auto openFile = Next<int (*)(const char*, int, ...)>("open");
    const int file = openFile(pointsFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) return;
    char text[32];
    const int length = snprintf(text, sizeof text, "%ld\n", points.load());
    if (length > 0) RealWrite(file, text, static_cast<size_t>(length));
    static const auto next = Next<int (*)(int)>("close");
    next(file);
}

}  // namespace

extern "C" int mkostemp(char* name, int flags) {
    static const auto next = Next<int (*)(char*, int)>("mkostemp");
    Point();
    const int fd = next(name, flags);
    if (fd >= 0) Track(fd);
    Point();
    return fd;
}

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    if (!IsTracked(fd)) return RealWrite(fd, data, size);
    if (IsKillPoint()) {
        RealWrite(fd, data, size / 2);
        kill(getpid(), SIGKILL);
    }
    const ssize_t written = RealWrite(fd, data, size);
    Point();
    return written;
}

extern "C" int fsync(int fd) {
    static const auto next = Next<int (*)(int)>("fsync");
    Point();
    const int result = next(fd);
    Point();
    return result;
}

extern "C" int close(int fd) {
    static const auto next = Next<int (*)(int)>("close");
    if (!IsTracked(fd)) return next(fd);
    Point();
    Untrack(fd);
    const int result = next(fd);
    Point();
    return result;
}

extern "C" int rename(const char* from, const char* to) {
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    Point();
    const int result = next(from, to);
    Point();
    return result;
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    static const auto next = Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    Point();
    const int result = next(fromFolder, from, toFolder, to, flags);
    Point();
    return result;
}
