#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/string.h"
#include "game/base/saved_game.h"

// The one game-wide record that gameplay and the front end share: the options that the menus edit
// and "settings.dat" stores, the state of the level in play, the difficulty values of the current
// level, the XP counters, the ammunition and the name lists. Fields marked "option" are saved by the
// settings file and get their defaults there.
struct GameState {
    uint32_t safetyFloor = 0;         // the Auto power item runs: the bottom edge reflects balls
    uint32_t autoPlay = 0;            // console "auto": the bottom edge reflects balls
    uint32_t consoleOpen = 0;         // the cheat console is open
    uint32_t debugOverlay = 0;        // console "stats"
    uint32_t levelResultsStored = 0;  // the results of the won level have been stored
    int32_t gameSpeedPercent = 0;
    int32_t backgroundStyle = 0;
    int32_t scoreMultiplier = 0;  // 1, or 2 once every XP skill is complete
    uint32_t ballLost = 0;        // a ball was lost in this level
    float levelEndTimer = 0.0f;   // non-zero once the level has ended
    float levelAge = 0.0f;        // seconds since the level started
    uint32_t cheatUsed = 0;       // the running level comes from a chosen file
    uint8_t paused = 0;
    uint8_t ballPathFlag = 0;      // console "ballpath"
    float frameTimeLimit = 0.0f;   // seconds per frame of the console's frame-rate clip
    int32_t reservedSetting = 0;   // option, stored and not used otherwise
    int32_t chosenLevel = 0;       // level chosen for a single replay, -1 for normal play
    String levelTitle;             // base name of the level file in play
    uint32_t levelOutcome = 0;     // 0 playing, 1 lost, 2 won
    float resumeCountdown = 0.0f;  // seconds of the resume countdown
    int32_t ballCost = 0;          // tank energy per new ball
    float ballSpeed = 0.0f;        // base ball speed, pixels per second
    int32_t tankRefill = 0;        // energy of a tank pick-up
    int32_t itemFallSpeed = 0;
    int32_t saucerSpeed = 0;
    uint8_t windowRestored = 0;        // option; set when the main window is maximised
    int32_t backgroundsEnabled = 0;    // option 0..1: background pictures behind the play field
    uint32_t messagesEnabled = 0;      // option: floating score messages
    float frameRateCap = 0.0f;         // option 0..100 frames per second, below 10 none
    uint8_t metalHitSounds = 0;        // option: metal bricks sound when they shine
    uint8_t showMusicInfo = 0;         // option: music caption overlay
    int32_t effectsVolume = 0;         // option 0..100 percent
    int32_t musicVolume = 0;           // option 0..100 percent
    uint8_t showLevelStats = 0;        // option: level statistics line; pause when another window is active
    uint8_t showFrameRate = 0;         // option: frame-rate overlay
    float keySteerSpeed = 0.0f;        // key steering speed factor
    float keySteerRampSeconds = 0.0f;  // seconds for key steering to reach full speed
    int32_t wheelSetting = 0;          // option 0..1, stored and not used otherwise
    int32_t percentSettingA = 0;       // option 0..100, stored and not used otherwise
    int32_t percentSettingB = 0;       // option 50..200, stored and not used otherwise
    uint8_t itemBadges = 0;            // option: highlights over falling items
    uint8_t starField = 0;             // option: star-field layer
    uint8_t spaceGas = 0;              // option: space-gas layer
    uint8_t itemMorph = 0;             // option: a destroyed brick morphs into its item
    uint8_t newBallAtPaddle = 0;       // option: a new ball materialises above the paddle
    uint8_t ballCollisions = 0;        // option: balls collide with each other
    uint8_t secondButtonFires = 0;     // option: the second stylus button fires
    uint8_t onlineStatsEnabled = 0;    // option: submit level results online
    uint32_t particlesEnabled = 0;     // particle bursts
    uint8_t shatterEnabled = 0;        // option: images shatter into pixel particles
    uint8_t playfieldUpdateOnly = 0;   // option: present only the play field on most frames
    int32_t fullFrameInterval = 0;     // option 0..10: every n-th playing frame is whole
    uint8_t compareFrames = 0;         // option: present only changed pixels
    int32_t displayModeActive = 0;     // screen rotation in effect for this run, 0..3
    uint8_t ballOutline = 0;           // option: white outlines around balls and paddle
    uint8_t stereo = 0;                // option: stereo sound output
    int32_t sampleRateIndex = 0;       // option 0..5: 8000, 11025, 16000, 22050, 32000, 44100 Hz
    uint8_t hintsEnabled = 0;          // option: hint popups
    int32_t language = 0;              // option 0..7 (0 the system's language)
    uint8_t zoomPlayArea = 0;          // option: enlarged play area from the next start
    uint8_t zoomActive = 0;            // the enlarged play area is in effect for this run
    int32_t displayMode = 0;           // option 0..3: screen rotation from the next start
    // XP progress counters (copied together).
    uint16_t bricksSinceWall = 0;
    uint16_t bricksSincePaddle = 0;
    uint16_t pointItemStreak = 0;
    uint16_t otherItemStreak = 0;
    uint16_t sameLookStreak = 0;
    uint16_t lastBrickLook = 0;
    // XP skills and rank (copied together).
    uint8_t xpSkills[5] = {};
    uint8_t xpRank = 0;
    LevelRecord levelRecord{};     // the live result record of the level in play
    uint8_t ammo[3] = {};          // zapper, gluon, laser, 0..100
    Array<String> levelNames;      // level files of the current package, in play order
    Array<String> savedGameNames;  // saved games in the save folder
    Array<String> packageNames;    // level packages of the level folder, the built-in ones excepted
    String savedGameName;          // the current saved game; stored by the settings file
    SavedGame savedGame;           // the current saved game (also known as currentSavedGame)

    GameState();
};

extern GameState gameState;
// The current saved game: the member of gameState.
extern SavedGame& currentSavedGame;

SavedGame* GetCurrentSavedGame();
// The entry at the current saved game's current package index, or null when that index lies outside
// the entries (no saved game loaded yet).
PackageProgress* GetCurrentPackageProgress();
// The 0-based level index the HUD shows: 0 for a level loaded from the console, the chosen level of
// a single replay, else the package's current level (the won one while the next is not yet set up).
int32_t GetDisplayedLevelIndex();

// The folder `name` (backslash-separated) inside the program's folder, with a trailing backslash;
// every folder along the name is created when missing. Null when one cannot be created, the path
// does not fit or there was no memory to build it. The result lies in one static buffer.
const char* MakeAppSubfolder(const char* name);
// MakeAppSubfolder("save"); empty when that failed. The log, settings, controls, saved games and
// screenshots all live there.
void GetSaveFolder(String* out);
