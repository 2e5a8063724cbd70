#pragma once

// What every image reader promises, checked on each fuzz input: a failure hands nothing over and
// says kFail or kOutOfMemory; a success hands over exactly width x height pixels of a size the
// decoders allow. The sanitizers see every pixel touched once.
#include <cstddef>
#include <cstdint>

#include "engine/core/result.h"
#include "engine/resources/pixel_formats.h"

using ImageDecoder = Result (*)(const uint8_t*, int32_t, uint16_t**, int32_t*, int32_t*);

inline int CheckImageDecoder(ImageDecoder decode, const uint8_t* data, size_t size) {
    if (size > INT32_MAX) return 0;
    uint16_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    const Result result = decode(data, static_cast<int32_t>(size), &pixels, &width, &height);
    if (Failed(result)) {
        if (pixels != nullptr || (result != kFail && result != kOutOfMemory)) __builtin_trap();
        return 0;
    }
    if (result != kOk || pixels == nullptr || !IsDecodableSize(width, height)) __builtin_trap();
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    uint32_t sum = 0;
    for (size_t i = 0; i < count; ++i) sum += pixels[i];
    delete[] pixels;
    // Keeps the reads above from being optimised away.
    volatile uint32_t sink = sum;
    (void)sink;
    return 0;
}
