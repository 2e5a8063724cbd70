// Loads arbitrary bytes as a saved game. A load either fails or gives a game that saves and loads
// back to the same bytes (checksums and all: a saved game's own checksums always pass). Then the
// checks that follow a load run on it: every entry is taken for a small user package of two
// levels that lies in a program folder of the fuzzer's own, so the level checks see the fuzzed
// records and positions.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/system/paths.h"
#include "game/base/saved_game.h"

namespace {

constexpr const char* kPackage = "Fz";

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("glimmerball-fuzz-" + std::to_string(getpid()));
    WriteFile(folder / "levels" / "Fz.package", "Levels:\r\na.lvl\r\nb.lvl\r\n");
    WriteFile(folder / "levels" / "Fz" / "a.lvl", "first level");
    WriteFile(folder / "levels" / "Fz" / "b.lvl", "second level");
    sys::SetProgramFolderForTesting(folder.string() + "/");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 20)) return 0;
    std::vector<uint8_t> copy(data, data + size);
    SavedGame game;
    if (game.SerializeBuffer(copy.data(), static_cast<uint32_t>(size), true) < 0) return 0;
    if (game.difficulty > 3) std::abort();

    const int32_t measured = game.GetSerializedSize();
    if (measured <= 0) std::abort();
    std::vector<uint8_t> first(static_cast<size_t>(measured));
    if (game.SerializeBuffer(first.data(), static_cast<uint32_t>(measured), false) != measured) std::abort();

    SavedGame again;
    if (again.SerializeBuffer(first.data(), static_cast<uint32_t>(measured), true) != measured) std::abort();
    std::vector<uint8_t> second(static_cast<size_t>(measured));
    if (again.SerializeBuffer(second.data(), static_cast<uint32_t>(measured), false) != measured) std::abort();
    if (first != second) std::abort();

    for (PackageProgress* entry : game.entries) entry->name = kPackage;
    game.ValidatePackages();
    if (game.currentPackage >= game.entries.Count()) std::abort();  // a negative one the callers refuse
    // A position past the package's two levels goes back to its first.
    for (const PackageProgress* entry : game.entries)
        if (entry->levelIndex >= 2) std::abort();
    return 0;
}
