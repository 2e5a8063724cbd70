/*
 * Renders the voices by adding samples into the caller's signal. A tone, a noise burst and a
 * crackle are each computed frame by frame: seconds become frames, the signal is grown to fit, and
 * the shaped samples are added to what is already there, so voices may overlap freely. Struck
 * modes and arpeggios make no samples themselves but fill in tones and pass them on. Noise and
 * crackle draw from the caller's random source as they go, so the order of calls affects the
 * result.
 */
#include "tools/datagen/sounds_voices.h"

#include <algorithm>
#include <cmath>

namespace datagen::sounds {
namespace {

// 60 dB down is where an exponential decay stops mattering.
constexpr double kDecaysToSilence = 6.91;
// Filters are retuned this often during a sweep: often enough to be smooth, rare enough to be cheap.
constexpr int kRetuneFrames = 8;

// An explicit length wins, even if it cuts the decay short. Otherwise the decay runs for 6.91 time
// constants, as exp(-6.91) is about 0.001: attack 0.002, no hold and decay 0.1 give 0.693 s.
double RenderedLength(double length, double attack, double hold, double decay) {
    return length > 0.0 ? length : attack + hold + kDecaysToSilence * decay;
}

// A short linear fade over the last few milliseconds, so a voice cut at its length ends at zero.
double EndFade(int frame, int frames) {
    static const int kFadeFrames = Frames(0.004);
    // A voice shorter than the fade is faded over its whole length.
    const int fade = std::min(frames, kFadeFrames);
    const int left = frames - 1 - frame;
    return left >= fade || fade == 0 ? 1.0 : static_cast<double>(left) / fade;
}

// Interpolates by ratio, so equal times give equal musical intervals: 600 to 1200 Hz is at about
// 849 Hz halfway. Clamping the fraction holds the target once the glide is over.
double Sweep(double from, double to, double fraction) {
    return to > 0.0 ? from * std::pow(to / from, std::clamp(fraction, 0.0, 1.0)) : from;
}

}  // namespace

void AddTone(Signal& signal, const Tone& tone) {
    const double length = RenderedLength(tone.length, tone.attack, tone.hold, tone.decay);
    const int frames = Frames(length);
    const int start = Frames(tone.at);
    EnsureFrames(signal, start + frames);
    Oscillator oscillator(tone.wave, tone.pulseWidth);
    Oscillator modulator(Wave::Sine);
    Oscillator vibrato(Wave::Sine);
    Biquad filter;
    const double glide = tone.glide > 0.0 ? tone.glide : length;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double hz = Sweep(tone.hz, tone.toHz, t / glide);
        if (tone.vibratoSemitones != 0.0) {
            const double fade = tone.vibratoFade > 0.0 ? std::exp(-t / tone.vibratoFade) : 1.0;
            const double depth = tone.vibratoSemitones * fade;
            // Depth is in semitones, so dividing by 12 makes it octaves: a swing of 12 would
            // double the pitch.
            hz *= std::exp2(depth * vibrato.Next(tone.vibratoHz) / 12.0);
        }
        double offset = 0.0;
        if (tone.fmRatio > 0.0) {
            const double index = tone.fmIndex * (tone.fmIndexDecay > 0.0 ? std::exp(-t / tone.fmIndexDecay) : 1.0);
            offset = index * modulator.Next(hz * tone.fmRatio) / kTwoPi;
        }
        // While the pitch is too high the oscillator stands still and gives silence, but the
        // filter below still runs, so its ringing dies away naturally.
        double value = hz < kHighestPartialHz ? oscillator.Next(hz, offset) : 0.0;
        if (tone.filter != FilterKind::None) {
            // Frame 0 is included, so the filter is tuned before it processes its first sample.
            if (i % kRetuneFrames == 0) {
                filter.Tune(tone.filter, Sweep(tone.filterHz, tone.filterToHz, t / length), tone.filterQ);
            }
            value = filter.Process(value);
        }
        const double level = Envelope(t, tone.attack, tone.hold, tone.decay) * EndFade(i, frames);
        signal[static_cast<size_t>(start + i)] += value * level * tone.gain;
    }
}

