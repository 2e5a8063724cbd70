#include "game/play/level_file_dialog.h"

#include <string>

#include "engine/core/text_encoding.h"
#include "engine/system/file_dialog.h"
#include "engine/ui/language_table.h"
#include "game/world/text_names.h"

const char* ShowFileDialog(sys::WindowId owner, const char* title, bool open, const char* filterDescription,
                           const char* pattern, const char* initialFolder, const char* defaultName) {
    static std::string chosenPath;
    sys::FileDialogRequest request;
    request.open = open;
    request.title = title != nullptr ? title : "";
    request.filterDescription = filterDescription != nullptr ? filterDescription : "";
    request.pattern = pattern != nullptr ? pattern : "";
    request.initialFolder = initialFolder != nullptr ? initialFolder : "";
    request.defaultName = defaultName != nullptr ? defaultName : "";
    std::string chosen;
    if (!sys::ShowFileDialog(owner, request, &chosen)) return nullptr;
    chosenPath = sys::Utf8ToWindows1252(chosen);
    return chosenPath.c_str();
}

namespace {

// The file name part of path (after its last folder separator) has an extension: a '.' after its
// first character with something behind it.
bool HasExtension(const std::string& path) {
    const size_t separator = path.find_last_of("/\\");
    const size_t name = separator == std::string::npos ? 0 : separator + 1;
    const size_t dot = path.rfind('.');
    return dot != std::string::npos && dot > name && dot + 1 < path.size();
}

}  // namespace

const char* ChooseLevelFile(sys::WindowId owner, bool open) {
    // Nothing is told to ignore the next pen-up here: the dialog is a program of its own, so the
    // clicks made in it never reach the game's window, and the next pen-up the game sees is the
    // player's own, which must act.
    const char* chosen = ShowFileDialog(owner, languageTable.GetText(open ? Text::OpenLevel : Text::SaveLevelAs), open,
                                        languageTable.GetText(Text::LevelFiles), "*.lvl", "", "");
    if (open || chosen == nullptr) return chosen;
    // The dialogs save under the name as typed: "mylevel" would be written without the extension
    // that the open dialog's filter shows, and the level would seem lost.
    static std::string named;
    named = chosen;
    if (named.empty()) return nullptr;
    if (!HasExtension(named)) named += named.back() == '.' ? "lvl" : ".lvl";
    return named.c_str();
}
