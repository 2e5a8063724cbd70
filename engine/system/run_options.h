#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The options of scripted and windowed runs, common to every program built on the engine. They are
// taken out of the command line before the game sees it.
//
//   --headless        SDL's dummy video and audio drivers: no display or sound device is needed
//   --script FILE     input fed at given frames (script.h)
//   --capture DIR     the picture as the window shows it, as BMP, at the frames the script names
//   --frames N        quit after N frames, counted as script.h counts them: the N-th frame posts
//                     msg::Quit to the main window, which ends the message loop
//   --fixed-step      every presented frame advances the clock by 1/60 s (clock.h)
//   --device WxH      the simulated handheld's portrait screen (default 480x640)
//   --scale N         window scale, never more than fits the desktop (default: the largest that
//                     fits; 1 when headless)
//   --fullscreen      fill the desktop
//   --no-vsync        do not wait for vertical sync (headless runs never wait for it); the frame
//                     loop then keeps to the display's refresh rate itself, unless --fixed-step
//   --no-frame-buffer run as a device without the frame-buffer library (bitmap-buffer road)
//   --help            the program prints its options and ends
namespace sys {

struct RunOptions {
    bool headless = false;
    std::string scriptPath;
    std::string captureFolder;
    int64_t frames = -1;  // -1: no limit
    bool fixedStep = false;
    int deviceWidth = 480;
    int deviceHeight = 640;
    int scale = 0;
    bool fullScreen = false;
    bool vsync = true;
    bool noFrameBuffer = false;
    bool help = false;
};

// The lines of the table above, for a program's --help: "  --name ARG   what it does\n" each.
const char* RunOptionsHelp();

// Takes the run options out of argv. `commandLine` receives the remaining arguments (argv[1..])
// joined by single blanks, as the game reads its own command line. False with a message for the
// player in `error` when an option is malformed (unknown "--" options are left to the game). With
// `arguments`, the remaining arguments are also handed over one by one.
bool ParseRunOptions(int argc, const char* const* argv, RunOptions& out, std::string& commandLine, std::string& error,
                     std::vector<std::string>* arguments = nullptr);

// Puts the options in force: device settings, SDL drivers, fixed-step time, the script and the
// capture folder. False with a message when the script cannot be read or is malformed.
bool ApplyRunOptions(const RunOptions& options, std::string& error);

// Whether a window can open: a headless run, or a desktop session (DISPLAY or WAYLAND_DISPLAY), or
// a video driver the player chose (SDL_VIDEODRIVER). Without one SDL would fall back on drawing
// off screen, and the game would run where nobody sees it.
bool DisplayAvailable(const RunOptions& options);
// The player's explanation when it is not, naming the program.
std::string NoDisplayMessage(const std::string& programName);

// The options in force (defaults until ApplyRunOptions).
const RunOptions& CurrentRunOptions();

}  // namespace sys
