#pragma once

#include <cstdint>

#include "engine/system/message_box.h"

// What the program is called, and how its message boxes look: gameplay's boxes and the front end's
// share them.

// The title is also the window title, the caption of the program's own messages and the base of the
// window class name.
inline constexpr const char* kAppTitle = "Glimmerball Demo";
inline constexpr const char* kAppVersion = "3.1";

// Message-box styles: every box of the program uses one.
inline constexpr uint32_t msgStylePlain = sys::mb::TopMost | sys::mb::SetForeground;   // top-most, to the foreground
inline constexpr uint32_t msgStyleOkCancel = msgStylePlain | sys::mb::OkCancel;        // plain with OK and Cancel
inline constexpr uint32_t msgStyleError = msgStylePlain | sys::mb::IconHand;           // plain with the error icon
inline constexpr uint32_t msgStyleWarning = msgStylePlain | sys::mb::IconExclamation;  // plain with the warning icon
inline constexpr uint32_t msgStyleYesNo = msgStylePlain | sys::mb::YesNo;              // plain with Yes and No
inline constexpr uint32_t msgStyleYesNoCancel = msgStylePlain | sys::mb::YesNoCancel;  // plain with Yes, No and Cancel
