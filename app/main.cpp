// The glimmerball executable: the run options of scripted and windowed runs come off the command
// line first, then the game runs on the framework exactly as on the handheld.
#include <string>

#include "app/app.h"
#include "engine/platform/program_start.h"
#include "engine/system/closed_pipes.h"

namespace {

// The switches the game reads from its command line itself; the package tools end before any
// window opens, so they run without a display too.
const ProgramCommandLine kGameCommandLine{
    "glimmerball",
    {
        {"-language", "NAME", "start in the language of languages/NAME.txt", false},
        {"-shot", "NAME", "write the thumbnail sheets of level package NAME and end", true},
        {"-sequence", "NAME", "write the sequencing files of level package NAME and end", true},
    },
};

}  // namespace

int main(int argc, char** argv) {
    // Before anything is written: even --help may print into a pipe whose reader has gone.
    sys::IgnoreClosedPipes();
    std::string commandLine;
    const int status = TakeCommandLine(argc, argv, kGameCommandLine, commandLine);
    if (status >= 0) return status;
    return RunGame(commandLine.c_str());
}
