#include "engine/files/zip_package.h"

#include <unzip.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/system/files.h"

namespace {

constexpr int kInitialDirectoryCapacity = 128;
constexpr int kDirectoryGrowBy = 32;
// The smallest central-directory record: a directory can hold no more entries than this many
// bytes fit into the archive, so its claimed entry count is capped by that before we reserve.
constexpr uint64_t kMinCentralRecordBytes = 46;
// Deflate cannot expand its input by more than about 1032 to 1.
constexpr uint64_t kMaxDeflateRatio = 1032;
constexpr uint32_t kStored = 0;
constexpr uint32_t kDeflated = 8;

int CompareToName(const ZipEntry& entry, const char* name, size_t nameLength) {
    if (entry.name.Length() != nameLength) return entry.name.Length() < nameLength ? -1 : 1;
    return std::strcmp(entry.name.c_str(), name);
}

// Whether the directory's claims about an entry are believable before anything is allocated or
// inflated for it.
const char* EntryProblem(const ZipEntry& entry, uint64_t archiveSize) {
    if ((entry.flags & 1) != 0) return "is encrypted";
    if (entry.method != kStored && entry.method != kDeflated) return "uses an unsupported compression";
    if (entry.uncompressedSize > ZipPackage::kMaxEntrySize) return "claims an impossible size";
    if (entry.compressedSize > archiveSize) return "claims more data than the archive holds";
    if (entry.method == kStored && entry.uncompressedSize != entry.compressedSize) return "has inconsistent sizes";
    if (entry.method == kDeflated && entry.uncompressedSize > (entry.compressedSize + 1) * kMaxDeflateRatio) {
        return "claims an impossible size";
    }
    return nullptr;
}

}  // namespace

bool ZipEntry::Less(const ZipEntry& a, const ZipEntry& b) {
    if (a.name.Length() != b.name.Length()) return a.name.Length() < b.name.Length();
    return std::strcmp(a.name.c_str(), b.name.c_str()) < 0;
}

ZipPackage::~ZipPackage() { Close(); }

void ZipPackage::Close() {
    if (zip_ != nullptr) unzClose(static_cast<unzFile>(zip_));
    zip_ = nullptr;
    open_ = false;
    archiveSize_ = 0;
    directory_.Free();
    path_ = String();
}

Result ZipPackage::Open(const char* zipPath) {
    const std::string native = sys::NativePath(zipPath);
    unzFile zip = unzOpen64(native.c_str());
    if (zip == nullptr) return kFail;
    zip_ = zip;

    // Whatever goes wrong below, the package is left as closed as it was: no handle, no half
    // directory, and the next read tries again from the start.
    auto fail = [&](Result r) {
        Close();
        return r;
    };

    if (!sys::GetFileSize(native, archiveSize_)) return fail(kFail);
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) return fail(kFail);

    const uint64_t believable = std::min<uint64_t>(global.number_entry, archiveSize_ / kMinCentralRecordBytes);
    const int capacity = static_cast<int>(std::max<uint64_t>(kInitialDirectoryCapacity, believable));
    if (!directory_.SetCapacity(capacity, false)) return fail(kOutOfMemory);
    directory_.SetGrowBy(kDirectoryGrowBy);

    if (global.number_entry > 0) {
        int status = unzGoToFirstFile(zip);
        while (status == UNZ_OK) {
            unz_file_info64 info{};
            char name[kMaxNameLength];
            if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
                return fail(kFail);
            }
            unz64_file_pos pos{};
            if (unzGetFilePos64(zip, &pos) != UNZ_OK) return fail(kFail);
            // minizip cuts a long name to the buffer without a terminator; no request can name
            // such an entry anyway, and a cut name could answer for a different one.
            if (info.size_filename < sizeof name) {
                const int index = directory_.AddDefault();
                if (index < 0) return fail(kOutOfMemory);
                ZipEntry& entry = directory_[index];
                entry.name = name;
                if (entry.name.Length() != std::strlen(name)) return fail(kOutOfMemory);
                entry.uncompressedSize = info.uncompressed_size;
                entry.compressedSize = info.compressed_size;
                entry.method = static_cast<uint32_t>(info.compression_method);
                entry.flags = static_cast<uint32_t>(info.flag);
                entry.posInDirectory = pos.pos_in_zip_directory;
                entry.fileNumber = pos.num_of_file;
            } else {
                Log("Zip package [%s]: an entry name of %lu bytes is too long; entry skipped.\n", zipPath,
                    info.size_filename);
            }
            status = unzGoToNextFile(zip);
        }
        if (status != UNZ_END_OF_LIST_OF_FILE) {
            Log("Zip package [%s]: the directory cannot be read.\n", zipPath);
            return fail(kFail);
        }
    }

    path_ = zipPath;
    if (path_.Length() != std::strlen(zipPath)) return fail(kOutOfMemory);
    SortDirectory();
    open_ = true;
    return kOk;
}

