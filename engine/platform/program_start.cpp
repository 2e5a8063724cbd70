#include "engine/platform/program_start.h"

#include <cstdio>

#include "engine/system/run_options.h"

bool TakeRunOptions(int argc, const char* const* argv, std::string& commandLine) {
    sys::RunOptions options;
    std::string error;
    if (!sys::ParseRunOptions(argc, argv, options, commandLine, error) || !sys::ApplyRunOptions(options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}
