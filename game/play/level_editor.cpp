// The level editor's set-up, its level operations, saving, and its frame.
#include "game/play/level_editor.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/text_format.h"
#include "engine/files/file_system.h"
#include "engine/graphics/bitmap_font.h"
#include "engine/graphics/image.h"
#include "engine/system/file_dialog.h"
#include "engine/system/message_box.h"
#include "engine/system/window.h"
#include "engine/ui/language_table.h"
#include "engine/ui/popup_queue.h"
#include "game/base/front_end.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/play/control_actions.h"
#include "game/play/debug_overlay.h"
#include "game/play/game_input.h"
#include "game/play/game_mode.h"
#include "game/play/hints.h"
#include "game/play/level.h"
#include "game/play/level_file_dialog.h"
#include "game/play/level_serialize.h"
#include "game/play/program.h"
#include "game/world/brick.h"
#include "game/world/brick_looks.h"
#include "game/world/game_object.h"
#include "game/world/power_item.h"
#include "game/world/text_names.h"

using namespace EditorLayout;

int32_t selectedLook = -1;
// The starting cursor is a cell centre, column 1 and row 10: 81 + 25 = 106 and 203 + 14 x 10 =
// 343.
int32_t editorCursorX = 106;
int32_t editorCursorY = 343;
int32_t dragStartX = -1;
int32_t dragStartY = -1;
uint8_t gridVisible = 1;
int32_t editedLevelIndex = -1;

namespace {

constexpr const char* kButtonBarImage = "gui\\build buttons.bmp";
constexpr int32_t kItemPaletteLayer = 190;

// An item's centre in the item palette.
int32_t ItemPaletteX(int32_t kind) {
    // Kinds from 15 on start again at the left in the lower row: kind 16 stands at 100 + 32 x (16
    // - 15) = 132.
    return kItemPaletteX + kItemStep * (kind < kItemsPerRow ? kind : kind - kItemsPerRow);
}
int32_t ItemPaletteY(int32_t kind) { return kind < kItemsPerRow ? kUpperItemRowY : kLowerItemRowY; }

}  // namespace

// ---- level operations ------------------------------------------------------------------------------

void MirrorLevel(Level& level, bool leftToRight) {
    // The walk covers the cells as they were before mirroring: the copies it appends are not
    // mirrored again.
    const int32_t count = level.cells.Count();
    for (int32_t i = 0; i < count; ++i) {
        // A copy of the cell, because SetCell may append to the array being walked.
        const LevelCell cell = level.cells[i];
        if (leftToRight) {
            // The outer columns swap, 81 to 556, and so do the two beside the middle, 306 to 331.
            // No column centre lies at 320, so a grid cell never maps onto itself.
            if (cell.x < 320) level.SetCell(cell.look, static_cast<uint16_t>(637 - cell.x), cell.y);
        } else {
            // The same from bottom to top: row 203 goes to 385 and row 287 to 301. Cells of the
            // upper half without a counterpart below stay as they are.
            if (cell.y < 294) level.SetCell(cell.look, cell.x, static_cast<uint16_t>(588 - cell.y));
        }
    }
    level.modified = 1;
}

// Stops at the first match, which is enough because SetCell and Parse keep one cell per position.
// Returning at once also means the walk never continues over the shifted array.
void RemoveBrickAt(Level& level, int32_t x, int32_t y) {
    for (int32_t i = 0; i < level.cells.Count(); ++i) {
        const LevelCell& cell = level.cells[i];
        if (cell.x != x || cell.y != y) continue;
        level.cells.RemoveAt(i);
        level.modified = 1;
        return;
    }
}

// Works from the cells' looks and not from live bricks, so the bricks of the look palette are not
// counted.
int32_t CountBreakableCells(const Level& level) {
    int32_t count = 0;
    for (const LevelCell& cell : level.cells) count += MustBeClearedToWin(GetBrickLookInfo(cell.look).kind) ? 1 : 0;
    return count;
}

