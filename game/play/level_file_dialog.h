#pragma once

#include <cstdint>

#include "engine/system/messages.h"

// The dialogs through which the player picks a level file to open or a name to save one under.

// The desktop's open (open = true) or save dialog with a filter for the pattern and one for all
// files. The chosen path as single-byte text, valid until the next call, or null when cancelled.
// A save dialog accepts a name that does not exist yet; an open dialog only an existing file.
const char* ShowFileDialog(sys::WindowId owner, const char* title, bool open, const char* filterDescription,
                           const char* pattern, const char* initialFolder, const char* defaultName);

// The level-file dialog with the game's texts. A path it returns may lie anywhere: load it with
// LoadLevelFile(path, true). A name chosen to save under that has no extension comes back with
// ".lvl" added, the name the level will be written under.
const char* ChooseLevelFile(sys::WindowId owner, bool open);
