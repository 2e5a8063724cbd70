// The front end's global objects, in the order they are built. The engine's own globals (the log,
// the caches, the sound manager, the back buffer, the popup queues, the key map, the language
// table) are defined with their code in the engine.
#include "app/app.h"
#include "engine/system/message_box.h"
#include "game/play/game_state.h"

uint32_t msgStylePlain = sys::mb::TopMost | sys::mb::SetForeground;
uint32_t msgStyleOkCancel = msgStylePlain | sys::mb::OkCancel;
uint32_t msgStyleError = msgStylePlain | sys::mb::IconHand;
uint32_t msgStyleWarning = msgStylePlain | sys::mb::IconExclamation;
uint32_t msgStyleYesNo = msgStylePlain | sys::mb::YesNo;

// The game state comes before the application object: the App's constructor sets its rotations.
GameState gameState;
App app;

sys::WindowId mainWindow = sys::kNoWindow;
BitmapFont* gameFont = nullptr;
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
float pointerIdleTime = 0.0f;
