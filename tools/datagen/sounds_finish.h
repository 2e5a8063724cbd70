#pragma once

#include <cstdint>
#include <vector>

#include "tools/datagen/sounds_dsp.h"

// Turning a synthesised signal into the bytes of a sound file: the same loudness for every sound,
// no offset, no clipping, clean ends; then a RIFF/WAVE file of 16-bit mono PCM at 22050 Hz.
namespace datagen::sounds {

// Every sound peaks at most here (-1 dBFS) ...
constexpr double kPeakLevel = 0.89;
// ... and its loudest 50 ms are at most this loud (RMS, about -11 dBFS), so that a sustained hum
// is not louder than a click that peaks at full level.
constexpr double kLoudnessLevel = 0.28;

// A one-shot: the offset is taken out, silence after the sound is trimmed, the ends are faded
// (a millisecond in, up to 40 ms out), and the level set; `trimDb` lowers or raises it from the norm.
std::vector<int16_t> FinishOneShot(Signal signal, double trimDb);
// A loop that is one whole period: the mean is taken out and the level set, nothing more, so that
// its end still runs into its start.
std::vector<int16_t> FinishLoop(Signal signal, double trimDb);

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples);

}  // namespace datagen::sounds
