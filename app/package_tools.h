#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/string.h"

class BitmapFont;
class Level;

// The level authors' command-line tools. "-shot NAME" draws every level of the package NAME into
// one sheet of thumbnails, "<save folder>NAME levels.jpg"; "-sequence NAME" writes a table of
// statistics of every level, "NAME stats.csv", and a package that orders the levels by kind,
// "NAME sequenced.package". Each file is written whole: a failed run leaves the files of an earlier
// one as they were. The tools say what went wrong on the standard output.

enum class PackageToolRun { None, Succeeded, Failed };

// Start-up's share, before any window exists: finds "-sequence" (tested first) or "-shot" in the
// command line and runs that tool on the text one character after the switch. None when the
// command line asks for neither.
PackageToolRun RunPackageTool(const char* commandLine);
// Whether the command line asks for one of the tools (the switches RunPackageTool looks for).
bool NamesPackageTool(const char* commandLine);

// The "-shot" tool on the back buffer as it stands (start-up makes it 640 by 480): columns
// thumbnails of thumbWidth by thumbHeight per row; with a font each is labelled with its number
// and file name. True when the sheet was written.
bool ExportLevelThumbnails(const char* package, int32_t columns, int32_t thumbWidth, int32_t thumbHeight,
                           BitmapFont* font);
// The "-sequence" tool. True when both files were written.
bool SequencePackage(const char* package);

// The tools' messages on the standard output: format holds one "%s" for text.
void PrintToolMessage(const char* format, const char* text);
// An output file that was not written, by WriteBuffer's result: "Failed to open output file"
// when no file could be made (-1), "Failed to write output file" when it could not be filled or
// put in place (a full disk), with the path as the system spells it.
void PrintOutputFailure(int32_t written, const String& path);
// A package name the tools may put into a path (a plain name); otherwise "Invalid package name."
// is printed and false returned.
bool CheckToolPackageName(const char* package);

// The number of the level's cells whose look is of that BrickKind.
int32_t CountBricksOfType(const Level& level, int32_t kind);

// One group of the sequencer and the levels assigned to it, in the order they came.
struct LevelCategory {
    String name;
    Array<String> levels;
    uint32_t used = 0;  // taken in the current pass
};

// The ten categories, in their order: BONUS, MULTI, REFUEL, METAL_GLOW, SLOT_KEY_SWITCH_SEQ,
// FIELD_BOUNCE_GHOST, EXPLODE_MOVE, GUN, GEM, MISC.
void MakeLevelCategories(Array<LevelCategory>* out);
// The category a level belongs to (first match wins) by its file name and its bricks and items.
int32_t ChooseLevelCategory(const char* fileName, const Level& level);
// Puts the level's name into its category: a gun level that holds a zapper, and a gem level that
// holds an emerald, go to the front.
void AddToCategory(Array<LevelCategory>& categories, const char* fileName, const Level& level);
// The sequence: each pass takes the first level of every category left, the categories in random
// order, until every level is taken. Empties the categories.
void SequenceLevels(Array<LevelCategory>& categories, Array<String>* out);
// One row of the statistics table (without its line end).
String FormatLevelStatsRow(const char* fileName, const Level& level);
