// Reads arbitrary bytes as a level package's text (not zero-terminated: the reader is told the
// size). Every name it lists is a whole line: not empty, no line break, at most 256 characters.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/base/level_package.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFFFFFFu) return 0;
    Array<String> names;
    const bool ok = ParsePackageLevelList(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), &names);
    if (!ok && !names.IsEmpty()) std::abort();
    for (const String& name : names) {
        const uint32_t n = name.Length();
        if (n == 0 || n > static_cast<uint32_t>(kMaxPackageLineLength)) std::abort();
        if (std::memchr(name.c_str(), '\r', n) != nullptr || std::memchr(name.c_str(), '\n', n) != nullptr)
            std::abort();
    }
    return 0;
}
