#pragma once

#include <vector>

#include <cstdint>

#include "engine/core/result.h"

// JPEG through libjpeg, fed from memory and with errors returned as result codes (libjpeg's own
// error handling would end the program).

// The quality the game writes its screenshots and thumbnail sheets at.
constexpr int32_t kJpegWriteQuality = 95;

// Reads a baseline or progressive JPEG with one (greyscale) or three (colour) components into
// RGB 565. A file that ends early is completed with a fake end-of-image code, so a truncated scan
// still gives a picture (libjpeg fills what is missing); a file without an image, corrupt data,
// other component counts and pictures beyond the decoders' size limit give kFail.
//
// On success *pixels is a new[] array of width x height pixels, top row first, that the caller
// owns. On failure nothing is left to free, *pixels is null and libjpeg's reason is logged.
Result DecodeJpeg(const uint8_t* data, int32_t size, uint16_t** pixels, int32_t* width, int32_t* height);

// Width x height 565 pixels as the bytes of a baseline JPEG file of the given libjpeg quality, coded
// in memory; the results as WriteJpeg's, without the file.
Result EncodeJpeg(const uint16_t* pixels, int32_t width, int32_t height, int32_t quality, std::vector<uint8_t>* out);
// Writes width x height 565 pixels as a baseline JPEG of the given libjpeg quality (callers pass
// kJpegWriteQuality). The file is coded in memory, then written whole beside path and renamed
// over it: a failure never leaves a partial file, and an old file stays as it was. kFail when
// libjpeg refuses the picture or the file cannot be written, kOutOfMemory when a buffer cannot be
// allocated, kInvalidArgument for a null path or pixels or an empty size.
Result WriteJpeg(const char* path, const uint16_t* pixels, int32_t width, int32_t height, int32_t quality);
