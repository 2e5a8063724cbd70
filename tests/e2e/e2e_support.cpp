/*
 * Lays out folders for programs under test, runs command lines and reads back the evidence:
 * captures, text, saved games and settings. ReadCapture reduces a BMP to the 565 Picture that
 * DifferingPixels compares. WhyNoDemoLevels and MakeProgramFolder look at the same demo.zip, so
 * asking the first tells whether the second can be given a package. Settings are checked through
 * the shared app object, so PlayerFileLoads changes state that later code in the process sees.
 */
#include "tests/e2e/e2e_support.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/app.h"
#include "game/base/saved_game.h"
#include "tests/support/zip_builder.h"

namespace e2e {

namespace fs = std::filesystem;

int DifferingPixels(const Picture& a, const Picture& b, Area area) {
    int differing = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            // One index serves both pictures, so they must have equal widths and the area must lie
            // inside both; nothing is clipped here.
            const size_t i = static_cast<size_t>(y) * a.width + x;
            differing += a.pixels[i] != b.pixels[i];
        }
    return differing;
}

bool ReadCapture(const std::filesystem::path& path, Picture& out) {
    SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
    if (!loaded) return false;
    // Forces four bytes per pixel, which the uint32_t row reads below depend on whatever depth the
    // BMP had.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) return false;
    out.width = rgb->w;
    out.height = rgb->h;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < rgb->h; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond width
        // times four.
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch);
        for (int x = 0; x < rgb->w; ++x) {
            const uint32_t p = row[x];
            // Keeps the top 5, 6 and 5 bits of red, green and blue: 0xFF8040 gives 31, 32 and 8,
            // packed as 0xFC08.
            out.pixels[static_cast<size_t>(y) * out.width + x] =
                static_cast<uint16_t>((((p >> 19) & 0x1F) << 11) | (((p >> 10) & 0x3F) << 5) | ((p >> 3) & 0x1F));
        }
    }
    SDL_FreeSurface(rgb);
    return true;
}

std::string CaptureName(int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.bmp", frame);
    return name;
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened yields an empty string, the same as an empty file.
    text << in.rdbuf();
    return text.str();
}

void LinkOrCopy(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    // Linking also fails when the target exists; the copy then overwrites it, and throws if it
    // fails too.
    std::filesystem::create_hard_link(from, to, error);
    if (error) std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

std::filesystem::path MakeProgramFolder(const std::string& name, const std::filesystem::path& program,
                                        const std::string& programName, bool withPackage) {
    const fs::path folder = fs::path(::testing::TempDir()) / name;
    const fs::path build = program.parent_path();
    // Clears what an earlier run left, so old saves cannot pass for new ones.
    fs::remove_all(folder);
    fs::create_directories(folder);
    LinkOrCopy(program, folder / programName);
    if (withPackage) LinkOrCopy(build / "demo.zip", folder / "demo.zip");
    if (fs::exists(build / "languages"))
        fs::copy(build / "languages", folder / "languages", fs::copy_options::recursive);
    return folder;
}

std::string WhyNoDemoLevels(const std::filesystem::path& buildFolder) {
    const std::filesystem::path package = buildFolder / "demo.zip";
    if (!std::filesystem::exists(package)) return "the data package has not been generated";
    ZipLayout entry;
    if (!FindZipEntry(ReadBinaryFile(package.string()), "levels/Demo.package", entry))
        return "the Demo package has no levels yet";
    return std::string();
}

// The status stays -1 if the pipe cannot be opened; otherwise it is pclose's wait status, so on
// Linux exit code 2 arrives as 512.
std::string RunCommand(const std::string& command, int* exitStatus) {
    std::string output;
    *exitStatus = -1;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    *exitStatus = pclose(pipe);
    return output;
}

void KeepLook(const fs::path& buildFolder, const fs::path& capture, const std::string& name) {
    const fs::path looks = buildFolder / "looks";
    std::error_code error;
    fs::create_directories(looks, error);
    // This overwrites any error from creating the folder, which would show up again as a failed
    // copy.
    fs::copy_file(capture, looks / (name + ".bmp"), fs::copy_options::overwrite_existing, error);
    EXPECT_FALSE(error) << name << ": " << error.message();
}

bool ReadSavedGameIn(const fs::path& saveFolder, SavedGame* out) {
    // Directory order is unspecified and only the first match is tried, so the result is
    // predictable only with a single saved game.
    for (const auto& file : fs::directory_iterator(saveFolder))
        if (file.path().extension() == ".savedgame") return LoadSavedGame(out, file.path().c_str()) > 0;
    return false;
}

::testing::AssertionResult PlayerFileLoads(const fs::path& path) {
    const std::string name = path.filename().string();
    if (path.extension() == ".savedgame") {
        SavedGame game;
        if (game.LoadFromFile(path.c_str()) <= 0 || game.damagedOnLoad)
            return ::testing::AssertionFailure() << name << " is torn or damaged";
    } else if (name == "settings.dat") {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SetDefaultSettings();
        // A missing file leaves the vector empty and is rejected by the size test.
        if (bytes.size() < 8 || app.SerializeBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()), true) <= 0)
            return ::testing::AssertionFailure() << name << " does not load (" << bytes.size() << " bytes)";
    }
    return ::testing::AssertionSuccess();
}

void WriteControlsWithHelpOnF2(const fs::path& path) {
    constexpr int kF2 = 113;
    WriteControlsWithHelpOn(path, kF2);
}

void WriteControlsWithHelpOn(const fs::path& path, int32_t key) {
    constexpr int kHelpAction = 14;
    std::vector<int32_t> keys = {193, 37, 38, 39, 40, 194, 195, 197, 196, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    keys[kHelpAction] = key;
    std::vector<int32_t> words = {1, static_cast<int32_t>(keys.size())};
    words.insert(words.end(), keys.begin(), keys.end());
    words.push_back(static_cast<int32_t>(keys.size()));
    // With 18 keys the file holds 1 + 1 + 18 + 1 + 18 = 39 words, 156 bytes in the machine's byte
    // order.
    words.insert(words.end(), keys.size(), 0);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(words.size() * 4));
}

}  // namespace e2e
