#pragma once

#include <vector>

#include "tools/datagen/sounds_dsp.h"

// The building blocks the sound recipes are written in: a tone (any wave, glide, vibrato, FM and
// a filter), a filtered noise burst, a crackle of tiny pops and a set of struck modes (metal,
// glass, bells). Each adds itself into a signal at a start time, growing the signal to fit, and
// ends at exactly zero so that nothing is cut off with a click.
namespace datagen::sounds {

struct Tone {
    Wave wave = Wave::Sine;
    double at = 0.0;  // start, seconds
    double hz = 440.0;
    double toHz = 0.0;   // glide target; 0 keeps the pitch
    double glide = 0.0;  // seconds of the (exponential) glide; 0: over the whole tone
    double gain = 1.0;
    double attack = 0.002;
    double hold = 0.0;
    double decay = 0.1;   // time constant of the fall after the hold
    double length = 0.0;  // seconds rendered; 0: until the decay is 60 dB down
    double vibratoHz = 0.0;
    double vibratoSemitones = 0.0;
    double vibratoFade = 0.0;  // time constant of the vibrato's fading depth; 0: constant
    double fmRatio = 0.0;      // modulator frequency over the tone's (sine carrier only)
    double fmIndex = 0.0;
    double fmIndexDecay = 0.0;  // time constant of the index; 0: constant
    double pulseWidth = 0.5;
    FilterKind filter = FilterKind::None;
    double filterHz = 2000.0;
    double filterToHz = 0.0;  // the filter sweeps exponentially to here over the tone
    double filterQ = 0.707;
};
void AddTone(Signal& signal, const Tone& tone);

struct NoiseBurst {
    double at = 0.0;
    double length = 0.0;  // 0: until the decay is 60 dB down
    double gain = 1.0;
    double attack = 0.0005;
    double hold = 0.0;
    double decay = 0.01;
    FilterKind filter = FilterKind::None;
    double hz = 2000.0;
    double toHz = 0.0;  // exponential sweep of the filter over the burst
    double q = 0.707;
};
void AddNoise(Signal& signal, const NoiseBurst& burst, Random& random);

// Pops of noise at random moments, their rate moving from `perSecond` to `toPerSecond`.
struct Crackle {
    double at = 0.0;
    double length = 0.1;
    double perSecond = 200.0;
    double toPerSecond = 0.0;  // 0: constant rate
    double gain = 1.0;
    double grain = 0.002;  // decay of one pop
    FilterKind filter = FilterKind::HighPass;
    double hz = 2500.0;
    double q = 0.707;
    double fade = 0.0;  // time constant of the crackle's overall fall; 0: constant
};
void AddCrackle(Signal& signal, const Crackle& crackle, Random& random);

// One mode of a struck body: a frequency ratio to the base, a level and a decay time constant.
struct Mode {
    double ratio;
    double gain;
    double decay;
};
void AddModes(Signal& signal, double at, double baseHz, const std::vector<Mode>& modes, double gain,
              double attack = 0.0005);

// A short rising or falling run of notes (MIDI numbers), each a copy of `voice` at its pitch.
void AddArpeggio(Signal& signal, double at, double step, const std::vector<double>& notes, Tone voice);

}  // namespace datagen::sounds
