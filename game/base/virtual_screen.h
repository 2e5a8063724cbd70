#pragma once

#include <cstdint>

#include "engine/core/string.h"
#include "engine/graphics/image.h"

// Every layout position of the game is designed for a virtual screen of 640 by 480 units. The
// play area is that layout as it lies on the device's screen: centred, the screen itself unless
// the play-area zoom enlarges it (its margin then lies off screen). All arithmetic is in 32-bit
// floats, and every float-to-integer conversion truncates toward zero, so positions come out the
// same on every build.

// The logical screen in pixels after rotation (portrait or landscape); set by the display set-up.
extern int32_t screenWidth;
extern int32_t screenHeight;
// On-screen size of the whole 640 by 480 layout; 640 and 480 before the display is set up.
extern float playAreaWidth;
extern float playAreaHeight;

inline constexpr float kInverseVirtualWidth = 0.0015625f;      // 1 / 640
inline constexpr float kInverseVirtualHeight = 0.0020833334f;  // 1 / 480
inline constexpr float kInverseVirtualSum = 0.00089285715f;    // 1 / (640 + 480)

// Virtual position -> screen pixel, the virtual area centred on the screen. No flipping: callers
// that measure y from the bottom subtract from screenHeight themselves.
int32_t VirtualToScreenX(int32_t x);
int32_t VirtualToScreenY(int32_t y);
// Virtual length -> pixels, no offset.
int32_t ScaleToScreenX(int32_t length);
int32_t ScaleToScreenY(int32_t length);
// Screen pixel -> virtual position over the whole screen (the zoom is not taken into account).
int32_t ScreenToVirtualX(int32_t x);
int32_t ScreenToVirtualY(int32_t y);
// Scales a speed or size tuned for 640 by 480 by the screen's width plus height over 1120.
float ScaleByScreenSize(float f);

// The play area that the zoom option gives a screen of this size (width by height); false for a
// screen the zoom does not enlarge, which keeps the whole-screen size.
bool GetZoomedPlayArea(int32_t width, int32_t height, float* outWidth, float* outHeight);

// Build switches, both on: the effect, input and HUD code is written for the switched-on case.
constexpr bool UseReducedEffects() { return true; }
constexpr bool UseTouchControls() { return true; }
// The game frame calls this before each level-editor and ending frame; there is nothing to do.
inline void NotifyModeFrame(int32_t /*mode*/) {}

// The program's folder followed by "demo.zip". Computed once and kept until the program ends (again
// while it is still empty); each call hands out a copy.
void GetDataPackagePath(String* out);

// The game's one way to get an image by file name: through imageCache, from the data package. An
// image loaded just now is first fitted to the screen (FitImageToScreen); one already cached comes
// as it is. False on any failure of the cache, and *out is then left as the caller had it.
bool GetImage(const String& name, Image** out);
bool GetImage(const char* name, Image** out);
// Drops the image from the cache; its next request loads and fits it again at the sizes of then.
void ReleaseImage(const char* name);

// Rescales a freshly loaded image in place by rules on its file name (case-sensitive substrings,
// the first matching rule decides): bricks follow the play area rounded up; sprites, items and
// effects follow the screen size, a little larger on the smallest screens; pictures (".jpg",
// slides) follow the play area smoothly; the skin pictures stay; anything else follows the play
// area by nearest neighbour. A failed resize leaves the image as loaded.
void FitImageToScreen(Image** image, const char* name);

// Which of those rules a name falls under (for tests and logging).
enum class FitRule : int32_t {
    Bricks = 1,      // play area, rounded up, smooth
    ScreenSize = 2,  // screen width plus height over 1120, nearest neighbour
    Picture = 3,     // play area, truncated, smooth
    Unchanged = 4,   // skin pictures stay as loaded
    PlayArea = 5,    // play area, truncated, nearest neighbour
};
FitRule GetFitRule(const char* name);

// Stops the effect "sounds\" + name on the sound manager.
void StopSoundByName(const char* name);
void StopAllSounds();
