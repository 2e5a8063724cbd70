/*
 * Asks the player for a file to open or save by running a desktop dialog program as a child
 * process and reading the path it prints. A request is answered from a queue of scripted paths
 * first, then with a cancel when the run is headless, and only then by a program found on PATH.
 * The queue is shared by the whole process, and each request takes one answer from its front.
 */
#include "engine/system/file_dialog.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/text_encoding.h"
#include "engine/system/files.h"
#include "engine/system/sdl_window.h"

extern char** environ;

namespace sys {

namespace {

std::deque<std::string>& QueuedAnswers() {
    static std::deque<std::string> answers;
    return answers;
}

// Whether an executable of this name lies on PATH.
bool IsOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string folders = path;
    size_t start = 0;
    // "/usr/bin:/bin" is cut at 8 and 13; start then becomes 14, past the size of 13, and the loop
    // ends. Empty entries are skipped.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Runs argv without a shell and collects what it writes to its standard output. False when it
// cannot be started or does not exit with 0 (the dialog programs' answer to Cancel).
bool RunAndRead(const std::vector<std::string>& args, std::string* output) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These run in the child in the order added: standard output must become the pipe before the
    // pipe's own descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<char*> argv;
    // The pointers borrow from args, which outlives the spawn call; the list must end in a null
    // pointer.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or read would never report end of file after the child
    // exits.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return false;
    }
    char buffer[1024];
    for (;;) {
        const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        if (n > 0) {
            // Past the limit the output is still read but dropped, so the child does not block on
            // a full pipe. The test comes before the append, so the result can reach 65535 + 1024
            // = 66559 bytes.
            if (output->size() < 65536) output->append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Last check for scripted and real answers alike: trailing line ends are trimmed, and an empty
// rest means cancel. Only a request to open needs an existing path. On false, chosen is left as it
// was.
bool Accept(const FileDialogRequest& request, std::string path, std::string* chosen) {
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    if (path.empty()) return false;
    if (request.open && !Exists(path)) {
        std::fprintf(stderr, "[file dialog] %s does not exist\n", path.c_str());
        return false;
    }
    *chosen = path;
    return true;
}

class DesktopFileDialogs : public FileDialogs {
public:
    bool Show(WindowId /*owner*/, const FileDialogRequest& request, std::string* chosen) override {
        if (chosen == nullptr) return false;
        const std::string title = Windows1252ToUtf8(request.title);
        std::fprintf(stderr, "[file dialog] %s\n", title.c_str());
        if (!QueuedAnswers().empty()) {
            const std::string answer = QueuedAnswers().front();
            QueuedAnswers().pop_front();
            std::fprintf(stderr, "[file dialog] answer: %s (script)\n", answer.empty() ? "cancel" : answer.c_str());
            return Accept(request, answer, chosen);
        }
        if (sdl::IsHeadlessRun()) {
            std::fprintf(stderr, "[file dialog] answer: cancel (headless)\n");
            return false;
        }
        // The order is the preference. Once a program has been run its result is final: a cancel
        // in zenity does not bring up kdialog.
        for (const char* program : {"zenity", "kdialog"}) {
            if (!IsOnPath(program)) continue;
            std::vector<std::string> argv;
            if (!BuildFileDialogCommand(program, request, &argv)) continue;
            std::string output;
            if (!RunAndRead(argv, &output)) return false;  // cancelled
            return Accept(request, output, chosen);
        }
        std::fprintf(stderr, "[file dialog] no dialog program (zenity, kdialog): cancel\n");
        return false;
    }
};

}  // namespace

bool BuildFileDialogCommand(const std::string& program, const FileDialogRequest& request,
                            std::vector<std::string>* argv) {
    if (argv == nullptr) return false;
    argv->clear();
    const std::string title = Windows1252ToUtf8(request.title);
    const std::string description = Windows1252ToUtf8(request.filterDescription);
    const std::string pattern = Windows1252ToUtf8(request.pattern);
    std::string start = Windows1252ToUtf8(request.initialFolder);
    // Folder "/home/a" and name "x.sav" give "/home/a/x.sav"; a folder alone keeps its closing
    // slash, so it is not taken for a file name in its parent.
    if (!start.empty() && start.back() != '/') start += '/';
    start += Windows1252ToUtf8(request.defaultName);
    if (program == "zenity") {
        *argv = {"zenity", "--file-selection", "--title=" + title};
        if (!request.open) argv->push_back("--save");
        if (!start.empty()) argv->push_back("--filename=" + start);
        // A description "Saves" with the pattern "*.sav" gives "Saves (*.sav) | *.sav"; kdialog
        // below wants the pattern first.
        if (!pattern.empty()) argv->push_back("--file-filter=" + description + " (" + pattern + ") | " + pattern);
        argv->push_back("--file-filter=All Files (*.*) | *");
        return true;
    }
    if (program == "kdialog") {
        *argv = {"kdialog", "--title", title, request.open ? "--getopenfilename" : "--getsavefilename",
                 start.empty() ? "." : start};
        if (!pattern.empty()) argv->push_back(pattern + "|" + description + "\n*|All Files (*.*)");
        return true;
    }
    return false;
}

void QueueFileDialogAnswer(const std::string& path) { QueuedAnswers().push_back(path); }
void ClearFileDialogAnswers() { QueuedAnswers().clear(); }

FileDialogs& FileDialogs::Real() {
    static DesktopFileDialogs dialogs;
    return dialogs;
}

}  // namespace sys
