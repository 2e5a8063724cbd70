#include "engine/system/single_instance.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace sys {
namespace {

volatile sig_atomic_t comeForwardRequested = 0;

void OnComeForwardSignal(int) { comeForwardRequested = 1; }

void (*lockRaceHook)(const std::string&) = nullptr;
int folderLockFailure = 0;

// How long a copy that lost the lock waits for the holder to name itself, and how often it looks.
// Wall time, not the game's clock: a scripted run's clock stands still between frames.
constexpr auto kHolderPatience = std::chrono::seconds(1);
constexpr auto kHolderLook = std::chrono::milliseconds(5);

// Locks the folder that holds the lock file: its descriptor, or -1 with error the errno
// (EWOULDBLOCK: another process holds it). Close-on-exec, so that no program the game starts keeps
// the folder locked after the game has ended.
int LockFolderOf(const std::string& lockPath, int& error) {
    const size_t slash = lockPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : lockPath.substr(0, slash + 1);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    if (folderLockFailure != 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = folderLockFailure != 0 ? folderLockFailure : errno;
        close(fd);
        return -1;
    }
    error = 0;
    return fd;
}

}  // namespace

std::string InstanceLockPath(const std::string& saveFolder, const char* className) {
    std::string name = className != nullptr ? className : "";
    for (char& c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        const bool fit = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == ' ' ||
                         u == '-' || u == '_' || u == '.';
        if (!fit) c = '_';
    }
    if (name.empty() || name[0] == '.') name = "_" + name;
    return saveFolder + name + ".lock";
}

int FindInstanceHolder(const std::string& lockPath, const char* title) {
    // Only a regular file is a lock, and the open never waits (a named pipe would, for ever).
    const int fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return 0;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return 0;
    }
    if (flock(fd, LOCK_SH | LOCK_NB) == 0) {  // nobody holds it
        close(fd);
        return 0;
    }
    char text[1024];
    ssize_t got;
    do {
        got = read(fd, text, sizeof text - 1);
    } while (got < 0 && errno == EINTR);
    close(fd);
    if (got <= 0) return 0;
    text[got] = '\0';
    char* newline = std::strchr(text, '\n');
    if (newline == nullptr) return 0;
    *newline = '\0';
    const char* heldTitle = newline + 1;
    char* end = std::strchr(newline + 1, '\n');
    if (end != nullptr) *end = '\0';
    char* parsedEnd = nullptr;
    errno = 0;
    const long pid = std::strtol(text, &parsedEnd, 10);
    // A number beyond a process number's range would come out as another process (1, or every one).
    if (parsedEnd == text || *parsedEnd != '\0' || errno == ERANGE || pid <= 0 || pid > INT_MAX) return 0;
    if (title != nullptr && std::strcmp(title, heldTitle) != 0) return 0;
    return static_cast<int>(pid);
}

LockOutcome InstanceLock::Acquire(const std::string& lockPath, const char* title) {
    Release();
    // The folder first, and whoever holds it holds the save folder: a copy never makes or opens the
    // file there while another runs, so a file deleted from outside is not made anew beside it.
    // Where folders cannot be locked, the file's lock alone keeps a second copy out, as it always
    // has; and a folder that cannot be opened (a save folder one may write but not read) is no
    // reason to refuse a start either.
    int folderError = 0;
    const int folder = LockFolderOf(lockPath, folderError);
    if (folder < 0 && folderError == EWOULDBLOCK) {
        struct stat info {};
        const bool gone = lstat(lockPath.c_str(), &info) != 0 && errno == ENOENT;
        if (lockRaceHook != nullptr) lockRaceHook(lockPath);
        return gone ? LockOutcome::FolderHeld : LockOutcome::HeldByAnother;
    }
    const LockOutcome outcome = LockFile(lockPath, title);
    if (outcome != LockOutcome::Taken) {
        if (folder >= 0) close(folder);
        return outcome;
    }
    folderFd_ = folder;
    folderError_ = folderError;
    return outcome;
}

