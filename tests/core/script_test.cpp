/*
 * Checks ParseScript, which turns lines of commands into a list of events ordered by frame. "at"
 * sets the current frame and "wait" moves it on; other commands add events at that frame, and
 * "key" and "tap" add a second event one frame later. On a bad line parsing fails with a message
 * that names the line, and no events are left. The last test covers "choose", whose argument is a
 * path that may hold spaces and '#'.
 */
#include "engine/core/script.h"

#include <gtest/gtest.h>

namespace sys {
namespace {

TEST(Script, ParsesEveryCommandInFrameOrder) {
    // The current frame goes 0, 1, then 1 + 2 = 3 after the wait. The later "at 3" names the frame
    // already reached, which is allowed, and the release that the tap has pending for frame 4 does
    // not move the current frame. One line ends in CR LF to show that the CR is not taken as part
    // of the key code.
    const std::string source =
        "# start of the run\n"
        "answer yes\n"
        "key 37\n"
        "keydown 193   # the primary button\n"
        "at 1\n"
        "keyup 193\r\n"
        "text Hello  # world\n"
        "wait 2\n"
        "tap 10 20\n"
        "press 5 6 3\n"
        "release 5 6\n"
        "move 7 8\n"
        "wheel -3\n"
        "capture\n"
        "at 3\n"
        "focus off\n"
        "focus on\n"
        "close\n"
        "restore\n"
        "answer cancel\n"
        "savefolder readonly\n"
        "savefolder writable\n";
    Script script;
    std::string error;
    ASSERT_TRUE(ParseScript(source, script, error)) << error;

    struct Expected {
        int64_t frame;
        ScriptAction action;
    } expected[] = {
        {0, ScriptAction::Answer},
        {0, ScriptAction::KeyDown},
        {0, ScriptAction::KeyDown},
        {1, ScriptAction::KeyUp},  // the second half of "key 37" comes before frame 1's own lines
        {1, ScriptAction::KeyUp},
        {1, ScriptAction::Text},
        {3, ScriptAction::Press},
        {3, ScriptAction::Press},
        {3, ScriptAction::Release},
        {3, ScriptAction::Move},
        {3, ScriptAction::Wheel},
        {3, ScriptAction::Capture},
        {3, ScriptAction::FocusOff},
        {3, ScriptAction::FocusOn},
        {3, ScriptAction::Close},
        {3, ScriptAction::Restore},
        {3, ScriptAction::Answer},
        {3, ScriptAction::SaveFolderReadOnly},
        {3, ScriptAction::SaveFolderWritable},
        {4, ScriptAction::Release},  // the tap's release
    };
    // Must stop the test on a mismatch, because the loop and the checks below index up to the last
    // expected event.
    ASSERT_EQ(script.events.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(script.events[i].frame, expected[i].frame) << i;
        EXPECT_EQ(script.events[i].action, expected[i].action) << i;
    }
    EXPECT_EQ(script.events[0].answer, Answer::Yes);
    EXPECT_EQ(script.events[1].key, 37);
    // Events 3 and 4 share frame and action, so only the key code shows that the release of 37
    // comes before that of 193.
    EXPECT_EQ(script.events[3].key, 37);
    EXPECT_EQ(script.events[5].text, "Hello  # world");  // a text line keeps its '#'
    EXPECT_EQ(script.events[6].x, 10);
    // A tap names no button and gets 1, while the press after it asks for 3.
    EXPECT_EQ(script.events[6].button, 1);
    EXPECT_EQ(script.events[7].button, 3);
    EXPECT_EQ(script.events[10].amount, -3);
    EXPECT_EQ(script.events[16].answer, Answer::Cancel);
    EXPECT_EQ(script.events[19].y, 20);  // the tap's release
}

TEST(Script, ErrorsNameTheirLine) {
    struct Case {
        const char* source;
        const char* error;
    } cases[] = {
        {"jump 3\n", "line 1: unknown command 'jump'"},
        {"at 5\nat 4\n", "line 2: frame 4 lies before frame 5 (frames only move forward)"},
        {"\n\nkey x\n", "line 3: bad key code 'x' (1 to 255)"},
        {"key 256\n", "line 1: bad key code '256' (1 to 255)"},
        {"key\n", "line 1: usage: key CODE"},
        {"at -1\n", "line 1: bad frame '-1' (0 to 1000000000000)"},
        {"wait 1.5\n", "line 1: bad frame count '1.5' (0 to 1000000000000)"},
        {"tap 1\n", "line 1: usage: move|tap X Y"},
        {"press 1 2 4\n", "line 1: bad button '4' (1 to 3)"},
        {"move 1 -2\n", "line 1: bad y '-2' (0 to 32767)"},
        {"wheel 1000\n", "line 1: bad notch count '1000' (-273 to 273)"},
        {"answer maybe\n", "line 1: bad answer 'maybe' (ok, cancel, yes or no)"},
        {"focus sideways\n", "line 1: bad focus 'sideways' (on or off)"},
        {"capture now\n", "line 1: usage: capture"},
        {"text   \n", "line 1: text needs characters to type"},
        {"at 99999999999999999999\n", "line 1: bad frame '99999999999999999999' (0 to 1000000000000)"},
    };
    for (const Case& c : cases) {
        Script script;
        // An old event is put in first, so that the check for an empty list proves that a failed
        // parse clears it.
        script.events.resize(1);
        std::string error;
        EXPECT_FALSE(ParseScript(c.source, script, error)) << c.source;
        EXPECT_EQ(error, c.error) << c.source;
        EXPECT_TRUE(script.events.empty());
    }
}

}  // namespace
}  // namespace sys

namespace {

TEST(Script, ChooseTakesTheRestOfItsLineAsThePathAndAloneCancels) {
    sys::Script script;
    std::string error;
    // The command must match as a whole word: "chooser 1" is not "choose" with an odd argument.
    // The two valid lines before it do not save the script.
    EXPECT_FALSE(sys::ParseScript("at 3\nchoose /tmp/my levels/a #1.lvl\nchoose\nchooser 1\n", script, error));
    EXPECT_EQ(error, "line 4: unknown command 'chooser'");
    // Blanks between the command and the path are skipped, but those inside the path stay, and '#'
    // starts no comment here. A bare "choose" still makes an event, with an empty text for a
    // cancelled choice.
    ASSERT_TRUE(sys::ParseScript("at 3\nchoose   /tmp/my levels/a #1.lvl\nchoose\n", script, error)) << error;
    ASSERT_EQ(script.events.size(), 2u);
    EXPECT_EQ(script.events[0].action, sys::ScriptAction::ChooseFile);
    EXPECT_EQ(script.events[0].frame, 3);
    EXPECT_EQ(script.events[0].text, "/tmp/my levels/a #1.lvl");
    EXPECT_EQ(script.events[1].text, "");
}

}  // namespace
