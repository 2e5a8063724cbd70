// Reads arbitrary bytes as registry.ini. Whatever is kept writes out as a file that reads back to
// the same keys and values.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/system/file_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > sys::FileRegistry::kMaxFileSize) return 0;
    sys::RegistryData parsed;
    std::vector<std::string> problems;
    sys::ParseRegistryFile(std::string_view(reinterpret_cast<const char*>(data), size), parsed, problems);
    const std::string written = sys::FormatRegistryFile(parsed);
    sys::RegistryData again;
    problems.clear();
    sys::ParseRegistryFile(written, again, problems);
    if (!problems.empty() || sys::FormatRegistryFile(again) != written) std::abort();
    return 0;
}
