#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace sys {

// Ogg Vorbis through libvorbisfile, from a block of memory (samples) or a file (streams).
class VorbisDecoder {
public:
    VorbisDecoder();
    ~VorbisDecoder();
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    // The block must outlive the decoder (the decoder reads it as it goes).
    bool OpenMemory(const uint8_t* data, size_t size);
    bool OpenFile(const char* path);

    int Channels() const { return channels_; }
    int Rate() const { return rate_; }
    int64_t TotalFrames() const { return totalFrames_; }

    // Up to `frames` frames as interleaved 16-bit stereo (mono is doubled, channels past the second
    // are dropped). 0 at the end of the file, -1 on a damaged file.
    int ReadStereo(int16_t* out, int frames);
    // Up to `frames` frames with the file's own layout, one or two channels (Channels() capped at
    // 2; in a chain, the widest link's, narrower links doubled). Same results as ReadStereo.
    int ReadNative(int16_t* out, int frames);
    bool Rewind();

    struct State;  // libvorbisfile's file and the memory source it reads

private:
    int Read(int16_t* out, int frames, bool stereo);
    bool TakeLayout();
    std::unique_ptr<State> state_;
    int channels_ = 0;
    int rate_ = 0;
    int64_t totalFrames_ = 0;
};

// A whole Ogg Vorbis file decoded at once: interleaved 16-bit frames of one or two channels.
// False for damaged data and for a sound that would take more than maxBytes.
bool DecodeVorbisBlock(const uint8_t* data, size_t size, size_t maxBytes, std::vector<int16_t>& pcm, int& channels,
                       int& rate);

// Whether the bytes start like an Ogg file.
bool LooksLikeOgg(const uint8_t* data, size_t size);

}  // namespace sys
