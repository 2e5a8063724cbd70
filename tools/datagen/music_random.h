#pragma once

#include <cstdint>
#include <vector>

// The composer's and the synthesiser's only source of chance: a seeded generator of our own
// (splitmix64), so that the same seed gives the same music on every machine and every run.
namespace datagen::music {

class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}

    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= value < 1, with 53 bits.
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // -1 <= value < 1: white noise.
    double Noise() { return Uniform() * 2.0 - 1.0; }
    // lo <= value <= hi.
    int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
    bool Chance(double probability) { return Uniform() < probability; }
    template <typename T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<size_t>(Next() % items.size())];
    }

private:
    uint64_t state_;
};

}  // namespace datagen::music
