// Extended Module (XM) writer: one sample per instrument, 16-bit delta-coded sample data, packed
// patterns, linear frequency table.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/datagen/music_bytes.h"
#include "tools/datagen/music_writers.h"

namespace datagen::music {

namespace {

// XM notes run 1 (C-0) to 96; with our MIDI numbering, note 49 (the format's middle octave C)
// is MIDI 60.
constexpr int kXmNoteOfMidi60 = 49;
constexpr int kXmKeyOff = 97;

// An XM sample sounds at 8363 Hz on its middle C with relative note 0 and finetune 0; relative
// note and finetune (1/128 semitone) shift that so that MIDI `rootMidi` plays at `rate`.
void XmTuning(const Instrument& instrument, int& relativeNote, int& finetune) {
    const double semitones = 12.0 * std::log2(instrument.rate / 8363.0) + 60.0 - instrument.rootMidi;
    relativeNote = static_cast<int>(std::lround(semitones));
    finetune = static_cast<int>(std::lround((semitones - relativeNote) * 128.0));
    finetune = std::clamp(finetune, -128, 127);
}

int XmPan(int pan) { return std::min(255, pan * 4); }

void WriteCell(ByteWriter& out, const Cell& cell, int channelPan, const std::vector<Instrument>& instruments) {
    int note = 0, instrument = 0, volume = 0, effect = 0, param = 0;
    switch (cell.event) {
        case NoteEvent::Play:
            note = cell.note - 60 + kXmNoteOfMidi60;
            instrument = cell.instrument;
            break;
        case NoteEvent::Off: note = kXmKeyOff; break;
        case NoteEvent::None: break;
    }
    if (cell.volume >= 0) volume = 0x10 + cell.volume;
    switch (cell.effect) {
        case Effect::NoteDelay: effect = 0x0E, param = 0xD0 | cell.param; break;
        case Effect::None: break;
    }
    // XM has no channel panning that survives a new note: an instrument number resets the pan
    // to the sample's own, so a note struck away from its sample's place carries its channel's.
    if (instrument != 0 && channelPan != instruments[instrument - 1].pan) {
        if (effect == 0) {
            effect = 0x08, param = XmPan(channelPan);
        } else if (volume == 0) {
            volume = 0xC0 | std::min(15, channelPan / 4);
        }
    }
    int flags = 0x80;
    if (note) flags |= 0x01;
    if (instrument) flags |= 0x02;
    if (volume) flags |= 0x04;
    if (effect) flags |= 0x08;
    if (param) flags |= 0x10;
    out.U8(flags);
    if (note) out.U8(note);
    if (instrument) out.U8(instrument);
    if (volume) out.U8(volume);
    if (effect) out.U8(effect);
    if (param) out.U8(param);
}

void WritePattern(ByteWriter& out, const Song& song, const Pattern& pattern) {
    out.U32(9);  // header length
    out.U8(0);   // packing type
    out.U16(pattern.rows);
    const size_t sizeAt = out.Size();
    out.U16(0);
    const size_t dataStart = out.Size();
    for (int row = 0; row < pattern.rows; ++row) {
        for (int channel = 0; channel < song.channels; ++channel) {
            WriteCell(out, pattern.At(row, channel, song.channels), song.channelPan[channel], song.instruments);
        }
    }
    out.PatchU16(sizeAt, static_cast<int>(out.Size() - dataStart));
}

void WriteInstrument(ByteWriter& out, const Instrument& instrument) {
    out.U32(263);  // header size, this field included
    out.Text(instrument.name, 22);
    out.U8(0);      // type
    out.U16(1);     // one sample
    out.U32(40);    // sample header size
    out.Zeros(96);  // every key plays sample 1
    const Envelope& envelope = instrument.envelope;
    for (size_t i = 0; i < 12; ++i) {
        const bool used = i < envelope.points.size();
        out.U16(used ? envelope.points[i].tick : 0);
        out.U16(used ? envelope.points[i].level : 0);
    }
    out.Zeros(48);  // no panning envelope
    out.U8(static_cast<int>(envelope.points.size()));
    out.U8(0);
    out.U8(std::max(0, envelope.sustainPoint));
    out.U8(0);  // volume loop start
    out.U8(0);  // volume loop end
    out.Zeros(3);
    int volumeType = 0;
    if (!envelope.points.empty()) volumeType |= 1;
    if (envelope.sustainPoint >= 0) volumeType |= 2;
    out.U8(volumeType);
    out.U8(0);  // panning envelope off
    out.U8(0);  // vibrato waveform: sine
    out.U8(std::clamp(instrument.vibratoSweep, 0, 255));
    out.U8(std::clamp(instrument.vibratoDepth, 0, 15));
    out.U8(std::clamp(instrument.vibratoRate, 0, 63));
    out.U16(envelope.fadeout);
    out.Zeros(22);

    int relativeNote = 0, finetune = 0;
    XmTuning(instrument, relativeNote, finetune);
    const uint32_t frames = static_cast<uint32_t>(instrument.pcm.size());
    out.U32(frames * 2);
    out.U32(instrument.loop ? static_cast<uint32_t>(instrument.loopStart) * 2 : 0);
    out.U32(instrument.loop ? static_cast<uint32_t>(instrument.loopEnd - instrument.loopStart) * 2 : 0);
    out.U8(instrument.volume);
    out.U8(finetune & 0xFF);
    out.U8(0x10 | (instrument.loop ? 1 : 0));  // 16-bit, forward loop
    out.U8(XmPan(instrument.pan));
    out.U8(relativeNote & 0xFF);
    out.U8(0);
    out.Text(instrument.name, 22);

    int16_t previous = 0;
    for (int16_t value : instrument.pcm) {
        out.U16(static_cast<uint16_t>(value - previous));
        previous = value;
    }
}

}  // namespace

std::string WriteXm(const Song& song, std::vector<uint8_t>& out) {
    out.clear();
    std::string fault = CheckSong(song);
    if (!fault.empty()) return fault;
    for (const Instrument& instrument : song.instruments) {
        int relativeNote = 0, finetune = 0;
        XmTuning(instrument, relativeNote, finetune);
        if (relativeNote < -96 || relativeNote > 95) return "instrument " + instrument.name + " cannot be tuned in XM";
    }

    ByteWriter xm;
    xm.Text("Extended Module: ", 17);
    xm.Text(song.title, 20, ' ');
    xm.U8(0x1A);
    xm.Text("Glimmerball datagen", 20, ' ');
    xm.U16(0x0104);
    xm.U32(276);  // header size from here on, the order table included
    xm.U16(static_cast<int>(song.orders.size()));
    xm.U16(0);  // restart position: the whole song loops
    xm.U16(song.channels);
    xm.U16(static_cast<int>(song.patterns.size()));
    xm.U16(static_cast<int>(song.instruments.size()));
    xm.U16(1);  // linear frequency table
    xm.U16(song.speed);
    xm.U16(song.tempo);
    for (size_t i = 0; i < 256; ++i) xm.U8(i < song.orders.size() ? song.orders[i] : 0);
    for (const Pattern& pattern : song.patterns) WritePattern(xm, song, pattern);
    for (const Instrument& instrument : song.instruments) WriteInstrument(xm, instrument);
    out = xm.Take();
    return {};
}

}  // namespace datagen::music
