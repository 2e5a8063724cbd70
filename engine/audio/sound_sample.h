#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sys {

// A sample held by the library: its own copy of the sound as interleaved 16-bit frames of one or
// two channels at the rate it was recorded at. It does not change while the mixer plays it.
struct SoundSample {
    std::vector<int16_t> pcm;
    int channels = 1;
    int rate = 0;
    uint32_t frames = 0;
    bool loops = false;  // the loop mode a channel starts with

    size_t Bytes() const { return pcm.size() * sizeof(int16_t); }
};

}  // namespace sys
