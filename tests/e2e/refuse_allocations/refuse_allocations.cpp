// Preloaded into the game by the allocation test: refuses allocations of the start's saved-game
// work, as a machine short of memory would. Counting begins when the game logs how its controls
// were read and ends when it logs that the saved games are loaded: in between lie the rescan of
// the save folder and the load of the current game (the paths built, the file read, what the
// player is told). Only the main thread's allocations count, so the numbering repeats run after
// run. With GLIMMERBALL_REFUSE_FROM=K and GLIMMERBALL_REFUSE_COUNT=N the allocations K to K+N-1
// (from 0) fail as they do when memory runs out: the ordinary new throws std::bad_alloc, and the
// nothrow new, which calls it, returns null. With GLIMMERBALL_ALLOCATIONS_FILE the allocations
// counted and those refused are written there when the run ends.
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

bool counting = false;
pthread_t countedThread;
long counted = 0;
long refuseFrom = -1;
long refuseCount = 0;
long refused = 0;
const char* reportFile = nullptr;

__attribute__((constructor)) void ReadSettings() {
    if (const char* from = std::getenv("GLIMMERBALL_REFUSE_FROM")) refuseFrom = std::atol(from);
    if (const char* count = std::getenv("GLIMMERBALL_REFUSE_COUNT")) refuseCount = std::atol(count);
    reportFile = std::getenv("GLIMMERBALL_ALLOCATIONS_FILE");
    // Programs the game starts are left alone.
    unsetenv("LD_PRELOAD");
}

__attribute__((destructor)) void WriteReport() {
    if (reportFile == nullptr) return;
    const int file = open(reportFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) return;
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%ld %ld\n", counted, refused);
    if (length > 0 && write(file, text, static_cast<size_t>(length)) < 0) {
        // Nothing to be done: the test finds no report.
    }
    close(file);
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Every log line passes through here as its format; the two that bracket the work are found by
// their words.
void NoteLogLine(const char* format) {
    if (format == nullptr) return;
    if (std::strstr(format, "Loaded control map") != nullptr ||
        std::strstr(format, "Using default controls") != nullptr) {
        counting = true;
        countedThread = pthread_self();
    } else if (std::strstr(format, "Init and loaded games") != nullptr) {
        counting = false;
    }
}

}  // namespace

// The C++ library's new[] and nothrow forms call this one, so each allocation is counted once.
void* operator new(std::size_t size) {
    static const auto next = Next<void* (*)(std::size_t)>("_Znwm");
    if (counting && pthread_equal(pthread_self(), countedThread)) {
        const long at = counted++;
        if (refuseFrom >= 0 && at >= refuseFrom && at < refuseFrom + refuseCount) {
            ++refused;
            throw std::bad_alloc();
        }
    }
    return next(size);
}

extern "C" int vsnprintf(char* out, size_t size, const char* format, va_list arguments) {
    static const auto next = Next<int (*)(char*, size_t, const char*, va_list)>("vsnprintf");
    NoteLogLine(format);
    return next(out, size, format, arguments);
}
