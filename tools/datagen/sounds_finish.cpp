#include "tools/datagen/sounds_finish.h"

#include <algorithm>
#include <cmath>

namespace datagen::sounds {
namespace {

double Peak(const Signal& signal) {
    double peak = 0.0;
    for (double x : signal) peak = std::max(peak, std::fabs(x));
    return peak;
}

// The RMS of the loudest 50 ms window (stepped every 5 ms); a shorter sound is one window.
double LoudestRms(const Signal& signal) {
    const size_t window = std::min(signal.size(), static_cast<size_t>(Frames(0.05)));
    const size_t step = static_cast<size_t>(Frames(0.005));
    if (window == 0) return 0.0;
    double loudest = 0.0;
    for (size_t start = 0; start + window <= signal.size(); start += step) {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i) sum += signal[i] * signal[i];
        loudest = std::max(loudest, std::sqrt(sum / static_cast<double>(window)));
    }
    return loudest;
}

// The common loudness, moved by the recipe's trim but never past the peak level.
double LevelGain(const Signal& signal, double trimDb) {
    const double peak = Peak(signal);
    const double rms = LoudestRms(signal);
    if (peak <= 0.0 || rms <= 0.0) return 0.0;
    const double norm = std::min(kPeakLevel / peak, kLoudnessLevel / rms);
    return std::min(norm * DbGain(trimDb), kPeakLevel / peak);
}

std::vector<int16_t> Quantise(const Signal& signal, double gain) {
    std::vector<int16_t> samples(signal.size());
    for (size_t i = 0; i < signal.size(); ++i) {
        const double value = std::round(signal[i] * gain * 32767.0);
        samples[i] = static_cast<int16_t>(std::clamp(value, -32767.0, 32767.0));
    }
    return samples;
}

// A gentle high-pass (about 15 Hz) takes any offset out that the synthesis left behind.
void BlockDc(Signal& signal) {
    const double r = 1.0 - kTwoPi * 15.0 / kSampleRate;
    double lastIn = 0.0, lastOut = 0.0;
    for (double& x : signal) {
        const double out = x - lastIn + r * lastOut;
        lastIn = x, lastOut = out;
        x = out;
    }
}

// What the high-pass leaves of the mean goes too, through a window that is zero at both ends so
// the ends stay silent.
void RemoveMean(Signal& signal) {
    if (signal.size() < 2) return;
    const double n = static_cast<double>(signal.size());
    double mean = 0.0, windowMean = 0.0;
    for (double x : signal) mean += x;
    mean /= n;
    std::vector<double> window(signal.size());
    for (size_t i = 0; i < signal.size(); ++i) {
        const double s = std::sin(kPi * static_cast<double>(i) / (n - 1.0));
        window[i] = s * s;
        windowMean += window[i];
    }
    windowMean /= n;
    for (size_t i = 0; i < signal.size(); ++i) signal[i] -= mean * window[i] / windowMean;
}

// Cuts the tail where it has fallen 45 dB below the peak (plus 5 ms): below that a decay is lost
// under the game's other sounds, and a shorter file frees its mixer channel sooner.
void TrimTail(Signal& signal) {
    const double threshold = Peak(signal) * DbGain(-45.0);
    size_t last = 0;
    for (size_t i = 0; i < signal.size(); ++i) {
        if (std::fabs(signal[i]) > threshold) last = i;
    }
    signal.resize(std::min(signal.size(), last + 1 + static_cast<size_t>(Frames(0.005))));
}

void FadeEnds(Signal& signal) {
    const size_t n = signal.size();
    const size_t in = std::min(n / 2, static_cast<size_t>(Frames(0.001)));
    const size_t out = std::min(n / 4, static_cast<size_t>(Frames(0.04)));
    for (size_t i = 0; i < in; ++i) signal[i] *= static_cast<double>(i) / static_cast<double>(in);
    for (size_t k = 0; k < out; ++k) {
        const double fraction = static_cast<double>(k) / static_cast<double>(out);  // 0 at the very end
        signal[n - 1 - k] *= 0.5 - 0.5 * std::cos(kPi * fraction);
    }
}

void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<int16_t> FinishOneShot(Signal signal, double trimDb) {
    BlockDc(signal);
    TrimTail(signal);
    FadeEnds(signal);
    RemoveMean(signal);
    return Quantise(signal, LevelGain(signal, trimDb));
}

std::vector<int16_t> FinishLoop(Signal signal, double trimDb) {
    if (signal.empty()) return {};
    double mean = 0.0;
    for (double x : signal) mean += x;
    mean /= static_cast<double>(signal.size());
    for (double& x : signal) x -= mean;
    return Quantise(signal, LevelGain(signal, trimDb));
}

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples) {
    constexpr uint32_t kChannels = 1, kBits = 16;
    constexpr uint32_t kBlockAlign = kChannels * kBits / 8;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size()) * kBlockAlign;
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, kChannels);
    Put32(out, kSampleRate);
    Put32(out, kSampleRate * kBlockAlign);
    Put16(out, kBlockAlign);
    Put16(out, kBits);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t sample : samples) Put16(out, static_cast<uint16_t>(sample));
    return out;
}

}  // namespace datagen::sounds
