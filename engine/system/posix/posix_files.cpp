#include "engine/system/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/text_encoding.h"
#include "engine/system/paths.h"

namespace sys {
namespace {

// Closes a descriptor on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Closes now and tells whether the close succeeded (a late write error shows here).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || close(fd) == 0;
    }

private:
    int fd_;
};

std::string NativeName(std::string_view name) {
    std::string native = Windows1252ToUtf8(name);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

bool ReadAll(int fd, uint8_t* buffer, uint64_t size) {
    while (size > 0) {
        const ssize_t got = read(fd, buffer, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;  // an error, or the file shrank under us
        buffer += got;
        size -= static_cast<uint64_t>(got);
    }
    return true;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t put = write(fd, data, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

// Opens a regular file for reading and tells its size. The open never waits: a named pipe put
// where a file belongs would otherwise hold the caller until something writes to it.
int OpenRegularFile(const std::string& path, uint64_t& size) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        close(fd);
        return -1;
    }
    size = static_cast<uint64_t>(info.st_size);
    return fd;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string Join(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}

}  // namespace

std::string NativePath(std::string_view programPath) {
    try {
        const std::string& folder = ProgramFolder();
        if (!folder.empty() && programPath.substr(0, folder.size()) == folder) {
            return folder + NativeName(programPath.substr(folder.size()));
        }
        return NativeName(programPath);
    } catch (const std::bad_alloc&) {
        return std::string();
    }
}

ReadOutcome ReadFileInto(const std::string& path, void* buffer, uint64_t capacity) {
    ReadOutcome outcome;
    FileDescriptor fd(OpenRegularFile(path, outcome.size));
    if (!fd.IsOpen()) {
        outcome.status = ReadStatus::CannotOpen;
        return outcome;
    }
    if (outcome.size > capacity) {
        outcome.status = ReadStatus::TooLarge;
        return outcome;
    }
    if (outcome.size > 0 && buffer == nullptr) return outcome;  // Failed
    outcome.status =
        ReadAll(fd.Get(), static_cast<uint8_t*>(buffer), outcome.size) ? ReadStatus::Ok : ReadStatus::Failed;
    return outcome;
}

ReadOutcome ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, uint64_t maxBytes) {
    out.clear();
    ReadOutcome outcome;
    FileDescriptor fd(OpenRegularFile(path, outcome.size));
    if (!fd.IsOpen()) {
        outcome.status = ReadStatus::CannotOpen;
        return outcome;
    }
    if (outcome.size > maxBytes) {
        outcome.status = ReadStatus::TooLarge;
        return outcome;
    }
    try {
        out.resize(outcome.size);
    } catch (const std::bad_alloc&) {
        return outcome;  // Failed: no memory for the bytes
    }
    if (!ReadAll(fd.Get(), out.data(), outcome.size)) {
        out.clear();
        return outcome;  // Failed
    }
    outcome.status = ReadStatus::Ok;
    return outcome;
}

bool GetFileSize(const std::string& path, uint64_t& size) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) return false;
    size = static_cast<uint64_t>(info.st_size);
    return true;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

bool IsNameTaken(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

namespace {

bool saveFolderReadOnly = false;
bool saveFolderFull = false;

// SaveFolder() without its slash, compared in place: asking for it would allocate, and a check that
// could fail for want of memory would let a write through.
bool InSaveFolder(std::string_view path) {
    const std::string_view folder = ProgramFolder();
    constexpr std::string_view kSave = "save";
    return path.substr(0, folder.size()) == folder && path.substr(folder.size(), kSave.size()) == kSave &&
           (path.size() == folder.size() + kSave.size() || path[folder.size() + kSave.size()] == '/');
}

// A path that the read-only save folder refuses: one inside it, or the folder itself.
bool RefusedBySaveFolder(const std::string& path) {
    if (!saveFolderReadOnly || !InSaveFolder(path)) return false;
    errno = EACCES;
    return true;
}

// A path where the full save folder has no room for a new file or name.
bool NoRoomInSaveFolder(const std::string& path) {
    if (!saveFolderFull || !InSaveFolder(path)) return false;
    errno = ENOSPC;
    return true;
}

}  // namespace

void SetSaveFolderReadOnly(bool readOnly) { saveFolderReadOnly = readOnly; }
void SetSaveFolderFull(bool full) { saveFolderFull = full; }

bool DeleteFile(const std::string& path) { return !RefusedBySaveFolder(path) && unlink(path.c_str()) == 0; }

bool RenameOver(const std::string& from, const std::string& to) {
    if (RefusedBySaveFolder(from) || RefusedBySaveFolder(to)) return false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty() || RefusedBySaveFolder(from) || RefusedBySaveFolder(to) || NoRoomInSaveFolder(to))
        return false;
    // The kernel claims the new name and drops the old one in one step, refusing a taken name.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    // File systems without that: a hard link claims the new name atomically just the same, and the
    // old name goes only once the new one holds the file.
    if (link(from.c_str(), to.c_str()) != 0) return false;
    if (unlink(from.c_str()) != 0) {
        unlink(to.c_str());
        return false;
    }
    return true;
}

