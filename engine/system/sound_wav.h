#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/audio/sound_sample.h"

namespace sys {

// Decodes a WAV file (any format SDL's loader reads) or an Ogg Vorbis file; null when the bytes
// are neither or are damaged. The bytes are not kept.
SoundSample* DecodeSample(const uint8_t* data, size_t size);

}  // namespace sys
