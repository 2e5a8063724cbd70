#pragma once

// What a failed save of the player's data tells the player. Each failure is logged; the player is
// told once per failing file (through the front end's TellPlayer), and again only after a save of
// that file has succeeded and then failed anew: a full disk must not bring up a box per hint.

// Notes the outcome of a save of `file` (a name that stays the same for the same file); on a
// failure logs "text (file)" and tells the player `text` unless already told. Returns saved.
bool NoteSaveOutcome(const char* file, bool saved, const char* text);

// Whether the player has been told of a failure of `file` that no later save has mended.
bool IsSaveFailing(const char* file);

// Forgets every failure (tests start afresh with it).
void ForgetSaveFailures();
