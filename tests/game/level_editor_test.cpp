// The level editor: the stylus on the palettes and the grid, mirroring, the item counts, saving and
// the questions before a changed level is lost.
#include "game/play/level_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/system/fake/fake_file_dialogs.h"
#include "engine/ui/popup_queue.h"
#include "engine/system/fake/fake_message_boxes.h"
#include "engine/system/files.h"
#include "engine/system/keys.h"
#include "engine/system/paths.h"
#include "engine/system/service.h"
#include "engine/ui/language_table.h"
#include "game/play/level.h"
#include "tests/game/game_loop_fixture.h"
#include "tests/support/block_font.h"
#include "tests/support/scratch_folder.h"
#include "game/world/text_names.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kLeftDown = 0, kLeftUp = 1, kRightDown = 4, kRightUp = 5, kMove = 6;

// The editor on a whole 640 by 480 screen, where a virtual point (vx, vy) is the screen point
// (vx, 480 - vy).
class LevelEditorTest : public game_loop_test::GameLoopTest {
protected:
    void SetUp() override {
        GameLoopTest::SetUp();
        EnterLevelEditor();
        ASSERT_NE(currentLevel, nullptr);
        selectedLook = -1;
        gridVisible = 1;
    }
    void TearDown() override {
        ClearGameObjects();
        sys::SetSaveFolderReadOnly(false);
        GameLoopTest::TearDown();
    }
    static void Pen(int32_t kind, int32_t vx, int32_t vy) { HandleGameStylus(GamePointerEvent{vx, 480 - vy, kind}); }
    static void TapAt(int32_t vx, int32_t vy) {
        Pen(kLeftDown, vx, vy);
        Pen(kLeftUp, vx, vy);
    }
    // A drag from one cell centre to another with the left (or right) button.
    static void Drag(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool right = false) {
        Pen(right ? kRightDown : kLeftDown, x1, y1);
        Pen(kMove, (x1 + x2) / 2, (y1 + y2) / 2);
        Pen(kMove, x2, y2);
        Pen(right ? kRightUp : kLeftUp, x2, y2);
    }
    static std::set<std::tuple<int, int, int>> Cells() {
        std::set<std::tuple<int, int, int>> cells;
        for (const LevelCell& cell : currentLevel->cells) cells.insert({cell.x, cell.y, cell.look});
        return cells;
    }
    static void PressButton(int button) { TapAt(260 + 20 * button + 10, 480 - 439); }

    sys::FakeMessageBoxes boxes;
    sys::ScopedService<sys::MessageBoxes> useBoxes{boxes};
    sys::FakeFileDialogs dialogs;
    sys::ScopedService<sys::FileDialogs> useDialogs{dialogs};
};

TEST_F(LevelEditorTest, PaletteTapsSelectTheLookUnderThePen) {
    const struct {
        int32_t vx, vy, look;
    } cases[] = {
        {69, 404, 0},   {92, 404, 0},   {93, 404, 1},   {567, 404, 19},
        {69, 417, 20},  {330, 445, 70}, {567, 458, 79}, {568, 404, -1},  // right of the last column selects nothing
        {600, 420, -1}, {69, 459, -1},  {68, 420, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.vx) + "," + std::to_string(c.vy));
        selectedLook = -1;
        TapAt(c.vx, c.vy);
        EXPECT_EQ(selectedLook, c.look);
    }
}

TEST_F(LevelEditorTest, DragsInEitherDirectionLayAndRemoveTheSameCells) {
    selectedLook = 7;
    Drag(106, 217, 181, 245);  // columns 1..4, rows 1..3
    const auto forward = Cells();
    EXPECT_EQ(forward.size(), 12u);
    EXPECT_TRUE(forward.count({106, 217, 7}) && forward.count({181, 245, 7}) && forward.count({131, 231, 7}));

    currentLevel->cells.Free();
    Drag(181, 245, 106, 217);  // bottom right to top left on the screen
    EXPECT_EQ(Cells(), forward);
    EXPECT_EQ(currentLevel->modified, 1);

    // The right button, and the left one with the action key held, take cells away again.
    Drag(181, 245, 156, 231, true);
    EXPECT_EQ(Cells().size(), 8u);
    Press(GetActionKey(ControlAction::Action));
    Drag(106, 217, 131, 245);
    Release(GetActionKey(ControlAction::Action));
    EXPECT_EQ(Cells().size(), 2u);
    EXPECT_EQ(dragStartX, -1) << "every release ends the drag";

    // Without a look, a drag removes.
    selectedLook = -1;
    Drag(81, 203, 569 - 13, 392 - 7);
    EXPECT_TRUE(Cells().empty());
}

