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

namespace {

constexpr size_t kLineLength = 64;

}  // namespace

std::string BrokenIntoLines(const std::string& location) {
    std::string lines;
    size_t start = 0;
    while (location.size() - start > kLineLength) {
        // The last place in the line where a reader expects a break: after a '/', before a '?' or
        // '&'; a line without one in its second half is cut at its length.
        size_t cut = start + kLineLength;
        for (size_t at = cut; at > start + kLineLength / 2; --at) {
            if (location[at - 1] == '/' || location[at] == '?' || location[at] == '&') {
                cut = at;
                break;
            }
        }
        lines.append(location, start, cut - start);
        lines += "\r\n";
        start = cut;
    }
    lines.append(location, start, std::string::npos);
    return lines;
}

std::string PageLocation(const char* path) {
    if (path == nullptr) return "";
    // An existing file of the program folder resolves to its real path; a missing one is still
    // named where it belongs.
    std::string location = sys::ResolveOpenTarget(path);
    if (location.empty()) location = sys::NativePath(sys::ProgramFolder() + path);
    return sys::Utf8ToWindows1252(location);
}

void TellPageNotOpened(sys::WindowId owner, int32_t text, const char* path) {
    const std::string location = BrokenIntoLines(PageLocation(path));
    const char* format = languageTable.GetText(text);
    // A preview's address carries the form's fields: no fixed buffer is sure to hold it.
    std::vector<char> message(std::strlen(format) + location.size() + 1);
    FormatText(message.data(), message.size(), format, location.c_str());
    sys::ShowMessageBox(owner, message.data(), kAppTitle, msgStyleWarning);
}
