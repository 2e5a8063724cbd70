#pragma once

#include <cstdint>

#include "engine/graphics/image.h"
#include "engine/graphics/particle_system.h"
#include "game/world/game_object.h"

// The small effects made of single pixels: images that break into their pixels, bursts of coloured
// pixels and animated sparks, and the two ways the pixel pools are drawn into a picture. The pools
// are the ones game set-up places and reserves (game/effects/particle_pools.h); none of them grows
// during play.

// A pool holding limit particles (or more) does not grow: a live particle chosen at random takes
// the new position, velocity, colour and life and starts again at age 0 (its extra word stays).
void EmitOrReplace(FixedParticleSystem& pool, int32_t limit, float x, float y, float vx, float vy, uint16_t colour,
                   float life);

// One particle per non-zero pixel of the image's (startColumn.., startRow..) to (width, height)
// part (0: the image's size), the picture centred on (x, y), each flying away from the centre
// (centreX, centreY in image pixels; both 0: the picture's middle) the faster the farther it lies.
// scale 0 picks one that shrinks the speeds with the picture's size. fromPoint starts every
// particle at (x, y). jitter shakes rows and columns by up to that many pixels. Limit:
// bonusParticleLimit. Only while the floating messages are on. The fifth argument is not read.
void ShatterImage(FixedParticleSystem& pool, const Image& image, int32_t x, int32_t y, int32_t unused, float minSpeed,
                  float maxSpeed, float life, int32_t jitter, float pushX, float pushY, int32_t startColumn,
                  int32_t startRow, int32_t width, int32_t height, int32_t centreX, int32_t centreY, float scale,
                  bool fromPoint);

// One particle per non-zero pixel of the image centred on (centreX, centreY), each flying to a
// random point of [x1, x2) x [y1, y2) and arriving there as its life runs out. An empty range
// aims at its first edge; a pixel that draws no speed is left out (it could never arrive). Limit:
// liquidParticleLimit. Only while shattering is on.
void ShatterImageToRect(FixedParticleSystem& pool, const Image& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                        int32_t centreX, int32_t centreY, float minSpeed, float maxSpeed, float jitter);

// ShatterImageToRect of the object's current frame at its screen position.
void ShatterObject(FixedParticleSystem& pool, AnimatedObject& object, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                   float minSpeed, float maxSpeed, int32_t jitter);

// A burst of count particles round (x, y) (game coordinates, y up), spread by up to spreadX and
// spreadY. Kinds 1, 5, 6, 7 are white pixels, 2 red, 3 blue (into effectParticles, velocity (vx,
// -vyUp), life 4 / rate, or 1 s without a rate); 4 and 8 are sparks of templates 0 and 1, every
// other kind of template 2 (debris objects moving by (vx, vyUp), at most 501 alive). Only while
// the particle bursts are on; never more than effectParticleLimit at once.
void SpawnParticles(int32_t count, int32_t x, int32_t y, int32_t spreadX, int32_t spreadY, int32_t kind, float vx,
                    float vyUp, float rate);

// Three pixels per particle ((px, py), (px + 1, py), (px, py + 1)), fading out with age. The pool is
// first cut to below effectParticleLimit - 1.
void DrawFadingParticles(FixedParticleSystem& pool, Image& target);
// The particle's pixel, with half its colour above and below it. The pool is first cut to below
// liquidParticleLimit - 1.
void DrawSolidParticles(FixedParticleSystem& pool, Image& target);
