#include "engine/audio/sound_vorbis.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <new>

namespace sys {

struct VorbisDecoder::State {
    OggVorbis_File file{};
    bool open = false;
    // Memory source.
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
};

namespace {

size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
    auto* state = static_cast<VorbisDecoder::State*>(source);
    if (size == 0) return 0;
    size_t wanted = size * count;
    size_t left = state->size - state->position;
    if (wanted > left) wanted = left - left % size;
    std::memcpy(out, state->data + state->position, wanted);
    state->position += wanted;
    return wanted / size;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* state = static_cast<VorbisDecoder::State*>(source);
    int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<int64_t>(state->position);
    else if (whence == SEEK_END) base = static_cast<int64_t>(state->size);
    else if (whence != SEEK_SET) return -1;
    int64_t target = base + offset;
    if (target < 0 || target > static_cast<int64_t>(state->size)) return -1;
    state->position = static_cast<size_t>(target);
    return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<VorbisDecoder::State*>(source)->position); }

inline int16_t ToPcm16(float value) {
    float scaled = value * 32767.0f;
    if (scaled > 32767.0f) scaled = 32767.0f;
    if (scaled < -32768.0f) scaled = -32768.0f;
    return static_cast<int16_t>(scaled);
}

}  // namespace

VorbisDecoder::VorbisDecoder() : state_(new (std::nothrow) State) {}

VorbisDecoder::~VorbisDecoder() {
    if (state_ && state_->open) ov_clear(&state_->file);
}

bool VorbisDecoder::OpenMemory(const uint8_t* data, size_t size) {
    if (!state_ || state_->open || data == nullptr || size == 0) return false;
    state_->data = data;
    state_->size = size;
    state_->position = 0;
    ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    if (ov_open_callbacks(state_.get(), &state_->file, nullptr, 0, callbacks) != 0) return false;
    state_->open = true;
    return TakeLayout();
}

bool VorbisDecoder::OpenFile(const char* path) {
    if (!state_ || state_->open || path == nullptr) return false;
    if (ov_fopen(path, &state_->file) != 0) return false;
    state_->open = true;
    return TakeLayout();
}

// A chained file may change its channel count from one link to the next: the output takes the
// widest link (two at most) and each read converts the link it came from. A change of rate cannot
// be followed by one sample or one stream, so such a chain is refused.
bool VorbisDecoder::TakeLayout() {
    totalFrames_ = ov_pcm_total(&state_->file, -1);
    const vorbis_info* first = ov_info(&state_->file, 0);
    if (first == nullptr || first->channels < 1 || first->rate < 1 || totalFrames_ <= 0) return false;
    int widest = first->channels;
    const long links = ov_streams(&state_->file);
    for (long link = 1; link < links; ++link) {
        const vorbis_info* info = ov_info(&state_->file, static_cast<int>(link));
        if (info == nullptr || info->channels < 1 || info->rate != first->rate) return false;
        if (info->channels > widest) widest = info->channels;
    }
    channels_ = widest;
    rate_ = static_cast<int>(first->rate);
    // Opening a chain can leave the decoder past a first link that fits in one page, and only the
    // later links would be heard: start again from the first frame.
    if (links > 1 && ov_pcm_seek(&state_->file, 0) != 0) return false;
    return true;
}

int VorbisDecoder::Read(int16_t* out, int frames, bool stereo) {
    if (!state_ || !state_->open || channels_ < 1) return -1;
    if (frames <= 0) return 0;
    float** channels = nullptr;
    int link = 0;
    long got = OV_HOLE;
    // A gap in the data is skipped; a file made only of gaps ends as damaged.
    for (int tries = 0; got == OV_HOLE && tries < 64; ++tries)
        got = ov_read_float(&state_->file, &channels, frames, &link);
    if (got < 0) return -1;
    // The link just read, not the first one, tells how many channels the buffers hold.
    const vorbis_info* info = ov_info(&state_->file, link);
    if (info == nullptr || info->channels < 1 || info->rate != rate_) return -1;
    const bool twoIn = info->channels >= 2;
    const bool twoOut = stereo || channels_ >= 2;
    for (long i = 0; i < got; ++i) {
        const float left = channels[0][i];
        const float right = twoIn ? channels[1][i] : left;
        if (twoOut) {
            out[2 * i] = ToPcm16(left);
            out[2 * i + 1] = ToPcm16(right);
        } else {
            out[i] = ToPcm16(left);
        }
    }
    return static_cast<int>(got);
}

int VorbisDecoder::ReadStereo(int16_t* out, int frames) { return Read(out, frames, true); }
int VorbisDecoder::ReadNative(int16_t* out, int frames) { return Read(out, frames, false); }

bool VorbisDecoder::Rewind() { return state_ && state_->open && ov_pcm_seek(&state_->file, 0) == 0; }

bool DecodeVorbisBlock(const uint8_t* data, size_t size, size_t maxBytes, std::vector<int16_t>& pcm, int& channels,
                       int& rate) {
    VorbisDecoder decoder;
    if (!decoder.OpenMemory(data, size)) return false;
    channels = decoder.Channels() >= 2 ? 2 : 1;
    rate = decoder.Rate();
    // The length is the file's own claim: checked before anything is allocated for it.
    if (static_cast<uint64_t>(decoder.TotalFrames()) > maxBytes / (sizeof(int16_t) * static_cast<size_t>(channels))) {
        return false;
    }
    pcm.assign(static_cast<size_t>(decoder.TotalFrames()) * static_cast<size_t>(channels), 0);
    size_t frames = 0;
    const size_t capacity = static_cast<size_t>(decoder.TotalFrames());
    while (frames < capacity) {
        int want = static_cast<int>(capacity - frames > 4096 ? 4096 : capacity - frames);
        int got = decoder.ReadNative(pcm.data() + frames * static_cast<size_t>(channels), want);
        if (got < 0) return false;
        if (got == 0) break;
        frames += static_cast<size_t>(got);
    }
    if (frames == 0) return false;
    pcm.resize(frames * static_cast<size_t>(channels));
    return true;
}

bool LooksLikeOgg(const uint8_t* data, size_t size) { return size >= 4 && std::memcmp(data, "OggS", 4) == 0; }

}  // namespace sys
