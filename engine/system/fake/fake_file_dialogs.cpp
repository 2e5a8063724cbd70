/*
 * Logs every request, then uses up one queued answer per call, even when that answer is empty and
 * false is returned.
 */
#include "engine/system/fake/fake_file_dialogs.h"

namespace sys {

bool FakeFileDialogs::Show(WindowId /*owner*/, const FileDialogRequest& request, std::string* chosen) {
    shown.push_back(request);
    if (answers.empty()) return false;
    const std::string answer = answers.front();
    answers.pop_front();
    if (answer.empty() || chosen == nullptr) return false;
    *chosen = answer;
    return true;
}

}  // namespace sys
