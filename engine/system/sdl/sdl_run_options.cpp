/*
 * Turns the command line into RunOptions and then puts them into force. ParseRunOptions only reads
 * its arguments and passes on what it does not know as the game's own command line.
 * ApplyRunOptions does the work that can fail first (script, capture folder), then sets up the
 * device, the clock, the frame buffer and the scripted run. It has to run before SDL starts video
 * or audio, since the headless drivers are chosen through the environment and hints.
 */
#include "engine/system/run_options.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "engine/core/script.h"
#include "engine/system/clock.h"
#include "engine/system/device.h"
#include "engine/system/frame_buffer.h"
#include "engine/system/scripted_run.h"

namespace sys {
namespace {

constexpr int kMinDeviceSide = 64;
constexpr int kMaxDeviceSide = 4096;
constexpr int kMaxScale = 16;
// Thirteen digits, so it stays within the fifteen that ParseWhole accepts.
constexpr int64_t kMaxFrames = 1'000'000'000'000;
constexpr long kMaxScriptSize = 16 * 1024 * 1024;

// Holds the defaults until ApplyRunOptions has succeeded, since that is where the options are
// stored.
RunOptions& Current() {
    static RunOptions options;
    return options;
}

bool ParseWhole(const std::string& text, int64_t low, int64_t high, int64_t& out) {
    // Fifteen digits stay below 10^15, so the sum in the loop cannot overflow an int64_t. Leading
    // zeros count towards the length. Signs, spaces and an empty text are refused, and out is
    // written only on success.
    if (text.empty() || text.size() > 15) return false;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return false;
    out = value;
    return true;
}

bool ParseDevice(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int64_t w = 0, h = 0;
    // "480x640" splits at the first x into 480 and 640. In "480x640x2" the second part is "640x2",
    // which fails on its x.
    if (!ParseWhole(text.substr(0, x), kMinDeviceSide, kMaxDeviceSide, w) ||
        !ParseWhole(text.substr(x + 1), kMinDeviceSide, kMaxDeviceSide, h)) {
        return false;
    }
    // Portrait means strictly narrower than high: 640x480 and 480x480 are both refused. The
    // caller's sizes are written only after this last test.
    if (w % 2 != 0 || h % 2 != 0 || w >= h) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Makes the folder and its parents.
bool MakeFolders(const std::string& path) {
    std::string partial;
    size_t start = 0;
    // For "out/shots" the first round makes "out" and moves start to 4, the second makes
    // "out/shots" and moves it to 10, past the end. A leading slash gives an empty first part,
    // which is skipped.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        partial = path.substr(0, slash);
        // EEXIST is also what mkdir reports when a plain file has the name, so the final stat
        // checks that the whole path is a folder.
        if (!partial.empty() && mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
        start = slash + 1;
    }
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "Cannot read the script " + path + ": " + std::strerror(errno);
        return false;
    }
    char buffer[8192];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        // Tested before appending, so the text never grows past the limit; a script of exactly 16
        // MB still passes.
        if (text.size() + got > static_cast<size_t>(kMaxScriptSize)) {
            std::fclose(file);
            error = "The script " + path + " is larger than 16 MB.";
            return false;
        }
        text.append(buffer, got);
    }
    // fread returns 0 both at the end and on an error, and only ferror tells them apart. It has to
    // be asked before the file is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = "Cannot read the script " + path + ".";
        return false;
    }
    return true;
}

}  // namespace

const char* RunOptionsHelp() {
    return "  --headless         run without a display or sound device (SDL's dummy drivers)\n"
           "  --script FILE      feed input at given frames (the format is in engine/core/script.h)\n"
           "  --capture DIR      write the picture as BMP at the frames the script names\n"
           "  --frames N         quit after N frames\n"
           "  --fixed-step       every frame advances the clock by 1/60 s, so that runs repeat exactly\n"
           "  --device WxH       the simulated handheld's portrait screen (default 480x640)\n"
           "  --scale N          window scale, 1 to 16 (default: the largest that fits the desktop)\n"
           "  --fullscreen       fill the desktop\n"
           "  --no-vsync         do not wait for vertical sync\n"
           "  --no-frame-buffer  run as a device without the frame-buffer library\n"
           "  --help             print the options and end\n";
}

