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

namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint16_t> pixels;  // RGB 565
};

bool ReadDump(const fs::path& path, Picture& out) {
    std::ifstream in(path, std::ios::binary);
    uint32_t size[2];
    if (!in.read(reinterpret_cast<char*>(size), sizeof size)) return false;
    out.width = static_cast<int>(size[0]);
    out.height = static_cast<int>(size[1]);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out.pixels.data()), out.pixels.size() * 2));
}

// The capture as 565: the window shows 565 pixels widened to 8 bits per channel, whose top bits
// are the original ones.
bool ReadCapture(const fs::path& path, Picture& out) {
    SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
    if (!loaded) return false;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) return false;
    out.width = rgb->w;
    out.height = rgb->h;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < rgb->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch);
        for (int x = 0; x < rgb->w; ++x) {
            uint32_t p = row[x];
            out.pixels[static_cast<size_t>(y) * out.width + x] =
                static_cast<uint16_t>((((p >> 19) & 0x1F) << 11) | (((p >> 10) & 0x3F) << 5) | ((p >> 3) & 0x1F));
        }
    }
    SDL_FreeSurface(rgb);
    return true;
}

struct RunCase {
    const char* name;
    int mode;
    bool frameBuffer;
    int expectedWidth, expectedHeight;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class FrameworkEndToEnd : public testing::TestWithParam<RunCase> {
protected:
    void SetUp() override {
        folder_ = fs::path(testing::TempDir()) / ("framework_e2e_" + std::string(GetParam().name));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs the program and returns what it printed.
    std::string Run(const std::string& script, const std::string& extraOptions) {
        fs::path scriptPath = folder_ / "script.txt";
        std::ofstream(scriptPath) << script;
        std::ostringstream command;
        command << "'" << FRAMEWORK_APP_PATH << "' --headless --fixed-step --frames 6 --script '"
                << scriptPath.string() << "' --capture '" << (folder_ / "capture").string() << "' "
                << extraOptions << " " << GetParam().mode << " '" << (folder_ / "backbuffer.raw").string()
                << "' 2>&1";
        std::string output;
        FILE* pipe = popen(command.str().c_str(), "r");
        if (!pipe) return output;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        exitStatus_ = pclose(pipe);
        return output;
    }

    fs::path folder_;
    int exitStatus_ = -1;
};

TEST_P(FrameworkEndToEnd, InputArrivesWherePutAndThePictureIsTheBackBuffer) {
    const RunCase& c = GetParam();
    std::string output = Run(
        "at 1\n"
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
    ASSERT_EQ(capture.width, backBuffer.width);
    ASSERT_EQ(capture.height, backBuffer.height);
    size_t differing = 0;
    for (size_t i = 0; i < capture.pixels.size(); ++i) differing += capture.pixels[i] != backBuffer.pixels[i];
    EXPECT_EQ(differing, 0u) << "of " << capture.pixels.size() << " pixels";
}

INSTANTIATE_TEST_SUITE_P(DisplayModes, FrameworkEndToEnd,
                         testing::Values(RunCase{"Rotate90", 0, true, 640, 480},
                                         RunCase{"Rotate270", 1, true, 640, 480},
                                         RunCase{"Upright", 2, true, 480, 640},
                                         RunCase{"Rotate180", 3, true, 480, 640},
                                         RunCase{"BitmapBufferRoad", 0, false, 480, 640}),
                         [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

}  // namespace
