#pragma once

// What the end-to-end tests share: running a program and reading what a player would have seen.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// A captured frame as RGB 565: the window shows 565 pixels widened to 8 bits per channel, whose
// top bits are the original ones.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint16_t> pixels;
    bool operator==(const Picture& other) const = default;
};

// False when the capture is missing or unreadable (SDL_GetError says why).
bool ReadCapture(const std::filesystem::path& path, Picture& out);
// The capture's name for a frame, as scripted runs write it ("frame-000003.bmp").
std::string CaptureName(int frame);

std::string ReadText(const std::filesystem::path& path);
// Hard-links `from` to `to`, copying where the file system refuses a link.
void LinkOrCopy(const std::filesystem::path& from, const std::filesystem::path& to);
// Runs a shell command line and returns what it printed on stdout and stderr.
std::string RunCommand(const std::string& command, int* exitStatus);

}  // namespace e2e
