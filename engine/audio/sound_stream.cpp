/*
 * Streams decoded music into a mix buffer through a ring with one writer and one reader. Start
 * empties the ring and prefills it on the calling thread before the decoder thread takes over.
 * FillOnce then adds chunks and end-of-pass marks, while MixInto draws frames through Pop and
 * interpolates them to the output rate. The frame and mark counters only grow between starts, and
 * their release and acquire pairs hand finished ring data from one side to the other.
 */
#include "engine/audio/sound_stream.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <new>

namespace sys {
namespace {

constexpr int kChunkFrames = 2048;  // what the decoder decodes at a time
constexpr uint64_t kOne = uint64_t{1} << 32;

}  // namespace

// Returns null when allocation or opening fails. The caller owns the result, which has no frames
// or thread until Start.
SoundStream* SoundStream::Open(const char* path) {
    std::unique_ptr<SoundStream> stream(new (std::nothrow) SoundStream);
    if (!stream || !stream->decoder_.OpenFile(path)) return nullptr;
    stream->rate_ = stream->decoder_.Rate();
    stream->totalFrames_ = stream->decoder_.TotalFrames();
    // A second of sound, and at least a few chunks for very low rates.
    stream->capacity_ = static_cast<uint64_t>(stream->rate_ > 4 * kChunkFrames ? stream->rate_ : 4 * kChunkFrames);
    stream->ring_.assign(static_cast<size_t>(stream->capacity_) * 2, 0);
    stream->chunk_.assign(static_cast<size_t>(kChunkFrames) * 2, 0);
    return stream.release();
}

SoundStream::~SoundStream() { StopDecoder(); }

void SoundStream::StopDecoder() {
    if (!thread_.joinable()) return;
    {
        // Setting the flag under the mutex keeps the decoder from missing the wake between testing
        // the flag and going to sleep.
        std::lock_guard<std::mutex> lock(wakeMutex_);
        stopRequested_ = true;
    }
    wake_.notify_all();
    thread_.join();
    stopRequested_ = false;
}

void SoundStream::Start() {
    // The old thread must be joined first, since the resets below touch fields it uses without a
    // lock.
    StopDecoder();
    decoder_.Rewind();
    written_ = 0;
    consumed_ = 0;
    marksWritten_ = 0;
    marksRead_ = 0;
    atEnd_ = false;
    decodedThisPass_ = false;
    finished_ = false;
    passStart_ = 0;
    fraction_ = 2 * kOne;  // the first frames taken fill both ends of the interpolation
    current_[0] = current_[1] = next_[0] = next_[1] = 0;

    const uint64_t prefill = static_cast<uint64_t>(rate_ / 2);
    while (written_.load() < prefill && FillOnce() == Fill::Progress) {
    }
    thread_ = std::thread(&SoundStream::DecoderLoop, this);
}

SoundStream::Fill SoundStream::FillOnce() {
    const uint64_t written = written_.load(std::memory_order_relaxed);
    const uint64_t consumed = consumed_.load(std::memory_order_acquire);
    if (atEnd_) {
        const uint32_t marks = marksWritten_.load(std::memory_order_relaxed);
        // Unsigned subtraction keeps this count of unread marks right even when the counters wrap.
        if (marks - marksRead_.load(std::memory_order_acquire) >= kMarks) return Fill::Full;
        marks_[marks % kMarks] = written;
        marksWritten_.store(marks + 1, std::memory_order_release);
        atEnd_ = false;
        // A pass that gave no sound at all would only make marks from here on.
        if (!decodedThisPass_ || !decoder_.Rewind()) return Fill::Dead;
        decodedThisPass_ = false;
        return Fill::Progress;
    }
    const uint64_t space = capacity_ - (written - consumed);
    // Waiting for room for a whole chunk means the copy below cannot overwrite unread frames.
    if (space < static_cast<uint64_t>(kChunkFrames)) return Fill::Full;
    const int got = decoder_.ReadStereo(chunk_.data(), kChunkFrames);
    if (got <= 0) {  // the end, or damage, which ends the pass just the same
        atEnd_ = true;
        return Fill::Progress;
    }
    decodedThisPass_ = true;
    const uint64_t slot = written % capacity_;
    const uint64_t count = static_cast<uint64_t>(got);
    // Splits the copy at the ring's end: with capacity 44100 and slot 43008, a 2048-frame chunk
    // puts 1092 frames there and 956 at slot 0.
    const uint64_t first = capacity_ - slot < count ? capacity_ - slot : count;
    std::memcpy(ring_.data() + slot * 2, chunk_.data(), first * 2 * sizeof(int16_t));
    if (first < count) std::memcpy(ring_.data(), chunk_.data() + first * 2, (count - first) * 2 * sizeof(int16_t));
    written_.store(written + count, std::memory_order_release);
    return Fill::Progress;
}

void SoundStream::DecoderLoop() {
    while (!stopRequested_.load() && !finished_.load()) {
        const Fill result = FillOnce();
        if (result == Fill::Progress) continue;
        if (result == Fill::Dead) return;  // what was decoded still plays; nothing more will come
        // The ring is full: look again shortly. The mixer never wakes us, so that it never
        // touches a lock.
        std::unique_lock<std::mutex> lock(wakeMutex_);
        wake_.wait_for(lock, std::chrono::milliseconds(10), [this] { return stopRequested_.load(); });
    }
}

bool SoundStream::Pop(int16_t frame[2]) {
    const uint64_t index = consumed_.load(std::memory_order_relaxed);
    const uint32_t read = marksRead_.load(std::memory_order_relaxed);
    if (read != marksWritten_.load(std::memory_order_acquire) && marks_[read % kMarks] == index) {
        // A loop count of 2 is used up over two marks and the third ends the stream, giving three
        // passes; -1 is never decremented.
        if (loopCount_ == 0) {
            playing_ = false;
            passStart_ = index;
            finished_.store(true, std::memory_order_release);
            return false;
        }
        if (loopCount_ > 0) --loopCount_;
        passStart_ = index;
        marksRead_.store(read + 1, std::memory_order_release);
    }
    if (index == written_.load(std::memory_order_acquire)) return false;  // the decoder is behind
    const int16_t* slot = ring_.data() + (index % capacity_) * 2;
    frame[0] = slot[0];
    frame[1] = slot[1];
    // Releases the slot to the decoder, so it must follow the copy out of it.
    consumed_.store(index + 1, std::memory_order_release);
    return true;
}

void SoundStream::MixInto(float* mix, int frames, int outputRate) {
    if (!playing_ || outputRate <= 0) return;
    // Source frames per output frame in 32.32: 22050 Hz into 44100 Hz gives one half, so a new
    // frame is popped on every second output frame.
    const uint64_t step = (static_cast<uint64_t>(rate_) << 32) / static_cast<uint64_t>(outputRate);
    constexpr float kScale = 1.0f / 32768.0f;
    for (int i = 0; i < frames; ++i) {
        while (fraction_ >= kOne) {
            int16_t frame[2];
            // fraction_ keeps its value here, so the next call resumes with the same missing
            // frame.
            if (!Pop(frame)) return;  // ended, or the decoder is behind: silence for the rest
            current_[0] = next_[0];
            current_[1] = next_[1];
            next_[0] = frame[0];
            next_[1] = frame[1];
            fraction_ -= kOne;
        }
        const float t = static_cast<float>(fraction_) * (1.0f / 4294967296.0f);
        mix[2 * i] += (current_[0] + (next_[0] - current_[0]) * t) * kScale;
        mix[2 * i + 1] += (current_[1] + (next_[1] - current_[1]) * t) * kScale;
        fraction_ += step;
    }
}

int SoundStream::LengthMs() const { return rate_ > 0 ? static_cast<int>(totalFrames_ * 1000 / rate_) : 0; }

int SoundStream::TimeMs() const {
    // Counts from the latest pass start, so the time returns to 0 at each loop.
    const uint64_t played = consumed_.load(std::memory_order_acquire) - passStart_;
    return rate_ > 0 ? static_cast<int>(played * 1000 / static_cast<uint64_t>(rate_)) : 0;
}

}  // namespace sys
