// The front end's global objects, in the order they are built. The engine's own globals (the log,
// the caches, the sound manager, the back buffer, the popup queues, the key map, the language
// table) are defined with their code in the engine.
#include "app/app.h"

// The game state lives with gameplay (game/base/game_state.cpp); the App's constructor leaves it
// alone, so the two may be built in either order.
App app;

sys::WindowId mainWindow = sys::kNoWindow;
bool largeScreen = false;
bool keypadDevice = false;

float appFrameRate = 0.0f;
uint8_t playfieldOnlyFrame = 0;
uint32_t presentedFrames = 0;
float updateSeconds = 0.0f;
double presentSeconds = 0.0;
double presentSecondsSum = 0.0;
uint32_t presentCount = 0;
double averagePresentSeconds = 0.0;

int32_t stylusX = 0;
int32_t stylusY = 0;