LockOutcome InstanceLock::LockFile(const std::string& lockPath, const char* title) {
    // A holder that ends removes the file while it still holds the lock. A copy that opened the
    // file just before that and locks it after holds a file nobody else will ever open: it starts
    // over on whatever the path names now. Each round means another copy ended meanwhile, so a
    // few are plenty.
    for (int round = 0; round < 16; ++round) {
        const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
        if (fd < 0) {
            // A folder in its place refuses to open for writing; it is no lock file either.
            struct stat info {};
            const int reason = errno;
            const bool there = stat(lockPath.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
            errno = reason;
            return there ? LockOutcome::NotAFile : LockOutcome::CannotOpen;
        }
        struct stat info {};
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            close(fd);
            return LockOutcome::NotAFile;
        }
        if (lockRaceHook != nullptr) lockRaceHook(lockPath);
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            close(fd);
            return held ? LockOutcome::HeldByAnother : LockOutcome::CannotOpen;
        }
        struct stat named {};
        if (stat(lockPath.c_str(), &named) != 0 || named.st_dev != info.st_dev || named.st_ino != info.st_ino) {
            close(fd);
            continue;
        }
        std::string text = std::to_string(getpid()) + "\n" + (title != nullptr ? title : "") + "\n";
        if (ftruncate(fd, 0) != 0 || pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
            // The lock still keeps a second instance from taking it; it just cannot be found by title.
        }
        fd_ = fd;
        path_ = lockPath;
        device_ = static_cast<uint64_t>(info.st_dev);
        inode_ = static_cast<uint64_t>(info.st_ino);
        owner_ = static_cast<int>(getpid());
        return LockOutcome::Taken;
    }
    return LockOutcome::HeldByAnother;  // copies kept ending and starting under it
}

void InstanceLock::Release() {
    if (fd_ < 0) return;
    // A forked child shares the lock with its parent: only the parent's release lets it go.
    if (owner_ == static_cast<int>(getpid())) {
        // Once the file was deleted from outside, the path may name another copy's lock: removing
        // that would let a third copy start beside it.
        struct stat named {};
        const bool ours = stat(path_.c_str(), &named) == 0 && static_cast<uint64_t>(named.st_dev) == device_ &&
                          static_cast<uint64_t>(named.st_ino) == inode_;
        // Removed while still locked (see Acquire), so a clean exit leaves no file behind.
        if (ours && unlink(path_.c_str()) != 0 && ftruncate(fd_, 0) != 0) {
            // An unreadable file is as good as an empty one to the next FindInstanceHolder.
        }
    }
    // The folder goes last: the next copy makes its file only once this one's is gone. A forked
    // child only closes its copies; an unlock would let the parent's locks go with them.
    close(fd_);
    if (folderFd_ >= 0) close(folderFd_);
    fd_ = folderFd_ = -1;
    folderError_ = 0;
    path_.clear();
    device_ = inode_ = 0;
    owner_ = 0;
}

LockOutcome TakeOrFindInstance(InstanceLock& lock, const std::string& lockPath, const char* title, int& holder) {
    holder = 0;
    const auto until = std::chrono::steady_clock::now() + kHolderPatience;
    for (;;) {
        const LockOutcome outcome = lock.Acquire(lockPath, title);
        if (outcome != LockOutcome::HeldByAnother && outcome != LockOutcome::FolderHeld) return outcome;
        // Any title: whoever holds the lock holds the save folder. A holder that took the folder a
        // moment ago may not have made its file yet.
        holder = FindInstanceHolder(lockPath, nullptr);
        if (holder > 0) return LockOutcome::HeldByAnother;
        if (std::chrono::steady_clock::now() >= until) return outcome;
        std::this_thread::sleep_for(kHolderLook);
    }
}

void SetLockRaceHookForTests(void (*hook)(const std::string& lockPath)) { lockRaceHook = hook; }

void SetFolderLockFailureForTests(int error) { folderLockFailure = error; }

bool AskInstanceToComeForward(int pid) { return pid > 0 && kill(pid, SIGUSR1) == 0; }

void ListenForComeForwardRequests() {
    struct sigaction action {};
    action.sa_handler = OnComeForwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
}

bool TakeComeForwardRequest() {
    if (comeForwardRequested == 0) return false;
    comeForwardRequested = 0;
    return true;
}

}  // namespace sys
