// The glimmerball executable: the run options of scripted and windowed runs come off the command
// line first, then the game runs on the framework exactly as on the handheld.
#include <string>

#include "app/app.h"
#include "engine/platform/program_start.h"

int main(int argc, char** argv) {
    std::string commandLine;
    if (!TakeRunOptions(argc, argv, commandLine)) return 2;
    return RunGame(commandLine.c_str());
}
