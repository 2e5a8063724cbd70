// Feeds arbitrary bytes to the JPEG reader (libjpeg behind our memory source and error exit).
#include <cstddef>
#include <cstdint>

#include "engine/resources/jpeg_codec.h"
#include "tests/fuzz/image_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return CheckImageDecoder(DecodeJpeg, data, size);
}
