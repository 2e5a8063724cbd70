#include "engine/system/message_box.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/core/text_encoding.h"
#include "engine/system/run_options.h"
#include "engine/system/scripted_run.h"
#include "engine/system/sdl/sdl_box_text.h"
#include "tests/core/alloc_failure.h"
#include "tests/support/broken_lines.h"

namespace sys {
namespace {

TEST(MessageBox, DefaultAndEscapeAnswersAreTheDefaultAndTheLastButton) {
    struct Case {
        uint32_t style;
        Answer byDefault, onEscape;
    } cases[] = {
        {mb::Ok, Answer::Ok, Answer::Ok},
        {mb::Ok | mb::DefaultButton2, Answer::Ok, Answer::Ok},  // there is no second button
        {mb::OkCancel, Answer::Ok, Answer::Cancel},
        {mb::OkCancel | mb::DefaultButton2 | mb::IconExclamation, Answer::Cancel, Answer::Cancel},
        {mb::YesNo | mb::IconHand | mb::TopMost | mb::SetForeground, Answer::Yes, Answer::No},
        {mb::YesNo | mb::DefaultButton2, Answer::No, Answer::No},
        // Escape or a closed box on a question with Cancel is neither Yes nor No.
        {mb::YesNoCancel | mb::IconQuestion, Answer::Yes, Answer::Cancel},
        {mb::YesNoCancel | mb::DefaultButton2, Answer::No, Answer::Cancel},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DefaultAnswer(c.style), c.byDefault) << std::hex << c.style;
        EXPECT_EQ(EscapeAnswer(c.style), c.onEscape) << std::hex << c.style;
    }
}

TEST(MessageBox, HeadlessBoxesTakeTheScriptsAnswersThenTheirDefault) {
    RunOptions options;
    options.headless = true;
    std::string error;
    ASSERT_TRUE(ApplyRunOptions(options, error)) << error;
    TheScriptedRun().QueueAnswer(Answer::No);
    TheScriptedRun().QueueAnswer(Answer::Yes);  // not offered by the OK box that takes it
    TheScriptedRun().QueueAnswer(Answer::Cancel);
    TheScriptedRun().QueueAnswer(Answer::Cancel);  // not offered by a Yes/No box
    MessageBoxes& boxes = MessageBoxes::Real();
    EXPECT_EQ(boxes.Show(kNoWindow, "Quit the game?", "Glimmerball", mb::YesNo), Answer::No);
    EXPECT_EQ(boxes.Show(kNoWindow, "Saved.", "Glimmerball", mb::Ok), Answer::Ok);
    EXPECT_EQ(boxes.Show(kNoWindow, "Save first?", "Glimmerball", mb::YesNoCancel), Answer::Cancel);
    EXPECT_EQ(boxes.Show(kNoWindow, "Quit the game?", "Glimmerball", mb::YesNo), Answer::Yes);
    EXPECT_EQ(boxes.Show(kNoWindow, "Delete?", "Glimmerball", mb::YesNo | mb::DefaultButton2), Answer::No);
    EXPECT_EQ(boxes.Show(kNoWindow, "Delete?", "Glimmerball", mb::YesNo), Answer::Yes);
    ASSERT_TRUE(ApplyRunOptions(RunOptions{}, error));
}

// A box without memory for its text or its buttons is one that could not be shown: it takes its
// default button, and its text still goes to stderr as the game holds it.
TEST(MessageBox, ABoxWithoutMemoryTakesItsDefaultButton) {
    const char* text = "The saved game Zoe cannot be opened or read.";
    const auto show = [&] {
        // Everything refused: a desktop's box is never reached.
        ScopedAllocationFailure refuse(0, -1, Allocations::Ordinary);
        return MessageBoxes::Real().Show(kNoWindow, text, "Glimmerball", mb::YesNo | mb::DefaultButton2);
    };
    RunOptions options;
    options.headless = true;
    std::string error;
    ASSERT_TRUE(ApplyRunOptions(options, error)) << error;
    // As in the game, what the boxes stand on was set up by an earlier box, with memory to spare.
    MessageBoxes::Real().Show(kNoWindow, "Ready.", "Glimmerball", mb::Ok);
    ::testing::internal::CaptureStderr();
    const Answer answer = show();
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, Answer::No);
    EXPECT_NE(printed.find(text), std::string::npos) << printed;
    ASSERT_TRUE(ApplyRunOptions(RunOptions{}, error));

    // The desktop's box is built in a child of its own: the display that other tests here started is
    // stopped there, and no display is named, so no box could come up even if one were built.
    EXPECT_EXIT(
        {
            if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
            setenv("SDL_VIDEODRIVER", "no-driver-here", 1);
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            _exit(show() == Answer::No ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "could not be shown");
}

// The desktop's box is given UTF-8 in lines that it can show whole, each of whole characters however
// many bytes they take there (the euro sign three, an accented letter two).
TEST(MessageBox, TheDesktopsBoxGetsItsTextInLinesOfWholeCharacters) {
    const std::string texts[] = {
        "x" + std::string(200, '\x80'),
        "Caf\xE9 " + std::string(50, '\xE9') + " \x93" + std::string(30, '\x85') + "\x94 5\xA3",
        "\x96 " + std::string(kBoxLineLength - 1, 'a') + "\r\n\xC6" + std::string(kBoxLineLength, '\xFF'),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::string box = BoxText(text);
        EXPECT_TRUE(Utf8LinesWithin(box, kBoxLineLength));
        EXPECT_TRUE(LinesBrokenFrom(text, Utf8ToWindows1252(box), kBoxLineLength));
    }
}

}  // namespace
}  // namespace sys
