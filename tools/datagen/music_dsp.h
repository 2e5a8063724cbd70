#pragma once

#include <cmath>
#include <numbers>

// Small signal-processing pieces shared by the synthesiser's instruments.
namespace datagen::music::dsp {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

inline double MidiHz(double midi) { return 440.0 * std::exp2((midi - 69.0) / 12.0); }

// Gain of a two-pole low-pass at `hz` for a cutoff `cutoffHz` and resonance `q` (0.707 flat).
inline double LowPassGain(double hz, double cutoffHz, double q) {
    const double x = hz / cutoffHz;
    const double a = 1.0 - x * x;
    return 1.0 / std::sqrt(a * a + (x / q) * (x / q));
}

// A biquad from the usual cookbook formulas, direct form I.
class Biquad {
public:
    static Biquad LowPass(double cutoffHz, double q, double rate) { return Make(0, cutoffHz, q, rate); }
    static Biquad HighPass(double cutoffHz, double q, double rate) { return Make(1, cutoffHz, q, rate); }
    static Biquad BandPass(double centreHz, double q, double rate) { return Make(2, centreHz, q, rate); }

    double Process(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_, x1_ = x;
        y2_ = y1_, y1_ = y;
        return y;
    }
    // Moves the corner while keeping the filter's memory, for sweeps.
    void Retune(int kind, double hz, double q, double rate) {
        Biquad fresh = Make(kind, hz, q, rate);
        b0_ = fresh.b0_, b1_ = fresh.b1_, b2_ = fresh.b2_, a1_ = fresh.a1_, a2_ = fresh.a2_;
    }

private:
    static Biquad Make(int kind, double hz, double q, double rate) {
        const double w = kTwoPi * hz / rate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        Biquad f;
        double a0 = 1.0 + alpha;
        if (kind == 0) {
            f.b0_ = (1.0 - c) / 2.0, f.b1_ = 1.0 - c, f.b2_ = (1.0 - c) / 2.0;
        } else if (kind == 1) {
            f.b0_ = (1.0 + c) / 2.0, f.b1_ = -(1.0 + c), f.b2_ = (1.0 + c) / 2.0;
        } else {
            f.b0_ = alpha, f.b1_ = 0.0, f.b2_ = -alpha;
        }
        f.a1_ = -2.0 * c, f.a2_ = 1.0 - alpha;
        f.b0_ /= a0, f.b1_ /= a0, f.b2_ /= a0, f.a1_ /= a0, f.a2_ /= a0;
        return f;
    }
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace datagen::music::dsp
