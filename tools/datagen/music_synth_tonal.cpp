// Pitched instruments: pads, leads, basses, plucks, FM keys and bells.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/datagen/music_dsp.h"
#include "tools/datagen/music_random.h"
#include "tools/datagen/music_synth.h"

namespace datagen::music {

namespace {

using dsp::kTwoPi;
using dsp::MidiHz;

// Detuned saws whose every partial completes a whole number of cycles in `period * cycles`
// samples: a voice detuned by d steps runs at pitch * (cycles + d) / cycles, so its partial h
// sits on table step h * (cycles + d). The whole sample is one seamless loop.
std::vector<double> LoopedSaws(int period, int cycles, const std::vector<int>& detune, double rootHz, double cutoffHz,
                               double squareness, double octaveAbove, uint64_t seed) {
    const int length = period * cycles;
    const double rate = rootHz * period;
    std::vector<double> table(length);
    for (int i = 0; i < length; ++i) table[i] = std::sin(kTwoPi * i / length);
    std::vector<double> out(length, 0.0);
    Random random(seed);

    struct Voice {
        int baseStep;
        double level;
    };
    std::vector<Voice> voices;
    for (int d : detune) voices.push_back({cycles + d, 1.0});
    if (octaveAbove > 0.0) voices.push_back({2 * cycles + (detune.empty() ? 0 : detune.back()), octaveAbove});

    for (const Voice& voice : voices) {
        for (int h = 1;; ++h) {
            const int64_t step = static_cast<int64_t>(h) * voice.baseStep;
            const double hz = static_cast<double>(step) * rate / length;
            if (hz > 0.42 * rate) break;
            double level = voice.level / h * std::min(1.0, dsp::LowPassGain(hz, cutoffHz, 0.707));
            if (h % 2 == 0) level *= 1.0 - squareness;
            if (level < 1e-4) continue;
            int64_t index = static_cast<int64_t>(random.Uniform() * length);
            for (int n = 0; n < length; ++n) {
                out[n] += level * table[index];
                index += step;
                index %= length;
            }
        }
    }
    return out;
}

// Fades the last few milliseconds of a one-shot sample to silence.
void FadeTail(std::vector<double>& signal, double rate, double seconds = 0.01) {
    const int count = std::min(static_cast<int>(signal.size()), static_cast<int>(rate * seconds));
    for (int i = 0; i < count; ++i) signal[signal.size() - 1 - i] *= static_cast<double>(i) / count;
}

Instrument Make(const std::string& name, const std::vector<double>& signal, double rate, double rootMidi) {
    Instrument instrument;
    instrument.name = name;
    instrument.pcm = ToPcm16(signal);
    instrument.rate = rate;
    instrument.rootMidi = rootMidi;
    return instrument;
}

}  // namespace

Instrument SynthPad(const PadSound& sound) {
    constexpr int kPeriod = 64;
    constexpr int kCycles = 256;  // about one second at middle C
    const double rootHz = MidiHz(sound.rootMidi);
    Instrument pad = Make(sound.name,
                          LoopedSaws(kPeriod, kCycles, sound.detune, rootHz, sound.cutoffHz, sound.squareness,
                                     sound.octaveAbove, sound.seed),
                          rootHz * kPeriod, sound.rootMidi);
    pad.loop = true;
    pad.loopStart = 0;
    pad.loopEnd = static_cast<int>(pad.pcm.size());
    return pad;
}

Instrument SynthLead(const LeadSound& sound) {
    constexpr int kPeriod = 32;
    constexpr int kCycles = 256;
    const double rootHz = MidiHz(sound.rootMidi);
    Instrument lead =
        Make(sound.name,
             LoopedSaws(kPeriod, kCycles, sound.detune, rootHz, sound.cutoffHz, sound.squareness, 0.0, sound.seed),
             rootHz * kPeriod, sound.rootMidi);
    lead.loop = true;
    lead.loopStart = 0;
    lead.loopEnd = static_cast<int>(lead.pcm.size());
    return lead;
}

Instrument SynthBass(const SynthBassSound& sound) {
    constexpr int kPeriod = 256;
    constexpr int kLoopCycles = 32;
    const double rootHz = MidiHz(sound.rootMidi);
    const double rate = rootHz * kPeriod;
    // The sweep is over by the start of the loop, so the loop holds one unchanging cycle shape.
    const int sweepCycles = static_cast<int>(std::ceil(sound.sweepSeconds * rate / kPeriod));
    const int length = (sweepCycles + kLoopCycles) * kPeriod;
    std::vector<double> table(kPeriod);
    for (int i = 0; i < kPeriod; ++i) table[i] = std::sin(kTwoPi * i / kPeriod);

    std::vector<double> out(length, 0.0);
    constexpr int kBlock = 16;
    std::vector<double> levels;
    for (int start = 0; start < length; start += kBlock) {
        const double t = start / rate;
        const double sweep = t < sound.sweepSeconds ? std::pow(1.0 - t / sound.sweepSeconds, 2.0) : 0.0;
        const double cutoff = sound.cutoffEndHz + (sound.cutoffStartHz - sound.cutoffEndHz) * sweep;
        levels.clear();
        for (int h = 1; h * rootHz < 0.42 * rate; ++h) {
            double level = 1.0 / h * dsp::LowPassGain(h * rootHz, cutoff, 1.4);
            if (h % 2 == 0) level *= 1.0 - sound.squareness;
            if (h == 1) level += sound.sub;
            levels.push_back(level);
        }
        for (int n = start; n < std::min(length, start + kBlock); ++n) {
            double value = 0.0;
            for (size_t h = 0; h < levels.size(); ++h) value += levels[h] * table[((h + 1) * n) % kPeriod];
            out[n] = value;
        }
    }
    Instrument bass = Make(sound.name, out, rate, sound.rootMidi);
    bass.loop = true;
    bass.loopStart = sweepCycles * kPeriod;
    bass.loopEnd = length;
    return bass;
}

Instrument SynthPluck(const PluckSound& sound) {
    const double rootHz = MidiHz(sound.rootMidi);
    // The averaging filter of the loop delays by half a sample, so the loop is period + 0.5 long
    // and the rate is chosen to make that the pitch.
    const int period = std::max(16, static_cast<int>(std::lround(16000.0 / rootHz - 0.5)));
    const double rate = rootHz * (period + 0.5);
    const int length = static_cast<int>(sound.seconds * rate);
    Random random(sound.seed);
    std::vector<double> out(length, 0.0);
    double smooth = 0.0;
    const double keep = 1.0 - sound.brightness * 0.9;
    for (int n = 0; n <= period && n < length; ++n) {
        smooth = smooth * keep + random.Noise() * (1.0 - keep);
        out[n] = smooth;
    }
    // The burst has an offset of its own; take it out so the string rings around zero.
    const int burst = std::min(length, period + 1);
    double mean = 0.0;
    for (int n = 0; n < burst; ++n) mean += out[n];
    mean /= burst;
    for (int n = 0; n < burst; ++n) out[n] -= mean;
    const double loss = std::pow(10.0, -3.0 / (sound.decaySeconds * rootHz));
    for (int n = period + 1; n < length; ++n) out[n] = loss * 0.5 * (out[n - period] + out[n - period - 1]);
    if (sound.sub > 0.0) {
        double peak = 0.0;
        for (double v : out) peak = std::max(peak, std::fabs(v));
        for (int n = 0; n < length; ++n) {
            const double t = n / rate;
            out[n] += peak * sound.sub * std::sin(kTwoPi * n / (period + 0.5)) *
                      std::exp(-t * 3.0 / sound.decaySeconds) * std::min(1.0, t / 0.004);
        }
    }
    FadeTail(out, rate);
    return Make(sound.name, out, rate, sound.rootMidi);
}

Instrument SynthFm(const FmSound& sound) {
    // Fewer samples a cycle for high roots keeps the rate, and the sample, small.
    const int period = sound.rootMidi >= 66.0 ? 32 : 64;
    const double rootHz = MidiHz(sound.rootMidi);
    const double rate = rootHz * period;
    // A half-number ratio repeats only every second cycle.
    const int repeat = std::fabs(sound.ratio - std::round(sound.ratio)) > 0.01 ? 2 : 1;
    const int loopCycles = 64 * repeat;
    int settleCycles = static_cast<int>(std::ceil(sound.settleSeconds * rate / period));
    settleCycles = (settleCycles + repeat - 1) / repeat * repeat;
    const int settle = settleCycles * period;
    const int length = settle + loopCycles * period;
    const double tineEnd = std::min(0.08, sound.settleSeconds);
    std::vector<double> out(length);
    for (int n = 0; n < length; ++n) {
        const double t = n / rate;
        const double fall = n < settle ? std::pow(1.0 - static_cast<double>(n) / settle, 2.0) : 0.0;
        const double index = sound.indexEnd + (sound.indexStart - sound.indexEnd) * fall;
        const double phase = kTwoPi * n / period;
        double value = std::sin(phase + index * std::sin(sound.ratio * phase));
        if (t < tineEnd) value += sound.tine * std::pow(1.0 - t / tineEnd, 3.0) * std::sin(14.0 * phase);
        out[n] = value * std::min(1.0, t / 0.002);
    }
    Instrument keys = Make(sound.name, out, rate, sound.rootMidi);
    keys.loop = true;
    keys.loopStart = settle;
    keys.loopEnd = length;
    return keys;
}

}  // namespace datagen::music
