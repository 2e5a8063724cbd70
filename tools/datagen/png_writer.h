#pragma once

#include <cstdint>
#include <vector>

// PNG files for the contact sheets: 8-bit RGB, one zlib stream, no ancillary chunks, so the same
// picture always gives the same bytes.
namespace datagen {

// rgb holds width * height pixels of three bytes, top row first. Empty when the picture is empty
// or the data does not match its size.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgb);

}  // namespace datagen
