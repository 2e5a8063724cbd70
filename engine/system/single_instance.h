#pragma once

#include <cstdint>
#include <string>

// One running game per save folder: the game holds an exclusive lock on the save folder itself and
// one on save/<class>.lock, which names its process and title. Another start finds the holder there
// and asks it, by SIGUSR1, to bring its window forward. The folder's lock keeps a second copy out
// also once the file has been deleted from outside (a clean-up tool, a sync program, a player
// tidying up), where only the file's lock would let it make a new file and take that. The locks go
// with the process, so a crash leaves only a file that nobody holds, which the next start takes; a
// clean release removes the file.
namespace sys {

// The lock file of a window class (characters unfit for a file name become '_').
std::string InstanceLockPath(const std::string& saveFolder, const char* className);

// The process that holds the lock with this title (any title for null), or 0.
int FindInstanceHolder(const std::string& lockPath, const char* title);

enum class LockOutcome {
    Taken,
    HeldByAnother,  // another process holds it
    FolderHeld,     // another process holds the save folder, and no lock file is there to name it
    NotAFile,       // something that is no regular file (a named pipe, a folder) is in its place
    CannotOpen,     // no file can be made or opened there (errno says why)
};

class InstanceLock {
public:
    ~InstanceLock() { Release(); }
    // Takes the lock of the folder the file is in, then the file's, and writes our process id and
    // title into the file. Where the folder cannot be locked at all (a file system that locks no
    // folders), the file's lock alone is taken and FolderLockError says why.
    LockOutcome Acquire(const std::string& lockPath, const char* title);
    // Removes the file, then lets the file's lock go, and the folder's last. The file is removed only
    // while the path still names the file this lock holds (one deleted from outside may have been
    // replaced by another copy's, where the folder could not be locked), and only by the process
    // that took it (a forked child's exit leaves it alone).
    void Release();
    bool Held() const { return fd_ >= 0; }
    // 0 while the save folder is locked along with the file; else the errno of the folder's lock.
    int FolderLockError() const { return folderError_; }
    const std::string& Path() const { return path_; }

private:
    LockOutcome LockFile(const std::string& lockPath, const char* title);

    int fd_ = -1;
    int folderFd_ = -1;
    int folderError_ = 0;
    std::string path_;
    uint64_t device_ = 0;
    uint64_t inode_ = 0;
    int owner_ = 0;  // the process that took it
};

// Takes the lock, or finds out who holds it: Taken, or HeldByAnother with holder the holding
// process (0 when it could not be told), or FolderHeld where the holder's lock file is gone, or what
// kept the lock from being taken. A copy that took the lock a moment ago has not written its number
// yet; that is waited for, a second at most, and a holder that ends meanwhile leaves the lock to
// this one.
LockOutcome TakeOrFindInstance(InstanceLock& lock, const std::string& lockPath, const char* title, int& holder);

// Tests only: called in Acquire where another copy may release or take the lock meanwhile: between
// opening the file and locking it, and after the folder's lock was refused and the file looked for
// (TakeOrFindInstance calls Acquire again on each turn of its wait); null for none.
void SetLockRaceHookForTests(void (*hook)(const std::string& lockPath));
// Tests only: the folder's lock fails with this errno, as on a file system that locks no folders;
// 0 for the real lock.
void SetFolderLockFailureForTests(int error);

// Asks the process to bring its window forward.
bool AskInstanceToComeForward(int pid);
// Installs the handler of that request (before the lock is taken); TakeComeForwardRequest is
// true once per request that arrived.
void ListenForComeForwardRequests();
bool TakeComeForwardRequest();

}  // namespace sys
