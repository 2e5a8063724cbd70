#pragma once

#include <cstdint>

// The sound front end's tables and the progress of the preloading that the title menu and the
// GAMES screen spread over their frames.

// The mix rate of the sample-rate option: 0 8000 Hz, 1 11025, 2 16000, 3 22050, 4 32000,
// 5 44100; any other value 16000.
int32_t SampleRateForIndex(int32_t index);

inline constexpr int32_t kPreloadImageSetCount = 20;
inline constexpr int32_t kPreloadSoundCount = 65;
// Image set i: its prefix and its frame count (frames "%s%02d.bmp" from 00).
const char* PreloadImagePrefix(int32_t set);
int32_t PreloadImageFrames(int32_t set);
// Sound i of the preload list (in "sounds\"), null past the end.
const char* PreloadSoundName(int32_t index);

// Where the preloading stands; kept from call to call, all 0 at start.
struct PreloadProgress {
    int32_t imageSet = 0;
    int32_t imageFrame = 0;
    int32_t nextSound = 0;
};
extern PreloadProgress preloadProgress;

// The music the title menu plays, under its folder and on its own.
inline constexpr const char* kTitleThemeName = "Zararu VO Vizez.it";
inline constexpr const char* kTitleThemePath = "music\\Zararu VO Vizez.it";
