#pragma once

#include <cstdint>

#include "engine/graphics/image.h"
#include "game/base/saved_game.h"

// Results of a won level, medals and the package rating.

enum class Medal : int32_t { Gold = 1, Silver = 2, Bronze = 3 };

// Under three minutes: gold with a 500-point item caught, else silver. From three minutes: silver
// with that item, else bronze.
Medal GetLevelMedal(const LevelRecord& record);
// The title earned by the records of the levels won so far (never more than the records held); the
// medal counts and the summed event counters go to the out pointers that are given.
const char* RatePackage(const PackageProgress& progress, int* gold, int* silver, int* bronze, int* events);
// The small trophy picture of a medal ("gui\trophy small gold.bmp" and so on), as the HUD and the
// won-level screen show it.
const char* GetSmallTrophyName(Medal medal);
// The time bonus of a level won in the given tenths of a second: 5 points per second under three
// minutes.
uint32_t GetTimeBonus(uint32_t timeTenths);

// Once per won level: bonuses, the live record into the package progress (or, for a replayed
// chosen level, over the stored one after the player agrees), the progress moves on and the saved
// game is written. A failed save is logged and shown to the player.
void StoreLevelResults();
// The trophy part of the won-level screen, every frame.
void DrawPackageTrophies();
// Up to count trophies side by side, as many as the row's width holds, centred in it, and "%d %s"
// with the whole count on the line below them (a count of 0 is the line alone). Returns the height
// drawn over and half a line more, where the next row starts.
int32_t DrawTrophyRow(Image* trophy, int32_t left, int32_t top, int32_t width, int32_t count, const char* label);

// Writes the current saved game; a failure is logged and told to the player (save_notices.h),
// since the progress just made would be lost. The result.
bool SaveProgressOrWarn();
