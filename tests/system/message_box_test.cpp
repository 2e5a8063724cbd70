#include "engine/system/message_box.h"

#include <gtest/gtest.h>

#include "engine/system/run_options.h"
#include "engine/system/scripted_run.h"

namespace sys {
namespace {

TEST(MessageBox, DefaultAnswerIsTheDefaultButton) {
    struct Case {
        uint32_t style;
        Answer answer;
    } cases[] = {
        {mb::Ok, Answer::Ok},
        {mb::Ok | mb::DefaultButton2, Answer::Ok},  // there is no second button
        {mb::OkCancel, Answer::Ok},
        {mb::OkCancel | mb::DefaultButton2 | mb::IconExclamation, Answer::Cancel},
        {mb::YesNo | mb::IconHand | mb::TopMost | mb::SetForeground, Answer::Yes},
        {mb::YesNo | mb::DefaultButton2, Answer::No},
    };
    for (const Case& c : cases) EXPECT_EQ(DefaultAnswer(c.style), c.answer) << std::hex << c.style;
}

TEST(MessageBox, HeadlessBoxesTakeTheScriptsAnswersThenTheirDefault) {
    RunOptions options;
    options.headless = true;
    std::string error;
    ASSERT_TRUE(ApplyRunOptions(options, error)) << error;
    TheScriptedRun().QueueAnswer(Answer::No);
    TheScriptedRun().QueueAnswer(Answer::Yes);  // not offered by the OK box that takes it
    MessageBoxes& boxes = MessageBoxes::Real();
    EXPECT_EQ(boxes.Show(kNoWindow, "Quit the game?", "Glimmerball", mb::YesNo), Answer::No);
    EXPECT_EQ(boxes.Show(kNoWindow, "Saved.", "Glimmerball", mb::Ok), Answer::Ok);
    EXPECT_EQ(boxes.Show(kNoWindow, "Delete?", "Glimmerball", mb::YesNo | mb::DefaultButton2), Answer::No);
    EXPECT_EQ(boxes.Show(kNoWindow, "Delete?", "Glimmerball", mb::YesNo), Answer::Yes);
    ASSERT_TRUE(ApplyRunOptions(RunOptions{}, error));
}

}  // namespace
}  // namespace sys
