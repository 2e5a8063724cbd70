/*
 * Checks how a level file gets chosen, from the game's request down to the dialog behind it. The
 * first tests install a fake dialog service, feed it answers and read back the requests that
 * ChooseLevelFile made. The next looks only at the argument lists built for desktop dialog
 * programs. The last queues answers for ShowFileDialog itself, so their order has to match the
 * order of the calls.
 */
#include "game/play/level_file_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/system/fake/fake_file_dialogs.h"
#include "engine/system/file_dialog.h"
#include "engine/ui/language_table.h"
#include "tests/game/level_files_fixture.h"

namespace {

TEST(LevelFileDialog, AsksWithTheGameTextsAndHandsBackThePath) {
    sys::FakeFileDialogs dialogs;
    // Declared after the fake, so it is destroyed first and does not outlive the object it refers
    // to.
    sys::ScopedService<sys::FileDialogs> installed(dialogs);
    dialogs.answers = {"/home/p/levels/mine.lvl", ""};
    const char* path = ChooseLevelFile(sys::kNoWindow, true);
    ASSERT_NE(path, nullptr);
    EXPECT_STREQ(path, "/home/p/levels/mine.lvl");
    EXPECT_EQ(ChooseLevelFile(sys::kNoWindow, false), nullptr);  // cancelled
    // The cancelled call is recorded too, so shown[1] is the save request.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_TRUE(dialogs.shown[0].open);
    EXPECT_EQ(dialogs.shown[0].title, languageTable.GetText(369));
    EXPECT_EQ(dialogs.shown[0].filterDescription, languageTable.GetText(370));
    EXPECT_EQ(dialogs.shown[0].pattern, "*.lvl");
    EXPECT_FALSE(dialogs.shown[1].open);
    EXPECT_EQ(dialogs.shown[1].title, languageTable.GetText(371));
}

TEST(LevelFileDialog, ANameToSaveUnderWithoutAnExtensionGetsTheLevelExtension) {
    sys::FakeFileDialogs dialogs;
    sys::ScopedService<sys::FileDialogs> installed(dialogs);
    // Only the last path component is searched for an extension, and a trailing dot counts as
    // none: mylevel. becomes mylevel.lvl, not mylevel..lvl.
    const struct {
        std::string typed, saved;
    } cases[] = {
        {"/home/p/mylevel", "/home/p/mylevel.lvl"},
        {"mylevel", "mylevel.lvl"},
        {"/home/p/mylevel.", "/home/p/mylevel.lvl"},
        {"/home/p/.hidden", "/home/p/.hidden.lvl"},          // a leading dot starts no extension
        {"/home/p.old/mylevel", "/home/p.old/mylevel.lvl"},  // a folder's dot is not the file's
        {"/home/p/mylevel.lvl", "/home/p/mylevel.lvl"},
        {"/home/p/my.level", "/home/p/my.level"},  // an extension of the author's own stays
    };
    for (const auto& c : cases) {
        dialogs.answers = {c.typed};
        const char* path = ChooseLevelFile(sys::kNoWindow, false);
        ASSERT_NE(path, nullptr) << c.typed;
        EXPECT_EQ(path, c.saved) << c.typed;
    }
    dialogs.answers = {"/home/p/mylevel"};
    EXPECT_STREQ(ChooseLevelFile(sys::kNoWindow, true), "/home/p/mylevel") << "a file to open is taken as chosen";
}

TEST(LevelFileDialog, DesktopCommandsNeedNoShell) {
    sys::FileDialogRequest request;
    request.title = "Open";
    request.filterDescription = "Level files";
    request.pattern = "*.lvl";
    std::vector<std::string> argv;
    ASSERT_TRUE(sys::BuildFileDialogCommand("zenity", request, &argv));
    // Each filter is one argument: label, bar, pattern. The all-files entry is labelled *.* but
    // matches *, which also takes names without a dot.
    EXPECT_EQ(argv, (std::vector<std::string>{"zenity", "--file-selection", "--title=Open",
                                              "--file-filter=Level files (*.lvl) | *.lvl",
                                              "--file-filter=All Files (*.*) | *"}));
    request.open = false;
    request.title = "Save; rm -rf ~";  // one argument, never a command line
    // argv still holds the open command here. Index 2 shows the new title only if the builder
    // replaces the old contents instead of appending.
    ASSERT_TRUE(sys::BuildFileDialogCommand("zenity", request, &argv));
    EXPECT_EQ(argv[2], "--title=Save; rm -rf ~");
    EXPECT_EQ(argv[3], "--save");
    ASSERT_TRUE(sys::BuildFileDialogCommand("kdialog", request, &argv));
    EXPECT_EQ(argv[3], "--getsavefilename");
    EXPECT_FALSE(sys::BuildFileDialogCommand("other", request, &argv));
}

using ScriptedFileDialog = LevelFilesTest;

TEST_F(ScriptedFileDialog, SaveTakesANewNameOpenOnlyAnExistingFile) {
    // The answer queue lives outside the test object, so it is emptied before and after; a
    // leftover answer would go to the wrong call.
    sys::ClearFileDialogAnswers();
    WriteLoose("there.lvl", "x");
    const std::string there = Path("there.lvl");
    const std::string fresh = Path("new.lvl");
    // The new name is queued twice: saving accepts it, opening refuses it because only there.lvl
    // was written. The refusal still uses up its answer, so the next call gets there.lvl.
    sys::QueueFileDialogAnswer(fresh);
    sys::QueueFileDialogAnswer(fresh);
    sys::QueueFileDialogAnswer(there);
    sys::QueueFileDialogAnswer("");
    sys::FileDialogRequest save;
    save.open = false;
    sys::FileDialogRequest open;
    std::string chosen;
    EXPECT_TRUE(sys::ShowFileDialog(sys::kNoWindow, save, &chosen));
    EXPECT_EQ(chosen, fresh);
    EXPECT_FALSE(sys::ShowFileDialog(sys::kNoWindow, open, &chosen));
    EXPECT_TRUE(sys::ShowFileDialog(sys::kNoWindow, open, &chosen));
    EXPECT_EQ(chosen, there);
    EXPECT_FALSE(sys::ShowFileDialog(sys::kNoWindow, open, &chosen));  // the script cancelled
    sys::ClearFileDialogAnswers();
}

}  // namespace
