#pragma once

#include <cstdint>

#include "engine/graphics/image.h"

// The blend-mode blit of the layers that cover much of every frame (the drifting pictures and the
// gas clouds): the same pixels as Image::BlitBlendRect, clipped the same way, with Add, Subtract,
// Or and Xor worked on eight pixels at a time. Those four need no test for a black source pixel,
// since combining with nothing leaves the destination as it is; the other modes, and an image
// blitted onto itself, go to BlitBlendRect.
void BlitBlendRectWide(Image& target, const Image& src, int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx,
                       int32_t dy, BlendMode mode);
void BlitBlendWide(Image& target, const Image& src, int32_t dx, int32_t dy, BlendMode mode);
