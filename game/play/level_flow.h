#pragma once

#include <cstdint>

class PackageProgress;

// The life of one level around play itself: the difficulty values, loading and entering the
// package's current level, the won and lost screens, the steps to the next level, the end of a
// package and leaving the game for the title menu.

// A level index that the next InitGameLevel makes current (the console's "goto"); -1 for none.
extern int32_t levelOverride;
// 0 idle, 1 show the next-level text, 2 set up the next level.
extern uint32_t levelTransitionState;
// The next level set up starts at once, without its intro (the retry key).
extern uint8_t startNextLevelAtOnce;

// The difficulty of the current saved game (clamped into 0..3) sets the ball cost, ball speed,
// tank refill, item fall and saucer speeds; the level's end state is cleared.
void ApplyDifficulty();
// The console's pending "goto" becomes the current package's level index (a number that names no
// level of the package is dropped). Set-up takes it before it picks the level's background, so
// that the background is the one of the level that InitGameLevel then loads.
void TakeLevelOverride();
// The index of the level that set-up builds and InitGameLevel loads: the chosen level of a replay,
// else the current package's level index (0 without a package).
int32_t LevelIndexToPlay();
// Loads and enters the current level. False after a failure, when the game has already left for
// the title menu. The caller times it and logs "INIT GAME LEVEL in %f seconds.".
bool InitGameLevel();
// Every playing frame: the won and lost detection and their screens, the level intro's title.
void UpdateLevelEnd(float dt, int32_t bricksLeft);
// The action key at a won level: the next level, the package's end, or the menu.
void ContinueAfterLevelComplete();
// First step of every playing frame; false ends that frame (the next-level text frame, or a
// next level that could not be set up, after which the game has left for the menu).
bool UpdateLevelTransition();
// The last level of the package was won: the ending follows.
void FinishPackage();
// Leaves the game for the title menu.
void ExitToMenu();
// The menu commands' way out of a game; over the level editor's changed level only once the
// author let it go (ConfirmLeavingLevelEditor).
void ExitGameToMenu();

// Grows the package's records so that index has one, the new ones zeroed. False for a negative
// index or when memory runs out.
bool EnsureLevelRecord(PackageProgress* progress, int32_t index);
// The XP counters, skills and rank carried from one level to the next: into the game state from
// the package progress, and back.
void RestoreCarriedXp(const PackageProgress& progress);
void StoreCarriedXp(PackageProgress* progress);
