#pragma once

#include <cstdint>

#include "engine/core/result.h"

// Reads TGA files of image type 2 (uncompressed true colour) and 10 (run-length true colour) at
// 16, 24 or 32 bits per pixel into RGB 565.
//
// On success *pixels is a new[] array of width x height pixels, top row first, that the caller
// owns (the image loader attaches it to an Image). On failure nothing is left to free, *pixels is
// null and the reason is logged: kFail for an unsupported, truncated or corrupt file, kOutOfMemory
// when the picture cannot be allocated.
//
// Uncompressed 16-bit files are the exception our art was made with: they hold 565 words in
// display order and are copied as they stand. Every other file is read by its descriptor byte:
// rows bottom-up unless the top-left origin bit (0x20) is set, and 16-bit pixels as A1 R5 G5 B5.
Result DecodeTga(const uint8_t* data, int32_t size, uint16_t** pixels, int32_t* width, int32_t* height);

// One TGA pixel in file order to 565: 2 bytes are the little-endian word A1 R5 G5 B5, 3 bytes
// B, G, R, 4 bytes B, G, R, A (alpha dropped). Other sizes leave *out untouched.
void TgaPixelTo565(uint16_t* out, const uint8_t* pixel, int32_t bytesPerPixel);
