// Feeds arbitrary bytes to the BMP reader (every depth, RLE8, both row orders).
#include <cstddef>
#include <cstdint>

#include "engine/resources/bmp_codec.h"
#include "tests/fuzz/image_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return CheckImageDecoder(DecodeBmp, data, size);
}
