// The stylus in the level editor: the cursor cell, drags that lay or remove bricks, the palettes
// and the button bar.
#include "engine/system/message_box.h"
#include "engine/ui/language_table.h"
#include "game/base/front_end.h"
#include "game/base/virtual_screen.h"
#include "game/play/control_actions.h"
#include "game/play/game_input.h"
#include "game/play/game_mode.h"
#include "game/play/level.h"
#include "game/play/level_editor.h"
#include "game/play/level_file_dialog.h"
#include "game/play/level_flow.h"
#include "game/play/program.h"
#include "game/world/text_names.h"

using namespace EditorLayout;

namespace {

constexpr int32_t kLeftDown = 0, kLeftUp = 1, kRightDown = 4, kRightUp = 5;

enum EditorButton : int32_t {
    kLoad = 0,
    kSave = 1,
    kMirrorBottomToTop = 2,
    kMirrorLeftToRight = 3,
    kGrid = 4,
    kLeave = 5
};

bool InGrid(int32_t vx, int32_t vy) { return vx > kGridLeft && vx < kGridRight && vy > kGridBottom && vy < kGridTop; }
// The look palette's corner: half a cell left of and below look 0's centre.
constexpr int32_t kLooksLeft = kLookPaletteX - kCellWidth / 2, kLooksBottom = kLookPaletteY - kCellHeight / 2;
bool InLookPalette(int32_t vx, int32_t vy) {
    return vx > kLooksLeft && vx < kLooksLeft + kLooksPerRow * kCellWidth && vy > kLooksBottom && vy < 459;
}
// The item palette's corner: half a step left of and below the lower row's first centre.
constexpr int32_t kItemsLeft = kItemPaletteX - kItemStep / 2, kItemsBottom = kLowerItemRowY - kItemStep / 2;
bool InItemPalette(int32_t vx, int32_t vy) {
    return vy > kItemsBottom && vy < kUpperItemRowY + kItemStep / 2 && vx > kItemsLeft && vx < 576;
}

// The item under the pointer, -1 past the end of the lower row.
int32_t ItemAt(int32_t vx, int32_t vy) {
    const int32_t item = (vx - kItemsLeft) / kItemStep + (vy < kLowerItemRowY + kItemStep / 2 ? kItemsPerRow : 0);
    return item < kPowerItemKindCount ? item : -1;
}

bool PrimaryKeyHeld() { return IsKeyHeld(GetActionKey(ControlAction::Action)); }

// Calls visit(x, y) for every cell centre of the rectangle between the drag's start and the cursor.
template <typename Visit>
void ForEachDraggedCell(Visit visit) {
    const DraggedCells cells = GetDraggedCells();
    for (int32_t y = cells.bottom; y <= cells.top; y += kCellHeight) {
        for (int32_t x = cells.left; x <= cells.right; x += kCellWidth) visit(x, y);
    }
}

bool AskYesNo(int text, int caption, uint32_t extraStyle) {
    return sys::ShowMessageBox(MainWindow(), languageTable.GetText(text), languageTable.GetText(caption),
                               msgStyleYesNo | sys::mb::IconQuestion | extraStyle) == sys::Answer::Yes;
}

void LoadFromDialog() {
    if (currentLevel->modified && !AskYesNo(Text::LoadQuestion, Text::LoadCaption, sys::mb::DefaultButton2)) return;
    const char* path = ChooseLevelFile(MainWindow(), true);
    if (path == nullptr) return;
    // A file that cannot be read leaves the level as it was, unsaved changes and all.
    if (LoadLevelFile(path, true)) currentLevel->modified = 0;
}

}  // namespace

bool ConfirmLeavingLevelEditor() {
    if (gameMode != GameMode::LevelEditor || currentLevel == nullptr || !currentLevel->modified) return true;
    // Only an explicit No throws the level away. The question has a Cancel, which Escape and a
    // box closed without a button answer too: an author who only wanted the box gone keeps the
    // work. After Yes the level goes only once it is written; a dialog cancelled, a file not to be
    // replaced or a failed write (the author has been told) keep it.
    const sys::Answer answer =
        sys::ShowMessageBox(MainWindow(), languageTable.GetText(Text::LeaveQuestion),
                            languageTable.GetText(Text::LeaveCaption), msgStyleYesNoCancel | sys::mb::IconQuestion);
    switch (answer) {
        case sys::Answer::No: return true;
        case sys::Answer::Yes: return SaveLevelAs() == LevelSaveResult::Saved;
        default: return false;
    }
}

