// Runs the framework test program through the real SDL window with the dummy drivers, once per
// display mode: scripted input must arrive where the player put it, and the picture the window
// shows must be the program's back buffer, pixel for pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;

using e2e::Picture;
using e2e::ReadCapture;

// Reads the program's raw back buffer: two 32-bit values for width and height in the machine's
// byte order, then 16-bit pixels without padding. A 640 by 480 picture is thus 8 + 614400 bytes.
// False means the file is missing or too short; out may then be partly filled.
bool ReadDump(const fs::path& path, Picture& out) {
    std::ifstream in(path, std::ios::binary);
    uint32_t size[2];
    if (!in.read(reinterpret_cast<char*>(size), sizeof size)) return false;
    out.width = static_cast<int>(size[0]);
    out.height = static_cast<int>(size[1]);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out.pixels.data()), out.pixels.size() * 2));
}

// One display mode to run. The expected size is what the program must print on its "screen" line,
// and name also serves as folder name and test name suffix.
struct RunCase {
    const char* name;
    int mode;
    bool frameBuffer;
    int expectedWidth, expectedHeight;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class FrameworkEndToEnd : public testing::TestWithParam<RunCase> {
protected:
    void SetUp() override {
        // A folder per case keeps cases that run at the same time from overwriting each other's
        // files.
        folder_ = fs::path(testing::TempDir()) / ("framework_e2e_" + std::string(GetParam().name));
        // Leftovers of an aborted run must go, or an old capture could be taken for this run's.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs the program and returns what it printed.
    std::string Run(const std::string& script, const std::string& extraOptions) {
        fs::path scriptPath = folder_ / "script.txt";
        // The temporary stream closes at the end of this statement, so the script is on the disk
        // before the program starts.
        std::ofstream(scriptPath) << script;
        std::ostringstream command;
        command << "'" << FRAMEWORK_APP_PATH << "' --headless --fixed-step --frames 6 --script '" << scriptPath.string()
                << "' --capture '" << (folder_ / "capture").string() << "' " << extraOptions << " " << GetParam().mode
                << " '" << (folder_ / "backbuffer.raw").string() << "'";
        return e2e::RunCommand(command.str(), &exitStatus_);
    }

    fs::path folder_;
    // Starts at -1 so that only a finished run can show the success value 0.
    int exitStatus_ = -1;
};

TEST_P(FrameworkEndToEnd, InputArrivesWherePutAndThePictureIsTheBackBuffer) {
    const RunCase& c = GetParam();
    std::string output =
        Run("at 1\n"
            "tap 100 50\n"
            "key 37\n"
            "at 3\n"
            "keydown 40\n"
            "capture\n",
            c.frameBuffer ? "" : "--no-frame-buffer");
    ASSERT_EQ(exitStatus_, 0) << output;

    std::ostringstream screen;
    screen << "screen " << c.expectedWidth << " " << c.expectedHeight << " gapi " << (c.frameBuffer ? 1 : 0);
    EXPECT_NE(output.find(screen.str()), std::string::npos) << output;
    // The stylus tap at a logical point arrives at that point; the arrows arrive as pressed.
    for (const char* line : {"down 100 50 1\n", "up 100 50 1\n", "keydown 37\n", "keyup 37\n", "keydown 40\n"})
        EXPECT_NE(output.find(line), std::string::npos) << "missing " << line << "in:\n" << output;

    Picture backBuffer, capture;
    ASSERT_TRUE(ReadDump(folder_ / "backbuffer.raw", backBuffer));
    ASSERT_TRUE(ReadCapture(folder_ / "capture" / "frame-000003.bmp", capture)) << SDL_GetError();
    // Equal sizes must be established first, because the loop below indexes both pictures with one
    // counter.
    ASSERT_EQ(capture.width, backBuffer.width);
    ASSERT_EQ(capture.height, backBuffer.height);
    size_t differing = 0;
    // Each comparison adds 0 or 1, so a failure reports how many pixels differ.
    for (size_t i = 0; i < capture.pixels.size(); ++i) differing += capture.pixels[i] != backBuffer.pixels[i];
    EXPECT_EQ(differing, 0u) << "of " << capture.pixels.size() << " pixels";
}

INSTANTIATE_TEST_SUITE_P(DisplayModes, FrameworkEndToEnd,
                         testing::Values(RunCase{"Rotate90", 0, true, 640, 480},
                                         RunCase{"Rotate270", 1, true, 640, 480}, RunCase{"Upright", 2, true, 480, 640},
                                         RunCase{"Rotate180", 3, true, 480, 640},
                                         RunCase{"BitmapBufferRoad", 0, false, 480, 640}),
                         [](const testing::TestParamInfo<RunCase>& testInfo) {
                             // GoogleTest needs unique names of letters and digits here; without
                             // this function the cases would be numbered.
                             return std::string(testInfo.param.name);
                         });

}  // namespace
