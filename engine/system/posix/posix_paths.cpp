/*
 * Finds the folder the program lives in and builds the save folder's path beneath it. Folder paths
 * end in a slash, so callers can append a name directly. A folder set for testing wins over the
 * real one, which is worked out once and then kept.
 */
#include "engine/system/paths.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {
namespace {

std::string& TestingFolder() {
    static std::string folder;
    return folder;
}

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// The executable's folder as the kernel knows it; the working folder when /proc is missing.
std::string ExecutableFolder() {
    char buffer[PATH_MAX];
    // readlink writes no closing zero, so the string below is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length > 0) {
        std::string path(buffer, static_cast<size_t>(length));
        const size_t slash = path.rfind('/');
        if (slash != std::string::npos) return path.substr(0, slash + 1);
    }
    if (getcwd(buffer, sizeof buffer) != nullptr) return WithSlash(buffer);
    return "./";
}

}  // namespace

const std::string& ProgramFolder() {
    if (!TestingFolder().empty()) return TestingFolder();
    static const std::string folder = ExecutableFolder();
    return folder;
}

std::string SaveFolder() { return ProgramFolder() + "save/"; }

bool EnsureSaveFolder() {
    const std::string folder = SaveFolder();
    if (mkdir(folder.c_str(), 0755) == 0) return true;
    // Something by that name already exists, which may be a plain file: only a folder, or a link
    // to one, counts as success.
    if (errno != EEXIST) return false;
    struct stat info {};
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void SetProgramFolderForTesting(const std::string& folder) {
    TestingFolder() = folder.empty() ? std::string() : WithSlash(folder);
}

}  // namespace sys