TEST_F(LevelEditorTest, MirroringTwiceChangesNothingMore) {
    const std::vector<std::pair<int, int>> start = {{81, 203}, {106, 287}, {306, 301}, {556, 385}, {331, 217}};
    for (bool leftToRight : {true, false}) {
        SCOPED_TRACE(leftToRight ? "left to right" : "bottom to top");
        currentLevel->cells.Free();
        for (auto [x, y] : start) currentLevel->SetCell(3, static_cast<uint16_t>(x), static_cast<uint16_t>(y));
        currentLevel->modified = 0;
        MirrorLevel(*currentLevel, leftToRight);
        EXPECT_EQ(currentLevel->modified, 1);
        const auto once = Cells();
        EXPECT_TRUE(leftToRight ? once.count({637 - 81, 203, 3}) : once.count({81, 588 - 203, 3}));
        MirrorLevel(*currentLevel, leftToRight);
        EXPECT_EQ(Cells(), once);
    }
}

TEST_F(LevelEditorTest, ItemCountsStayBetweenNoneAnd127) {
    const int32_t multiX = 100 + 32 * 8, upperY = 140, cannonX = 100 + 32 * 9, lowerY = 100;
    for (int i = 0; i < 130; ++i) TapAt(multiX, upperY);
    EXPECT_EQ(currentLevel->itemCounts[8], 127);
    TapAt(cannonX, lowerY);
    EXPECT_EQ(currentLevel->itemCounts[24], 1);
    Pen(kRightDown, cannonX, lowerY);
    Pen(kRightUp, cannonX, lowerY);
    Pen(kRightUp, cannonX, lowerY);
    EXPECT_EQ(currentLevel->itemCounts[24], 0) << "never below none";
    Press(GetActionKey(ControlAction::Action));
    TapAt(multiX, upperY);
    Release(GetActionKey(ControlAction::Action));
    EXPECT_EQ(currentLevel->itemCounts[8], 126);
    TapAt(100 + 32 * 12, lowerY);  // past the last item of the lower row
    for (int k = 0; k < kPowerItemKindCount; ++k) {
        if (k != 8) {
            EXPECT_EQ(currentLevel->itemCounts[k], 0) << k;
        }
    }
}

TEST_F(LevelEditorTest, TheFullGridSavesAs1752BytesAndReadsBackEqual) {
    ScratchFolder folder;
    const std::string path = folder.File("full.lvl");
    for (int i = 0; i < 280; ++i) {
        currentLevel->SetCell(static_cast<uint16_t>(i % 80), static_cast<uint16_t>(81 + 25 * (i % 20)),
                              static_cast<uint16_t>(203 + 14 * (i / 20)));
    }
    currentLevel->itemCounts[14] = 5;
    dialogs.answers.push_back(path);
    EXPECT_EQ(SaveLevelAs(), LevelSaveResult::Saved);
    EXPECT_EQ(currentLevel->modified, 0);
    EXPECT_EQ(fs::file_size(path), 1752u);

    const auto saved = Cells();
    currentLevel->Clear();
    ASSERT_TRUE(LoadLevelFile(path.c_str(), true));
    EXPECT_EQ(Cells(), saved);
    EXPECT_EQ(currentLevel->itemCounts[14], 5);
}