// On failure error says why and out keeps its old value, but commandLine and arguments have
// already been cleared and may be partly filled. The joined commandLine has no quoting, so only
// arguments keeps the borders of an argument that contains spaces.
bool ParseRunOptions(int argc, const char* const* argv, RunOptions& out, std::string& commandLine, std::string& error,
                     std::vector<std::string>* arguments) {
    RunOptions options;
    commandLine.clear();
    if (arguments != nullptr) arguments->clear();
    error.clear();
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i] != nullptr ? argv[i] : "";
        // "--name value" and "--name=value" both work.
        std::string name = argument;
        std::string value;
        bool hasInlineValue = false;
        // Only an argument starting with two dashes is split at its first equals sign; "level=3"
        // stays whole.
        if (argument.rfind("--", 0) == 0) {
            const size_t equals = argument.find('=');
            if (equals != std::string::npos) {
                name = argument.substr(0, equals);
                value = argument.substr(equals + 1);
                hasInlineValue = true;
            }
        }
        auto takeValue = [&](const char* what) {
            if (hasInlineValue) return true;
            if (i + 1 >= argc || argv[i + 1] == nullptr) {
                error = name + " needs " + what + ".";
                return false;
            }
            // Moves the loop's own index on, so the value is not read again as an option. Whatever
            // comes next is taken, even if it starts with dashes: "--script --headless" names a
            // file called "--headless".
            value = argv[++i];
            return true;
        };
        auto noValue = [&]() {
            if (!hasInlineValue) return true;
            error = name + " takes no value.";
            return false;
        };

        if (name == "--headless") {
            if (!noValue()) return false;
            options.headless = true;
        } else if (name == "--fixed-step") {
            if (!noValue()) return false;
            options.fixedStep = true;
        } else if (name == "--fullscreen") {
            if (!noValue()) return false;
            options.fullScreen = true;
        } else if (name == "--no-vsync") {
            if (!noValue()) return false;
            options.vsync = false;
        } else if (name == "--no-frame-buffer") {
            if (!noValue()) return false;
            options.noFrameBuffer = true;
        } else if (name == "--help") {
            if (!noValue()) return false;
            options.help = true;
        } else if (name == "--script") {
            if (!takeValue("a file")) return false;
            // "--script=" gets through takeValue with an empty inline value, so emptiness is
            // tested here.
            if (value.empty()) {
                error = "--script needs a file.";
                return false;
            }
            options.scriptPath = value;
        } else if (name == "--capture") {
            if (!takeValue("a folder")) return false;
            if (value.empty()) {
                error = "--capture needs a folder.";
                return false;
            }
            options.captureFolder = value;
        } else if (name == "--frames") {
            if (!takeValue("a number of frames")) return false;
            if (!ParseWhole(value, 1, kMaxFrames, options.frames)) {
                error = "--frames needs a whole number of frames, at least 1 (not '" + value + "').";
                return false;
            }
        } else if (name == "--scale") {
            int64_t scale = 0;
            if (!takeValue("a scale")) return false;
            if (!ParseWhole(value, 1, kMaxScale, scale)) {
                error =
                    "--scale needs a whole number from 1 to " + std::to_string(kMaxScale) + " (not '" + value + "').";
                return false;
            }
            options.scale = static_cast<int>(scale);
        } else if (name == "--device") {
            if (!takeValue("a screen size")) return false;
            if (!ParseDevice(value, options.deviceWidth, options.deviceHeight)) {
                error = "--device needs a portrait screen size WxH with even sides from " +
                        std::to_string(kMinDeviceSide) + " to " + std::to_string(kMaxDeviceSide) +
                        " and the width below the height, such as 480x640 (not '" + value + "').";
                return false;
            }
        } else {
            if (!commandLine.empty()) commandLine += ' ';
            // Adds the argument as it was given, not the split name, so an unknown "--foo=1"
            // reaches the game complete.
            commandLine += argument;
            if (arguments != nullptr) arguments->push_back(argument);
        }
    }
    out = options;
    return true;
}

bool ApplyRunOptions(const RunOptions& options, std::string& error) {
    error.clear();
    Script script;
    // Without a script path the default Script goes to Start below, so the frame limit and the
    // capture folder are handed over either way.
    if (!options.scriptPath.empty()) {
        std::string text;
        if (!ReadScriptFile(options.scriptPath, text, error)) return false;
        std::string reason;
        if (!ParseScript(text, script, reason)) {
            error = "The script " + options.scriptPath + " is malformed: " + reason;
            return false;
        }
    }
    if (!options.captureFolder.empty() && !MakeFolders(options.captureFolder)) {
        error = "Cannot make the capture folder " + options.captureFolder + ": " + std::strerror(errno);
        return false;
    }

    // SDL lets an environment variable win over a hint of normal priority, so the variables are
    // overwritten (the last argument 1) even when the user has set another driver.
    if (options.headless) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    DeviceSettings settings;
    settings.width = options.deviceWidth;
    settings.height = options.deviceHeight;
    // A headless run ignores the window options: the scale is 1, with no full screen and no
    // vertical sync.
    settings.scale = options.headless ? 1 : options.scale;
    settings.fullScreen = options.fullScreen && !options.headless;
    settings.vsync = options.vsync && !options.headless;
    TheDevice().Configure(settings);
    SetFixedStep(options.fixedStep);
    SetFrameBufferLibraryAvailable(!options.noFrameBuffer);
    TheScriptedRun().Start(script, options.captureFolder, options.frames);
    // Stored last, so CurrentRunOptions never shows options whose script or folder failed.
    Current() = options;
    return true;
}

bool DisplayAvailable(const RunOptions& options) {
    if (options.headless) return true;
    // Only looks for a variable that is set and not empty; it does not try to connect.
    // SDL_VIDEODRIVER counts because it can name a driver that needs no display server.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') return true;
    }
    return false;
}

std::string NoDisplayMessage(const std::string& programName) {
    return programName +
           " needs a display to open its window, and none was found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
           "Start it from a desktop session, or add --headless to run it without a display.";
}

const RunOptions& CurrentRunOptions() { return Current(); }

}  // namespace sys
