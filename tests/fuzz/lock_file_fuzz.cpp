// Reads arbitrary bytes as the single-instance lock file of a running copy (held, so its text is
// read): the holder found must be the process number its first line gives, of the title its second
// line gives, and nothing may read beyond what the file holds.
#include <sys/file.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/system/single_instance.h"
#include "tests/fuzz/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const MemoryFile file("game.lock", data, size);
    if (!file.IsOpen()) return 0;
    // Another copy holds the lock: this descriptor stands for it.
    if (flock(file.Fd(), LOCK_EX | LOCK_NB) != 0) return 0;
    const std::string path = file.Path();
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
    return 0;
}
