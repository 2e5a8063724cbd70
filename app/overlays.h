#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/string.h"

// The music caption's name for a track file: the part after the last backslash, cut to 60
// characters, without the part from its last point on.
String MusicCaptionName(const char* file);

// The caption line: label, track number (from 1) of count, position and length as m:ss, name.
void FormatMusicCaption(char* out, size_t size, const char* label, int32_t trackIndex, int32_t trackCount,
                        float positionMs, float lengthMs, const char* name);
