#include "engine/files/folder_listing.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "engine/core/text_encoding.h"
#include "engine/system/files.h"

namespace {

bool EndsWithNoCase(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           EqualsIgnoringCase(text.c_str() + (text.size() - suffix.size()), suffix.c_str());
}

// The names ListFiles lists, sorted; false when the folder cannot be read.
bool MatchingNames(const char* folder, const char* pattern, bool stripExtension, std::vector<std::string>& names) {
    // Only the "*.ext" patterns the game uses: everything after the star is the suffix.
    const std::string suffix = pattern[0] == '*' ? std::string(pattern + 1) : std::string(pattern);
    std::vector<sys::FolderEntry> entries;
    if (!sys::ListFolder(sys::NativePath(folder), entries)) return false;
    for (const sys::FolderEntry& entry : entries) {
        if (entry.isFolder || !EndsWithNoCase(entry.name, suffix)) continue;
        std::string name = sys::Utf8ToWindows1252(entry.name);
        if (stripExtension) {
            const size_t dot = name.rfind('.');
            if (dot != std::string::npos) name.resize(dot);
        }
        names.push_back(name);
    }
    // The system lists in no particular order; a fixed one keeps the games' order stable.
    std::sort(names.begin(), names.end());
    return true;
}

}  // namespace

bool ListFiles(const char* folder, Array<String>* out, const char* pattern, bool stripExtension) {
    if (out == nullptr) return false;
    out->Free();
    out->SetGrowBy(16);
    if (folder == nullptr || pattern == nullptr) return false;
    std::vector<std::string> names;
    try {
        if (!MatchingNames(folder, pattern, stripExtension, names)) return false;
    } catch (const std::bad_alloc&) {
        return false;  // the C++ library's strings ran out of memory: the game has no exceptions
    }
    for (const std::string& name : names) {
        if (!out->Add(String(name.c_str()))) return false;
    }
    return true;
}
