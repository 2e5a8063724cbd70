#pragma once

// Cheap stand-ins for the runtime's square root and sine. The game's physics and effects are tuned
// to exactly these approximations (lengths within a few percent, sines to a quarter degree), so
// everything in the game calls these and never sqrtf or sinf.

// sineTable[i] = sin(i / 4 degrees) for 0, 0.25, ..., 89.75 degrees; filled by InitMathTables.
extern float sineTable[360];
extern bool mathTablesReady;

// Square root of x >= 0 from the inverse-square-root bit trick and four Newton steps.
float FastSqrt(float x);

// Approximate length of (dx, dy) by the alpha-max-plus-beta-min rule (246/256 of the larger
// component plus 102/256 of the smaller), in integers; off by up to about 4 percent.
float FastDistance(float dx, float dy);

// Sine of an angle in degrees, truncated down to a quarter degree within its quadrant and exact at
// the multiples of 90. Angles that are not finite give 0.
float SinDeg(float degrees);
float CosDeg(float degrees);

// Fills the sine table on the first call; later calls do nothing. Must run before SinDeg is used.
void InitMathTables();
