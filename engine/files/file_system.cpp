#include "engine/files/file_system.h"

#include <iterator>
#include <string>
#include <string_view>

#include "engine/system/clock.h"
#include "engine/system/files.h"
#include "engine/system/paths.h"

Array<uint8_t> loadBuffer;
int initialLoadBufferSize = FileSystem::kDefaultInitialBufferSize;
std::mutex fileLock;
bool zipSourceEnabled = false;
bool diskSourceEnabled = false;
bool absolutePathsAllowed = false;
ZipPackage zipPackage;
ZipPackage secondZipPackage;

namespace {

// Sleeps before the first, second, third and fourth retry of a failed load: 100 ms in all, enough
// for a file that another program is replacing.
constexpr uint32_t kRetrySleeps[] = {10, 20, 30, 40};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAbsoluteName(const char* name) { return IsSeparator(name[0]); }

bool ClimbsOut(const char* name) {
    std::string_view rest = name;
    while (!rest.empty()) {
        size_t end = 0;
        while (end < rest.size() && !IsSeparator(rest[end])) ++end;
        if (rest.substr(0, end) == "..") return true;
        rest.remove_prefix(end < rest.size() ? end + 1 : end);
    }
    return false;
}

// The native path of a loose file, or empty when the name may not be served or nothing is there.
std::string LooseFilePath(const char* name) {
    if (IsAbsoluteName(name)) {
        if (!absolutePathsAllowed) return std::string();
        return sys::NativePath(name);
    }
    // A data name that climbs out of the program folder could read any file of the player's.
    if (ClimbsOut(name)) return std::string();
    return sys::FindFileIgnoringCase(sys::ProgramFolder(), sys::NativePath(name));
}

}  // namespace

Result FileSystem::LoadFile(const char* name, const char* packagePath, uint8_t** data, int* size) {
    if (data == nullptr || size == nullptr) return kInvalidArgument;
    std::lock_guard<std::mutex> lock(fileLock);

    if (loadBuffer.Count() == 0 && !loadBuffer.SetSize(initialLoadBufferSize, false)) return kOutOfMemory;

    int got = loadBuffer.Count();
    Result result = LoadFromSources(name, packagePath, loadBuffer.Data(), &got);
    if (result == kOutOfMemory && got > loadBuffer.Count()) {
        // Exactly the size asked for: the largest file decides the buffer, and rounding up would
        // only waste the small device's memory.
        if (!loadBuffer.SetSize(got, false)) return kOutOfMemory;
        got = loadBuffer.Count();
        result = LoadFromSources(name, packagePath, loadBuffer.Data(), &got);
    }

    for (int retry = 0;; ++retry) {
        if (Succeeded(result)) {
            *data = loadBuffer.Data();
            *size = got;
            return kOk;
        }
        if (result == kNotInPackage || retry == static_cast<int>(std::size(kRetrySleeps))) return result;
        sys::Clocks().Sleep(kRetrySleeps[retry]);
        got = loadBuffer.Count();
        result = LoadFromSources(name, packagePath, loadBuffer.Data(), &got);
    }
}

bool FileSystem::EnableZipPackages(bool on) {
    const bool previous = zipSourceEnabled;
    zipSourceEnabled = on;
    return previous;
}

bool FileSystem::EnableDiskFiles(bool on) {
    const bool previous = diskSourceEnabled;
    diskSourceEnabled = on;
    return previous;
}

bool FileSystem::AllowAbsolutePaths(bool on) {
    const bool previous = absolutePathsAllowed;
    absolutePathsAllowed = on;
    return previous;
}

void FileSystem::SetInitialBufferSize(int bytes) {
    // An empty buffer would make every load fail for want of a buffer, not for want of the file.
    initialLoadBufferSize = bytes < 1 ? 1 : bytes;
}

int FileSystem::GetBufferCapacity() { return loadBuffer.Count(); }

