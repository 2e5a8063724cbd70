#pragma once

#include <cstdint>

// "settings.dat": the options and the last player's name, the image of the application object.
inline constexpr uint32_t kSettingsVersion = 1;
inline constexpr uint32_t kSettingsMagic = 0xABCD1230u;

// A player name that can safely become a file name in the save folder: no path separators, no
// "..", no control characters. The empty name (no player yet) counts as plain.
bool IsPlainPlayerName(const char* name);