namespace {

enum class TemporaryWrite { Written, CannotCreate, Failed };

// Writes the bytes to a new temporary file beside path and flushes them to the disk; its name goes
// to *temporary. A unique name in the same folder: the rename that follows must not cross file
// systems, and two writers of the same file must not share a temporary. Nothing is left behind
// on failure.
TemporaryWrite WriteTemporaryBeside(const std::string& path, const void* data, size_t size, std::string* temporary) {
    try {
        *temporary = path + ".tmp-XXXXXX";
    } catch (const std::bad_alloc&) {
        return TemporaryWrite::Failed;
    }
    FileDescriptor fd(mkostemp(temporary->data(), O_CLOEXEC));
    if (!fd.IsOpen()) return TemporaryWrite::CannotCreate;
    // mkstemp makes the file readable by its owner only; player files are ordinary files.
    fchmod(fd.Get(), 0644);
    const bool written = !NoRoomInSaveFolder(path) && WriteAll(fd.Get(), static_cast<const uint8_t*>(data), size) &&
                         fsync(fd.Get()) == 0;
    const bool closed = fd.Close();
    if (written && closed) return TemporaryWrite::Written;
    unlink(temporary->c_str());
    return TemporaryWrite::Failed;
}

// The new name itself reaches the disk with the folder.
void SyncFolderOf(const std::string& path) {
    try {
        FileDescriptor folder(open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.IsOpen()) fsync(folder.Get());
    } catch (const std::bad_alloc&) {
        // Unsynced, the new name may be lost in a crash, as when the folder cannot be opened.
    }
}

}  // namespace

WriteStatus WriteFileAtomically(const std::string& path, const void* data, size_t size) {
    if (path.empty() || (data == nullptr && size > 0)) return WriteStatus::Failed;
    if (RefusedBySaveFolder(path)) return WriteStatus::CannotCreate;
    std::string temporary;
    switch (WriteTemporaryBeside(path, data, size, &temporary)) {
        case TemporaryWrite::CannotCreate: return WriteStatus::CannotCreate;
        case TemporaryWrite::Failed: return WriteStatus::Failed;
        case TemporaryWrite::Written: break;
    }
    if (!RenameOver(temporary, path)) {
        unlink(temporary.c_str());
        return WriteStatus::Failed;
    }
    SyncFolderOf(path);
    return WriteStatus::Ok;
}

std::string FreeNumberedPath(const std::string& base, const std::string& extension, int tries) {
    try {
        std::string free = base + extension;
        for (int n = 2; IsNameTaken(free) && n < tries; ++n) free = base + " " + std::to_string(n) + extension;
        return free;
    } catch (const std::bad_alloc&) {
        return std::string();
    }
}

NewFileStatus WriteNewFile(const std::string& path, const void* data, size_t size) {
    if (path.empty() || (data == nullptr && size > 0) || RefusedBySaveFolder(path)) return NewFileStatus::Failed;
    std::string temporary;
    if (WriteTemporaryBeside(path, data, size, &temporary) != TemporaryWrite::Written) return NewFileStatus::Failed;
    if (MoveWithoutReplacing(temporary, path)) {
        SyncFolderOf(path);
        return NewFileStatus::Ok;
    }
    unlink(temporary.c_str());
    return IsNameTaken(path) ? NewFileStatus::Taken : NewFileStatus::Failed;
}

bool IsOwnTemporaryName(std::string_view name) {
    // "<file>.tmp-" and the six characters mkstemp chose.
    constexpr std::string_view kMark = ".tmp-";
    if (name.size() < kMark.size() + 7) return false;
    const size_t mark = name.size() - 6 - kMark.size();
    if (name.substr(mark, kMark.size()) != kMark) return false;
    for (const char c : name.substr(name.size() - 6)) {
        const bool fit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!fit) return false;
    }
    return true;
}

int RemoveStaleTemporaries(const std::string& folder) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, entries)) return 0;
    int removed = 0;
    for (const FolderEntry& entry : entries) {
        if (entry.isFolder || !IsOwnTemporaryName(entry.name)) continue;
        try {
            const std::string path = Join(folder, entry.name);
            struct stat info {};
            if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && unlink(path.c_str()) == 0) ++removed;
        } catch (const std::bad_alloc&) {
            // A temporary left for the next start harms nothing; the others still go.
        }
    }
    return removed;
}

bool ListFolder(const std::string& folder, std::vector<FolderEntry>& out) {
    out.clear();
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return false;
    try {
        while (const dirent* entry = readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..") continue;
            FolderEntry item;
            item.name = std::string(name);
            if (entry->d_type == DT_DIR) {
                item.isFolder = true;
            } else if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
                item.isFolder = IsFolder(Join(folder, name));
            }
            out.push_back(std::move(item));
        }
    } catch (const std::bad_alloc&) {
        // Part of a list would pass for the whole folder.
        closedir(dir);
        out.clear();
        return false;
    }
    closedir(dir);
    // A fixed order makes every list built from a folder the same on every run.
    std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return true;
}

bool MakeFolder(const std::string& path) {
    if ((RefusedBySaveFolder(path) || NoRoomInSaveFolder(path)) && !IsFolder(path)) return false;
    if (mkdir(path.c_str(), 0755) == 0) return true;
    return errno == EEXIST && IsFolder(path);
}

namespace {

std::string FindIgnoringCase(const std::string& folder, std::string_view relative) {
    std::string exact = Join(folder, relative);
    if (Exists(exact)) return exact;

    std::string found = folder;
    std::vector<FolderEntry> entries;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        const std::string_view part = relative.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;  // doubled or trailing separators
        std::string next = Join(found, part);
        if (!Exists(next)) {
            if (!ListFolder(found.empty() ? "." : found, entries)) return std::string();
            const auto match = std::find_if(entries.begin(), entries.end(),
                                            [&](const FolderEntry& e) { return EqualIgnoringAsciiCase(e.name, part); });
            if (match == entries.end()) return std::string();
            next = Join(found, match->name);
        }
        found = std::move(next);
    }
    return found;
}

}  // namespace

std::string FindFileIgnoringCase(const std::string& folder, std::string_view relative) {
    try {
        return FindIgnoringCase(folder, relative);
    } catch (const std::bad_alloc&) {
        return std::string();
    }
}

}  // namespace sys
