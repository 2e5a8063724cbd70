#pragma once

#include <cstdint>

// The program's one random generator, with the range the game's arithmetic expects (0..32767).
// It is our own so that a run repeats exactly on every machine; nothing calls the C library's.
// Main thread only.

constexpr int32_t kRandomMax = 32767;

// The next value, 0..32767.
int32_t Random();

// Random() * (1 / 32767): a float from 0 to 1, both included.
float RandomUnit();

void SeedRandom(uint32_t seed);

// Back to the start-up state (seed 1), for tests and scripted runs.
void ResetRandom();
