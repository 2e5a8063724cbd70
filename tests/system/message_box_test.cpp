#include "engine/system/message_box.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/text_encoding.h"
#include "engine/system/run_options.h"
#include "engine/system/scripted_run.h"
#include "engine/system/sdl/sdl_box_locale.h"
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

// SDL's box takes its locale from the environment. Where that locale would not draw UTF-8 (C, none,
// or one named but not generated), LC_ALL names the first UTF-8 locale that loads while the box is
// up, and is as it was afterwards; where none loads, the box is given '?' for each character outside
// ASCII, so that it cuts no line short.
TEST(MessageBox, TheDesktopsBoxDrawsThroughAUtf8LocaleWhileItIsUp) {
    const locale_t utf8 = newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (utf8 == static_cast<locale_t>(0)) GTEST_SKIP() << "this C library has no C.UTF-8 locale";
    freelocale(utf8);
    const char* const names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::optional<std::string> kept[3];
    for (int i = 0; i < 3; ++i)
        if (const char* value = std::getenv(names[i])) kept[i] = value;

    const std::vector<const char*> defaults(std::begin(kBoxUtf8Locales), std::end(kBoxUtf8Locales));
    struct Case {
        const char* name;
        const char* environment[3];  // LC_ALL, LC_CTYPE and LANG; null where unset
        std::vector<const char*> candidates;
        const char* whileUp;  // LC_ALL while the box is up
        bool drawsUtf8;
    } cases[] = {
        {"LANG=C", {nullptr, nullptr, "C"}, defaults, "C.UTF-8", true},
        {"no locale at all", {nullptr, nullptr, nullptr}, defaults, "C.UTF-8", true},
        {"LC_ALL=C over a UTF-8 LANG", {"C", nullptr, "C.UTF-8"}, defaults, "C.UTF-8", true},
        {"a locale not generated", {"xx_XX.UTF-8", nullptr, nullptr}, defaults, "C.UTF-8", true},
        // The box's setlocale fails as a whole, character type and all.
        {"LANG not generated under a UTF-8 LC_CTYPE", {nullptr, "C.UTF-8", "xx_XX.UTF-8"}, defaults, "C.UTF-8", true},
        {"a UTF-8 LANG of the player's", {nullptr, nullptr, "C.UTF-8"}, defaults, nullptr, true},
        {"a UTF-8 LC_CTYPE of the player's", {nullptr, "C.UTF-8", "C"}, defaults, nullptr, true},
        {"the first candidate not generated", {nullptr, nullptr, "C"}, {"xx_XX.UTF-8", "C.UTF-8"}, "C.UTF-8", true},
        {"no candidate in UTF-8", {"C", nullptr, nullptr}, {"xx_XX.UTF-8", "POSIX"}, "C", false},
        {"no candidate", {nullptr, nullptr, "C"}, {}, nullptr, false},
        {"no candidate and a locale not generated", {nullptr, nullptr, "xx_XX.UTF-8"}, {}, nullptr, false},
    };
    const auto lcAll = [] {
        const char* value = std::getenv("LC_ALL");
        return value != nullptr ? std::string(value) : "(unset)";
    };
    const std::string text = "\xC9mile \x8Cuvre 5\x80";  // Windows-1252
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i) {
            if (c.environment[i] != nullptr) setenv(names[i], c.environment[i], 1);
            else unsetenv(names[i]);
        }
        {
            const BoxLocale box(c.candidates);
            EXPECT_EQ(lcAll(), c.whileUp != nullptr ? c.whileUp : "(unset)");
            EXPECT_EQ(box.DrawsUtf8(), c.drawsUtf8);
            EXPECT_EQ(box.Drawable(text), c.drawsUtf8 ? text : "?mile ?uvre 5?");
        }
        EXPECT_EQ(lcAll(), c.environment[0] != nullptr ? c.environment[0] : "(unset)");
    }

    for (int i = 0; i < 3; ++i) {
        if (kept[i]) setenv(names[i], kept[i]->c_str(), 1);
        else unsetenv(names[i]);
    }
}

}  // namespace
}  // namespace sys
