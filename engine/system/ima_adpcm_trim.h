#pragma once

#include <cstddef>
#include <cstdint>

namespace sys {

// The length of a WAV data chunk of dataLength bytes to hand SDL's loader, given the chunk body of
// its format ("fmt "): for IMA ADPCM (plain or extensible) a last block cut short is cut down to
// whole groups of 4 bytes a channel, counted from the block's start; any other format, or a format
// chunk that does not say, keeps its length.
uint32_t ImaAdpcmWholeGroupsLength(const uint8_t* format, size_t formatSize, bool bigEndian, uint32_t dataLength);

}  // namespace sys
