#pragma once

// Reads a whole zip archive through minizip, which also checks every entry's CRC.
#include <unzip.h>

#include <string>
#include <vector>

namespace generated {

struct ArchiveEntry {
    std::string name;
    std::vector<uint8_t> bytes;
    unz_file_info64 info{};
    bool crcGood = false;
};

// Every entry in its stored order; false when the archive cannot be opened or an entry not read.
inline bool ReadArchive(const std::string& path, std::vector<ArchiveEntry>* entries) {
    entries->clear();
    unzFile zip = unzOpen64(path.c_str());
    if (zip == nullptr) return false;
    int status = unzGoToFirstFile(zip);
    for (; status == UNZ_OK; status = unzGoToNextFile(zip)) {
        ArchiveEntry entry;
        char name[1024];
        if (unzGetCurrentFileInfo64(zip, &entry.info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        entry.name = name;
        entry.bytes.resize(entry.info.uncompressed_size);
        if (unzOpenCurrentFile(zip) != UNZ_OK) break;
        const int read = entry.bytes.empty()
                             ? 0
                             : unzReadCurrentFile(zip, entry.bytes.data(), static_cast<unsigned>(entry.bytes.size()));
        entry.crcGood = unzCloseCurrentFile(zip) == UNZ_OK && read == static_cast<int>(entry.bytes.size());
        entries->push_back(std::move(entry));
    }
    unzClose(zip);
    return status == UNZ_END_OF_LIST_OF_FILE;
}

}  // namespace generated
