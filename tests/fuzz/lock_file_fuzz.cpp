// Reads arbitrary bytes as the single-instance lock file of a running copy (held, so its text is
// read): the holder found must be the process number its first line gives, of the title its second
// line gives, and nothing may read beyond what the file holds.
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/system/single_instance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const int file = memfd_create("game.lock", MFD_CLOEXEC);
    if (file < 0) return 0;
    for (size_t done = 0; done < size;) {
        const ssize_t wrote = write(file, data + done, size - done);
        if (wrote <= 0) break;
        done += static_cast<size_t>(wrote);
    }
    // Another copy holds the lock: this descriptor stands for it.
    if (flock(file, LOCK_EX | LOCK_NB) != 0) {
        close(file);
        return 0;
    }
    const std::string path = "/proc/self/fd/" + std::to_string(file);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t firstEnd = text.find('\n');
    for (const char* wanted : {static_cast<const char*>(nullptr), "Glimmerball Demo"}) {
        const int holder = sys::FindInstanceHolder(path, wanted);
        if (holder < 0) std::abort();
        if (holder == 0) continue;
        // The holder is the number of the first line, and it holds the title asked for.
        if (firstEnd == std::string::npos || std::strtol(text.c_str(), nullptr, 10) != holder) std::abort();
        if (wanted != nullptr && text.compare(firstEnd + 1, std::strlen(wanted), wanted) != 0) std::abort();
    }
    close(file);
    return 0;
}
