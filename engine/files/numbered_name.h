#pragma once

#include <cstdint>

#include "engine/core/string.h"

// The first name folder + prefix + number + extension, the number written with digits digits
// (shot0000.jpg, shot0001.jpg, ...), at which nothing exists, into out. The search starts at 0
// every time, so a number whose file was deleted is used again. False when all 10^digits names
// (10 for digits of 1 or less, at most 9 digits) are taken. A name whose file exists but cannot be
// read counts as taken: only a name that does not exist is free.
bool FindFreeNumberedName(const char* folder, const char* prefix, const char* extension, int32_t digits, String* out);
