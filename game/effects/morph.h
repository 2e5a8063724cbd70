#pragma once

#include <cstdint>

#include "engine/graphics/image.h"
#include "game/effects/particle_pools.h"

// The morph's substitute for an empty pixel: the first opaque pixel on the line from (*px, *py)
// towards the picture's centre (width >> 1, height >> 1; the centre itself is not looked at), else
// a random pixel of the picture, opaque or not. Always true; positions outside the image read 0.
bool FindPixelTowardCentre(const Image& image, uint16_t* pixel, int32_t* px, int32_t* py, int32_t width,
                           int32_t height);

// Every particle as one pixel, replaced by its start colour moved towards its end colour by its
// age; particles on or outside the target's one-pixel border are left out.
void DrawMorphParticles(const MorphParticles& pool, Image& target, int32_t offsetX, int32_t offsetY);

// Points a falling item's spawn at the morph pool and the pixel bursts (game/world/power_item.h).
void InstallPowerItemEffects();
