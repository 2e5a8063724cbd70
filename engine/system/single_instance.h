#pragma once

#include <string>

// One running game per class name: the window holds an exclusive lock on save/<class>.lock, which
// names its process and title. Another start finds the holder there and asks it, by SIGUSR1, to
// bring its window forward. The lock goes with the process, so a crash leaves nothing stale.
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
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Asks the process to bring its window forward.
bool AskInstanceToComeForward(int pid);
// Installs the handler of that request (before the lock is taken); TakeComeForwardRequest is
// true once per request that arrived.
void ListenForComeForwardRequests();
bool TakeComeForwardRequest();

}  // namespace sys