Result FileSystem::LoadFromSources(const char* name, const char* packagePath, uint8_t* buffer, int* size) {
    if (name == nullptr || buffer == nullptr || size == nullptr) return kInvalidArgument;
    Result result = zipSourceEnabled ? LoadFromZip(name, packagePath, buffer, size) : kFail;
    // A package file too large for the buffer is reported as such: a loose file of the same name
    // must not win just because it is smaller.
    if (diskSourceEnabled && Failed(result) && result != kOutOfMemory) {
        result = LoadFromDisk(name, packagePath, buffer, size);
    }
    return result;
}

Result FileSystem::LoadFromZip(const char* name, const char* packagePath, uint8_t* buffer, int* size) {
    if (packagePath == nullptr) return kInvalidArgument;
    ZipPackage* package = &zipPackage;
    if (zipPackage.IsOpen() && !zipPackage.Path().Equals(packagePath)) {
        package = &secondZipPackage;
        // The second package follows the path asked for, so a third package never answers with
        // the second one's files.
        if (secondZipPackage.IsOpen() && !secondZipPackage.Path().Equals(packagePath)) secondZipPackage.Close();
    }
    int got = *size;
    const Result result = package->ReadFile(packagePath, name, buffer, &got);
    if (Succeeded(result)) {
        *size = got;
        return kOk;
    }
    if (result == kOutOfMemory) *size = got;
    return result;
}

Result FileSystem::LoadFromDisk(const char* name, const char* /*packagePath*/, uint8_t* buffer, int* size) {
    const std::string path = LooseFilePath(name);
    uint64_t fileSize = 0;
    if (path.empty() || !sys::GetFileSize(path, fileSize) || fileSize > kMaxFileSize) return kFail;
    if (fileSize > static_cast<uint64_t>(*size < 0 ? 0 : *size)) {
        *size = static_cast<int>(fileSize);
        return kOutOfMemory;
    }
    const sys::ReadOutcome read = sys::ReadFileInto(path, buffer, static_cast<uint64_t>(*size));
    switch (read.status) {
        case sys::ReadStatus::Ok: *size = static_cast<int>(read.size); return kOk;
        case sys::ReadStatus::TooLarge:  // it grew since we measured it
            if (read.size > kMaxFileSize) return kFail;
            *size = static_cast<int>(read.size);
            return kOutOfMemory;
        default: return kFail;
    }
}

void FileSystem::ResetForTesting() {
    std::lock_guard<std::mutex> lock(fileLock);
    loadBuffer.Free();
    initialLoadBufferSize = kDefaultInitialBufferSize;
    zipSourceEnabled = false;
    diskSourceEnabled = false;
    absolutePathsAllowed = false;
    zipPackage.Close();
    secondZipPackage.Close();
}

Result ReadWholeFile(const char* path, uint8_t* buffer, int capacity) {
    if (path == nullptr || buffer == nullptr) return kInvalidArgument;
    const uint64_t room = capacity < 0 ? 0 : static_cast<uint64_t>(capacity);
    const sys::ReadOutcome read = sys::ReadFileInto(sys::NativePath(path), buffer, room);
    switch (read.status) {
        case sys::ReadStatus::Ok:
            if (room > read.size + 1) buffer[read.size] = 0;
            return kOk;
        case sys::ReadStatus::TooLarge: return kOutOfMemory;
        default: return kFail;
    }
}

String GetExeDirectory() { return String(sys::ProgramFolder().c_str()); }

void RemoveFile(const char* path) {
    if (path == nullptr || path[0] == '\0') return;
    sys::DeleteFile(sys::NativePath(path));
}

bool FileExists(const char* path) { return path != nullptr && path[0] != '\0' && sys::Exists(sys::NativePath(path)); }

int32_t WriteBuffer(const void* data, uint32_t size, const char* path) {
    if (path == nullptr || path[0] == '\0') return -1;
    switch (sys::WriteFileAtomically(sys::NativePath(path), data, size)) {
        case sys::WriteStatus::Ok: return 0;
        case sys::WriteStatus::CannotCreate: return -1;
        case sys::WriteStatus::Failed: break;
    }
    return -2;
}
