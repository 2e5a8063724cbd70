#pragma once

#include "engine/core/array.h"
#include "engine/core/result.h"
#include "engine/core/string.h"
#include "game/base/saved_game.h"

// The files of saved games, the one place that knows where they live and what they are called,
// and the upkeep around saving them. Each call takes the saved game or the name it works on; the
// game's own copies (current_saved_game.h) pass the current one, and the GAMES screen's choices
// (app/saved_games.h) decide which game is current.

// The extension of a saved game's file, after its name.
inline constexpr const char* kSavedGameExtension = ".savedgame";

// The save folder + name + ".savedgame". False with out empty when name is not a plain name (a
// name read from the settings or typed by a player is never used as a path), or when there is no
// save folder or no memory for the path.
bool GetSavedGamePath(String* out, const String& name);

// The names of the saved games in the save folder, in byte order; out is emptied first.
void ListSavedGameNames(Array<String>* out);
// Reads the saved game called name into game (LoadSavedGame of saved_game.h): the version read, or
// a value below 0 when the name is no plain name or the file cannot be read.
int32_t LoadSavedGameFile(SavedGame* game, const String& name);
// Why LoadSavedGameFile could not load a saved game.
enum class SavedGameLoadFault {
    Missing,     // nothing has the file's name: there is no game to lose
    Damaged,     // the file was read but cannot be a saved game: cut short, corrupt (bytes left over after
                 // its last field included), empty or too large
    Unreadable,  // something is there that cannot be opened (no regular file, a link to nothing, no
                 // access), or reading it failed (an I/O error, no memory): it may read another time
};
// What made LoadSavedGameFile of name give result (a value below 0).
SavedGameLoadFault ExplainSavedGameLoadFailure(const String& name, int32_t result);
// Whether anything in the save folder has the file name of a saved game called name; also when the
// name could be a file's but its path could not be made for want of memory. With no save folder at
// all nothing is taken: no file can be there.
bool IsSavedGameFileTaken(const String& name);
// Moves the file of an obsolete saved game into the obsolete folder, under a name free there.
void MoveObsoleteSavedGameAside(const String& name);
// Moves the file of a damaged saved game, as it is, into the obsolete folder as "<name> damaged"
// (numbered when taken; nothing there is ever replaced); false when it stays where it was. Logged
// either way.
bool MoveDamagedSavedGameAside(const String& name);
// Where KeepDamagedSavedGameCopy kept its copy.
enum class DamagedCopyPlace {
    Nowhere,
    ObsoleteFolder,  // "<name> damaged.savedgame" in the obsolete folder
    SaveFolder,      // "<name> damaged.savedgame.kept" in the save folder, where the obsolete folder took nothing
};
// Copies the file of the saved game called name, as it is, as a new file into the obsolete folder
// or, where that folder cannot take it (a file in its place, not ours to write, a full disk), into
// the save folder itself under a name that is no saved game, no temporary of the files service and
// no name that another search hands out. Either name is numbered when taken: nothing is ever
// replaced. keptAs (may be null) gets the copy's file name, empty when it was kept nowhere. Logged
// either way.
DamagedCopyPlace KeepDamagedSavedGameCopy(const String& name, String* keptAs);
// Tests only: called between finding a free name for a damaged game and taking it (the moves'
// MoveWithoutReplacing, KeepDamagedSavedGameCopy's writes), where another program may take the name;
// null for none.
void SetObsoleteNameRaceHookForTests(void (*hook)(const char* path));
// Renames the file of a saved game, never over another file: kInvalidArgument when either name is
// no plain name, kFail (logged) when the file could not be moved.
Result RenameSavedGameFile(const String& from, const String& to);
// Deletes the file of the saved game called name; false (logged) when it could not be deleted.
bool DeleteSavedGameFile(const String& name);

// Fills in the level checksums the game's records still lack, from the package files.
void UpdateLevelChecksums(SavedGame* game);

// UpdateLevelChecksums, then the game is written whole beside the old file and renamed over it; a
// failure is logged and returned, and the old file stays as it was. Every save of a saved game comes
// here: a game that must leave its file as found (SavedGame::MustLeaveFoundFile) is refused with
// kFail, logged, and nothing is written.
Result SaveSavedGame(SavedGame* game, const String& name);

// Appends a fresh entry for the package when its level list can be read. No check for a duplicate.
bool AddPackage(SavedGame* game, const char* package);
// A game without "Demo" gets it back first: an entry called so in another letter case gets the exact
// name, else a fresh Demo goes in the first place and, when the current package then cannot be read,
// becomes current. Either is noted in game->repairs for the load to tell. Then AddPackage for every
// name of packageNames that has no entry yet (SavedGame::FindEntry); packages that cannot be read are
// skipped, logged, and told to the player once a run each. False only without a game.
bool EnsureAllPackages(SavedGame* game, const Array<String>& packageNames);
// After EnsureAllPackages on a game just loaded: a current package index that names no entry (no
// checksum covers it), and a current entry that failed its checksum and whose package cannot be read
// (its name was damaged), give way to Demo (the first entry when there is no Demo), noted in
// game->repairs. A game without entries is left alone.
void MendCurrentPackage(SavedGame* game);
// Reads the current entry's level list into levelNames and refreshes its count and checksum; false
// when there is no current entry (an index outside the entries included) or its list is unreadable.
bool RefreshPackageInfo(SavedGame* game, Array<String>* levelNames);
// The current entry is "Main" or "Demo"; false when there is no current entry.
bool IsPackageBuiltIn(SavedGame* game);
