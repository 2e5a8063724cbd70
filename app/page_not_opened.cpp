#include "app/page_not_opened.h"

#include <cstring>
#include <vector>

#include "engine/core/text_encoding.h"
#include "engine/core/text_format.h"
#include "engine/system/files.h"
#include "engine/system/message_box.h"
#include "engine/system/paths.h"
#include "engine/system/web.h"
#include "engine/ui/language_table.h"
#include "game/play/program.h"

std::string PageLocation(const char* path) {
    if (path == nullptr) return "";
    // An existing file of the program folder resolves to its real path; a missing one is still
    // named where it belongs.
    std::string location = sys::ResolveOpenTarget(path);
    if (location.empty()) location = sys::NativePath(sys::ProgramFolder() + path);
    return sys::Utf8ToWindows1252(location);
}

void TellPageNotOpened(sys::WindowId owner, int32_t text, const char* path) {
    const std::string location = PageLocation(path);
    const char* format = languageTable.GetText(text);
    // A preview's address carries the form's fields: no fixed buffer is sure to hold it.
    std::vector<char> message(std::strlen(format) + location.size() + 1);
    FormatText(message.data(), message.size(), format, location.c_str());
    sys::ShowMessageBox(owner, message.data(), kAppTitle, msgStyleWarning);
}
