#pragma once

#include <cstdint>
#include <string>

// One running game per class name: the game holds an exclusive lock on save/<class>.lock, which
// names its process and title. Another start finds the holder there and asks it, by SIGUSR1, to
// bring its window forward. The lock goes with the process, so a crash leaves only a file that
// nobody holds, which the next start takes; a clean release removes the file.
namespace sys {

// The lock file of a window class (characters unfit for a file name become '_').
std::string InstanceLockPath(const std::string& saveFolder, const char* className);

// The process that holds the lock with this title (any title for null), or 0.
int FindInstanceHolder(const std::string& lockPath, const char* title);

enum class LockOutcome {
    Taken,
    HeldByAnother,  // another process holds it
    NotAFile,       // something that is no regular file (a named pipe, a folder) is in its place
    CannotOpen,     // no file can be made or opened there (errno says why)
};

class InstanceLock {
public:
    ~InstanceLock() { Release(); }
    // Takes the lock and writes our process id and title into the file.
    LockOutcome Acquire(const std::string& lockPath, const char* title);
    // Removes the file, then lets the lock go. The file is removed only while the path still names
    // the file this lock holds (one deleted from outside may have been replaced by another copy's
    // lock), and only by the process that took it (a forked child's exit leaves it alone).
    void Release();
    bool Held() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
    uint64_t device_ = 0;
    uint64_t inode_ = 0;
    int owner_ = 0;  // the process that took it
};

// Takes the lock, or finds out who holds it: Taken, or HeldByAnother with holder the holding
// process (0 when it could not be told), or what kept the lock from being taken. A copy that took
// the lock a moment ago has not written its number yet; that is waited for, a second at most, and
// a holder that ends meanwhile leaves the lock to this one.
LockOutcome TakeOrFindInstance(InstanceLock& lock, const std::string& lockPath, const char* title, int& holder);

// Tests only: called in Acquire between opening the file and locking it, where another copy may
// release or take the lock (TakeOrFindInstance calls Acquire again on each turn of its wait); null
// for none.
void SetLockRaceHookForTests(void (*hook)(const std::string& lockPath));

// Asks the process to bring its window forward.
bool AskInstanceToComeForward(int pid);
// Installs the handler of that request (before the lock is taken); TakeComeForwardRequest is
// true once per request that arrived.
void ListenForComeForwardRequests();
bool TakeComeForwardRequest();

}  // namespace sys
