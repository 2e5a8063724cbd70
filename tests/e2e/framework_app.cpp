// A small program on the engine's framework, run headless by the end-to-end tests: it opens the
// window in the display mode its command line names, draws a fixed picture whose every pixel
// tells where it belongs, and prints every key and pointer event it receives on stdout.
//
//   framework_app [run options] MODE DUMPFILE
//
// MODE is 0..3 as the game's screen-rotation option (0 and 1 landscape, 2 upright, 3 upside
// down); DUMPFILE receives the back buffer (width, height as two u32, then the 565 pixels).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "engine/platform/program_start.h"
#include "engine/system/messages.h"
#include "engine/system/window.h"

namespace {

// Colour of a pixel: x in red and low green, y in blue and high green, so no two pixels of a
// screen up to 512 by 512... share a colour, and a turned or shifted picture never matches.
uint16_t PatternColour(int x, int y) {
    return static_cast<uint16_t>(((x & 0x1F) << 11) | (((x >> 5) & 0x7) << 5) | (((y >> 5) & 0x7) << 8) | (y & 0x1F));
}

class FrameworkApp : public Application {
public:
    FrameworkApp(int mode, std::string dumpPath) : mode_(mode), dumpPath_(std::move(dumpPath)) {}

    Result Init() override {
        // What the game's display set-up does: 0 and 1 are landscape, 2 and 3 portrait.
        static const uint32_t kModes[] = {DisplayMode::Rotate90, DisplayMode::Rotate270, DisplayMode::Upright,
                                          DisplayMode::Rotate180};
        int w = sys::Windows().GetSystemMetric(sys::SystemMetric::ScreenWidth);
        int h = sys::Windows().GetSystemMetric(sys::SystemMetric::ScreenHeight);
        int shorter = w < h ? w : h, longer = w < h ? h : w;
        bool landscape = mode_ <= 1;
        descriptor.screenWidth = landscape ? longer : shorter;
        descriptor.screenHeight = landscape ? shorter : longer;
        descriptor.flags = AppFlag::UseGapi;
        descriptor.gdiDepth = 16;
        return SetDisplayMode(kModes[mode_]);
    }

    Result Start() override {
        width_ = descriptor.screenWidth;
        height_ = descriptor.screenHeight;
        pixels_.resize(static_cast<size_t>(width_) * height_);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) pixels_[static_cast<size_t>(y) * width_ + x] = PatternColour(x, y);
        std::printf("screen %d %d gapi %d\n", width_, height_, gapiDisplay.open ? 1 : 0);
        std::fflush(stdout);
        return Dump() ? kOk : kFail;
    }

    Result RenderFrame() override {
        if (!gapiDisplay.open) {
            // The bitmap-buffer road: the picture goes straight into the buffer's pixels.
            auto* bits = static_cast<uint16_t*>(gdiBuffer.bits);
            if (bits) std::copy(pixels_.begin(), pixels_.end(), bits);
        }
        uint32_t flags = PresentFlag::NoCompare;
        if (mode_ == 1 || mode_ == 3) flags |= PresentFlag::Flip;
        return Present(pixels_.data(), -1, -1, -1, -1, flags, nullptr) < 0 ? kFail : kOk;
    }

    Result OnKeyDown(int16_t key) override { return Say("keydown %d\n", key); }
    Result OnKeyUp(int16_t key) override { return Say("keyup %d\n", key); }
    Result OnButtonDown(int32_t x, int32_t y, int32_t button) override { return Say("down %d %d %d\n", x, y, button); }
    Result OnButtonUp(int32_t x, int32_t y, int32_t button) override { return Say("up %d %d %d\n", x, y, button); }

    int64_t WindowProc(sys::WindowId id, uint32_t message, uint64_t wParam, int64_t lParam) override {
        if (message == sys::msg::Close) RequestQuit();
        return Application::WindowProc(id, message, wParam, lParam);
    }

private:
    template <typename... Args>
    Result Say(const char* format, Args... args) {
        std::printf(format, args...);
        std::fflush(stdout);
        return kOk;
    }

    bool Dump() const {
        FILE* f = std::fopen(dumpPath_.c_str(), "wb");
        if (!f) return false;
        uint32_t size[2] = {static_cast<uint32_t>(width_), static_cast<uint32_t>(height_)};
        bool ok = std::fwrite(size, sizeof size, 1, f) == 1 &&
                  std::fwrite(pixels_.data(), 2, pixels_.size(), f) == pixels_.size();
        return std::fclose(f) == 0 && ok;
    }

    int mode_;
    std::string dumpPath_;
    int width_ = 0, height_ = 0;
    std::vector<uint16_t> pixels_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string commandLine;
    if (!TakeRunOptions(argc, argv, commandLine)) return 2;
    int mode = 0;
    char dump[1024] = {};
    if (std::sscanf(commandLine.c_str(), "%d %1023s", &mode, dump) != 2 || mode < 0 || mode > 3) {
        std::fprintf(stderr, "usage: framework_app [run options] MODE DUMPFILE\n");
        return 2;
    }
    static int instanceToken;
    FrameworkApp app(mode, dump);
    AppDescriptor descriptor;
    descriptor.instance = &instanceToken;
    descriptor.title = "Framework Test";
    descriptor.displayMode = DisplayMode::Upright;
    Result result = app.Run(descriptor);
    return result < 0 ? 1 : 0;
}
