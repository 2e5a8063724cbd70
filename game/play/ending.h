#pragma once

#include <cstdint>

// The short ending after a package's last level is won (or on the console word "ending"): the
// ending's background, fireworks of pixel particles with thunder, the victory picture and timed
// pages of text; after 71 seconds the title menu. It runs as the ending mode's frame of the game
// loop, on the real time step.

// Seconds until the next firework (0 at program start).
extern float endingBurstTimer;
// Seconds left of the page shown and its number: page 0 stands 8 s, every further one 7 s, and page
// 10 closes the ending.
extern float endingPageTimer;
extern int32_t endingPage;

// Enters the ending: every ending starts on page 0 with its 8 seconds, however the last one ended.
// The game's objects are cleared away.
void StartEnding();
// One frame of the ending, dt the real time step in seconds.
void RunEnding(float dt);
