#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A tracker song in a form both module writers understand: the composer fills one of these, and
// the XM and IT writers turn it into their file formats. Pitches are MIDI note numbers (60 is
// middle C) so that the composer never thinks about either format's note numbering or tuning.
namespace datagen::music {

// A volume envelope: points at tick offsets with levels 0..64. The level holds at the sustain
// point while the note is held; after a note-off the envelope runs on to its last point.
struct Envelope {
    struct Point {
        int tick = 0;
        int level = 0;
    };
    std::vector<Point> points;  // empty: no envelope, the note sounds at full level until cut
    int sustainPoint = -1;      // index into points, or -1 for none
    int fadeout = 0;            // 0..4095 in XM units; the IT writer scales it
};

// What happens to a note still sounding when the next note starts on its channel. XM knows only
// Cut; IT moves the old note to a background voice and lets it go or ring on, so chords and
// plucks overlap instead of breaking off.
enum class NewNoteAction : uint8_t { Cut = 0, Continue = 1, Off = 2 };

// One instrument with one sample. `rate` is the playback rate at which `pcm` sounds at its own
// pitch, and `rootMidi` is that pitch (fractional: synthesised pitches need not be exact notes).
struct Instrument {
    std::string name;
    std::vector<int16_t> pcm;  // mono, 16-bit
    double rate = 16000.0;
    double rootMidi = 60.0;
    bool loop = false;
    int loopStart = 0;  // in sample frames
    int loopEnd = 0;    // one past the last frame of the loop
    int volume = 64;    // the sample's default note volume, 0..64
    int pan = 32;       // 0..64; XM starts each note here, IT keeps the channel's pan
    Envelope envelope;
    NewNoteAction newNoteAction = NewNoteAction::Cut;
    // Automatic vibrato of the sample, depth 0 for none: depth (0..15) and rate (0..63) as XM
    // counts them, which IT's player reads alike; sweep in ticks to the full depth.
    int vibratoDepth = 0;
    int vibratoRate = 0;
    int vibratoSweep = 0;
};

enum class NoteEvent : uint8_t { None, Play, Off };

enum class Effect : uint8_t {
    None,
    NoteDelay,  // param: ticks, less than the row's speed (the swing of a groove)
};

struct Cell {
    NoteEvent event = NoteEvent::None;
    int note = 0;        // MIDI note, for Play
    int instrument = 0;  // 1-based, for Play
    int volume = -1;     // 0..64, or -1 for the sample's default
    Effect effect = Effect::None;
    int param = 0;

    bool operator==(const Cell&) const = default;
};

struct Pattern {
    int rows = 64;
    std::vector<Cell> cells;  // rows * channel count, row-major
    const Cell& At(int row, int channel, int channels) const { return cells[row * channels + channel]; }
    bool operator==(const Pattern&) const = default;
};

struct Song {
    std::string title;
    int channels = 0;
    std::vector<int> channelPan;  // per channel, 0 (left) .. 64 (right), 32 centre
    int speed = 6;                // ticks per row
    int tempo = 125;              // beats per minute in the trackers' sense (2.5 / tempo s per tick)
    int mixVolume = 48;           // IT's mixing volume, 0..128
    std::vector<Instrument> instruments;
    std::vector<Pattern> patterns;
    std::vector<int> orders;  // pattern indexes, played in turn, then the song starts over
};

}  // namespace datagen::music
