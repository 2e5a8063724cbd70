#pragma once

// The game explains itself in speech balloons: one-time hints the first time something happens
// (a brick kind, a power item, an event), the two level-start questions with the first-play tour,
// and the pointed help of the pause menu. Which one-time hints a player has seen is kept in the
// current saved game's 256 hint bytes, so every player sees each one once. The level intro (the
// paddle building itself and play starting by itself) runs here too, in the same frame step as the
// level-start questions.

#include <cstdint>

#include "engine/core/string.h"

class GameObject;

// Each category owns a run of the hint bytes: General 0..31 from byte 0, Brick 0..63 (by BrickKind)
// from 32, Event 0..31 from 96, PowerItem 0..31 (by PowerItemKind) from 128.
enum class HintCategory : int32_t {
    General = 0,
    Brick = 1,
    Event = 2,
    PowerItem = 3,
};

// General flags that are answers rather than hints.
inline constexpr int kHintNoTourQuestion = 8;    // question 416 is not asked again
inline constexpr int kHintNoHintsQuestion = 10;  // question 417 is not asked again
inline constexpr int kHintNoMoreHints = 11;      // no one-time hint at all any more

// The ids of the two level-start questions in `popups`.
inline constexpr uint32_t kTourQuestionPopupId = 2;
inline constexpr uint32_t kHintsQuestionPopupId = 3;

// The level-start state besides introEnded and playStarted; Level::BuildBricks clears it.
extern float levelStartHintTimer;     // seconds since play started
extern uint8_t levelStartHintsShown;  // the questions of this level were handled

// Shows the hint at (x, y) (screen pixels from the top left; -1, -1 centres it). A one-time hint
// goes to `popups`, which holds play until it is tapped away, and is then marked in the saved game
// (and the game saved); any other hint goes to `hintPopups`. False when nothing was shown: not a
// hint, the hints option off or the hint already seen (for one-time hints only).
bool ShowHint(HintCategory category, int index, int32_t x, int32_t y, bool once);
// ShowHint pointing at the object.
void ShowHintAtObject(HintCategory category, int index, const GameObject& object, bool once);
// The paddle's hint: how to steer, launch and pause.
String BuildHintText();
// The one-time hint of every brick kind on the field, at the first brick of each.
void ShowBrickHints();
// Whether the flag of the hint is set in the current saved game (false outside the ranges).
bool IsHintShown(HintCategory category, int index);
// A level has ended (won, lost or left), or the run does: the one-time hints still waiting in
// `popups` are taken back, and all but one already open on the screen count as unseen again, so
// that they come the next time instead of standing over the results or pointing at bricks that are
// gone. From then until the next level starts, no one-time hint is queued (LevelHasEnded).
void WithdrawWaitingHints();
// Clears every hint byte of the current saved game and saves it, so the tour, the questions and
// the hints come again.
void ResetHints();

// Every playing frame: the end of the level intro (the paddle assembles itself), the start of
// play without the action key, and a second later the level-start questions.
void UpdateLevelIntro(float dt);
// Every playing frame: acts on the answers to the level-start questions.
void RunFirstPlayHelp();
// Every playing frame: in the pause menu, explains whatever the resting pointer lies on.
void ShowPointedHelp();
