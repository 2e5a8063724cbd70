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
// use, as outside data: lines that make no sense are dropped, and a file above kMaxFileSize, or one that cannot be
// read at all (no permission, not a regular file), gives an empty registry; the log says what was dropped. Every
// change rewrites the whole file (temporary file, flush, rename); when that fails the change is refused and the old
// file stays. A damaged file is kept before the first change rewrites it: a copy of a file that was read goes into
// the folder "obsolete" beside it, an unreadable one is moved there; when it cannot be kept, changes are refused, so
// that nothing the player may still want (the web host settings) is written away.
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
    // Before the first change after a damaged load: the damaged file kept in the obsolete folder.
    bool KeepDamagedFile();

    std::string path_;
    enum class Damage { None, LinesDropped, Unreadable };
    Damage damage_ = Damage::None;
    std::string damagedBytes_;  // the file as read, when lines were dropped
};

// Where a damaged registry file at path is kept: "obsolete/registry damaged.ini" beside it, or the
// first of "registry damaged 2.ini", "registry damaged 3.ini"... that is free.
std::string FreeDamagedRegistryPath(const std::string& path);

// The file's text for these keys.
std::string FormatRegistryFile(const RegistryData& data);
// Reads a file's text into `data`; every line it skipped gets a note "line N: reason".
void ParseRegistryFile(std::string_view text, RegistryData& data, std::vector<std::string>& problems);

}  // namespace sys
