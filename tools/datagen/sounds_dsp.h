#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The sound synthesiser's signal kit: mono signals of doubles at the game's sample rate, a seeded
// generator, band-limited oscillators, filters and a few room effects. Everything is computed in
// double precision from the same inputs every run, so every sound file comes out byte for byte
// the same.
namespace datagen::sounds {

constexpr int kSampleRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// Partials above this are dropped: they would fold back as inharmonic whistles.
constexpr double kHighestPartialHz = 0.45 * kSampleRate;

using Signal = std::vector<double>;

int Frames(double seconds);
double NoteHz(double midi);
double DbGain(double db);

// xorshift64* seeded per sound, so that no sound's noise depends on which sounds came before it.
class Random {
public:
    explicit Random(uint64_t seed);
    static Random ForName(std::string_view name);

    uint32_t Next();
    double Uniform();  // 0 <= value < 1
    double Bipolar();  // -1 <= value < 1
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

private:
    uint64_t state_;
};

enum class Wave { Sine, Triangle, Saw, Square, Pulse };

// Phase-accumulating oscillator; the saw and the pulse are corrected with polynomial band-limited
// steps so that high notes stay clean at 22050 Hz.
class Oscillator {
public:
    explicit Oscillator(Wave wave, double pulseWidth = 0.5) : wave_(wave), width_(pulseWidth) {}
    // The value at the current phase (offset by `phaseOffset` cycles, for FM), then one step at `hz`.
    double Next(double hz, double phaseOffset = 0.0);

private:
    Wave wave_;
    double width_;
    double phase_ = 0.0;
};

enum class FilterKind { None, LowPass, HighPass, BandPass };

// Two-pole filter from the usual cookbook formulas; `Tune` may be called every sample for sweeps
// (the memory is kept, so the sweep is smooth).
class Biquad {
public:
    Biquad() = default;
    Biquad(FilterKind kind, double hz, double q) { Tune(kind, hz, q); }
    void Tune(FilterKind kind, double hz, double q);
    double Process(double x);

private:
    FilterKind kind_ = FilterKind::None;
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Attack, hold, then an exponential decay with time constant `decay` (seconds).
double Envelope(double t, double attack, double hold, double decay);

// Grows `signal` to at least `frames` with silence.
void EnsureFrames(Signal& signal, int frames);

// Feedback echo; the signal grows by `tail` seconds so the repeats are not cut.
void Echo(Signal& signal, double delaySeconds, double feedback, double mix, double tail);
// A small room (parallel damped combs into two all-passes), mixed in at `mix`.
void Reverb(Signal& signal, double size, double damping, double mix, double tail);

// Sustained loops: every recipe renders a few periods of a signal that is periodic by
// construction, and the last period is the loop; by then every filter has settled.
int LoopFrames(double seconds);
// The frequency nearest to `hz` that completes a whole number of cycles in `periodFrames`.
double LoopHz(double hz, int periodFrames);
// Phase in cycles (0..1) of a partial with `cycles` whole cycles per period at `frame`, exactly.
double LoopPhase(int64_t cycles, int64_t frame, int64_t periodFrames);
Signal LastPeriod(const Signal& rendered, int periodFrames);

}  // namespace datagen::sounds
