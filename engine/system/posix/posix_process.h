#pragma once

#include <string>
#include <vector>

// Starting the desktop's helper programs (dialogs) without a shell.
namespace sys {

// Whether an executable of this name lies on PATH.
bool IsOnPath(const std::string& program);
// Runs args (args[0] looked up on PATH) and collects at most 64 KiB of what it writes to its
// standard output, then its exit status (-1 when it did not exit normally). False when it could
// not be started.
bool RunAndRead(const std::vector<std::string>& args, std::string* output, int* exitStatus);

}  // namespace sys
