#pragma once

#include <string>

// Where the program's files live. The program folder is the folder of the executable: the data
// package, the language files, the level packages and the help page lie beside it, and the save
// folder "save/" inside it. Paths here are native (forward slashes, UTF-8), each ending in '/'.
namespace sys {

// Found once, at the first call (the start of the run); later calls allocate nothing, so the paths
// built on it cannot fail here for want of memory.
const std::string& ProgramFolder();
std::string SaveFolder();
// The folder inside the save folder where the files set aside are kept as they were found: saved
// games of an older format, damaged saved games and their copies, a damaged registry.
inline constexpr const char* kObsoleteFolder = "obsolete";
// Creates the save folder when it is missing; false when it cannot be made.
bool EnsureSaveFolder();
// Tests: run as if the executable lay in this folder ("" goes back to the real one).
void SetProgramFolderForTesting(const std::string& folder);

}  // namespace sys
