#pragma once

#include <cstdint>

// The banner line of the HUD's message strip: a short text that the game shows for a while (new-ball
// waits, low tanks, bonuses). The HUD empties it once its time has run out.
inline constexpr int kBannerTextSize = 64;  // at most 63 characters and a terminating zero

extern char bannerText[kBannerTextSize];
extern float bannerTimer;  // seconds the banner stays

// Copies text (at most 63 characters) into the banner and shows it for seconds.
void SetBanner(const char* text, float seconds);

// Empties the banner at once (a level that ended leaves nothing of its play in the strip).
void ClearBanner();
