// Feeds arbitrary bytes to the zip package as its archive and reads every entry it lists.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/zip_package.h"

namespace {

// minizip reads from a path, so each input becomes this process's scratch archive.
const std::string& ArchivePath() {
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        std::string p = folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
        p += "/glimmerball-zip-fuzz-" + std::to_string(getpid()) + ".zip";
        std::atexit([] { std::remove(ArchivePath().c_str()); });
        return p;
    }();
    return path;
}

constexpr int kLargestRetry = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = ArchivePath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    const bool written = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written) return 0;

    ZipPackage package;
    std::vector<uint8_t> buffer(256);
    int got = static_cast<int>(buffer.size());
    package.ReadFile(path.c_str(), "opens\\the package", buffer.data(), &got);
    if (!package.IsOpen()) return 0;

    const Array<ZipEntry>& directory = package.Directory();
    for (int i = 0; i < directory.Count(); ++i) {
        if (i > 0 && ZipEntry::Less(directory[i], directory[i - 1])) __builtin_trap();  // not sorted
        const std::string name = directory[i].name.c_str();
        const ZipEntry* found = package.FindEntry(name.c_str());
        if (found == nullptr || std::strcmp(found->name.c_str(), name.c_str()) != 0) __builtin_trap();

        int capacity = static_cast<int>(buffer.size());
        got = capacity;
        Result result = package.ReadFile(path.c_str(), name.c_str(), buffer.data(), &got);
        if (result == kOutOfMemory) {
            // Whatever the archive claims, nobody may be asked to allocate past the cap.
            if (got <= capacity || static_cast<uint64_t>(got) > ZipPackage::kMaxEntrySize) __builtin_trap();
            if (got > kLargestRetry) continue;
            buffer.resize(got);
            capacity = got;
            result = package.ReadFile(path.c_str(), name.c_str(), buffer.data(), &got);
        }
        if (result == kOk && (got < 0 || got > capacity)) __builtin_trap();
    }
    return 0;
}