void ZipPackage::SortDirectory() { std::sort(directory_.begin(), directory_.end(), ZipEntry::Less); }

const ZipEntry* ZipPackage::FindEntry(const char* name) const {
    if (name == nullptr) return nullptr;
    const size_t length = std::strlen(name);
    int low = 0;
    int high = directory_.Count() - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int order = CompareToName(directory_[middle], name, length);
        if (order == 0) return &directory_[middle];
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return nullptr;
}

Result ZipPackage::ReadFile(const char* zipPath, const char* name, uint8_t* buffer, int* size) {
    if (zipPath == nullptr || name == nullptr || buffer == nullptr || size == nullptr) return kInvalidArgument;
    if (!open_) {
        const Result opened = Open(zipPath);
        if (Failed(opened)) return opened;
    }

    char wanted[kMaxNameLength];
    size_t length = 0;
    for (; name[length] != '\0'; ++length) {
        if (length + 1 >= sizeof wanted) return kFail;
        wanted[length] = name[length] == '\\' ? '/' : name[length];
    }
    wanted[length] = '\0';

    const ZipEntry* entry = FindEntry(wanted);
    if (entry == nullptr) return kNotInPackage;
    if (const char* problem = EntryProblem(*entry, archiveSize_)) {
        Log("Zip entry [%s] %s; not read.\n", wanted, problem);
        return kFail;
    }
    if (static_cast<int64_t>(entry->uncompressedSize) > static_cast<int64_t>(*size)) {
        *size = static_cast<int>(entry->uncompressedSize);
        return kOutOfMemory;
    }
    const Result read = ReadEntry(*entry, buffer);
    if (Failed(read)) return read;
    *size = static_cast<int>(entry->uncompressedSize);
    return kOk;
}

Result ZipPackage::ReadEntry(const ZipEntry& entry, uint8_t* buffer) {
    unzFile zip = static_cast<unzFile>(zip_);
    unz64_file_pos pos{entry.posInDirectory, entry.fileNumber};
    if (unzGoToFilePos64(zip, &pos) != UNZ_OK) return kFail;
    if (unzOpenCurrentFile(zip) != UNZ_OK) return kFail;

    const uint64_t wanted = entry.uncompressedSize;
    uint64_t got = 0;
    while (got < wanted) {
        const int n = unzReadCurrentFile(zip, buffer + got, static_cast<unsigned>(wanted - got));
        if (n <= 0) break;
        got += static_cast<uint64_t>(n);
    }
    // Closing after the last byte compares the CRC; a short read or a wrong CRC is damaged data,
    // and handing it on as a success would let every decoder above trip over it.
    const int closed = unzCloseCurrentFile(zip);
    if (got != wanted || closed != UNZ_OK) {
        Log("Zip entry [%s] is damaged (%s); not read.\n", entry.name.c_str(),
            got != wanted ? "it ends early" : "its checksum is wrong");
        return kFail;
    }
    return kOk;
}
