#pragma once

// What the end-to-end tests share: running a program and reading what a player would have seen.
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class SavedGame;

namespace e2e {

// A captured frame as RGB 565: the window shows 565 pixels widened to 8 bits per channel, whose
// top bits are the original ones.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint16_t> pixels;
    bool operator==(const Picture& other) const = default;
};

// A rectangle of a picture: left, top, right, bottom (exclusive).
struct Area {
    int left, top, right, bottom;
};
// How many pixels of the area differ between two pictures of one size.
int DifferingPixels(const Picture& a, const Picture& b, Area area);

// False when the capture is missing or unreadable (SDL_GetError says why).
bool ReadCapture(const std::filesystem::path& path, Picture& out);
// The capture's name for a frame, as scripted runs write it ("frame-000003.bmp").
std::string CaptureName(int frame);

std::string ReadText(const std::filesystem::path& path);
// Hard-links `from` to `to`, copying where the file system refuses a link.
void LinkOrCopy(const std::filesystem::path& from, const std::filesystem::path& to);
// A fresh program folder for a test, named `name` under the test's temporary folder: the program
// (from the build folder) linked in as programName, the build's languages copied, and with
// withPackage the build's demo.zip linked in too. The program folder is the executable's own, so
// every run gets its own save folder.
std::filesystem::path MakeProgramFolder(const std::string& name, const std::filesystem::path& program,
                                        const std::string& programName, bool withPackage);
// Why the runs that play the "Demo" package cannot use the data package of buildFolder (it has not
// been generated, or holds no Demo levels yet); empty when they can.
std::string WhyNoDemoLevels(const std::filesystem::path& buildFolder);
// Keeps a capture in the build folder's "looks" (outside the repository) for people to look at, as
// name.bmp; a failure to copy fails the test.
void KeepLook(const std::filesystem::path& buildFolder, const std::filesystem::path& capture, const std::string& name);
// Loads the first saved game in the save folder; false when there is none or it does not load.
bool ReadSavedGameIn(const std::filesystem::path& saveFolder, SavedGame* out);
// Whether a player file of a save folder loads as the game reads it: a saved game whole and
// undamaged, the settings ("settings.dat") accepted over the defaults. Other files pass.
::testing::AssertionResult PlayerFileLoads(const std::filesystem::path& path);
// The default key map with the help action on F2 (it has no key of its own), written as
// "controls.dat" stores it: a version, the keys and the flags.
void WriteControlsWithHelpOnF2(const std::filesystem::path& path);
// The same with the help action on another key, by the game's key code.
void WriteControlsWithHelpOn(const std::filesystem::path& path, int32_t key);
// Runs a shell command line and returns what it printed on stdout and stderr.
std::string RunCommand(const std::string& command, int* exitStatus);

// A script written frame by frame, in the commands of engine/core/script.h. A test's own script
// derives from it with itself as Self, so that its steps chain with these.
template <typename Self>
class ScriptSteps {
public:
    static constexpr int kEnter = 13, kShift = 16, kCtrl = 17, kF12 = 123;

    Self& At(int frame) { return Line("at " + std::to_string(frame)); }
    Self& Line(const std::string& line) {
        text_ << line << "\n";
        return self();
    }
    // Down and up, then two frames for the game to see it.
    Self& Key(int code) { return Line("key " + std::to_string(code)).Line("wait 2"); }
    Self& Tap(int x, int y) { return Line("tap " + std::to_string(x) + " " + std::to_string(y)).Line("wait 2"); }
    Self& Move(int x, int y) { return Line("move " + std::to_string(x) + " " + std::to_string(y)); }
    Self& Capture() { return Line("capture"); }
    // Opens or closes the cheat console: Ctrl+Shift+F12.
    Self& ToggleConsole() {
        return Line("keydown " + std::to_string(kCtrl))
            .Line("keydown " + std::to_string(kShift))
            .Line("wait 1")
            .Key(kF12)
            .Line("keyup " + std::to_string(kShift))
            .Line("keyup " + std::to_string(kCtrl))
            .Line("wait 1");
    }
    // Types a console word letter by letter (the console reads key releases of letters), then Enter.
    Self& Word(const std::string& word) {
        for (char c : word) Key(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        return Key(kEnter);
    }
    std::string Text() const { return text_.str(); }

private:
    Self& self() { return static_cast<Self&>(*this); }
    std::ostringstream text_;
};

}  // namespace e2e