void LeaveLevelEditor() {
    if (ConfirmLeavingLevelEditor()) ExitToMenu();
}

namespace {

void PressButton(int32_t button) {
    PlayMenuSound(1);
    switch (button) {
        case kLoad: LoadFromDialog(); break;
        case kSave: SaveLevelAs(); break;
        case kMirrorBottomToTop: MirrorLevel(*currentLevel, false); break;
        case kMirrorLeftToRight: MirrorLevel(*currentLevel, true); break;
        case kGrid: gridVisible = gridVisible ? 0 : 1; break;
        case kLeave: LeaveLevelEditor(); break;
        default: break;
    }
}

void ChangeItemCount(int32_t item, int32_t change) {
    if (item < 0) return;
    int8_t& count = reinterpret_cast<int8_t&>(currentLevel->itemCounts[item]);
    if (change < 0 && count > 0) {
        --count;
        currentLevel->modified = 1;
    } else if (change > 0 && count < kEditorItemCountLimit) {
        ++count;
        currentLevel->modified = 1;
    }
}

void OnLeftUp(const GamePointerEvent& event, int32_t vx, int32_t vy) {
    if (InLookPalette(vx, vy)) {
        PlayMenuSound(1);
        selectedLook = ((vy - kLooksBottom) / kCellHeight) * kLooksPerRow + (vx - kLooksLeft) / kCellWidth;
    } else if (InGrid(vx, vy) && dragStartX > 0) {
        const bool place = selectedLook >= 0 && !PrimaryKeyHeld();
        ForEachDraggedCell([&](int32_t x, int32_t y) {
            if (place)
                currentLevel->SetCell(static_cast<uint16_t>(selectedLook), static_cast<uint16_t>(x),
                                      static_cast<uint16_t>(y));
            else RemoveBrickAt(*currentLevel, x, y);
        });
    } else if (event.y >= VirtualToScreenY(kButtonBarY) && event.y <= VirtualToScreenY(kButtonBarY + 18) &&
               vx > kButtonBarX && vx < 378) {
        PressButton((vx - (kButtonBarX - 1)) / 20);
    } else if (InItemPalette(vx, vy)) {
        ChangeItemCount(ItemAt(vx, vy), PrimaryKeyHeld() ? -1 : 1);
    }
}

void OnRightUp(int32_t vx, int32_t vy) {
    if (InGrid(vx, vy) && dragStartX > 0) {
        ForEachDraggedCell([&](int32_t x, int32_t y) { RemoveBrickAt(*currentLevel, x, y); });
    } else if (InItemPalette(vx, vy)) {
        ChangeItemCount(ItemAt(vx, vy), -1);
    }
}

}  // namespace

void EndEditorDrag() { dragStartX = dragStartY = -1; }

bool HandleEditorStylus(const GamePointerEvent& event) {
    if (currentLevel == nullptr) return false;
    const int32_t vx = ScreenToVirtualX(event.x);
    const int32_t vy = ScreenToVirtualY(screenHeight - event.y);
    const int32_t kind = event.kind;
    if (InGrid(vx, vy)) {
        // The cursor keeps the centre of the cell under the pointer.
        editorCursorX = kGridLeft + kCellWidth / 2 + kCellWidth * ((vx - kGridLeft) / kCellWidth);
        editorCursorY = kGridBottom + kCellHeight / 2 + kCellHeight * ((vy - kGridBottom) / kCellHeight);
    }
    if ((kind == kLeftDown || kind == kRightDown) && InGrid(vx, vy)) {
        dragStartX = editorCursorX;
        dragStartY = editorCursorY;
    }
    if (kind == kLeftDown || kind == kLeftUp) pointerButtons[0] = kind == kLeftDown ? 1 : 0;
    if (kind == kRightDown || kind == kRightUp) pointerButtons[2] = kind == kRightDown ? 1 : 0;
    if (kind == kLeftUp) OnLeftUp(event, vx, vy);
    else if (kind == kRightUp) OnRightUp(vx, vy);
    if (kind == kLeftUp || kind == kRightUp) EndEditorDrag();
    return true;
}
