/*
 * Supplies the arithmetic sound recipes build on: conversions of time, pitch and level, noise,
 * oscillators, filters, room effects and loop helpers. Oscillator and Biquad carry state from
 * sample to sample, so a voice needs its own instance and must run its samples in order. Echo and
 * Reverb take a finished dry signal, lengthen it, build a separate wet signal and mix that in
 * last.
 */
#include "tools/datagen/sounds_dsp.h"

#include <algorithm>
#include <cmath>

namespace datagen::sounds {

// Rounds to the nearest frame, so 0.045 s (992.25) becomes 992; negative times become 0.
int Frames(double seconds) { return std::max(0, static_cast<int>(std::lround(seconds * kSampleRate))); }

// Note 69 is 440 Hz and 12 notes double it, so 81 gives 880 Hz; fractions are allowed.
double NoteHz(double midi) { return 440.0 * std::exp2((midi - 69.0) / 12.0); }

double DbGain(double db) { return std::pow(10.0, db / 20.0); }

// A zero state would stay zero through every shift and XOR, so a zero seed is replaced.
Random::Random(uint64_t seed) : state_(seed != 0 ? seed : 0x9E3779B97F4A7C15ull) {}

Random Random::ForName(std::string_view name) {
    uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a
    for (char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001B3ull;
    return Random(hash);
}

uint32_t Random::Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
}

// Scales by 2 to the power -32, so the largest draw still lands just below 1.
double Random::Uniform() { return Next() * (1.0 / 4294967296.0); }

double Random::Bipolar() { return Uniform() * 2.0 - 1.0; }

namespace {

// The correction of a unit step at phase 0 spread over one sample each side.
double PolyBlep(double t, double dt) {
    // t is the phase and dt the phase step per sample. The result is -1 right after the step and
    // nears +1 right before it: a saw at t = 0 gives -1 - (-1) = 0, the middle of its jump.
    if (dt <= 0.0) return 0.0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Wrap(double phase) { return phase - std::floor(phase); }

}  // namespace

double Oscillator::Next(double hz, double phaseOffset) {
    // The limit of 0.5 keeps the correction zones on the two sides of a step from overlapping.
    const double dt = std::min(std::fabs(hz) / kSampleRate, 0.5);
    const double t = Wrap(phase_ + phaseOffset);
    double value = 0.0;
    switch (wave_) {
        case Wave::Sine: value = std::sin(kTwoPi * t); break;
        case Wave::Triangle: value = 1.0 - 4.0 * std::fabs(t - 0.5); break;
        case Wave::Saw: value = 2.0 * t - 1.0 - PolyBlep(t, dt); break;
        case Wave::Square:
        case Wave::Pulse: {
            const double width = wave_ == Wave::Square ? 0.5 : width_;
            value = t < width ? 1.0 : -1.0;
            value += PolyBlep(t, dt);
            // The falling edge lies at t = width; the shift moves it to phase 0, where PolyBlep
            // expects a step.
            value -= PolyBlep(Wrap(t + 1.0 - width), dt);
            // Centre a narrow pulse so it carries no offset.
            value -= 2.0 * width - 1.0;
            break;
        }
    }
    phase_ = Wrap(phase_ + hz / kSampleRate);
    return value;
}

void Biquad::Tune(FilterKind kind, double hz, double q) {
    kind_ = kind;
    // Process passes input straight through for this kind, so the coefficients can stay as they
    // were.
    if (kind == FilterKind::None) return;
    // Keeps the centre below half the sample rate, so a sweep that runs too far cannot make the
    // filter unstable.
    hz = std::clamp(hz, 10.0, 0.49 * kSampleRate);
    q = std::max(q, 0.1);
    const double w = kTwoPi * hz / kSampleRate;
    const double c = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    switch (kind) {
        case FilterKind::LowPass: b0_ = (1.0 - c) / 2.0, b1_ = 1.0 - c, b2_ = (1.0 - c) / 2.0; break;
        case FilterKind::HighPass: b0_ = (1.0 + c) / 2.0, b1_ = -(1.0 + c), b2_ = (1.0 + c) / 2.0; break;
        default:  // band-pass with 0 dB at the centre
            b0_ = alpha, b1_ = 0.0, b2_ = -alpha;
            break;
    }
    a1_ = -2.0 * c, a2_ = 1.0 - alpha;
    b0_ /= a0, b1_ /= a0, b2_ /= a0, a1_ /= a0, a2_ /= a0;
}

double Biquad::Process(double x) {
    if (kind_ == FilterKind::None) return x;
    // The memory holds past inputs and outputs, not values scaled by old coefficients, which is
    // why Tune can change them between samples.
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x;
    y2_ = y1_, y1_ = y;
    return y;
}

double Envelope(double t, double attack, double hold, double decay) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    // From here t counts from the end of the hold: with attack 0.01, hold 0.05 and decay 0.1, t =
    // 0.16 becomes 0.1 and gives exp(-1), about 0.37.
    t -= attack + hold;
    if (t <= 0.0) return 1.0;
    return decay > 0.0 ? std::exp(-t / decay) : 0.0;
}

void EnsureFrames(Signal& signal, int frames) {
    if (static_cast<int>(signal.size()) < frames) signal.resize(static_cast<size_t>(frames), 0.0);
}

void Echo(Signal& signal, double delaySeconds, double feedback, double mix, double tail) {
    const int delay = std::max(1, Frames(delaySeconds));
    EnsureFrames(signal, static_cast<int>(signal.size()) + Frames(tail));
    Signal wet(signal.size(), 0.0);
    for (size_t i = 0; i < signal.size(); ++i) {
        // The first repeat is the dry sample at full level; feedback weakens only later ones. The
        // signal must stay dry until this loop ends, or the mix would feed back too.
        const double back = i >= static_cast<size_t>(delay) ? wet[i - delay] * feedback + signal[i - delay] : 0.0;
        wet[i] = back;
    }
    for (size_t i = 0; i < signal.size(); ++i) signal[i] += wet[i] * mix;
}

void Reverb(Signal& signal, double size, double damping, double mix, double tail) {
    // Delays (in milliseconds at size 1) chosen mutually prime so the combs do not ring together.
    static constexpr double kCombMs[] = {29.7, 37.1, 41.1, 43.7};
    static constexpr double kAllPassMs[] = {5.0, 1.7};
    EnsureFrames(signal, static_cast<int>(signal.size()) + Frames(tail));
    const size_t n = signal.size();
    Signal wet(n, 0.0);
    for (double ms : kCombMs) {
        const size_t delay = static_cast<size_t>(std::max(1, Frames(ms * size / 1000.0)));
        Signal line(delay, 0.0);
        double low = 0.0;
        size_t at = 0;
        for (size_t i = 0; i < n; ++i) {
            const double out = line[at];
            // A one-pole low-pass inside the loop: higher damping dulls each pass more. The factor
            // 0.78 below stays under 1 so that the tail dies away.
            low = out * (1.0 - damping) + low * damping;
            line[at] = signal[i] + low * 0.78;
            wet[i] += out * 0.25;
            at = (at + 1) % delay;
        }
    }
    // These run one after the other on the combs' sum, in place, and their delays do not follow
    // the room size.
    for (double ms : kAllPassMs) {
        const size_t delay = static_cast<size_t>(std::max(1, Frames(ms / 1000.0)));
        Signal line(delay, 0.0);
        size_t at = 0;
        for (size_t i = 0; i < n; ++i) {
            const double buffered = line[at];
            const double out = buffered - wet[i] * 0.5;
            line[at] = wet[i] + buffered * 0.5;
            wet[i] = out;
            at = (at + 1) % delay;
        }
    }
    for (size_t i = 0; i < n; ++i) signal[i] += wet[i] * mix;
}

int LoopFrames(double seconds) { return std::max(1, Frames(seconds)); }

double LoopHz(double hz, int periodFrames) {
    // With 2205 frames, 103 Hz makes 10.3 cycles, rounded to 10, and so returns 100 Hz. At least
    // one cycle is kept, so 3 Hz becomes 10 Hz.
    const double cycles = std::max(1.0, std::round(hz * periodFrames / kSampleRate));
    return cycles * kSampleRate / periodFrames;
}

double LoopPhase(int64_t cycles, int64_t frame, int64_t periodFrames) {
    // Integer remainders give frames one period apart the identical phase, with no rounding drift:
    // 3 cycles at frame 10 of 8 give 3 * 2 % 8 = 6, phase 0.75.
    const int64_t position = (cycles % periodFrames) * (frame % periodFrames) % periodFrames;
    return static_cast<double>(position) / static_cast<double>(periodFrames);
}

Signal LastPeriod(const Signal& rendered, int periodFrames) {
    const size_t period = static_cast<size_t>(periodFrames);
    // A rendering shorter than one period is returned whole, so the result can be shorter than
    // asked.
    if (rendered.size() < period) return rendered;
    return Signal(rendered.end() - static_cast<std::ptrdiff_t>(period), rendered.end());
}

}  // namespace datagen::sounds
