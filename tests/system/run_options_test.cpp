/*
 * Checks how command-line arguments are split between the engine's run options and the text left
 * for the game, and when a run counts as having a display. The parsing tests feed argument lists
 * to ParseRunOptions and look at the options, the remaining command line and the error. The
 * display test runs in a fixture that clears the display variables first and restores them
 * afterwards, so the machine's own settings do not decide the result.
 */
#include "engine/system/run_options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace sys {
namespace {

bool Parse(std::vector<const char*> arguments, RunOptions& options, std::string& commandLine, std::string& error) {
    // The parser expects the program's name first, as in main, and does not pass it on to the
    // game.
    arguments.insert(arguments.begin(), "glimmerball");
    return ParseRunOptions(static_cast<int>(arguments.size()), arguments.data(), options, commandLine, error);
}

TEST(RunOptions, TakesItsOptionsAndLeavesTheRestToTheGame) {
    RunOptions options;
    std::string commandLine, error;
    // Values come both as the next argument and after '='. The unknown "--unknown" is not an
    // error: it goes to the game in its original place.
    ASSERT_TRUE(Parse(
        {"-level", "--headless", "--script", "run.txt", "--capture=shots", "--frames", "120", "--fixed-step",
         "--device", "240x320", "--scale=3", "--fullscreen", "--no-vsync", "--no-frame-buffer", "--unknown", "Main"},
        options, commandLine, error))
        << error;
    EXPECT_EQ(commandLine, "-level --unknown Main");
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.scriptPath, "run.txt");
    EXPECT_EQ(options.captureFolder, "shots");
    EXPECT_EQ(options.frames, 120);
    EXPECT_TRUE(options.fixedStep);
    EXPECT_EQ(options.deviceWidth, 240);
    EXPECT_EQ(options.deviceHeight, 320);
    EXPECT_EQ(options.scale, 3);
    EXPECT_TRUE(options.fullScreen);
    EXPECT_FALSE(options.vsync);
    EXPECT_TRUE(options.noFrameBuffer);

    // Reuses the options filled above, so this shows that a parse starts from the defaults and
    // does not add to what was there. The command line is emptied too.
    ASSERT_TRUE(Parse({}, options, commandLine, error));
    EXPECT_EQ(commandLine, "");
    EXPECT_EQ(options.frames, -1);
    EXPECT_EQ(options.deviceWidth, 480);
    EXPECT_EQ(options.deviceHeight, 640);
    EXPECT_TRUE(options.vsync);
}

TEST(RunOptions, MalformedOptionsFail) {
    // A device size must be even in width and taller than wide, a flag such as --headless takes no
    // value, and an option that needs a value fails on a missing or empty one.
    const std::vector<std::vector<const char*>> bad = {
        {"--frames", "0"},       {"--frames", "-3"},    {"--frames", "ten"}, {"--frames"},
        {"--device", "640x480"},  // landscape
        {"--device", "241x320"},  // odd
        {"--device", "480x480"}, {"--device", "32x64"}, {"--device", "480"}, {"--device", "480x640x2"},
        {"--scale", "0"},        {"--scale", "17"},     {"--script"},        {"--script="},
        {"--capture"},           {"--headless=yes"},    {"--help=1"},
    };
    for (const auto& arguments : bad) {
        RunOptions options;
        // A marker that differs from the default of -1, so a reset to defaults would be noticed as
        // well.
        options.frames = 77;
        std::string commandLine, error;
        EXPECT_FALSE(Parse(arguments, options, commandLine, error)) << arguments[0];
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(options.frames, 77) << "a failed parse leaves the options alone";
    }
}

TEST(RunOptions, HelpIsAnOptionAndTheRestComesWordByWord) {
    RunOptions options;
    std::string commandLine, error;
    std::vector<std::string> arguments;
    // The joined command line loses the bounds of "My Package", while the list keeps it as one
    // argument.
    const char* argv[] = {"glimmerball", "-shot", "--help", "My Package"};
    ASSERT_TRUE(ParseRunOptions(4, argv, options, commandLine, error, &arguments)) << error;
    EXPECT_TRUE(options.help);
    EXPECT_EQ(commandLine, "-shot My Package");
    EXPECT_EQ(arguments, (std::vector<std::string>{"-shot", "My Package"}));
    EXPECT_NE(std::string(RunOptionsHelp()).find("--help"), std::string::npos);
}

// The display variables of the test's own environment, put back afterwards.
class DisplayEnvironment : public ::testing::Test {
protected:
    static constexpr const char* kVariables[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // Copied before unsetenv, which may invalidate the pointer. The flag tells a variable
            // that was unset from one set to nothing.
            saved_.emplace_back(value != nullptr, value != nullptr ? value : "");
            unsetenv(name);
        }
    }
    void TearDown() override {
        // Entries of saved_ match kVariables by index, as SetUp fills them in that order.
        for (size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i].first) setenv(kVariables[i], saved_[i].second.c_str(), 1);
            else unsetenv(kVariables[i]);
        }
    }
    std::vector<std::pair<bool, std::string>> saved_;
};

TEST_F(DisplayEnvironment, AWindowNeedsADisplayUnlessTheRunIsHeadless) {
    RunOptions windowed, headless;
    headless.headless = true;
    EXPECT_FALSE(DisplayAvailable(windowed));
    EXPECT_TRUE(DisplayAvailable(headless));
    setenv("DISPLAY", "", 1);
    EXPECT_FALSE(DisplayAvailable(windowed)) << "an empty DISPLAY names no display";
    for (const char* name : kVariables) {
        // Each variable is set alone and cleared again, so each must be enough by itself. The 'S'
        // picks out SDL_VIDEODRIVER, which takes a driver's name and not a display.
        setenv(name, name[0] == 'S' ? "KMSDRM" : ":0", 1);
        EXPECT_TRUE(DisplayAvailable(windowed)) << name;
        unsetenv(name);
    }
    const std::string message = NoDisplayMessage("glimmerball");
    EXPECT_NE(message.find("glimmerball needs a display"), std::string::npos);
    EXPECT_NE(message.find("--headless"), std::string::npos);
}

}  // namespace
}  // namespace sys
