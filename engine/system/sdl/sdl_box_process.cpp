#include "engine/system/sdl/sdl_box_process.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace sys::sdl {
namespace {

// The processes that one thread of this one started and that are not reaped yet, as the kernel
// lists them ("12 345 "). False when the list cannot be read, is not such a list, or holds more than
// `capacity`.
bool ReadChildren(pid_t thread, pid_t* out, int capacity, int& count) {
    count = 0;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/children", static_cast<int>(thread));
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[1024];
    size_t used = 0;
    bool whole = false;
    while (used < sizeof text) {
        const ssize_t got = read(fd, text + used, sizeof text - used);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        if (got == 0) {
            whole = true;
            break;
        }
        used += static_cast<size_t>(got);
    }
    close(fd);
    if (!whole) return false;
    long pid = -1;  // the number being read; -1 between numbers
    for (size_t i = 0; i <= used; ++i) {
        const char c = i < used ? text[i] : ' ';
        if (c >= '0' && c <= '9') {
            pid = (pid < 0 ? 0 : pid * 10) + (c - '0');
            if (pid > 0x7FFFFFFF) return false;
        } else if (c == ' ' || c == '\n') {
            if (pid < 0) continue;
            if (pid == 0 || count == capacity) return false;
            out[count++] = static_cast<pid_t>(pid);
            pid = -1;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

BoxProcess::BoxProcess() : thread_(gettid()) { known_ = ReadChildren(thread_, before_, kMostChildren, beforeCount_); }

bool BoxProcess::End() const {
    if (!known_) return false;
    pid_t now[kMostChildren];
    int count = 0;
    if (!ReadChildren(thread_, now, kMostChildren, count)) return false;
    bool ended = false;
    for (int i = 0; i < count; ++i) {
        bool older = false;
        for (int j = 0; j < beforeCount_ && !older; ++j) older = before_[j] == now[i];
        // The box's number stays its own until the showing thread reaps it, once the box has
        // ended; between the read and the kill a new process would have to be given that very
        // number, and the kernel hands numbers out in turn.
        if (!older && kill(now[i], SIGKILL) == 0) ended = true;
    }
    return ended;
}

}  // namespace sys::sdl
