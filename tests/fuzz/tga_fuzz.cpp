// Feeds arbitrary bytes to the TGA reader (uncompressed and run-length, both row orders).
#include <cstddef>
#include <cstdint>

#include "engine/resources/tga_codec.h"
#include "tests/fuzz/image_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return CheckImageDecoder(DecodeTga, data, size);
}
