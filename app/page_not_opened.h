#pragma once

#include <cstdint>
#include <string>

#include "engine/system/messages.h"

// When the desktop could not open a page for the player (no opener is installed, or the one there
// failed), the player is told where the page lies, to open it by hand. The desktop's own box says
// it rather than a popup of the game: a popup has no room for a long path or address, and the
// suspend that follows the opening of a page would leave it in a window no longer drawn. The box
// is answered before that suspend.

// Where a path that ShellOpen was given lies, as the player would look for it: a web address as it
// stands, a file of the program folder by its full path. Windows-1252, as the game's texts.
std::string PageLocation(const char* path);
// The box: text is a language text with one "%s", which receives PageLocation(path); the box breaks it
// into lines where a reader expects it (engine/core/line_breaking.h).
void TellPageNotOpened(sys::WindowId owner, int32_t text, const char* path);
