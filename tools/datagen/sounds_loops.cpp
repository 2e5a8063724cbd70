// The sustained sounds. Three loop for as long as something lasts (the tractor beam and the title
// arcs hum, the saucer warbles) and must join end to start without a click; two are long one-shots
// that the game cuts off (the new ball charging, the paddle assembling at a level's start).
//
// A loop is built to be periodic: every partial and every modulation completes a whole number of
// cycles per period (computed from the frame number exactly, so no phase drifts), and its noise is
// one period of noise repeated. Rendering three periods lets every filter settle; the last period
// is the loop, and its last sample runs into its first as any two neighbours do.
#include <cmath>

#include "tools/datagen/sounds_recipes.h"
#include "tools/datagen/sounds_voices.h"

namespace datagen::sounds {
namespace {

constexpr int kLoopPeriodsRendered = 3;

class LoopBuilder {
public:
    explicit LoopBuilder(double seconds)
        : period_(LoopFrames(seconds)), signal_(static_cast<size_t>(period_) * kLoopPeriodsRendered, 0.0) {
        // Whole-cycle partials only ever meet these phases, so their sines are looked up, exactly.
        sine_.resize(static_cast<size_t>(period_));
        for (int i = 0; i < period_; ++i) sine_[static_cast<size_t>(i)] = std::sin(kTwoPi * LoopPhase(1, i, period_));
    }

    // A slow, irregular level (1 +- depth) made of a few whole-cycle sines at random phases.
    Signal Flicker(int fromCycles, int toCycles, double depth, Random& random) const {
        Signal level(static_cast<size_t>(period_), 0.0);
        double sum = 0.0;
        for (int c = fromCycles; c <= toCycles; ++c) {
            const double phase = random.Uniform();
            const double weight = random.Range(0.3, 1.0);
            sum += weight;
            const int offset = static_cast<int>(phase * period_);
            for (int i = 0, at = offset; i < period_; ++i, at = Advance(at, c)) {
                level[static_cast<size_t>(i)] += weight * sine_[static_cast<size_t>(at)];
            }
        }
        for (double& x : level) x = 1.0 + depth * x / sum;
        return level;
    }

    // A sine near `hz` with a vibrato of `vibratoCycles` per period and `depthHz`, its level
    // shaped by `level` (one period, or empty for a constant level).
    void Partial(double hz, double gain, const Signal& level = {}, int vibratoCycles = 0, double depthHz = 0.0) {
        const int cycles = static_cast<int>(std::llround(LoopHz(hz, period_) * period_ / kSampleRate));
        if (static_cast<double>(cycles) * kSampleRate / period_ + depthHz >= kHighestPartialHz) return;
        const double vibratoHz = static_cast<double>(vibratoCycles) * kSampleRate / period_;
        const double swing = vibratoCycles > 0 ? depthHz / (kTwoPi * vibratoHz) : 0.0;  // in cycles
        // Phases as whole steps of 1/period, advanced without rounding.
        int at = 0, vibratoAt = period_ / 4;  // the vibrato's cosine is its sine a quarter ahead
        for (size_t i = 0; i < signal_.size(); ++i) {
            double value = sine_[static_cast<size_t>(at)];
            if (vibratoCycles > 0) {
                const double phase = static_cast<double>(at) / period_ - swing * Cosine(vibratoAt);
                value = std::sin(kTwoPi * phase);
                vibratoAt = Advance(vibratoAt, vibratoCycles);
            }
            signal_[i] += gain * Level(level, i) * value;
            at = Advance(at, cycles);
        }
    }

    // One period of white noise repeated, filtered over all the periods so the filter settles.
    void Noise(FilterKind kind, double hz, double q, double gain, Random& random, const Signal& level = {}) {
        Signal table(static_cast<size_t>(period_));
        for (double& x : table) x = random.Bipolar();
        Biquad filter(kind, hz, q);
        for (size_t i = 0; i < signal_.size(); ++i) {
            signal_[i] += gain * Level(level, i) * filter.Process(table[i % table.size()]);
        }
    }

