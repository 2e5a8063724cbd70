#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/result.h"
#include "engine/core/string.h"

// One entry of a package's central directory.
struct ZipEntry {
    String name;  // as stored, with '/' separators
    uint64_t uncompressedSize = 0;
    uint64_t compressedSize = 0;
    uint32_t method = 0;          // 0 stored, 8 deflated
    uint32_t flags = 0;           // general-purpose bits; bit 0 marks an encrypted entry
    uint64_t posInDirectory = 0;  // where to go straight back to the entry
    uint64_t fileNumber = 0;

    // Shorter names first; names of equal length byte-wise. Case-sensitive.
    static bool Less(const ZipEntry& a, const ZipEntry& b);
};

// A zip archive used as a read-only source of whole files. It opens on its first read and reads
// the whole central directory once into a sorted index, so later lookups are a binary search and
// a read goes straight to its entry. The zip format itself is minizip's.
class ZipPackage {
public:
    // Requested names of this many characters or more are refused.
    static constexpr int kMaxNameLength = 260;
    // No entry of the game's data comes near this; a larger claim is a corrupt or hostile archive,
    // and believing it would have the caller allocate that much.
    static constexpr uint64_t kMaxEntrySize = 64u << 20;

    ZipPackage() = default;
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    // *size is the buffer's capacity on entry. 0 with *size = the file's size; kOutOfMemory with
    // *size = the needed size when the buffer is too small (nothing read); kNotInPackage when no
    // entry has that name; kInvalidArgument for a null argument; kFail when the archive cannot be
    // opened, the name is too long, or the entry is corrupt or cannot be read. After the first
    // successful open, zipPath is no longer looked at.
    Result ReadFile(const char* zipPath, const char* name, uint8_t* buffer, int* size);

    // Binary search of the sorted directory for exactly this name (ReadFile has already turned
    // the data name's backslashes into the archive's slashes).
    const ZipEntry* FindEntry(const char* name) const;
    void SortDirectory();

    bool IsOpen() const { return open_; }
    // The path the package was opened with (empty while closed).
    const String& Path() const { return path_; }
    const Array<ZipEntry>& Directory() const { return directory_; }
    // Back to the state before the first read; the next read opens the archive again.
    void Close();

private:
    Result Open(const char* zipPath);
    Result ReadEntry(const ZipEntry& entry, uint8_t* buffer);

    bool open_ = false;
    void* zip_ = nullptr;  // minizip's handle
    uint64_t archiveSize_ = 0;
    Array<ZipEntry> directory_;
    String path_;
};
