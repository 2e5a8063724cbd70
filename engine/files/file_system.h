#pragma once

#include <cstdint>
#include <mutex>

#include "engine/core/array.h"
#include "engine/core/result.h"
#include "engine/core/string.h"
#include "engine/files/zip_package.h"

// Whole files by name, from the zip data package first and then, where allowed, from loose files
// in the program's folder. Every load lands in one shared buffer that grows to the largest file
// read so far and never shrinks, so a long session does not fragment the heap.
//
// The bytes a load hands back stay valid only until the next load: callers copy or decode them at
// once. No terminating zero is added behind them.
class FileSystem {
public:
    static constexpr int kDefaultInitialBufferSize = 10240;
    // Largest loose file a load accepts; a larger one fails instead of growing the buffer to it.
    // The package's entries have their own cap (ZipPackage::kMaxEntrySize).
    static constexpr uint64_t kMaxFileSize = ZipPackage::kMaxEntrySize;

    // On success *data points into the load buffer and *size is the file's size. A name that is not
    // in the package (and that no loose file answers for) gives kNotInPackage at once; other
    // failures are retried four times with short sleeps, for files that are being replaced.
    static Result LoadFile(const char* name, const char* packagePath, uint8_t** data, int* size);

    // Each returns the previous setting.
    static bool EnableZipPackages(bool on);
    static bool EnableDiskFiles(bool on);
    // Loose-file names are confined to the program folder: names with ".." or a leading separator
    // are refused. A caller that holds a path the player chose (a file dialog) turns this on for
    // its one load; an absolute name is then read as it stands.
    static bool AllowAbsolutePaths(bool on);

    // Takes effect only before the first load. At least one byte.
    static void SetInitialBufferSize(int bytes);
    // The load buffer's current size in bytes (0 before the first load).
    static int GetBufferCapacity();

    // One attempt over the enabled sources. *size is the buffer's capacity on entry, the file's
    // size on success or when the buffer is too small (kOutOfMemory).
    static Result LoadFromSources(const char* name, const char* packagePath, uint8_t* buffer, int* size);
    static Result LoadFromZip(const char* name, const char* packagePath, uint8_t* buffer, int* size);
    static Result LoadFromDisk(const char* name, const char* packagePath, uint8_t* buffer, int* size);

    // Tests: back to the state before the program's first load (buffer freed, both sources off,
    // packages closed, the default initial size).
    static void ResetForTesting();
};

// The file system's state, in construction order.
extern Array<uint8_t> loadBuffer;
extern int initialLoadBufferSize;
extern std::mutex fileLock;  // held for the whole of each LoadFile, the buffer's growth included
extern bool zipSourceEnabled;
extern bool diskSourceEnabled;
extern bool absolutePathsAllowed;
extern ZipPackage zipPackage;
// Serves a load that names a package other than the one zipPackage was opened with.
extern ZipPackage secondZipPackage;

// Reads a file of the device into buffer: kInvalidArgument for a null path or buffer, kFail when
// it cannot be opened or read, kOutOfMemory when it is larger than capacity. A zero byte is stored
// behind the data when capacity is larger than size + 1.
Result ReadWholeFile(const char* path, uint8_t* buffer, int capacity);

// The program's folder with its trailing separator, as the system spells it; empty when there was
// no memory for it.
String GetExeDirectory();
// Deletes a file; null or "" does nothing, failure is ignored.
void RemoveFile(const char* path);
// Whether a file or folder is at path.
bool FileExists(const char* path);
// Writes size bytes as the whole file at path (a program path), through the atomic write: 0 when
// written, -1 when no file could be created there, -2 when writing, flushing or replacing failed.
// On failure an old file at path is left as it was.
int32_t WriteBuffer(const void* data, uint32_t size, const char* path);
