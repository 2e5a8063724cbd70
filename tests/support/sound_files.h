#pragma once

// Small sound files made in memory for the sound tests and the mixing benchmark: a 16-bit PCM WAV
// and an XM module with one looped square-wave instrument. Header-only, so the benchmark can use
// them without the test support library.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace soundfiles {

inline void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

inline void PutText(std::vector<uint8_t>& out, const char* text, size_t width) {
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < width; ++i) out.push_back(i < length ? static_cast<uint8_t>(text[i]) : 0);
}

// A WAV file of 16-bit frames (interleaved when stereo).
inline std::vector<uint8_t> MakeWav(int rate, int channels, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    PutText(out, "RIFF", 4);
    Put32(out, 36 + dataBytes);
    PutText(out, "WAVE", 4);
    PutText(out, "fmt ", 4);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<uint32_t>(channels));
    Put32(out, static_cast<uint32_t>(rate));
    Put32(out, static_cast<uint32_t>(rate * channels * 2));
    Put16(out, static_cast<uint32_t>(channels * 2));
    Put16(out, 16);
    PutText(out, "data", 4);
    Put32(out, dataBytes);
    for (int16_t sample : samples) Put16(out, static_cast<uint16_t>(sample));
    return out;
}

// `frames` frames of a square wave of the given period (in frames) and amplitude, mono.
inline std::vector<int16_t> SquareWave(int frames, int period, int16_t amplitude) {
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[static_cast<size_t>(i)] = (i % period) < period / 2 ? amplitude : static_cast<int16_t>(-amplitude);
    return samples;
}

struct XmSpec {
    int orders = 2;  // order i plays pattern i
    int rows = 64;   // rows of every pattern
    int speed = 6;   // ticks per row
    int bpm = 125;
    int noteEveryRows = 16;  // a new note on channel 0 this often (row 0 always)
};

// An XM module: `orders` patterns of `rows` rows on two channels, one instrument holding a looped
// 8-bit square wave. Channel 0 plays C-5 (and, in odd patterns, G-5) every noteEveryRows rows.
inline std::vector<uint8_t> MakeXm(const XmSpec& spec = XmSpec{}) {
    std::vector<uint8_t> out;
    PutText(out, "Extended Module: ", 17);
    PutText(out, "test song", 20);
    out.push_back(0x1A);
    PutText(out, "sound tests", 20);
    Put16(out, 0x0104);
    Put32(out, 276);  // header size, counted from this field
    Put16(out, static_cast<uint32_t>(spec.orders));
    Put16(out, 0);                                   // restart position
    Put16(out, 2);                                   // channels
    Put16(out, static_cast<uint32_t>(spec.orders));  // patterns
    Put16(out, 1);                                   // instruments
    Put16(out, 1);                                   // linear frequencies
    Put16(out, static_cast<uint32_t>(spec.speed));
    Put16(out, static_cast<uint32_t>(spec.bpm));
    for (int i = 0; i < 256; ++i) out.push_back(i < spec.orders ? static_cast<uint8_t>(i) : 0);

    for (int pattern = 0; pattern < spec.orders; ++pattern) {
        std::vector<uint8_t> cells;
        for (int row = 0; row < spec.rows; ++row) {
            if (row % spec.noteEveryRows == 0) {
                cells.push_back(0x80 | 0x01 | 0x02);  // note and instrument follow
                cells.push_back(static_cast<uint8_t>(pattern % 2 == 1 && row > 0 ? 68 : 61));
                cells.push_back(1);
            } else {
                cells.push_back(0x80);
            }
            cells.push_back(0x80);  // channel 1 stays empty
        }
        Put32(out, 9);
        out.push_back(0);
        Put16(out, static_cast<uint32_t>(spec.rows));
        Put16(out, static_cast<uint32_t>(cells.size()));
        out.insert(out.end(), cells.begin(), cells.end());
    }

    // The instrument: header of 263 bytes, one sample.
    const size_t instrumentStart = out.size();
    Put32(out, 263);
    PutText(out, "square", 22);
    out.push_back(0);
    Put16(out, 1);
    Put32(out, 40);                                 // sample header size
    for (int i = 0; i < 96; ++i) out.push_back(0);  // every note plays sample 0
    for (int i = 0; i < 96; ++i) out.push_back(0);  // no envelopes
    for (int i = 0; i < 14; ++i) out.push_back(0);  // envelope counts, points and types, vibrato
    Put16(out, 0);                                  // fadeout
    while (out.size() < instrumentStart + 263) out.push_back(0);

    const int length = 256;
    Put32(out, length);
    Put32(out, 0);       // loop start
    Put32(out, length);  // loop length
    out.push_back(64);   // volume
    out.push_back(0);    // finetune
    out.push_back(1);    // forward loop, 8-bit
    out.push_back(128);  // panning
    out.push_back(0);    // relative note
    out.push_back(0);
    PutText(out, "square", 22);
    int8_t previous = 0;
    for (int i = 0; i < length; ++i) {
        const int8_t value = (i % 32) < 16 ? 80 : -80;
        out.push_back(static_cast<uint8_t>(static_cast<int8_t>(value - previous)));  // delta coded
        previous = value;
    }
    return out;
}

}  // namespace soundfiles
