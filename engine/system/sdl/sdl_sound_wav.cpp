#include "engine/system/sound_wav.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/audio/sound_vorbis.h"
#include "engine/system/ima_adpcm_trim.h"

namespace sys {
namespace {

constexpr size_t kMaxSampleBytes = size_t{64} << 20;

uint32_t Read32(const uint8_t* at, bool bigEndian) {
    if (bigEndian) return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
    return uint32_t{at[3]} << 24 | uint32_t{at[2]} << 16 | uint32_t{at[1]} << 8 | at[0];
}

void Write32(uint8_t* at, uint32_t value, bool bigEndian) {
    for (int i = 0; i < 4; ++i) at[bigEndian ? 3 - i : i] = static_cast<uint8_t>(value >> (8 * i));
}

// Where the sound data's chunk header lies, and how much of the data the file holds; and the format
// chunk that SDL reads, the first.
struct DataChunk {
    size_t lengthAt = 0;     // offset of the chunk's length field
    uint32_t claimed = 0;    // the length it gives
    uint32_t available = 0;  // the bytes that follow it in the file, at most the claimed length
    size_t formatAt = 0;     // offset of the format chunk's body, which lies inside the file
    uint32_t formatLength = 0;
};

// SDL's loader allocates whatever a chunk header claims, so a few hundred bytes could ask for
// gigabytes: every chunk before the sound data must lie within the file, and the format must come
// before the data; those are headers that cannot be right. The data chunk may claim more than the
// file holds: a file cut short, or one from a streaming writer that never went back to fill in the
// length (0xFFFFFFFF), is read up to the file's end. What follows the data is never read.
bool FindDataChunk(const uint8_t* data, size_t size, DataChunk* out) {
    if (size < 12 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
    const bool bigEndian = data[3] == 'X';
    bool format = false;
    size_t at = 12;
    while (size - at >= 8) {
        const uint32_t length = Read32(data + at + 4, bigEndian);
        const size_t rest = size - at - 8;
        if (std::memcmp(data + at, "data", 4) == 0) {
            if (!format) return false;
            out->lengthAt = at + 4;
            out->claimed = length;
            out->available = length > rest ? static_cast<uint32_t>(rest) : length;
            return true;
        }
        if (length > rest) return false;
        if (!format && std::memcmp(data + at, "fmt ", 4) == 0) {
            format = true;
            out->formatAt = at + 8;
            out->formatLength = length;
        }
        at += 8 + static_cast<size_t>(length) + (length & 1);
        if (at > size) return false;
    }
    return false;
}

SoundSample* DecodeWav(const uint8_t* data, size_t size) {
    DataChunk chunk;
    if (size > static_cast<size_t>(INT32_MAX) || !FindDataChunk(data, size, &chunk)) return nullptr;
    // A data chunk longer than the file is handed to SDL as long as what is there, and an IMA ADPCM
    // block cut short as its whole groups, which SDL decodes right.
    const bool bigEndian = data[3] == 'X';
    const uint32_t dataLength =
        ImaAdpcmWholeGroupsLength(data + chunk.formatAt, chunk.formatLength, bigEndian, chunk.available);
    std::vector<uint8_t> cut;
    if (dataLength < chunk.claimed) {
        cut.assign(data, data + size);
        Write32(cut.data() + chunk.lengthAt, dataLength, bigEndian);
        data = cut.data();
    }
    // An ADPCM file cut inside a block would lose the whole block by SDL's default (up to 505
    // frames, some 46 ms at 11 kHz), where other decoders keep every frame before the cut: only the
    // incomplete frame goes. Set before every load, since SDL_Quit forgets the hints.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "dropframe");
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (source == nullptr) return nullptr;
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(source, 1, &spec, &buffer, &length) == nullptr) return nullptr;
    std::unique_ptr<Uint8, void (*)(Uint8*)> wav(buffer, SDL_FreeWAV);

    const int channels = spec.channels >= 2 ? 2 : 1;
    SDL_AudioCVT convert;
    if (spec.freq < 1 || SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                           static_cast<Uint8>(channels), spec.freq) < 0) {
        return nullptr;
    }
    const size_t frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    const size_t frames = frameBytes > 0 ? length / frameBytes : 0;
    if (frames == 0 || frames * channels * sizeof(int16_t) > kMaxSampleBytes) return nullptr;

    std::unique_ptr<SoundSample> sample(new (std::nothrow) SoundSample);
    if (!sample) return nullptr;
    if (convert.needed) {
        const size_t work = static_cast<size_t>(frames * frameBytes) * static_cast<size_t>(convert.len_mult);
        std::vector<Uint8> scratch(work > frames * channels * 2 ? work : frames * channels * 2);
        std::memcpy(scratch.data(), buffer, frames * frameBytes);
        convert.buf = scratch.data();
        convert.len = static_cast<int>(frames * frameBytes);
        if (SDL_ConvertAudio(&convert) != 0) return nullptr;
        sample->pcm.resize(static_cast<size_t>(convert.len_cvt) / sizeof(int16_t));
        std::memcpy(sample->pcm.data(), scratch.data(), sample->pcm.size() * sizeof(int16_t));
    } else {
        sample->pcm.resize(frames * channels);
        std::memcpy(sample->pcm.data(), buffer, sample->pcm.size() * sizeof(int16_t));
    }
    sample->channels = channels;
    sample->rate = spec.freq;
    sample->frames = static_cast<uint32_t>(sample->pcm.size() / channels);
    if (sample->frames == 0) return nullptr;
    return sample.release();
}

SoundSample* DecodeOgg(const uint8_t* data, size_t size) {
    std::unique_ptr<SoundSample> sample(new (std::nothrow) SoundSample);
    if (!sample || !DecodeVorbisBlock(data, size, kMaxSampleBytes, sample->pcm, sample->channels, sample->rate)) {
        return nullptr;
    }
    sample->frames = static_cast<uint32_t>(sample->pcm.size() / sample->channels);
    return sample->frames > 0 ? sample.release() : nullptr;
}

}  // namespace

SoundSample* DecodeSample(const uint8_t* data, size_t size) {
    if (data == nullptr || size < 12) return nullptr;
    if (LooksLikeOgg(data, size)) return DecodeOgg(data, size);
    if (std::memcmp(data, "RIFF", 4) == 0 || std::memcmp(data, "RIFX", 4) == 0) return DecodeWav(data, size);
    return nullptr;
}

}  // namespace sys
