/*
 * Asks the player for a file by running a desktop dialog program and reading the path it prints.
 * An answer is sought first in the queue the script fills, then, in a headless run, taken as
 * cancel, and only then asked of zenity or kdialog. Queued and printed paths both pass through the
 * same acceptance check. Request texts arrive as Windows-1252 and are converted to UTF-8 for the
 * command line.
 */
#include "engine/system/file_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/text_encoding.h"
#include "engine/system/files.h"
#include "engine/system/posix/posix_process.h"
#include "engine/system/sdl/sdl_window.h"

namespace sys {

namespace {

std::deque<std::string>& QueuedAnswers() {
    static std::deque<std::string> answers;
    return answers;
}

// Strips the line end that a dialog program prints after the path. An empty path is a cancel, and
// a file to open must exist, while a name to save under may be new. *chosen is written only on
// success.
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
        // Looked at before the headless check, so that a script can answer dialogs in a headless
        // run too.
        if (!QueuedAnswers().empty()) {
            // A copy, because pop_front destroys the queued string.
            const std::string answer = QueuedAnswers().front();
            QueuedAnswers().pop_front();
            std::fprintf(stderr, "[file dialog] answer: %s (script)\n", answer.empty() ? "cancel" : answer.c_str());
            return Accept(request, answer, chosen);
        }
        if (sdl::IsHeadlessRun()) {
            std::fprintf(stderr, "[file dialog] answer: cancel (headless)\n");
            return false;
        }
        // Only a program that is not on the path, or has no command line here, passes the turn to
        // the next. Once one has run, each outcome returns, so a cancelled zenity is not followed
        // by a kdialog.
        for (const char* program : {"zenity", "kdialog"}) {
            if (!IsOnPath(program)) continue;
            std::vector<std::string> argv;
            if (!BuildFileDialogCommand(program, request, &argv)) continue;
            std::string output;
            int exitStatus = -1;
            // The dialog is the game's own, as a box is: its taking the focus and giving it back
            // is no switch to another program.
            const WindowId box = sdl::OpenOwnedWindow();
            sdl::DialogWatch watch;
            const bool ran = RunAndRead(argv, &output, &exitStatus);
            const bool ended = watch.Stop();
            sdl::CloseOwnedWindow(box);
            // Checked before the exit status and the output, so a dialog ended by a quit signal
            // counts as a cancel whatever it printed.
            if (ended) {
                std::fprintf(stderr, "[file dialog] answer: cancel (ended by a quit signal)\n");
                return false;
            }
            if (!ran || exitStatus != 0) return false;  // cancelled
            return Accept(request, output, chosen);
        }
        std::fprintf(stderr, "[file dialog] no dialog program (zenity, kdialog): cancel\n");
        return false;
    }
    // Keeps to the same sources of an answer as Show; a new one has to be added in both places.
    bool CanShow() const override {
        // Scripted and headless runs answer without a program.
        if (!QueuedAnswers().empty() || sdl::IsHeadlessRun()) return true;
        return IsOnPath("zenity") || IsOnPath("kdialog");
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
    // Folder and name make one starting path: "/home/a" and "b.dat" give "/home/a/b.dat". With no
    // name, the closing slash stays and marks the path as a folder.
    std::string start = Windows1252ToUtf8(request.initialFolder);
    if (!start.empty() && start.back() != '/') start += '/';
    start += Windows1252ToUtf8(request.defaultName);
    if (program == "zenity") {
        *argv = {"zenity", "--file-selection", "--title=" + title};
        if (!request.open) argv->push_back("--save");
        if (!start.empty()) argv->push_back("--filename=" + start);
        // zenity wants the label first and the pattern after the bar: "Levels" with "*.lvl" gives
        // "Levels (*.lvl) | *.lvl".
        if (!pattern.empty()) argv->push_back("--file-filter=" + description + " (" + pattern + ") | " + pattern);
        argv->push_back("--file-filter=All Files (*.*) | *");
        return true;
    }
    // kdialog takes the starting path by position, before the filter, so an empty one is replaced
    // by "." to keep the filter in its place. Its filter has the pattern first, then the label,
    // one filter to a line.
    if (program == "kdialog") {
        *argv = {"kdialog", "--title", title, request.open ? "--getopenfilename" : "--getsavefilename",
                 start.empty() ? "." : start};
        if (!pattern.empty()) argv->push_back(pattern + "|" + description + "\n*|All Files (*.*)");
        return true;
    }
    return false;
}

// Answers are used up in the order they were queued, one for each dialog; an empty path answers
// with cancel.
void QueueFileDialogAnswer(const std::string& path) { QueuedAnswers().push_back(path); }
void ClearFileDialogAnswers() { QueuedAnswers().clear(); }

FileDialogs& FileDialogs::Real() {
    static DesktopFileDialogs dialogs;
    return dialogs;
}

}  // namespace sys
