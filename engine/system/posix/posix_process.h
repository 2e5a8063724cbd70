#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <string>
#include <vector>

// Starting the desktop's helper programs (dialogs, the opener) without a shell.
namespace sys {

// posix_spawnp (argv[0] looked up on PATH, this process's environment, `actions` null for none),
// with its answer: 0, or the error number. Every program the game starts goes through here, with
// SIGPIPE back at its default: the game ignores it (engine/system/closed_pipes.h), and an ignored
// signal stays ignored across exec, where yad, zenity, kdialog and the opener's shell scripts expect
// a closed pipe to end them quietly, as it does when a shell starts them.
int SpawnOnPath(pid_t* child, char* const argv[], const posix_spawn_file_actions_t* actions);

// Whether an executable of this name lies on PATH.
bool IsOnPath(const std::string& program);
// Runs args (args[0] looked up on PATH) and collects at most 64 KiB of what it writes to its
// standard output, then its exit status (-1 when it did not exit normally). False when it could
// not be started.
bool RunAndRead(const std::vector<std::string>& args, std::string* output, int* exitStatus);

}  // namespace sys