LevelSaveResult SaveLevelAs() {
    if (currentLevel == nullptr) return LevelSaveResult::Cancelled;
    if (!sys::CanShowFileDialog()) {
        // Nothing could ask where to save: the author hears why, and the level stays unsaved in
        // the editor (leaving waits too).
        Log("Level not saved: no file dialog program\n");
        TheFrontEnd().TellPlayer(languageTable.GetText(Text::NoFileDialog));
        return LevelSaveResult::Failed;
    }
    const char* chosen = ChooseLevelFile(MainWindow(), false);
    if (chosen == nullptr) return LevelSaveResult::Cancelled;
    const String path(chosen);  // the dialog's text lives only until its next call
    if (FileExists(path.c_str())) {
        // The second button, No, is the default, so confirming without a choice does not replace
        // the file.
        const uint32_t style = msgStyleYesNo | sys::mb::IconQuestion | sys::mb::DefaultButton2;
        if (sys::ShowMessageBox(MainWindow(), languageTable.GetText(Text::ReplaceFile),
                                languageTable.GetText(Text::SaveLevelCaption), style) != sys::Answer::Yes)
            return LevelSaveResult::Cancelled;
    }
    // SerializeLevel gets a bare pointer, so the buffer must be sized from the same level
    // beforehand, with no change to the level in between.
    std::vector<uint8_t> buffer(SerializedLevelSize(*currentLevel));
    const uint32_t size = SerializeLevel(*currentLevel, buffer.data());
    // A size of 0 becomes -1 and takes the failure path below without touching the file; 0 from
    // WriteBuffer is the only result taken as success.
    const int32_t written = size > 0 ? WriteBuffer(buffer.data(), size, path.c_str()) : -1;
    if (written != 0) {
        // The author's work stays in the editor, marked as not saved, and any old file is whole.
        Log("Level not saved to %s (%d)\n", path.c_str(), written);
        sys::ShowMessageBox(MainWindow(), languageTable.GetText(Text::SaveFailed),
                            languageTable.GetText(Text::SaveLevelCaption), msgStyleWarning);
        return LevelSaveResult::Failed;
    }
    // Cleared only once the file is written, since this flag marks work that is not yet saved.
    currentLevel->modified = 0;
    return LevelSaveResult::Saved;
}

// Taking the minimum and maximum lets a drag run in any direction: from (156, 231) to (106, 259)
// it gives left 106, bottom 231, right 156, top 259. The result means something only while a drag
// runs, as the start is -1 otherwise.
DraggedCells GetDraggedCells() {
    return {std::min(dragStartX, editorCursorX), std::min(dragStartY, editorCursorY),
            std::max(dragStartX, editorCursorX), std::max(dragStartY, editorCursorY)};
}

// ---- entering ----------------------------------------------------------------------------------------

namespace {

// Palette entries are ordinary objects in the object list, so DrawFieldAndObjects draws them and
// ShowEditorHints finds them with no code of their own. Look 23 falls in column 3 of row 1, at x =
// 80 + 75 = 155 and y = 410 + 14 = 424.
void CreatePalettes() {
    for (int32_t look = 0; look < static_cast<int32_t>(kBrickLookCount); ++look) {
        CreateBrick(static_cast<BrickLook>(look), VirtualToScreenX(kLookPaletteX + kCellWidth * (look % kLooksPerRow)),
                    VirtualToScreenY(kLookPaletteY + kCellHeight * (look / kLooksPerRow)), -1);
    }
    for (int32_t kind = 0; kind < kPowerItemKindCount; ++kind) {
        AnimatedObject* item = new (std::nothrow) AnimatedObject;
        if (item == nullptr) return;
        // ShowEditorHints chooses the hint by type and kind, so both must be set here.
        item->type = static_cast<uint32_t>(ObjectType::PowerItem);
        item->kind = static_cast<uint32_t>(kind);
        item->layer = kItemPaletteLayer;
        SetPowerItemLook(item, static_cast<PowerItemKind>(kind), 4);
        item->x = item->prevX = static_cast<float>(VirtualToScreenX(ItemPaletteX(kind)));
        item->y = item->prevY = static_cast<float>(VirtualToScreenY(ItemPaletteY(kind)));
        objectList.Insert(item);
    }
}

}  // namespace

void EnterLevelEditor() {
    gameMode = GameMode::LevelEditor;
    // Must come before the level and the palettes are created, as they go into the same object
    // list.
    ClearGameObjects();
    Level* level = new (std::nothrow) Level;
    if (level != nullptr) {
        // Level::Draw draws the cells through the prototypes, so they need their looks before the
        // first frame.
        level->InitPrototypes();
        level->modified = 0;  // an empty level holds nothing to lose
        objectList.Insert(level);
    }
    // Null when the allocation failed. The editor then still opens with its palettes, and the
    // frame, the item counts and saving each test for it.
    currentLevel = level;
    CreatePalettes();
    editedLevelIndex = -1;
    dragStartX = dragStartY = -1;
}