    // `count` pops at random places in the period, the same places in every period.
    void Pops(int count, double gain, double grain, double hz, Random& random) {
        Signal pops(signal_.size(), 0.0);
        const int grainFrames = Frames(6.91 * grain);
        for (int k = 0; k < count; ++k) {
            const int at = static_cast<int>(random.Uniform() * period_);
            const double size = random.Range(0.3, 1.0);
            Signal grainShape(static_cast<size_t>(grainFrames));
            for (int g = 0; g < grainFrames; ++g) {
                grainShape[static_cast<size_t>(g)] = size * random.Bipolar() * std::exp(-g / (grain * kSampleRate));
            }
            for (int copy = 0; copy < kLoopPeriodsRendered; ++copy) {
                for (int g = 0; g < grainFrames; ++g) {
                    const size_t i = static_cast<size_t>(copy * period_ + at + g);
                    if (i < pops.size()) pops[i] += grainShape[static_cast<size_t>(g)];
                }
            }
        }
        Biquad filter(FilterKind::HighPass, hz, 0.707);
        for (size_t i = 0; i < signal_.size(); ++i) signal_[i] += gain * filter.Process(pops[i]);
    }

    // The last period, turned to begin where the signal is quietest: the join is seamless
    // anywhere, but a player's mixer that starts the sample fresh would click on a loud start.
    Signal Loop() const {
        const Signal loop = LastPeriod(signal_, period_);
        size_t start = 0;
        double quietest = 1e300;
        for (size_t i = 0; i < loop.size(); ++i) {
            const double level = std::fabs(loop[i]) + std::fabs(loop[(i + loop.size() - 1) % loop.size()]);
            if (level < quietest) quietest = level, start = i;
        }
        Signal turned(loop.size());
        for (size_t i = 0; i < loop.size(); ++i) turned[i] = loop[(start + i) % loop.size()];
        return turned;
    }

private:
    double Level(const Signal& level, size_t i) const { return level.empty() ? 1.0 : level[i % level.size()]; }
    // One step of a partial with `cycles` (fewer than the period's frames) per period.
    int Advance(int at, int cycles) const {
        at += cycles;
        return at >= period_ ? at - period_ : at;
    }
    double Cosine(int at) const { return sine_[static_cast<size_t>(at)]; }

