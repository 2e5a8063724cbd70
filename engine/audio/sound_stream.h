#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/sound_vorbis.h"

namespace sys {

// A music file decoded while it plays. A decoder thread of its own keeps a ring of about a second
// of 16-bit stereo frames filled; the mixer takes frames from the ring without locking or
// allocating. The decoder always runs on past the end of the file into its start again and marks
// where each pass ended; the mixer decides at a mark whether the stream starts over (loops left)
// or ends, so the loop count may change at any time while it plays.
//
// Threads: Start, Stop and the queries run on the game thread with the audio device locked (or
// before the mixer sees the stream); MixInto runs on the audio thread; the two meet the decoder
// only through the ring's atomic counters.
struct SoundStream {
    static SoundStream* Open(const char* path);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Game thread, with the stream out of the mixer's hands: rewinds, decodes the first half
    // second at once (so the first buffers never wait for the decoder thread) and starts the thread.
    void Start();
    // Game thread: ends the decoder thread.
    void StopDecoder();

    bool IsPlaying() const { return playing_; }
    void SetPlaying(bool on) { playing_ = on; }
    // Stops where it is and goes back to the start: the time reads 0 again.
    void Halt() {
        playing_ = false;
        passStart_ = consumed_.load();
    }
    void SetLoopCount(int count) { loopCount_ = count < -1 ? -1 : count; }
    int LengthMs() const;
    int TimeMs() const;

    // Audio thread: adds `frames` frames resampled to `outputRate` into `mix` (interleaved stereo,
    // full scale 1.0). Stops the stream when it reaches an end with no loops left.
    void MixInto(float* mix, int frames, int outputRate);

    size_t Bytes() const { return ring_.size() * sizeof(int16_t); }

    static constexpr int kMarks = 16;  // ends of passes the ring may hold at once

private:
    SoundStream() = default;
    enum class Fill { Progress, Full, Dead };
    Fill FillOnce();  // decodes one chunk or marks the end of a pass
    void DecoderLoop();
    bool Pop(int16_t frame[2]);

    VorbisDecoder decoder_;
    int rate_ = 0;
    int64_t totalFrames_ = 0;
    std::vector<int16_t> ring_;  // capacity_ stereo frames
    uint64_t capacity_ = 0;
    std::vector<int16_t> chunk_;  // the decoder's own scratch

    // Absolute frame counters: frame n of the stream lives at ring slot n % capacity_.
    std::atomic<uint64_t> written_{0};
    std::atomic<uint64_t> consumed_{0};
    // Where passes ended: the counter value of the first frame of the next pass.
    uint64_t marks_[kMarks] = {};
    std::atomic<uint32_t> marksWritten_{0};
    std::atomic<uint32_t> marksRead_{0};
    bool atEnd_ = false;                 // decoder: the file ended, the mark is not written yet
    bool decodedThisPass_ = false;       // decoder: a pass that yields nothing stops the decoder
    std::atomic<bool> finished_{false};  // the mixer reached the end; the decoder may stop

    // Audio side (or game side under the device lock).
    bool playing_ = false;
    int loopCount_ = -1;
    uint64_t passStart_ = 0;
    uint64_t fraction_ = 0;  // 32.32 position between current_ and next_
    int16_t current_[2] = {0, 0};
    int16_t next_[2] = {0, 0};

    std::thread thread_;
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    std::atomic<bool> stopRequested_{false};
};

}  // namespace sys
