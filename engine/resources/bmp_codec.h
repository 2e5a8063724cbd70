#pragma once

#include <vector>

#include <cstdint>

#include "engine/core/result.h"

class Image;

// Reads Windows BMP files into RGB 565: 1, 4 and 8 bits per pixel through the palette (8 bits
// also run-length coded, RLE8), 16-bit X1 R5 G5 B5, 24-bit and 32-bit; rows stored bottom-up
// (positive height) or top-down (negative height). The information header must be at least the
// classic 40 bytes; the palette follows it and holds the colours-used count of entries (all
// 2^bits when the count is 0), missing entries reading as black.
//
// On success *pixels is a new[] array of width x height pixels, top row first, that the caller
// owns (the image loader attaches it to an Image). On failure nothing is left to free, *pixels is
// null and the reason is logged: kFail for an unsupported, truncated or corrupt file, kOutOfMemory
// when the picture cannot be allocated.
Result DecodeBmp(const uint8_t* data, int32_t size, uint16_t** pixels, int32_t* width, int32_t* height);

// The image as the bytes of a 24-bit bottom-up BMP file (pixels read with Image::GetPixel); false
// for a null or empty image or one too large for the format.
bool EncodeBmp(const Image* image, std::vector<uint8_t>* out);
// Writes the image as a 24-bit bottom-up BMP (EncodeBmp's bytes). The file is
// written whole beside path and renamed over it, so a failed write leaves any old file as it was
// and gives false. False also for a null or empty image.
bool WriteBmp(const char* path, const Image* image);
