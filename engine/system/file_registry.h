#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/system/memory_registry.h"

// The registry kept in a text file ("registry.ini" in the save folder):
//
//   [HKLM\Software\KV17\Tolmar Engine]
//   forcegdi=dword:0x00000001
//   [HKCU\Software\Game]
//   player=string:first line\nsecond line
//
// A key exists when its section does, even empty. Value names escape backslashes, '=', line
// breaks and a leading '[', ';' or '#'; strings escape backslashes and line breaks. The file is read once, on first
// use, as outside data: lines that make no sense are skipped with a note on stderr, and a file above kMaxFileSize is
// not read at all. Every change rewrites the whole file (temporary file, flush, rename); when that fails the change is
// refused and the old file stays.
namespace sys {

class FileRegistry : public MemoryRegistry {
public:
    // An empty path means SaveFolder() + "registry.ini", taken at first use.
    explicit FileRegistry(std::string path = {}) : path_(std::move(path)) {}

    static constexpr size_t kMaxFileSize = 1024 * 1024;

protected:
    void Load(RegistryData& data) override;
    bool Store(const RegistryData& next) override;

private:
    const std::string& Path();
    std::string path_;
};

// The file's text for these keys.
std::string FormatRegistryFile(const RegistryData& data);
// Reads a file's text into `data`; every line it skipped gets a note "line N: reason".
void ParseRegistryFile(std::string_view text, RegistryData& data, std::vector<std::string>& problems);

}  // namespace sys
