#pragma once

#include <cstdint>

#include "engine/core/string.h"

// The first name folder + prefix + number + extension, the number written with digits digits
// (shot0000.jpg, shot0001.jpg, ...), that nothing holds, into out. The search starts at 0 every
// time, so a number whose file was deleted is used again. False when all 10^digits names (10 for
// digits of 1 or less, at most 9 digits) are taken. A name is taken as sys::IsNameTaken says: a
// file that cannot be read holds it, and so does a link that leads nowhere.
bool FindFreeNumberedName(const char* folder, const char* prefix, const char* extension, int32_t digits, String* out);
