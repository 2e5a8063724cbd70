// Opening pages and files with the desktop's opener, and the check of what may be opened.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/system/files.h"
#include "engine/system/paths.h"
#include "engine/system/posix/posix_process.h"
#include "engine/system/run_options.h"
#include "engine/system/web.h"

namespace sys {

namespace {

constexpr int kOpenPollMs = 20;

std::string RealPathOf(const std::string& path) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) return "";
    return resolved;
}

// What the log may keep of a target: a web address's query can carry a player's names and e-mail
// addresses, so the log stops before it.
std::string LoggedTarget(const std::string& target) {
    const size_t query = target.find('?');
    return query == std::string::npos ? target : target.substr(0, query) + "?...";
}

}  // namespace

std::string ResolveOpenTarget(std::string_view programPath) {
    if (IsWebAddress(programPath)) return std::string(programPath);
    if (programPath.empty() || programPath.find(':') != std::string_view::npos) return "";  // another scheme
    const std::string folder = RealPathOf(ProgramFolder());
    if (folder.empty()) return "";
    const std::string file = RealPathOf(NativePath(std::string(ProgramFolder()) + std::string(programPath)));
    if (file.empty() || file.compare(0, folder.size() + 1, folder + "/") != 0) return "";
    uint64_t size = 0;
    if (!GetFileSize(file, size)) return "";
    return file;
}

bool OpenWithDesktop(const std::string& target, bool wait, int waitLimitMs) {
    if (CurrentRunOptions().headless) {
        std::fprintf(stderr, "Open: %s\n", target.c_str());
        Log("Open (headless, not opened): %s\n", LoggedTarget(target).c_str());
        return true;
    }
    std::vector<char*> argv = {const_cast<char*>("xdg-open"), const_cast<char*>(target.c_str()), nullptr};
    pid_t child = 0;
    const int spawned = SpawnOnPath(&child, argv.data(), nullptr);
    if (spawned != 0) {
        Log("Could not start xdg-open for %s: %s\n", LoggedTarget(target).c_str(), std::strerror(spawned));
        return false;
    }
    if (wait) {
        // The opener ends once it has handed the page over; its exit status says whether anything
        // took it (xdg-open fails where no browser or viewer is set up).
        for (int waited = 0; waited < waitLimitMs; waited += kOpenPollMs) {
            int status = 0;
            const pid_t ended = waitpid(child, &status, WNOHANG);
            if (ended == child) {
                if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
                if (WIFEXITED(status))
                    Log("xdg-open could not open %s: it ended with status %d\n", LoggedTarget(target).c_str(),
                        WEXITSTATUS(status));
                else
                    Log("xdg-open was ended by signal %d while it opened %s\n", WTERMSIG(status),
                        LoggedTarget(target).c_str());
                return false;
            }
            if (ended < 0 && errno != EINTR) return true;  // reaped elsewhere: nothing more to learn
            const timespec pause{0, kOpenPollMs * 1000000L};
            nanosleep(&pause, nullptr);
        }
    }
    // Still running: an opener that runs the browser itself until the player closes it, so the page
    // is taken as shown. Reaped in the background, so it never stays behind as a zombie.
    std::thread([child] {
        int ignored = 0;
        while (waitpid(child, &ignored, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace sys
