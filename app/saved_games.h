#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/string.h"

// The choices around saved games: which game is current (loading with its fallbacks, creating,
// renaming, deleting) and the level packages a game holds. The files themselves are
// game/play/saved_game_store.h's. The GAMES screen drives these; start-up lists the games and
// loads the last player's.

// Lists the saved games and the user packages ("Main" and "Demo" left out). A saved game of a format
// older than version 3, or one with an empty name, is moved aside into the obsolete folder and
// leaves the list; files that cannot be read stay listed.
void RescanSavedGames();
// Makes the named saved game current. An empty or null name means the first listed game, or a new
// one when none is listed. A game that cannot be loaded gives way to the first listed one, once;
// after that a new game is made. A file that cannot be loaded is told to the player with the game
// played instead: a damaged one is moved into the obsolete folder and leaves the list, one that
// cannot be opened or read stays where it is (and listed). A name that memory cannot copy is a game
// that cannot be read. name may be a listed name's text or the current name's: it is copied first.
bool LoadSavedGame(const char* name);
// A new saved game named after the owner, holding "Demo" and the user packages, saved at once. The
// new game is built apart and only replaces the current one when every step has succeeded (false
// when one fails, also when no memory is left for its name).
// saveCurrentFirst: the current game is written before.
bool CreateSavedGame(bool saveCurrentFirst);

// Player names are made of the letters a-z and A-Z, digits and blanks.
bool IsPlayerNameCharacter(int32_t c);
// The device owner's name with everything but letters, digits and blanks dropped, or "Player".
void GetOwnerName(String* out);
// The owner's name, with a number from 2 upwards appended while that name is taken.
void MakeUniqueSavedGameName(String* out);

// True at once when the name is the current one. False when another saved game has it, when it
// cannot be a file name, or when the file cannot be moved (then nothing changes). The file is never
// moved over another.
bool RenameCurrentSavedGame(const String& newName);
// Refused while fewer than two games are listed. Deletes the current game's file and loads the first
// remaining game.
bool DeleteCurrentSavedGame();
// Drops the current package from the saved game; refused for the first entry and the built-in
// packages.
bool RemoveCurrentPackageProgress();

// Saves the current game when there is one (a name and a current package): before switching to
// another game, on leaving the GAMES screen and at exit. The save's own failure is logged.
void SaveCurrentGameIfAny();

// The current package's level index (the next level to play), 0 without a current package.
int32_t CurrentPackageLevelIndex();
