#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/system/file_dialog.h"

namespace sys {

// Dialogs that nobody sees: each answers with the next queued path ("" or none: cancelled) and is
// recorded.
class FakeFileDialogs : public FileDialogs {
public:
    std::deque<std::string> answers;
    std::vector<FileDialogRequest> shown;
    bool canShow = true;  // false: a desktop without a dialog program

    bool Show(WindowId owner, const FileDialogRequest& request, std::string* chosen) override;
    bool CanShow() const override { return canShow; }
};

}  // namespace sys
