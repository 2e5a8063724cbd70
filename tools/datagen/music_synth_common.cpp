/*
 * Turns seconds into tick-based volume envelopes, and floating-point signals into 16-bit samples.
 * Both envelope shapes place their points at running sums of Clock::Ticks, whose one-tick minimum
 * keeps the points strictly in order.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/datagen/music_synth.h"

namespace datagen::music {

int Clock::Ticks(double seconds) const { return std::max(1, static_cast<int>(std::lround(seconds / tickSeconds))); }

Envelope Adsr(const Clock& clock, double attack, double decay, int sustain, double release, int fadeout) {
    Envelope envelope;
    const int attackTicks = clock.Ticks(attack);
    const int decayTicks = attackTicks + clock.Ticks(decay);
    envelope.points = {{0, 0}, {attackTicks, 64}, {decayTicks, sustain}, {decayTicks + clock.Ticks(release), 0}};
    // Index 2 is the point at `sustain`, where a held note rests until its release.
    envelope.sustainPoint = 2;
    envelope.fadeout = fadeout;
    return envelope;
}

Envelope Decay(const Clock& clock, double t1, int level1, double t2, int fadeout) {
    Envelope envelope;
    const int ticks1 = clock.Ticks(t1);
    envelope.points = {{0, 64}, {ticks1, level1}, {ticks1 + clock.Ticks(t2), 0}};
    envelope.fadeout = fadeout;
    return envelope;
}

std::vector<int16_t> ToPcm16(const std::vector<double>& signal) {
    double peak = 0.0;
    for (double value : signal) peak = std::max(peak, std::fabs(value));
    // A silent signal has no peak to divide by; a scale of 0 keeps it silent.
    const double scale = peak > 0.0 ? 29000.0 / peak : 0.0;
    std::vector<int16_t> pcm(signal.size());
    for (size_t i = 0; i < signal.size(); ++i) {
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(signal[i] * scale, -32767.0, 32767.0)));
    }
    return pcm;
}

}  // namespace datagen::music