void AddNoise(Signal& signal, const NoiseBurst& burst, Random& random) {
    const double length = RenderedLength(burst.length, burst.attack, burst.hold, burst.decay);
    const int frames = Frames(length);
    const int start = Frames(burst.at);
    EnsureFrames(signal, start + frames);
    Biquad filter;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        if (burst.filter != FilterKind::None && i % kRetuneFrames == 0) {
            filter.Tune(burst.filter, Sweep(burst.hz, burst.toHz, t / length), burst.q);
        }
        const double value = filter.Process(random.Bipolar());
        const double level = Envelope(t, burst.attack, burst.hold, burst.decay) * EndFade(i, frames);
        signal[static_cast<size_t>(start + i)] += value * level * burst.gain;
    }
}

void AddCrackle(Signal& signal, const Crackle& crackle, Random& random) {
    const int frames = Frames(crackle.length);
    const int grainFrames = std::max(1, Frames(kDecaysToSilence * crackle.grain));
    // The extra grain at the end leaves room for a pop that starts just before the crackle's
    // length is up.
    Signal pops(static_cast<size_t>(frames + grainFrames), 0.0);
    double t = 0.0;
    for (;;) {
        const double fraction = t / crackle.length;
        const double change = crackle.toPerSecond > 0.0 ? crackle.toPerSecond - crackle.perSecond : 0.0;
        const double rate = crackle.perSecond + change * fraction;
        // Gaps between pops are exponentially distributed, which makes the pops independent of
        // each other: at 60 per second a draw of 0.5 gives 0.693 / 60, about 0.012 s. The floor of
        // one pop per second keeps the divisor positive.
        t += -std::log(1.0 - random.Uniform()) / std::max(rate, 1.0);
        if (t >= crackle.length) break;
        const int at = Frames(t);
        const double size = random.Range(0.3, 1.0) * (random.Uniform() < 0.5 ? -1.0 : 1.0);
        for (int k = 0; k < grainFrames; ++k) {
            const double g = static_cast<double>(k) / kSampleRate;
            pops[static_cast<size_t>(at + k)] += size * random.Bipolar() * std::exp(-g / crackle.grain);
        }
    }
    Biquad filter(crackle.filter, crackle.hz, crackle.q);
    const int start = Frames(crackle.at);
    const int total = static_cast<int>(pops.size());
    EnsureFrames(signal, start + total);
    for (int i = 0; i < total; ++i) {
        const double g = static_cast<double>(i) / kSampleRate;
        const double level = (crackle.fade > 0.0 ? std::exp(-g / crackle.fade) : 1.0) * EndFade(i, total);
        signal[static_cast<size_t>(start + i)] += filter.Process(pops[static_cast<size_t>(i)]) * level * crackle.gain;
    }
}

void AddModes(Signal& signal, double at, double baseHz, const std::vector<Mode>& modes, double gain, double attack) {
    for (const Mode& mode : modes) {
        const double hz = baseHz * mode.ratio;
        // AddTone would render such a partial as silence yet still grow the signal to hold it.
        if (hz >= kHighestPartialHz) continue;
        Tone partial;
        partial.at = at;
        partial.hz = hz;
        partial.gain = gain * mode.gain;
        partial.attack = attack;
        partial.decay = mode.decay;
        AddTone(signal, partial);
    }
}

// The voice is taken by value, so its start and pitch can be overwritten for each note without
// touching the caller's tone.
void AddArpeggio(Signal& signal, double at, double step, const std::vector<double>& notes, Tone voice) {
    for (size_t k = 0; k < notes.size(); ++k) {
        voice.at = at + step * static_cast<double>(k);
        voice.hz = NoteHz(notes[k]);
        AddTone(signal, voice);
    }
}

}  // namespace datagen::sounds
