// The glimmerball executable: the run options of scripted and windowed runs come off the command
// line first, then the game runs on the framework exactly as on the handheld.
#include <cstdio>
#include <string>

#include "app/app.h"
#include "engine/system/run_options.h"

namespace {

// The program's instance, as the framework wants one.
const int instanceToken = 0;

int WinMain(const char* commandLine) {
    AppDescriptor descriptor;
    descriptor.instance = &instanceToken;
    descriptor.title = kAppTitle;
    descriptor.displayMode = DisplayMode::Upright;
    descriptor.iconId = 101;
    app.commandLine = commandLine;
    app.Run(descriptor);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    sys::RunOptions options;
    std::string commandLine, error;
    if (!sys::ParseRunOptions(argc, argv, options, commandLine, error) || !sys::ApplyRunOptions(options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    return WinMain(commandLine.c_str());
}
