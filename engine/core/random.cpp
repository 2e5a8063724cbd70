#include "engine/core/random.h"

namespace {
// Linear congruential step x = x * 214013 + 2531011 (mod 2^32); the top bits are the output
// because the low bits of such a generator cycle quickly.
uint32_t randomState = 1;
}  // namespace

int32_t Random() {
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int32_t>((randomState >> 16) & 0x7FFFu);
}

float RandomUnit() { return static_cast<float>(Random()) * (1.0f / 32767.0f); }

void SeedRandom(uint32_t seed) { randomState = seed; }

void ResetRandom() { randomState = 1; }
