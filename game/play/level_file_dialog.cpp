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

const char* ChooseLevelFile(sys::WindowId owner, bool open) {
    // Nothing is told to ignore the next pen-up here: the dialog is a program of its own, so the
    // clicks made in it never reach the game's window, and the next pen-up the game sees is the
    // player's own, which must act.
    return ShowFileDialog(owner, languageTable.GetText(open ? Text::OpenLevel : Text::SaveLevelAs), open,
                          languageTable.GetText(Text::LevelFiles), "*.lvl", "", "");
}
