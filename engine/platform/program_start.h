#pragma once

#include <string>
#include <vector>

// The first step of every program built on the framework, before any other part of it runs: the
// run options (engine/system/run_options.h) come off the command line and are put in force.

// A switch of the program's own that the run options leave in its command line. Its value runs to
// the end of the command line, which is how the program reads it.
struct ProgramSwitch {
    const char* name = nullptr;   // "-shot"
    const char* value = nullptr;  // "NAME", as the help shows it
    const char* help = nullptr;   // one line
    bool needsNoWindow = false;   // a tool that ends before any window opens: no display needed
};

// What a program accepts besides the run options.
struct ProgramCommandLine {
    const char* name = nullptr;  // the program as the help and the messages name it
    std::vector<ProgramSwitch> switches;
};

// The start of a program with switches of its own: -1 when it is to run, with the remaining
// arguments in commandLine (joined by single blanks, as the program reads its own command line);
// otherwise the exit status that main returns: 0 after --help, which prints the usage on stdout;
// 2 for an unknown or malformed argument, with the reason and the usage on stderr; 1 when no
// display can show the window (the reason on stderr).
int TakeCommandLine(int argc, const char* const* argv, const ProgramCommandLine& program, std::string& commandLine);

// The start of the test programs, which read the rest of their command line themselves: true with
// the remaining arguments in commandLine; false once the reason has been printed on stderr, and
// main then ends with status 2.
bool TakeRunOptions(int argc, const char* const* argv, std::string& commandLine);