    int period_;
    Signal signal_;
    Signal sine_;  // sin(2 pi i / period) for every frame i of the period
};

// A mains-like hum: the harmonics of `baseHz` falling away above `brightHz`, the whole flickering.
void Hum(LoopBuilder& loop, double baseHz, double brightHz, double gain, const Signal& flicker) {
    for (int n = 1; n * baseHz < 4000.0; ++n) {
        const double hz = n * baseHz;
        const double rolloff = 1.0 / (1.0 + (hz / brightHz) * (hz / brightHz));
        loop.Partial(hz, gain * rolloff / std::pow(n, 0.9), flicker);
    }
}

}  // namespace

// The tractor beam and the title screen: a soft electric hum with a hiss and the odd crackle.
Signal MakeArcWeld(Random& random) {
    LoopBuilder loop(1.6);
    const Signal flicker = loop.Flicker(2, 6, 0.25, random);
    Hum(loop, 60.0, 700.0, 0.5, flicker);
    loop.Noise(FilterKind::BandPass, 2500.0, 0.8, 0.18, random, loop.Flicker(8, 40, 0.6, random));
    loop.Pops(14, 0.15, 0.0015, 2000.0, random);
    return loop.Loop();
}

// The title arcs under the stylus: a brighter, busier arc than the beam's.
Signal MakeArcWeld2(Random& random) {
    LoopBuilder loop(1.2);
    const Signal flicker = loop.Flicker(3, 9, 0.35, random);
    Hum(loop, 100.0, 1200.0, 0.5, flicker);
    loop.Noise(FilterKind::BandPass, 3500.0, 0.8, 0.3, random, loop.Flicker(10, 50, 0.7, random));
    loop.Pops(26, 0.3, 0.0012, 2500.0, random);
    return loop.Loop();
}

// The flying saucer: the classic warble over a low engine hum.
Signal MakeFlyingSaucer(Random& random) {
    LoopBuilder loop(2.0);
    const Signal swell = loop.Flicker(1, 1, 0.2, random);
    loop.Partial(700.0, 0.6, swell, 16, 90.0);
    loop.Partial(1400.0, 0.2, swell, 16, 180.0);
    loop.Partial(2100.0, 0.08, swell, 16, 270.0);
    const Signal throb = loop.Flicker(6, 6, 0.3, random);
    loop.Partial(120.0, 0.35, throb);
    loop.Partial(240.0, 0.15, throb);
    loop.Noise(FilterKind::LowPass, 700.0, 0.707, 0.15, random);
    return loop.Loop();
}

// A new ball charging from the tanks: an electric whine that rises and crackles harder. It lasts
// longer than the charge so the game can stop it wherever the charge ends.
Signal MakeElectricity(Random& random) {
    Signal s;
    AddTone(s, {.wave = Wave::Saw,
                .hz = 60.0,
                .toHz = 130.0,
                .gain = 0.5,
                .attack = 0.3,
                .hold = 2.0,
                .decay = 0.1,
                .length = 2.0,
                .vibratoHz = 11.0,
                .vibratoSemitones = 0.3,
                .filter = FilterKind::BandPass,
                .filterHz = 400.0,
                .filterToHz = 2500.0,
                .filterQ = 1.2});
    AddTone(s, {.wave = Wave::Saw,
                .hz = 90.0,
                .toHz = 195.0,
                .gain = 0.3,
                .attack = 0.3,
                .hold = 2.0,
                .decay = 0.1,
                .length = 2.0,
                .filter = FilterKind::BandPass,
                .filterHz = 600.0,
                .filterToHz = 3000.0,
                .filterQ = 1.2});
    AddCrackle(s, {.length = 2.0, .perSecond = 30.0, .toPerSecond = 450.0, .gain = 0.5, .grain = 0.001, .hz = 2500.0},
               random);
    return s;
}

// The level begins: the paddle assembles from particles while a chord rises and sparks gather,
// landing on a bright ting as the paddle is whole.
Signal MakeLevelOn(Random& random) {
    Signal s;
    for (double note : {48.0, 55.0, 60.0}) {
        AddTone(s, {.wave = Wave::Saw,
                    .hz = NoteHz(note),
                    .toHz = NoteHz(note + 7.0),
                    .gain = 0.22,
                    .attack = 2.5,
                    .hold = 0.5,
                    .decay = 0.1,
                    .length = 3.1,
                    .filter = FilterKind::LowPass,
                    .filterHz = 300.0,
                    .filterToHz = 4000.0});
    }
    for (int k = 0; k < 45; ++k) {
        const double at = 3.0 * std::sqrt(random.Uniform());  // ever denser towards the end
        AddTone(s, {.at = at,
                    .hz = NoteHz(84.0 + 14.0 * random.Uniform()),
                    .gain = 0.12 + 0.15 * at / 3.0,
                    .attack = 0.001,
                    .decay = 0.05,
                    .fmRatio = 3.0,
                    .fmIndex = 1.0,
                    .fmIndexDecay = 0.02});
    }
    AddTone(s, {.at = 3.0,
                .hz = NoteHz(96.0),
                .gain = 0.5,
                .attack = 0.001,
                .decay = 0.12,
                .fmRatio = 3.5,
                .fmIndex = 1.5,
                .fmIndexDecay = 0.05});
    AddTone(s, {.at = 3.0, .hz = NoteHz(103.0), .gain = 0.25, .attack = 0.001, .decay = 0.08});
    AddTone(s, {.at = 3.0, .hz = 140.0, .toHz = 60.0, .gain = 0.5, .attack = 0.001, .decay = 0.05});
    Reverb(s, 1.0, 0.35, 0.2, 0.25);
    return s;
}

}  // namespace datagen::sounds
