#pragma once

#include <cstdint>
#include <vector>

#include "engine/graphics/scaled_picture.h"

// The 565 picture's colours in another of SDL's pixel formats, exactly as SDL's own conversion
// (its blit, and the upload of a 565 texture into a renderer of another format) makes them, so
// that the picture we convert is pixel for pixel the one SDL would have shown and captured.
namespace sys::sdl {

// How a pixel of the format is laid out.
PixelLayout LayoutOf(uint32_t format);

// The pixel in `format` of each of the 65536 RGB 565 pixels; empty when SDL cannot convert to it.
// The last format's table is kept (the main thread's alone), since a window dragged to a new size
// asks again on every step with the same format.
const std::vector<uint32_t>& ColoursOf565In(uint32_t format);

}  // namespace sys::sdl
