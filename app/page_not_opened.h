#pragma once

#include <cstdint>
#include <string>

#include "engine/system/messages.h"

// When the desktop could not open a page for the player (no opener is installed, or the one there
// failed), the player is told where the page lies, to open it by hand. The desktop's own box says
// it rather than a popup of the game: it has room for a long path or address, and it is answered
// before the suspend that follows the opening of a page takes the game to the background.

// Where a path that ShellOpen was given lies, as the player would look for it: a web address as it
// stands, a file of the program folder by its full path. Windows-1252, as the game's texts.
std::string PageLocation(const char* path);
// The box: text is a language text with one "%s", which receives PageLocation(path).
void TellPageNotOpened(sys::WindowId owner, int32_t text, const char* path);
