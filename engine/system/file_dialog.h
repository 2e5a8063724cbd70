#pragma once

#include <string>
#include <vector>

#include "engine/system/messages.h"
#include "engine/system/service.h"

// Open and save dialogs for files the player picks (level files). On a desktop the dialog is the
// desktop's own (zenity, else kdialog), started without a shell; a headless run, or a desktop with
// neither, takes the next queued answer or cancels. Texts are Windows-1252 as in the game; the
// chosen path comes back as the system spells it.
namespace sys {

struct FileDialogRequest {
    bool open = true;  // false: a save dialog, which also accepts a new file name
    std::string title;
    std::string filterDescription;  // e.g. "Level files"
    std::string pattern;            // e.g. "*.lvl"
    std::string initialFolder;      // "" for the current one
    std::string defaultName;        // save dialogs: the name offered
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // True with the chosen path in *chosen; false when the player cancelled or no dialog could be
    // shown. An open dialog only returns a file that exists.
    virtual bool Show(WindowId owner, const FileDialogRequest& request, std::string* chosen) = 0;
    // False on a desktop without a dialog program, where Show can only cancel: the caller then
    // says so instead of doing nothing visible.
    virtual bool CanShow() const { return true; }

    static FileDialogs& Real();
};

inline bool ShowFileDialog(WindowId owner, const FileDialogRequest& request, std::string* chosen) {
    return Service<FileDialogs>::Get().Show(owner, request, chosen);
}

inline bool CanShowFileDialog() { return Service<FileDialogs>::Get().CanShow(); }

// Scripted and headless runs: the next dialog answers with this path ("" cancels). Answers queue up.
void QueueFileDialogAnswer(const std::string& path);
void ClearFileDialogAnswers();

// The argument vector that starts the desktop's dialog program ("zenity" or "kdialog") for a
// request (for tests; the path of the program is looked up on PATH).
bool BuildFileDialogCommand(const std::string& program, const FileDialogRequest& request,
                            std::vector<std::string>* argv);

}  // namespace sys