TEST_F(LevelEditorTest, OnlyBricksThatMustGoCountAsBreakable) {
    const struct {
        uint16_t look;
        bool breakable;
    } cases[] = {
        {0, true},   {21, false}, {58, false}, {59, false}, {64, false}, {67, false}, {76, false},
        {77, false}, {70, true},  {49, true},  {66, true},  {53, true},  {65, true},  {300, true},  // the default look
    };
    int expected = 0;
    uint16_t x = 81;
    for (const auto& c : cases) {
        currentLevel->SetCell(c.look, x, 203);
        x = static_cast<uint16_t>(x + 25);
        expected += c.breakable ? 1 : 0;
    }
    EXPECT_EQ(CountBreakableCells(*currentLevel), expected);
}

TEST_F(LevelEditorTest, SavingOverAFileAsksFirstAndNoKeepsIt) {
    ScratchFolder folder;
    const std::string path = folder.File("old.lvl");
    std::ofstream(path) << "old";
    currentLevel->SetCell(1, 81, 203);
    dialogs.answers = {path, path, ""};
    boxes.answers = {sys::Answer::No, sys::Answer::Yes};
    EXPECT_EQ(SaveLevelAs(), LevelSaveResult::Cancelled);
    EXPECT_EQ(ScratchFolder::Read(path), "old");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].style & sys::mb::DefaultMask, sys::mb::DefaultButton2) << "No is the default";
    EXPECT_EQ(SaveLevelAs(), LevelSaveResult::Saved);
    EXPECT_EQ(fs::file_size(path), 78u);
    EXPECT_EQ(SaveLevelAs(), LevelSaveResult::Cancelled) << "no name chosen";
}

TEST_F(LevelEditorTest, AFailedSaveKeepsTheFlagAndTheOldFileAndSaysSo) {
    ScratchFolder folder;
    sys::SetProgramFolderForTesting(folder.Path() + "/");
    ASSERT_TRUE(sys::EnsureSaveFolder());
    const std::string path = sys::SaveFolder() + "old.lvl";
    std::ofstream(path) << "old";
    currentLevel->SetCell(1, 81, 203);
    sys::SetSaveFolderReadOnly(true);
    dialogs.answers = {path, folder.File("missing/new.lvl")};
    boxes.answers = {sys::Answer::Yes};
    EXPECT_EQ(SaveLevelAs(), LevelSaveResult::Failed);
    EXPECT_EQ(currentLevel->modified, 1);
    EXPECT_EQ(ScratchFolder::Read(path), "old");
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, languageTable.GetText(Text::SaveFailed));

    EXPECT_EQ(SaveLevelAs(), LevelSaveResult::Failed) << "a folder that is not there";
    EXPECT_EQ(currentLevel->modified, 1);

    // Leaving asks to save; the save fails again, so the editor stays open with the work in it.
    dialogs.answers = {folder.File("missing/new.lvl")};
    boxes.answers = {sys::Answer::Yes};
    PressButton(5);
    EXPECT_EQ(gameMode, GameMode::LevelEditor);
    EXPECT_EQ(frontEnd.Count("ShowTitleMenu"), 0);
    sys::SetProgramFolderForTesting("");
}

// A desktop without a dialog program cannot ask where to save: the author is told so, and the
// level stays in the editor, unsaved, also when leaving asked to save it.
TEST_F(LevelEditorTest, WithoutADialogProgramTheEditorSaysSoAndKeepsTheLevel) {
    dialogs.canShow = false;
    currentLevel->SetCell(1, 81, 203);
    EXPECT_EQ(SaveLevelAs(), LevelSaveResult::Failed);
    EXPECT_TRUE(dialogs.shown.empty());
    ASSERT_EQ(frontEnd.told.size(), 1u);
    EXPECT_EQ(frontEnd.told[0], languageTable.GetText(Text::NoFileDialog));
    EXPECT_EQ(currentLevel->modified, 1);

    boxes.answers = {sys::Answer::Yes};  // save before leaving?
    PressButton(5);
    EXPECT_EQ(gameMode, GameMode::LevelEditor);
    EXPECT_EQ(frontEnd.told.size(), 2u);
    EXPECT_EQ(currentLevel->cells.Count(), 1);
}