// ---- the frame -----------------------------------------------------------------------------------------

namespace {

// A drag lays bricks only with a look selected, button 2 up and the Action key not held.
// DrawSelection colours the drag frame by this answer.
bool DragWillPlace() {
    return selectedLook >= 0 && pointerButtons[2] == 0 && !IsKeyHeld(GetActionKey(ControlAction::Action));
}

void DrawFieldAndObjects() {
    backBuffer.Fill(0x0008);
    Image* buttons = nullptr;
    if (GetImage(kButtonBarImage, &buttons) && buttons != nullptr)
        backBuffer.Blit(*buttons, VirtualToScreenX(kButtonBarX), VirtualToScreenY(kButtonBarY));
    // The right and top edges take the plain scale: they meet the grid lines only when the layout
    // fills the screen.
    backBuffer.FillRect(VirtualToScreenX(kGridLeft), screenHeight - ScaleToScreenY(kGridTop),
                        ScaleToScreenX(kGridRight), screenHeight - VirtualToScreenY(kGridBottom), 0, 255);
    GameObject* object = objectList.First();
    while (object != nullptr) {
        // Read before the object may be deleted, because its next pointer goes with it.
        GameObject* following = object->next;
        if (object->dead) objectList.Delete(object);
        else object->Draw(255);
        object = following;
    }
}

void DrawGrid() {
    if (!gridVisible) return;
    // Both loops include the far edge, which they meet exactly: 500 / 25 gives 20 columns and 21
    // lines, 196 / 14 gives 14 rows and 15 lines.
    for (int32_t x = kGridLeft; x <= kGridRight; x += kCellWidth) DrawVirtualLine(x, kGridBottom, x, kGridTop, 0xC618);
    for (int32_t y = kGridBottom; y <= kGridTop; y += kCellHeight) DrawVirtualLine(kGridLeft, y, kGridRight, y, 0xC618);
    // Leaves out one column at each side, one row at the bottom and three at the top: 69 + 25, 196
    // + 14, 569 - 25 and 392 - 42.
    DrawVirtualRect(94, 210, 544, 350, 0xFFE0);
    // The two middle lines, (69 + 569) / 2 = 319 and (196 + 392) / 2 = 294, part the halves that
    // MirrorLevel copies between.
    DrawVirtualLine(319, kGridBottom, 319, kGridTop, 0x07FF);
    DrawVirtualLine(kGridLeft, 294, kGridRight, 294, 0x07FF);
}

void DrawSelection() {
    if (selectedLook >= 0) {
        const int32_t cx = VirtualToScreenX(kLookPaletteX + kCellWidth * (selectedLook % kLooksPerRow));
        const int32_t cy = screenHeight - VirtualToScreenY(kLookPaletteY + kCellHeight * (selectedLook / kLooksPerRow));
        const int32_t hw = ScaleToScreenX(12), hh = ScaleToScreenY(7);
        backBuffer.FrameRect(cx - hw - 1, cy - hh - 1, cx + hw + 1, cy + hh + 1, 0xFFFF, 255);
        backBuffer.FrameRect(cx - hw - 2, cy - hh - 2, cx + hw + 2, cy + hh + 2, 0x0000, 255);
    }
    // Cell centres begin at x = 81, so a positive start means that a drag is running.
    if (dragStartX > 0) {
        // Around the cells from the drag's start to the cursor.
        const DraggedCells cells = GetDraggedCells();
        // 12 to the left and 13 to the right make up the cell width of 25, so a single cell at
        // (81, 203) is framed from 69 to 94 and from 196 to 210, right on the grid lines.
        DrawVirtualRect(cells.left - 12, cells.bottom - 7, cells.right + 13, cells.top + 7,
                        DragWillPlace() ? 0x07E0 : 0xF800);
    }
}

void DrawItemCounts() {
    if (currentLevel == nullptr) return;
    char text[16];
    for (int32_t kind = 0; kind < kPowerItemKindCount; ++kind) {
        // Shown as signed, the way BuildBricks and CountItems read it: a byte of 255 appears as
        // -1.
        std::snprintf(text, sizeof text, "%d", static_cast<int8_t>(currentLevel->itemCounts[kind]));
        DrawTextFromBottom(GameFont::Text, text, VirtualToScreenX(ItemPaletteX(kind)),
                           VirtualToScreenY(ItemPaletteY(kind)), kTextCentre);
    }
}

// The statistics and the caption, from the bottom up. Below the lower item row there is room for
// five lines only: in one column from the left they reached its first icons. The five item lines
// stand there; the brick counts, the package level and the unsaved mark stand on the right, over
// the caption.
void DrawStatistics(const Level& level) {
    const int32_t left = VirtualToScreenX(10);
    const int32_t right = screenWidth - ScaleToScreenX(10);
    const int32_t h = GetFontHeight(GameFont::Small);
    int32_t leftY = VirtualToScreenY(5);
    int32_t rightY = VirtualToScreenY(5);
    // Each call moves rightY up by one line, so the order of the calls is the order from the
    // bottom, and a line that is left out leaves no gap.
    auto rightLine = [&](const char* line) {
        DrawTextFromBottom(GameFont::Small, line, right, rightY, 2);
        rightY += h;
    };
    rightLine(languageTable.GetText(Text::EditorCaption));
    if (level.modified) rightLine(languageTable.GetText(Text::NotSaved));
    char text[256];
    const int32_t cells = level.cells.Count();
    const int32_t breakable = CountBreakableCells(level);
    // Guards the division as well: an empty level has no share to show. With 40 cells, 30 of them
    // breakable, the share is 75.0.
    if (cells > 0) {
        FormatText(text, languageTable.GetText(Text::EditorLevelStats), cells, breakable,
                   static_cast<double>(breakable) / cells * 100.0);
        rightLine(text);
    }
    if (editedLevelIndex > 0 && editedLevelIndex < gameState.levelNames.Count()) {
        std::snprintf(text, sizeof text, "%d/%d %s", editedLevelIndex + 1, gameState.levelNames.Count(),
                      gameState.levelNames[editedLevelIndex].c_str());
        rightLine(text);
    }
    if (breakable > 0) {
        // The order must match the five consecutive texts that start at EditorItemStats, because
        // index i picks both the count and its text.
        const int32_t counts[5] = {level.CountItems(0, kPowerItemKindCount - 1), level.CountItems(4, 5),
                                   level.CountItems(12, 14), level.CountItems(15, 17), level.CountItems(18, 20)};
        for (int i = 0; i < 5; ++i) {
            FormatText(text, languageTable.GetText(Text::EditorItemStats + i), counts[i],
                       static_cast<double>(counts[i]) / breakable * 100.0);
            DrawTextFromBottom(GameFont::Small, text, left, leftY, 0);
            leftY += h;
        }
    }
}

void ShowEditorHints() {
    // Moving the pointer resets the help: until it has rested for half a second, popups on show
    // are removed.
    if (pointerIdleTime < 0.5f) {
        if (hintPopups.GetCount() > 0) hintPopups.Clear();
        return;
    }
    // The popup count keeps a hint from being queued again on each frame while the pointer rests.
    if (pointerIdleTime <= 0.5f || hintPopups.GetCount() > 0 || !IsCursorInWindow()) return;
    if (sys::Windows().GetActiveWindow() != MainWindow()) return;
    for (GameObject* object = objectList.First(); object != nullptr; object = object->next) {
        if (!IsObjectAtStylus(object)) continue;
        if (object->type == static_cast<uint32_t>(ObjectType::Brick))
            ShowHintAtObject(HintCategory::Brick, static_cast<int>(object->kind), *object, false);
        else if (object->type == static_cast<uint32_t>(ObjectType::PowerItem))
            ShowHintAtObject(HintCategory::PowerItem, static_cast<int>(object->kind), *object, false);
    }
}

}  // namespace

// The order is the stacking order: the field fill covers the previous frame, the grid and the
// selection go over the objects, and the counts go over the item icons.
void RunLevelEditorFrame(float /*dt*/) {
    DrawFieldAndObjects();
    DrawGrid();
    DrawSelection();
    DrawItemCounts();
    char text[64];
    if (gameState.debugOverlay) {
        std::snprintf(text, sizeof text, "brick %d  x %d  y %d", selectedLook, editorCursorX, editorCursorY);
        DrawTextFromBottom(GameFont::Small, text, VirtualToScreenX(20), VirtualToScreenY(460), kTextCentre);
    }
    if (currentLevel != nullptr) {
        DrawStatistics(*currentLevel);
    } else {
        // Without a level the caption still appears, at the place where DrawStatistics puts its
        // first right-hand line.
        DrawTextFromBottom(GameFont::Small, languageTable.GetText(Text::EditorCaption),
                           screenWidth - ScaleToScreenX(10), VirtualToScreenY(5), 2);
    }
    ShowEditorHints();
}
