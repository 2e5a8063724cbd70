// The memory and storage check at start-up: the question below 5 MB, and its language text used
// as a format only when it fits the two numbers.
#include <gtest/gtest.h>

#include "app/app.h"
#include "engine/system/fake/fake_machine.h"
#include "engine/system/fake/fake_message_boxes.h"
#include "engine/system/service.h"
#include "engine/ui/language_table.h"

namespace {

// Fake machine and message box services stand in for the real ones, so a test sets the free
// amounts, queues answers, calls app.CheckMemoryAndStorage() and checks its result against the
// boxes recorded. The global language table is shared state, refilled before each fixture test and
// emptied after it.
class MemoryCheckTest : public ::testing::Test {
protected:
    sys::FakeMachine machine;
    sys::FakeMessageBoxes boxes;
    // Members are destroyed in reverse order, so both scoped services end before the fakes they
    // refer to.
    sys::ScopedService<sys::Machine> machineService{machine};
    sys::ScopedService<sys::MessageBoxes> boxService{boxes};

    void SetUp() override {
        languageTable.strings.Free();
        // Position matters: entry 3 is the format, 4 the question joined to it, 5 the caption and
        // 6 the warning; the first three only hold places.
        for (const char* text :
             {"t0", "t1", "t2", "Only %.1f MB free, %.1f MB needed. ", "Go on?", "Memory", "Expect trouble."})
            languageTable.strings.Add(String(text));
        machine.memory.availablePhysical = 2ull << 20;
        machine.diskFreeToCaller = 1ull << 20;  // 3 MB in all
    }
    void TearDown() override { languageTable.strings.Free(); }
};

TEST_F(MemoryCheckTest, LowMemoryAsksAndYesGoesOnAfterAWarning) {
    boxes.answers.push_back(sys::Answer::Yes);
    EXPECT_TRUE(app.CheckMemoryAndStorage());
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, "Only 3.0 MB free, 5.0 MB needed. Go on?");
    EXPECT_EQ(boxes.shown[0].caption, "Memory");
    EXPECT_EQ(boxes.shown[0].style, msgStyleYesNo | sys::mb::IconExclamation | sys::mb::DefaultButton2);
    EXPECT_EQ(boxes.shown[1].text, "Expect trouble.");
    EXPECT_EQ(boxes.shown[1].style, msgStyleWarning);
}

TEST_F(MemoryCheckTest, LowMemoryAnsweredNoEndsTheRun) {
    // Nobody answers: the default button is No.
    EXPECT_FALSE(app.CheckMemoryAndStorage());
    // A refusal ends the check without the second box, the warning.
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(MemoryCheckTest, TextThatDoesNotFitTheNumbersIsShownAsItStands) {
    // With two numbers as arguments, %s and %n would treat them as pointers.
    languageTable.strings[3] = "Only %s left of %n. ";
    EXPECT_FALSE(app.CheckMemoryAndStorage());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Only %s left of %n. Go on?");
}

TEST_F(MemoryCheckTest, EnoughMemoryAsksNothing) {
    // The sum is exactly 5 MB, so the limit itself counts as enough.
    machine.memory.availablePhysical = 4ull << 20;
    EXPECT_TRUE(app.CheckMemoryAndStorage());  // 4 MB of memory and 1 MB of storage
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(MessageBoxStyleTest, EveryStyleIsPlainWithOneAddition) {
    EXPECT_EQ(msgStylePlain, 0x50000u);
    EXPECT_EQ(msgStyleOkCancel, 0x50001u);
    EXPECT_EQ(msgStyleError, 0x50010u);
    EXPECT_EQ(msgStyleWarning, 0x50030u);
    EXPECT_EQ(msgStyleYesNo, 0x50004u);
}

}  // namespace
