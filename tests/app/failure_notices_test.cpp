// The notices that send the player to save/log.txt for the reason of a failure: while the log takes
// the reason they point at it; when it cannot (a save folder that refuses writes often refuses the
// log as well), they carry the reason themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/app.h"
#include "app/tell_a_friend.h"
#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/system/fake/fake_message_boxes.h"
#include "engine/system/files.h"
#include "engine/system/memory_registry.h"
#include "engine/system/paths.h"
#include "engine/system/service.h"
#include "engine/ui/language_table.h"
#include "game/base/game_state.h"
#include "game/play/save_notices.h"
#include "game/world/text_names.h"
#include "tests/support/scratch_folder.h"

namespace {

class FailureNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        sys::SetProgramFolderForTesting(folder_.Path() + "/");
        ASSERT_TRUE(sys::EnsureSaveFolder());
        ASSERT_TRUE(backBuffer.Create(64, 48));
        // Every text is its number, the texts with a reason say it after "because".
        languageTable = LanguageTable();
        for (int n = 0; n <= Text::SettingsLostAtExitBecause; ++n) {
            const bool withReason = n == Text::TellAFriendNotSentBecause || n == Text::ScreenshotNotSavedBecause ||
                                    n == Text::SettingsLostAtExitBecause;
            languageTable.strings.Add(String(("T" + std::to_string(n) + (withReason ? " because %s" : "")).c_str()));
        }
        app.mode = AppMode::Startup;
        sys::SetSaveFolderReadOnly(true);
    }
    void TearDown() override {
        sys::SetSaveFolderReadOnly(false);
        TakeTellAFriendReport();
        logFile.SetPath(nullptr);
        ForgetSaveFailures();
        languageTable = LanguageTable();
        backBuffer.Free();
        sys::SetProgramFolderForTesting("");
    }

    ScratchFolder folder_;
    sys::FakeMessageBoxes boxes_;
    sys::ScopedService<sys::MessageBoxes> installedBoxes_{boxes_};
    sys::MemoryRegistry registry_;  // no WebHost: a message cannot go anywhere
    sys::ScopedService<sys::Registry> installedRegistry_{registry_};
};

TEST_F(FailureNoticeTest, ANoticeGivesTheReasonItselfWhenTheLogCannotTakeIt) {
    const struct {
        const char* name;
        std::function<void()> fail;
        int32_t pointingAtTheLog;
        int32_t withTheReason;
        const char* reason;  // words of the reason, in the log or the notice
    } cases[] = {
        {"screenshot", [] { app.SaveScreenshot(false); }, Text::ScreenshotNotSaved, Text::ScreenshotNotSavedBecause,
         "shot0000.jpg could not be written"},
        {"settings at exit", [] { app.SaveSettings(); }, Text::SettingsLostAtExit, Text::SettingsLostAtExitBecause,
         "no file can be created in the save folder"},
        {"tell a friend",
         [] {
             SubmitTellAFriend(TellAFriendFields{}, false);
             app.ReportTellAFriend();
         },
         Text::TellAFriendNotSent, Text::TellAFriendNotSentBecause, "no WebHost is set"},
    };
    const std::string log = folder_.File("log.txt");
    const std::string folderAsLog = folder_.File("a folder");
    std::filesystem::create_directories(folderAsLog);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(log);
        logFile.SetPath(log.c_str());
        boxes_.shown.clear();
        c.fail();
        ASSERT_EQ(boxes_.shown.size(), 1u);
        EXPECT_EQ(boxes_.shown[0].text, languageTable.GetText(c.pointingAtTheLog));
        EXPECT_NE(ScratchFolder::Read(log).find(c.reason), std::string::npos) << ScratchFolder::Read(log);

        logFile.SetPath(folderAsLog.c_str());
        boxes_.shown.clear();
        ForgetSaveFailures();
        c.fail();
        ASSERT_EQ(boxes_.shown.size(), 1u);
        const std::string told = boxes_.shown[0].text;
        EXPECT_EQ(told.rfind("T" + std::to_string(c.withTheReason) + " because ", 0), 0u) << told;
        EXPECT_NE(told.find(c.reason), std::string::npos) << told;
    }
}

}  // namespace
