// Unpitched instruments: kick, snare and clap, hats and shakers, noise sweeps. They are played at
// MIDI 60, which sounds them at their own rate.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/datagen/music_dsp.h"
#include "tools/datagen/music_random.h"
#include "tools/datagen/music_synth.h"

namespace datagen::music {

namespace {

using dsp::Biquad;
using dsp::kTwoPi;

// Half the rate limits the content: 11025 Hz for drums, 16 kHz for hats and 8000 Hz for sweeps,
// which still clears the highest band centre the pieces ask for, 6000 Hz.
constexpr double kDrumRate = 22050.0;
constexpr double kHatRate = 32000.0;
constexpr double kSweepRate = 16000.0;

// Changes the caller's signal in place, and fades before ToPcm16 so that the peak is measured on
// what is kept. At 22050 Hz the fade covers 110 samples and multiplies the last one by 0/110, so
// the sound ends on zero.
Instrument MakeDrum(const std::string& name, std::vector<double>& signal, double rate) {
    const int fade = std::min(static_cast<int>(signal.size()), static_cast<int>(rate * 0.005));
    for (int i = 0; i < fade; ++i) signal[signal.size() - 1 - i] *= static_cast<double>(i) / fade;
    Instrument drum;
    drum.name = name;
    drum.pcm = ToPcm16(signal);
    drum.rate = rate;
    drum.rootMidi = 60.0;
    return drum;
}

}  // namespace

Instrument SynthKick(const KickSound& sound) {
    // After 3.5 decay times the body is down to about 3%, which MakeDrum's fade then closes.
    const int length = static_cast<int>(sound.decaySeconds * 3.5 * kDrumRate);
    Random random(sound.seed);
    Biquad clickFilter = Biquad::HighPass(1500.0, 0.7, kDrumRate);
    std::vector<double> out(length);
    double phase = 0.0;
    // Dividing by tanh(drive) brings a full-level body back to 1 whatever the drive. The drive
    // must not be 0, which would make this a division by zero.
    const double norm = std::tanh(sound.drive);
    for (int n = 0; n < length; ++n) {
        const double t = n / kDrumRate;
        const double hz = sound.endHz + (sound.startHz - sound.endHz) * std::exp(-t / sound.sweepSeconds);
        // The pitch glides, so the phase is summed step by step; sin(hz * t) with a changing hz
        // would sweep at the wrong speed.
        phase += kTwoPi * hz / kDrumRate;
        const double body = std::sin(phase) * std::exp(-t / sound.decaySeconds) * std::min(1.0, t / 0.0015);
        const double click = sound.click * clickFilter.Process(random.Noise()) * std::exp(-t / 0.004);
        out[n] = std::tanh(sound.drive * body) / norm + click;
    }
    return MakeDrum(sound.name, out, kDrumRate);
}

Instrument SynthSnare(const SnareSound& sound) {
    const double tail = std::max(sound.noiseDecay, sound.toneDecay);
    // Five decay times leave under 1% of the longer part. The clap's extra 35 ms make room for its
    // three 11 ms bursts.
    const int length = static_cast<int>((tail * 5.0 + (sound.clap ? 0.035 : 0.0)) * kDrumRate);
    Random random(sound.seed);
    Biquad low = Biquad::HighPass(sound.lowCutHz, 0.7, kDrumRate);
    Biquad high = Biquad::LowPass(sound.highCutHz, 0.7, kDrumRate);
    std::vector<double> out(length);
    for (int n = 0; n < length; ++n) {
        const double t = n / kDrumRate;
        double noiseLevel;
        if (sound.clap) {
            // Three hands a few milliseconds apart, then the room.
            constexpr double kBurst = 0.011;
            // fmod restarts the decay at each burst: at 12 ms it yields 1 ms, so the level is back
            // at about 0.75.
            noiseLevel = t < 3 * kBurst ? std::exp(-std::fmod(t, kBurst) / 0.0035)
                                        : std::exp(-(t - 3 * kBurst) / sound.noiseDecay);
        } else {
            noiseLevel = std::exp(-t / sound.noiseDecay);
        }
        const double noise = high.Process(low.Process(random.Noise())) * noiseLevel * sound.noiseLevel;
        // The last factor trades tone for noise: a noiseLevel of 1.0 halves the tone, 0.5 leaves
        // 0.75 of it.
        const double tone = (std::sin(kTwoPi * sound.toneHz * t) + 0.5 * std::sin(kTwoPi * sound.toneHz * 1.62 * t)) *
                            std::exp(-t / sound.toneDecay) * (1.0 - sound.noiseLevel * 0.5);
        out[n] = (noise + tone) * std::min(1.0, t / 0.001);
    }
    return MakeDrum(sound.name, out, kDrumRate);
}

Instrument SynthHat(const HatSound& sound) {
    const int length = static_cast<int>(sound.seconds * kHatRate);
    Random random(sound.seed);
    Biquad low1 = Biquad::HighPass(sound.lowCutHz, 0.7, kHatRate);
    // In series with the first filter, this makes the cut twice as steep.
    Biquad low2 = Biquad::HighPass(sound.lowCutHz, 0.7, kHatRate);
    // Square waves at awkward ratios give the metallic ring of a cymbal.
    const double partials[] = {317.0, 476.0, 502.0, 713.0, 860.0, 1258.0};
    std::vector<double> out(length);
    for (int n = 0; n < length; ++n) {
        const double t = n / kHatRate;
        double metal = 0.0;
        // The fundamentals land between 856 and 3397 Hz, below the cut-offs the pieces use, so
        // mostly their overtones get through.
        for (double hz : partials) metal += std::sin(kTwoPi * hz * 2.7 * t) >= 0.0 ? 1.0 : -1.0;
        const double source = sound.metal * metal / 6.0 + (1.0 - sound.metal) * random.Noise();
        double level = std::exp(-t / sound.decaySeconds);
        if (sound.attackSeconds > 0.0) level *= std::min(1.0, t / sound.attackSeconds);
        out[n] = low2.Process(low1.Process(source)) * level;
    }
    return MakeDrum(sound.name, out, kHatRate);
}

Instrument SynthSweep(const SweepSound& sound) {
    const int length = static_cast<int>(sound.seconds * kSweepRate);
    Random random(sound.seed);
    Biquad band = Biquad::BandPass(sound.fromHz, 3.0, kSweepRate);
    Biquad band2 = Biquad::BandPass(sound.fromHz, 3.0, kSweepRate);
    std::vector<double> out(length);
    for (int n = 0; n < length; ++n) {
        const double x = static_cast<double>(n) / length;
        const double along = sound.rising ? x : 1.0 - x;
        if (n % 32 == 0) {
            // Equal times cover equal ratios: halfway from 300 to 6000 Hz is 1342 Hz. Both ends
            // must be above 0.
            const double hz = sound.fromHz * std::pow(sound.toHz / sound.fromHz, along);
            band.Retune(2, hz, 3.0, kSweepRate);
            band2.Retune(2, hz, 3.0, kSweepRate);
        }
        // The falling wash starts at full level, so its first 1% is ramped up to avoid a click.
        const double level = sound.rising ? along * along : std::pow(1.0 - x, 2.0) * std::min(1.0, x / 0.01);
        out[n] = band2.Process(band.Process(random.Noise())) * level;
    }
    return MakeDrum(sound.name, out, kSweepRate);
}

}  // namespace datagen::music
