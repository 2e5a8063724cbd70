/*
 * Starts helper programs by name and, where wanted, collects what they print. RunAndRead joins the
 * child's standard output to a pipe, starts it through SpawnOnPath, reads until the pipe closes
 * and then waits for the child. It blocks the calling thread for that whole time.
 */
#include "engine/system/posix/posix_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace sys {

bool IsOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string folders = path;
    size_t start = 0;
    // The end may be reached once more for the last piece: "/bin:/usr/bin" (13 characters) gives
    // pieces starting at 0 and 5, then start becomes 14 and the loop ends. Empty pieces are passed
    // over.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

int SpawnOnPath(pid_t* child, char* const argv[], const posix_spawn_file_actions_t* actions) {
    posix_spawnattr_t attributes;
    int failed = posix_spawnattr_init(&attributes);
    if (failed != 0) return failed;
    sigset_t toDefault;
    sigemptyset(&toDefault);
    sigaddset(&toDefault, SIGPIPE);
    // Only SIGPIPE, which the game ignores itself, goes back: another signal ignored where the game
    // was started (SIGHUP under nohup) stays ignored for its programs too, as whoever started it
    // meant. A failure to set the attributes starts nothing rather than a program without them.
    failed = posix_spawnattr_setsigdefault(&attributes, &toDefault);
    if (failed == 0) failed = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    if (failed == 0) failed = posix_spawnp(child, argv[0], actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    return failed;
}

bool RunAndRead(const std::vector<std::string>& args, std::string* output, int* exitStatus) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These run in the child in the order added: the write end must become standard output before
    // both original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = SpawnOnPath(&child, argv.data(), &actions);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its own write end, or the read below would never see the end of the
    // output.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return false;
    }
    char buffer[1024];
    for (;;) {
        const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        if (n > 0) {
            // Past the limit the output is still read but thrown away; otherwise the child would
            // block on a full pipe and never end.
            if (output->size() < 65536) output->append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    // A signal can interrupt the wait, so it is repeated until the child is reaped and leaves no
    // zombie.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // True says only that the program ran; whether it succeeded is in exitStatus.
    return true;
}

}  // namespace sys
