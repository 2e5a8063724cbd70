/*
 * Turns the arguments of main into either run options in force or a reason to stop. Parsing comes
 * first, then the check of the leftover arguments against the program's own switches, then the
 * display test, and only after these are the options applied. The shorter entry point leaves out
 * switches, help and the display test and hands the remaining text to its caller.
 */
#include "engine/platform/program_start.h"

#include <cstdio>

#include "engine/system/run_options.h"

namespace {

// Every switch needs its name, value and help set: they go to %s and std::string, and neither
// accepts a null pointer.
void PrintUsage(FILE* to, const ProgramCommandLine& program) {
    std::fprintf(to, "Usage: %s [options]", program.name);
    for (const ProgramSwitch& own : program.switches) std::fprintf(to, " [%s %s]", own.name, own.value);
    std::fprintf(to, "\n\nOptions:\n%s", sys::RunOptionsHelp());
    if (program.switches.empty()) return;
    std::fprintf(to, "\nSwitches of %s (each takes the rest of the command line as its value):\n", program.name);
    for (const ProgramSwitch& own : program.switches) {
        const std::string left = std::string(own.name) + " " + own.value;
        // "-shot NAME" is 10 characters and gets 7 blanks of padding, which lines up the help
        // texts.
        std::fprintf(to, "  %-17s  %s\n", left.c_str(), own.help);
    }
}

const ProgramSwitch* FindSwitch(const ProgramCommandLine& program, const std::string& word) {
    for (const ProgramSwitch& own : program.switches) {
        if (word == own.name) return &own;
    }
    return nullptr;
}

// Checks the arguments that the run options left: every one belongs to a switch of the program.
// False with the reason; `windowless` tells whether a switch that needs no window is among them.
bool CheckArguments(const ProgramCommandLine& program, const std::vector<std::string>& arguments, bool& windowless,
                    std::string& error) {
    windowless = false;
    if (arguments.empty()) return true;
    // Just the first argument is looked up. If "-shot" is a switch, then in "-shot a -b" the "-b"
    // is part of its value and is not checked.
    const ProgramSwitch* own = FindSwitch(program, arguments[0]);
    if (own == nullptr) {
        const std::string& word = arguments[0];
        error = (word.rfind('-', 0) == 0 ? "Unknown option " : "Unexpected argument ") + ("'" + word + "'.");
        return false;
    }
    if (arguments.size() < 2) {
        error = std::string(own->name) + " needs a " + own->value + ".";
        return false;
    }
    // The rest of the line is the switch's value, whatever it holds.
    windowless = own->needsNoWindow;
    return true;
}

}  // namespace

int TakeCommandLine(int argc, const char* const* argv, const ProgramCommandLine& program, std::string& commandLine) {
    sys::RunOptions options;
    std::vector<std::string> arguments;
    std::string error;
    bool windowless = false;
    // Help skips the argument check, so leftover arguments cannot turn a request for help into
    // status 2.
    if (!sys::ParseRunOptions(argc, argv, options, commandLine, error, &arguments) ||
        (!options.help && !CheckArguments(program, arguments, windowless, error))) {
        std::fprintf(stderr, "%s\n\n", error.c_str());
        PrintUsage(stderr, program);
        return 2;
    }
    if (options.help) {
        PrintUsage(stdout, program);
        return 0;
    }
    // A switch that needs no window has to get past this test, or such a tool could not run on a
    // machine without a display.
    if (!windowless && !sys::DisplayAvailable(options)) {
        std::fprintf(stderr, "%s\n", sys::NoDisplayMessage(program.name).c_str());
        return 1;
    }
    if (!sys::ApplyRunOptions(options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    return -1;
}

bool TakeRunOptions(int argc, const char* const* argv, std::string& commandLine) {
    sys::RunOptions options;
    std::string error;
    if (!sys::ParseRunOptions(argc, argv, options, commandLine, error) || !sys::ApplyRunOptions(options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}