// Only an explicit No, or a level written, lets the editor close: every other way out of the
// question keeps the level in it.
TEST_F(LevelEditorTest, LeavingThrowsAChangedLevelAwayOnlyOnAnExplicitNo) {
    ScratchFolder folder;
    const std::string there = folder.File("there.lvl");
    const struct {
        const char* what;
        bool changed;
        std::vector<sys::Answer> answers;  // the leave question's, then the replace question's
        std::vector<std::string> chosen;   // the save dialog's answers ("" cancels)
        bool leaves;
    } cases[] = {
        {"unchanged: nothing is asked", false, {}, {}, true},
        {"No", true, {sys::Answer::No}, {}, true},
        {"Escape or a closed box (Cancel)", true, {sys::Answer::Cancel}, {}, false},
        {"Yes, then the save dialog cancelled", true, {sys::Answer::Yes}, {""}, false},
        {"Yes, then No to replacing the file", true, {sys::Answer::Yes, sys::Answer::No}, {there}, false},
        {"Yes, then saved over the file", true, {sys::Answer::Yes, sys::Answer::Yes}, {there}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(there) << "old";
        EnterLevelEditor();
        if (c.changed) currentLevel->SetCell(2, 81, 203);
        boxes.shown.clear();
        boxes.answers.assign(c.answers.begin(), c.answers.end());
        dialogs.answers.assign(c.chosen.begin(), c.chosen.end());
        const int menus = frontEnd.Count("ShowTitleMenu");
        PressButton(5);
        EXPECT_EQ(boxes.shown.size(), c.answers.size());
        EXPECT_TRUE(boxes.answers.empty() && dialogs.answers.empty()) << "fewer questions than expected";
        EXPECT_EQ(frontEnd.Count("ShowTitleMenu"), menus + (c.leaves ? 1 : 0));
        EXPECT_EQ(gameMode, c.leaves ? GameMode::None : GameMode::LevelEditor);
        if (!boxes.shown.empty()) {
            // Escape and the close button of this box answer Cancel, not No.
            EXPECT_EQ(boxes.shown[0].text, languageTable.GetText(Text::LeaveQuestion));
            EXPECT_EQ(sys::EscapeAnswer(boxes.shown[0].style), sys::Answer::Cancel);
        }
        if (c.leaves || currentLevel == nullptr) continue;  // a wrong leave has failed above
        EXPECT_EQ(currentLevel->cells.Count(), 1) << "the level is kept";
        EXPECT_EQ(currentLevel->modified, 1);
        EXPECT_EQ(ScratchFolder::Read(there), "old");
    }
    EXPECT_EQ(fs::file_size(there), 78u) << "the last case saved the level";
}

// A name typed without an extension is saved with ".lvl", which the open dialog shows; the
// question before replacing a file is about that name.
TEST_F(LevelEditorTest, ANameWithoutAnExtensionIsSavedAsALevelFile) {
    ScratchFolder folder;
    currentLevel->SetCell(1, 81, 203);
    dialogs.answers = {folder.File("mylevel")};
    EXPECT_EQ(SaveLevelAs(), LevelSaveResult::Saved);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(fs::exists(folder.File("mylevel")));
    EXPECT_EQ(fs::file_size(folder.File("mylevel.lvl")), 78u);

    std::ofstream(folder.File("mylevel.lvl")) << "old";
    currentLevel->modified = 1;
    dialogs.answers = {folder.File("mylevel")};
    boxes.answers = {sys::Answer::No};
    EXPECT_EQ(SaveLevelAs(), LevelSaveResult::Cancelled);
    EXPECT_EQ(boxes.shown.size(), 1u) << "mylevel.lvl exists: the replace question is asked";
    EXPECT_EQ(ScratchFolder::Read(folder.File("mylevel.lvl")), "old");
    EXPECT_FALSE(fs::exists(folder.File("mylevel")));
}

TEST_F(LevelEditorTest, ButtonsMirrorToggleTheGridAndLoadAfterAsking) {
    currentLevel->SetCell(4, 81, 203);
    PressButton(3);
    EXPECT_EQ(Cells().count({556, 203, 4}), 1u);
    PressButton(2);
    EXPECT_EQ(Cells().size(), 4u);
    PressButton(4);
    EXPECT_EQ(gridVisible, 0);
    PressButton(4);
    EXPECT_EQ(gridVisible, 1);
    EXPECT_EQ(frontEnd.Count("PlayMenuSound 1"), 4);

    // Loading over the changed level asks first; No keeps it.
    boxes.answers = {sys::Answer::No};
    PressButton(0);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(Cells().size(), 4u);

    // Yes, then a file that cannot be read: the level stays, and so does its unsaved mark, so that
    // leaving still asks about it.
    ScratchFolder folder;
    boxes.answers = {sys::Answer::Yes};
    dialogs.answers = {folder.File("no such level.lvl")};
    PressButton(0);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(Cells().size(), 4u);
    EXPECT_EQ(currentLevel->modified, 1);
}

TEST_F(LevelEditorTest, RemoveBrickAtTakesOnlyAnExactCell) {
    currentLevel->SetCell(1, 81, 203);
    currentLevel->SetCell(2, 106, 203);
    currentLevel->modified = 0;
    RemoveBrickAt(*currentLevel, 82, 203);
    EXPECT_EQ(Cells().size(), 2u);
    EXPECT_EQ(currentLevel->modified, 0);
    RemoveBrickAt(*currentLevel, 106, 203);
    EXPECT_EQ(Cells(), (std::set<std::tuple<int, int, int>>{{81, 203, 1}}));
    EXPECT_EQ(currentLevel->modified, 1);
}

TEST_F(LevelEditorTest, TheFrameDrawsTheStatisticsAndTheCaption) {
    RunLevelEditorFrame(0.01f);
    const std::vector<std::string> empty = frontEnd.drawnTexts;
    EXPECT_EQ(std::count(empty.begin(), empty.end(), "0"), kPowerItemKindCount) << "one count under each item";
    frontEnd.drawnTexts.clear();
    currentLevel->SetCell(21, 81, 203);  // metal: nothing to clear
    RunLevelEditorFrame(0.01f);
    // The item counts, the cells line (but no item lines without breakable cells), the caption
    // and the not-saved line.
    EXPECT_EQ(frontEnd.drawnTexts.size(), empty.size() + 2);

    // With every statistics line, none reaches up to the lower item row (icons about 11 units
    // around y 100): the lines beyond the five item lines stand on the right, over the caption.
    frontEnd.drawnTexts.clear();
    frontEnd.drawnYsFromBottom.clear();
    frontEnd.fontHeight = 15;            // the small font's line on this screen
    currentLevel->SetCell(2, 106, 203);  // a brick to clear
    currentLevel->itemCounts[8] = 3;
    RunLevelEditorFrame(0.01f);
    size_t statistics = 0;
    for (size_t i = 0; i < frontEnd.drawnTexts.size(); ++i) {
        const std::string& text = frontEnd.drawnTexts[i];
        if (text.find_first_not_of("0123456789") == std::string::npos) continue;  // an item's count
        ++statistics;
        SCOPED_TRACE(text);
        EXPECT_LE(frontEnd.drawnYsFromBottom[i] + frontEnd.fontHeight, VirtualToScreenY(100 - 11));
    }
    EXPECT_EQ(statistics, 5u + 3u) << "five item lines, the cells, the caption and the not-saved mark";
}

}  // namespace

namespace {

TEST_F(LevelEditorTest, ARestingPenExplainsTheBrickOrItemUnderIt) {
    frontEnd.stylusX = VirtualToScreenX(80 + 25 * 5);
    frontEnd.stylusY = 480 - VirtualToScreenY(410);
    BitmapFont font;
    test_font::PaintBlockFont(font);
    Image skin;
    skin.Create(30, 30);
    skin.Fill(0x8410);
    ASSERT_TRUE(hintPopups.SetSkin(&font, &skin, &skin, nullptr, nullptr, 40, 480, 4, nullptr));
    windows.clientRect = {0, 0, 640, 480};
    pointerIdleTime = 0.6f;
    RunLevelEditorFrame(0.01f);
    EXPECT_EQ(hintPopups.GetCount(), 1);
    pointerIdleTime = 0.1f;
    RunLevelEditorFrame(0.01f);
    EXPECT_EQ(hintPopups.GetCount(), 0) << "the pen moved: the hint goes";
    hintPopups.Reset();
}

}  // namespace
