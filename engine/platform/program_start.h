#pragma once

#include <string>

// The first step of every program built on the framework, before any other part of it runs: the
// run options (engine/system/run_options.h) come off the command line and are put in force. True
// with the remaining arguments in commandLine, as the program reads its own command line; false
// once the reason has been printed on stderr, and main then ends with status 2.
bool TakeRunOptions(int argc, const char* const* argv, std::string& commandLine);
