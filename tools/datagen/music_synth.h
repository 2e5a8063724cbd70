#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/music_song.h"

// The synthesiser: every instrument of the music is computed here, mono 16-bit. Sustained sounds
// are built from partials that all complete whole cycles within their loop, so each loop joins
// without a click: the sample rate is chosen as the pitch times a whole number of samples per
// cycle, which the module's tuning then takes care of. Loudness over time is left to the
// tracker's volume envelopes, so that a short loop can ring for as long as a note is held.
namespace datagen::music {

// Tick length at a tempo, for envelopes given in seconds.
struct Clock {
    double tickSeconds = 0.02;
    int Ticks(double seconds) const;
};

// Attack to full level, decay to `sustain` (0..64, held while the note is), release to silence.
Envelope Adsr(const Clock& clock, double attack, double decay, int sustain, double release, int fadeout = 0);
// A struck sound that dies away whether held or not: full level falling to `level1` after `t1`
// seconds and to silence after `t2`.
Envelope Decay(const Clock& clock, double t1, int level1, double t2, int fadeout = 256);

struct PadSound {
    std::string name = "pad";
    double rootMidi = 60.0;
    std::vector<int> detune = {-1, 0, 1};  // each voice's detune in steps of pitch / 256
    double cutoffHz = 1800.0;              // the low-pass of the saws, two poles
    double squareness = 0.0;               // 0: saw, 1: even partials gone (hollow)
    double octaveAbove = 0.0;              // level of a voice an octave up
    uint64_t seed = 1;
};
Instrument SynthPad(const PadSound& sound);

struct LeadSound {
    std::string name = "lead";
    double rootMidi = 72.0;
    std::vector<int> detune = {0, 1};
    double cutoffHz = 3000.0;
    double squareness = 0.5;
    uint64_t seed = 2;
};
Instrument SynthLead(const LeadSound& sound);

// A saw/square bass with a closing low-pass and a sine sub: the sweep is baked in, the held
// tail loops.
struct SynthBassSound {
    std::string name = "bass";
    double rootMidi = 36.0;
    double cutoffStartHz = 2400.0;
    double cutoffEndHz = 400.0;
    double sweepSeconds = 0.25;
    double squareness = 0.0;
    double sub = 0.6;  // level of a sine at the fundamental, for weight
};
Instrument SynthBass(const SynthBassSound& sound);

// A plucked string (Karplus-Strong): a burst of noise circulating through a damped delay line.
struct PluckSound {
    std::string name = "pluck";
    double rootMidi = 60.0;
    double seconds = 0.8;
    double decaySeconds = 0.7;  // to -60 dB
    double brightness = 0.6;    // 0 dull .. 1 bright excitation
    double sub = 0.0;           // a decaying sine at the fundamental beneath it (bass)
    uint64_t seed = 3;
};
Instrument SynthPluck(const PluckSound& sound);

// Two-operator FM: electric piano (ratio 1) or bell (ratio 3.5). The index settles to its
// resting value, after which the tone is periodic and loops.
struct FmSound {
    std::string name = "keys";
    double rootMidi = 60.0;
    double ratio = 1.0;  // modulator / carrier, a whole or half number
    double indexStart = 3.0;
    double indexEnd = 0.6;
    double settleSeconds = 0.35;
    double tine = 0.3;  // a short high partial (14x) at the strike
};
Instrument SynthFm(const FmSound& sound);

struct KickSound {
    std::string name = "kick";
    double startHz = 160.0;
    double endHz = 46.0;
    double sweepSeconds = 0.045;
    double decaySeconds = 0.32;
    double drive = 1.6;  // soft clipping for punch
    double click = 0.3;
    uint64_t seed = 4;
};
Instrument SynthKick(const KickSound& sound);

struct SnareSound {
    std::string name = "snare";
    double toneHz = 190.0;
    double toneDecay = 0.06;
    double noiseDecay = 0.14;
    double noiseLevel = 0.8;
    double lowCutHz = 900.0;
    double highCutHz = 7000.0;
    bool clap = false;  // three quick bursts before the tail
    uint64_t seed = 5;
};
Instrument SynthSnare(const SnareSound& sound);

struct HatSound {
    std::string name = "hat";
    double seconds = 0.06;
    double decaySeconds = 0.025;
    double lowCutHz = 7000.0;
    double metal = 0.5;          // square partials at inharmonic ratios against plain noise
    double attackSeconds = 0.0;  // a shaker swells in
    uint64_t seed = 6;
};
Instrument SynthHat(const HatSound& sound);

// Noise through a rising band-pass: the swell before a new section.
struct SweepSound {
    std::string name = "sweep";
    double seconds = 2.0;
    double fromHz = 300.0;
    double toHz = 5000.0;
    bool rising = true;  // false: a falling wash, loud at the start
    uint64_t seed = 7;
};
Instrument SynthSweep(const SweepSound& sound);

// Scales the signal to use the 16-bit range (peak about -1 dB) and rounds it.
std::vector<int16_t> ToPcm16(const std::vector<double>& signal);

}  // namespace datagen::music
