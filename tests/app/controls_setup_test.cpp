// The key map's defaults and "controls.dat".
#include <gtest/gtest.h>

#include "app/app.h"
#include "engine/files/file_system.h"
#include "engine/system/keys.h"
#include "engine/system/paths.h"
#include "engine/ui/key_bindings.h"
#include "game/base/game_state.h"
#include "game/play/control_actions.h"
#include "tests/support/scratch_folder.h"

namespace {

// A program folder of the test's own: tests run in parallel processes, and two of them sharing the
// test program's save folder would remove each other's "controls.dat".
class ControlsSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        sys::SetProgramFolderForTesting(folder_.Path() + "/");
        GetSaveFolder(&path_);
        ASSERT_FALSE(path_.IsEmpty());
        path_ += "controls.dat";
    }
    void TearDown() override {
        sys::SetProgramFolderForTesting("");
        keypadDevice = false;
        app.SetDefaultControls();
    }
    ScratchFolder folder_;
    String path_;
};

TEST_F(ControlsSetupTest, DefaultsDependOnTheDevice) {
    // The screenshots (11, 12) on F8 and F9 and help (14) on F1: chosen changes of the handheld's
    // unbound defaults.
    const int32_t expected[ControlAction::Count] = {193, 37, 38,  39,  40, 194, 195, 197, 196,
                                                    -1,  -1, 119, 120, -1, 112, -1,  -1,  -1};
    keypadDevice = false;
    app.SetDefaultControls();
    ASSERT_EQ(controls.primaryKeys.Count(), ControlAction::Count);
    ASSERT_EQ(controls.actionNames.Count(), ControlAction::Count);
    for (int i = 0; i < ControlAction::Count; ++i) {
        EXPECT_EQ(controls.primaryKeys[i], expected[i]) << i;
        EXPECT_EQ(controls.actionFlags[i], 0) << i;
    }

    keypadDevice = true;
    app.SetDefaultControls();
    ASSERT_EQ(controls.primaryKeys.Count(), ControlAction::Count) << "reset, not appended";
    EXPECT_EQ(controls.primaryKeys[ControlAction::Action], sys::key::Enter);
    EXPECT_EQ(controls.primaryKeys[ControlAction::Back], sys::key::F1);
    EXPECT_EQ(controls.primaryKeys[ControlAction::Left], sys::key::Left);
    EXPECT_EQ(controls.primaryKeys[ControlAction::Help], -1) << "F1 is the keypad's back key";
}

TEST_F(ControlsSetupTest, TheMapRoundTripsThroughTheSaveFolder) {
    app.SetDefaultControls();
    EXPECT_FALSE(app.LoadSaveControls(false)) << "no file yet: the defaults stay";
    EXPECT_EQ(controls.primaryKeys[ControlAction::Action], sys::key::PrimaryButton);

    // A map saved before help had a default key keeps help unbound.
    controls.primaryKeys[ControlAction::Help] = -1;
    controls.primaryKeys[ControlAction::Action] = 'Z';
    ASSERT_TRUE(app.LoadSaveControls(true));
    EXPECT_TRUE(FileExists(path_.c_str()));

    app.SetDefaultControls();
    ASSERT_TRUE(app.LoadSaveControls(false));
    EXPECT_EQ(controls.primaryKeys[ControlAction::Help], -1);
    EXPECT_EQ(controls.primaryKeys[ControlAction::Action], 'Z');
    EXPECT_EQ(controls.actionNames.Count(), ControlAction::Count) << "the names stay the defaults'";
}

TEST(ActionKeyTest, OnlyTheBoundKeyMatches) {
    app.SetDefaultControls();
    EXPECT_TRUE(IsActionKey(ControlAction::Back, sys::key::BackButton));
    EXPECT_FALSE(IsActionKey(ControlAction::Back, sys::key::Escape));
    EXPECT_FALSE(IsActionKey(ControlAction::Minimise, -1)) << "unbound";
    EXPECT_FALSE(IsActionKey(ControlAction::Count, 0)) << "no such action";
    EXPECT_FALSE(IsActionKey(-1, 196));
}

}  // namespace
