// Impulse Tracker (IT) writer: instrument mode with one sample per instrument, uncompressed
// signed 16-bit samples, packed patterns, linear slides.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/datagen/music_bytes.h"
#include "tools/datagen/music_writers.h"

namespace datagen::music {

namespace {

// IT notes run 0 (C-0) to 119 and the sample's "C-5 speed" is its rate on note 60, so writing
// MIDI numbers as they stand keeps MIDI 60 on the format's middle C.
constexpr int kItNoteOff = 255;
constexpr int kItOrderEnd = 255;
constexpr int kItEffectSpecial = 19;  // S

uint32_t C5Speed(const Instrument& instrument) {
    return static_cast<uint32_t>(std::lround(instrument.rate * std::exp2((60.0 - instrument.rootMidi) / 12.0)));
}

void WriteEnvelope(ByteWriter& out, const Envelope& envelope) {
    int flags = 0;
    if (!envelope.points.empty()) flags |= 1;
    if (envelope.sustainPoint >= 0) flags |= 4;  // a sustain loop of one point holds the level
    out.U8(flags);
    out.U8(static_cast<int>(envelope.points.size()));
    out.U8(0);  // loop begin
    out.U8(0);  // loop end
    out.U8(std::max(0, envelope.sustainPoint));
    out.U8(std::max(0, envelope.sustainPoint));
    for (size_t i = 0; i < 25; ++i) {
        const bool used = i < envelope.points.size();
        out.U8(used ? envelope.points[i].level : 0);
        out.U16(used ? envelope.points[i].tick : 0);
    }
    out.U8(0);
}

void WriteEmptyEnvelope(ByteWriter& out) { out.Zeros(82); }

void WriteInstrument(ByteWriter& out, const Instrument& instrument, int sampleNumber) {
    out.Text("IMPI", 4);
    out.Text("", 12);  // DOS file name
    out.U8(0);
    out.U8(static_cast<int>(instrument.newNoteAction));
    out.U8(0);  // duplicate check off
    out.U8(0);
    // IT counts its fadeout in 32nds of the XM unit.
    out.U16(std::min(256, (instrument.envelope.fadeout + 16) / 32));
    out.U8(0);          // pitch-pan separation
    out.U8(60);         // pitch-pan centre
    out.U8(128);        // instrument global volume
    out.U8(0x80 | 32);  // default pan not used: the channel's pan holds
    out.U8(0);          // random volume
    out.U8(0);          // random pan
    out.U16(0x0214);
    out.U8(1);  // number of samples
    out.U8(0);
    out.Text(instrument.name, 26);
    out.U8(0);        // filter cutoff off
    out.U8(0);        // filter resonance off
    out.U8(0);        // MIDI channel
    out.U8(0xFF);     // MIDI program
    out.U16(0xFFFF);  // MIDI bank
    for (int note = 0; note < 120; ++note) {
        out.U8(note);
        out.U8(sampleNumber);
    }
    WriteEnvelope(out, instrument.envelope);
    WriteEmptyEnvelope(out);  // panning
    WriteEmptyEnvelope(out);  // pitch
    out.Zeros(4);
}

void WriteSampleHeader(ByteWriter& out, const Instrument& instrument, uint32_t dataOffset) {
    out.Text("IMPS", 4);
    out.Text("", 12);
    out.U8(0);
    out.U8(64);                                          // sample global volume
    out.U8(0x01 | 0x02 | (instrument.loop ? 0x10 : 0));  // present, 16-bit, looped
    out.U8(instrument.volume);
    out.Text(instrument.name, 26);
    out.U8(0x01);  // signed samples
    out.U8(32);    // default pan, not used
    const uint32_t frames = static_cast<uint32_t>(instrument.pcm.size());
    out.U32(frames);
    out.U32(instrument.loop ? static_cast<uint32_t>(instrument.loopStart) : 0);
    out.U32(instrument.loop ? static_cast<uint32_t>(instrument.loopEnd) : 0);
    out.U32(C5Speed(instrument));
    out.U32(0);  // sustain loop
    out.U32(0);
    out.U32(dataOffset);
    const int depth = std::clamp(instrument.vibratoDepth, 0, 64);
    out.U8(std::clamp(instrument.vibratoRate, 0, 64));  // speed
    out.U8(depth);
    // IT ramps the depth up by this much per tick, where XM names the ticks to full depth.
    out.U8(instrument.vibratoSweep > 0 ? std::clamp(depth * 256 / instrument.vibratoSweep, 1, 255) : 255);
    out.U8(0);  // sine
}

void WriteCell(ByteWriter& out, const Cell& cell, int channel) {
    int mask = 0, note = 0, volume = 0, command = 0, param = 0;
    switch (cell.event) {
        case NoteEvent::Play: mask |= 1 | 2, note = cell.note; break;
        case NoteEvent::Off: mask |= 1, note = kItNoteOff; break;
        case NoteEvent::None: break;
    }
    if (cell.volume >= 0) mask |= 4, volume = cell.volume;
    switch (cell.effect) {
        case Effect::NoteDelay: command = kItEffectSpecial, param = 0xD0 | cell.param; break;
        case Effect::None: break;
    }
    if (command) mask |= 8;
    if (mask == 0) return;
    out.U8((channel + 1) | 0x80);
    out.U8(mask);
    if (mask & 1) out.U8(note);
    if (mask & 2) out.U8(cell.instrument);
    if (mask & 4) out.U8(volume);
    if (mask & 8) {
        out.U8(command);
        out.U8(param);
    }
}

void WritePattern(ByteWriter& out, const Song& song, const Pattern& pattern) {
    const size_t lengthAt = out.Size();
    out.U16(0);
    out.U16(pattern.rows);
    out.Zeros(4);
    const size_t dataStart = out.Size();
    for (int row = 0; row < pattern.rows; ++row) {
        for (int channel = 0; channel < song.channels; ++channel) {
            WriteCell(out, pattern.At(row, channel, song.channels), channel);
        }
        out.U8(0);
    }
    out.PatchU16(lengthAt, static_cast<int>(out.Size() - dataStart));
}

}  // namespace

std::string WriteIt(const Song& song, std::vector<uint8_t>& out) {
    out.clear();
    std::string fault = CheckSong(song);
    if (!fault.empty()) return fault;
    for (const Instrument& instrument : song.instruments) {
        const uint32_t speed = C5Speed(instrument);
        if (speed < 1 || speed > 9999999) return "instrument " + instrument.name + " cannot be tuned in IT";
    }

    const int orderCount = static_cast<int>(song.orders.size()) + 1;  // with the end marker
    const int instrumentCount = static_cast<int>(song.instruments.size());
    const int patternCount = static_cast<int>(song.patterns.size());

    ByteWriter it;
    it.Text("IMPM", 4);
    it.Text(song.title, 26);
    it.U8(4);   // row highlight: beat
    it.U8(16);  // row highlight: bar
    it.U16(orderCount);
    it.U16(instrumentCount);
    it.U16(instrumentCount);  // one sample each
    it.U16(patternCount);
    it.U16(0x0214);              // made with
    it.U16(0x0214);              // compatible with
    it.U16(0x01 | 0x04 | 0x08);  // stereo, instruments, linear slides
    it.U16(0);                   // no message
    it.U8(128);                  // global volume
    it.U8(song.mixVolume);
    it.U8(song.speed);
    it.U8(song.tempo);
    it.U8(128);  // stereo separation
    it.U8(0);    // pitch wheel depth
    it.U16(0);   // message length
    it.U32(0);   // message offset
    it.U32(0);
    for (int channel = 0; channel < 64; ++channel) {
        it.U8(channel < song.channels ? song.channelPan[channel] : (32 | 128));  // 128: channel off
    }
    for (int channel = 0; channel < 64; ++channel) it.U8(64);
    for (int order : song.orders) it.U8(order);
    it.U8(kItOrderEnd);

    const size_t instrumentOffsetsAt = it.Size();
    it.Zeros(4 * static_cast<size_t>(instrumentCount) * 2);
    const size_t patternOffsetsAt = it.Size();
    it.Zeros(4 * static_cast<size_t>(patternCount));

    for (int i = 0; i < instrumentCount; ++i) {
        it.PatchU32(instrumentOffsetsAt + 4 * i, static_cast<uint32_t>(it.Size()));
        WriteInstrument(it, song.instruments[i], i + 1);
    }
    std::vector<size_t> sampleHeaderAt;
    for (int i = 0; i < instrumentCount; ++i) {
        it.PatchU32(instrumentOffsetsAt + 4 * (instrumentCount + i), static_cast<uint32_t>(it.Size()));
        sampleHeaderAt.push_back(it.Size());
        WriteSampleHeader(it, song.instruments[i], 0);
    }
    for (int p = 0; p < patternCount; ++p) {
        it.PatchU32(patternOffsetsAt + 4 * p, static_cast<uint32_t>(it.Size()));
        WritePattern(it, song, song.patterns[p]);
    }
    for (int i = 0; i < instrumentCount; ++i) {
        it.PatchU32(sampleHeaderAt[i] + 72, static_cast<uint32_t>(it.Size()));
        for (int16_t value : song.instruments[i].pcm) it.U16(static_cast<uint16_t>(value));
    }
    out = it.Take();
    return {};
}

}  // namespace datagen::music
