#pragma once

#include <cstdint>

class Level;
struct GamePointerEvent;

// The level editor: bricks laid on a grid of 20 by 14 cells, the item counts the level hands out,
// mirroring, loading and saving level files, and the level's statistics as it grows. It runs in
// GameMode::LevelEditor through the game frame; the level being edited is currentLevel.
//
// Layout in the 640 by 480 layout, y measured up from the bottom: the grid spans x 69..569 and
// y 196..392 (a cell is kept by its centre, x = 81 + 25 column, y = 203 + 14 row); the look palette
// has its centres at x = 80 + 25 (look mod 20), y = 410 + 14 (look div 20); the item palette at
// x = 100 + 32 i, y 140 for kinds 0..14 and y 100 for 15..25; the button bar (load, save, mirror
// bottom to top, mirror left to right, grid, leave) has its top left at (260, 430) from the top.

// The layout above by name, in virtual units (y up from the bottom unless it says otherwise).
namespace EditorLayout {
inline constexpr int32_t kCellWidth = 25;  // a grid cell, also the look palette's step
inline constexpr int32_t kCellHeight = 14;
inline constexpr int32_t kGridLeft = 69;
inline constexpr int32_t kGridRight = 569;
inline constexpr int32_t kGridBottom = 196;
inline constexpr int32_t kGridTop = 392;
inline constexpr int32_t kLooksPerRow = 20;
inline constexpr int32_t kLookPaletteX = 80;  // the centre of look 0
inline constexpr int32_t kLookPaletteY = 410;
inline constexpr int32_t kItemsPerRow = 15;
inline constexpr int32_t kItemStep = 32;
inline constexpr int32_t kItemPaletteX = 100;  // the centre of the first item of a row
inline constexpr int32_t kUpperItemRowY = 140;
inline constexpr int32_t kLowerItemRowY = 100;
inline constexpr int32_t kButtonBarX = 260;  // its top left, y from the top
inline constexpr int32_t kButtonBarY = 430;
}  // namespace EditorLayout

inline constexpr int32_t kEditorItemCountLimit = 127;  // an item count is a signed byte in the file

// ---- the editor's state ----
extern int32_t selectedLook;   // the palette look that the left button lays, -1 none
extern int32_t editorCursorX;  // centre of the cell under the stylus
extern int32_t editorCursorY;
extern int32_t dragStartX;  // the cell where a drag began, -1 when none
extern int32_t dragStartY;
extern uint8_t gridVisible;       // the grid lines are drawn
extern int32_t editedLevelIndex;  // the package level being edited, -1 none

// The cell centres at the corners of a running drag's rectangle, lowest first.
struct DraggedCells {
    int32_t left, bottom, right, top;
};
DraggedCells GetDraggedCells();

// Clears the field and opens an empty level with its palettes.
void EnterLevelEditor();
// The editor's frame: the field, the grid, the palettes, the statistics and the pointed help.
void RunLevelEditorFrame(float dt);
// The editor's share of the stylus; true when the event was used.
bool HandleEditorStylus(const GamePointerEvent& event);
// Before the editor's level goes: a changed level asks whether to save it first (Yes, No or
// Cancel). True when it may go: unchanged, saved after Yes, or given up on an explicit No. Cancel
// (also Escape or a closed box) keeps it, and so does a Yes whose save did not happen (dialog
// cancelled, replacing refused, write failed). Outside the editor nothing is asked.
bool ConfirmLeavingLevelEditor();
// The leave button (and the back key): the question above, then the title menu.
void LeaveLevelEditor();
// Every button release ends a drag, also one that began before a mode change.
void EndEditorDrag();

// Copies every cell of one half onto the other: left to right, a cell with x < 320 also goes to
// 637 - x; bottom to top, a cell with y < 294 also goes to 588 - y. A cell already there takes the
// look. Marks the level as changed.
void MirrorLevel(Level& level, bool leftToRight);
// Removes the cell at exactly (x, y) and marks the level as changed; without one nothing changes.
void RemoveBrickAt(Level& level, int32_t x, int32_t y);
// The cells whose look must be cleared for the level to be won (the rule of CountBricksToClear).
int32_t CountBreakableCells(const Level& level);
// The save dialog, the question before replacing a file, then the level written whole. Saved
// clears the modified flag. Cancelled: no name chosen, or the replacement refused. Failed: the
// write failed; the author has been told, the flag stays and any old file is left as it was.
enum class LevelSaveResult { Saved, Cancelled, Failed };
LevelSaveResult SaveLevelAs();
