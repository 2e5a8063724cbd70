/*
 * Runs all 65536 RGB 565 values through SDL once and keeps the results as a table indexed by the
 * 565 value, so a pixel is converted by one lookup.
 */
#include "engine/system/sdl/sdl_pixel_colours.h"

#include <SDL.h>

#include <cstring>

namespace sys::sdl {

namespace {

std::vector<uint32_t> Convert565To(uint32_t format) {
    const int bytes = SDL_BYTESPERPIXEL(format);
    // A pixel of more than four bytes would not fit a table entry.
    if (bytes < 2 || bytes > 4) return {};
    // Every 565 pixel once, as a picture of 256 rows of 256.
    std::vector<uint16_t> source(65536);
    for (uint32_t p = 0; p < 65536; ++p) source[p] = static_cast<uint16_t>(p);
    std::vector<uint8_t> converted(static_cast<size_t>(65536) * bytes);
    if (SDL_ConvertPixels(256, 256, SDL_PIXELFORMAT_RGB565, source.data(), 256 * 2, format, converted.data(),
                          256 * bytes) != 0)
        return {};
    std::vector<uint32_t> colours(65536);
    for (size_t p = 0; p < colours.size(); ++p) {
        uint32_t value = 0;
        // On a little-endian machine a two-byte pixel lands in the low half of the zeroed value:
        // bytes 1F 00 give 0x0000001F.
        std::memcpy(&value, converted.data() + p * bytes, static_cast<size_t>(bytes));
        colours[p] = value;
    }
    return colours;
}

}  // namespace

PixelLayout LayoutOf(uint32_t format) {
    PixelLayout layout;
    int bits = 0;
    layout.bytesPerPixel = SDL_BYTESPERPIXEL(format);
    SDL_PixelFormatEnumToMasks(format, &bits, &layout.redMask, &layout.greenMask, &layout.blueMask, &layout.alphaMask);
    return layout;
}

const std::vector<uint32_t>& ColoursOf565In(uint32_t format) {
    static uint32_t keptFormat = SDL_PIXELFORMAT_UNKNOWN;
    static std::vector<uint32_t> kept;
    if (format == keptFormat) return kept;
    keptFormat = format;
    // A failed conversion is kept too, as an empty table. The next format overwrites the table
    // behind references already handed out.
    kept = Convert565To(format);
    return kept;
}

}  // namespace sys::sdl
