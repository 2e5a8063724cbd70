#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/datagen/music_song.h"

// The composer: a piece is described by its key, tempo, styles, chord progressions and a plan of
// sections, and Compose writes every part of it (drums, bass, chords, arpeggio, melody with its
// echo, a counter line, effects) onto one timeline of rows, then cuts that into 64-row patterns.
// Four rows make a beat and sixteen a bar, at six ticks a row, so the tempo is the beat rate.
namespace datagen::music {

constexpr int kRowsPerBeat = 4;
constexpr int kRowsPerBar = 16;
constexpr int kBarsPerPattern = 4;

// The channels every piece uses; each part owns its channels.
enum Channel : int {
    kKickChannel,
    kSnareChannel,
    kHatChannel,
    kPercChannel,
    kBassChannel,
    kPadChannel1,
    kPadChannel2,
    kPadChannel3,
    kArpChannel,
    kLeadChannel,
    kEchoChannel,
    kCounterChannel,
    kFxChannel,
    kChannelCount
};

enum class DrumStyle { FourOnFloor, Breakbeat, HalfTime, Gentle };
enum class BassStyle { Offbeat, Rolling, Syncopated, Held };
enum class ChordStyle { Held, Stabs };
enum class ArpStyle { UpDown, Broken, Cascade };

// What plays in a section.
enum Layer : uint32_t {
    kKick = 1u << 0,
    kSnare = 1u << 1,
    kHats = 1u << 2,
    kPerc = 1u << 3,  // open hats or shaker
    kBass = 1u << 4,
    kChords = 1u << 5,
    kArp = 1u << 6,
    kLead = 1u << 7,  // with its echo
    kCounter = 1u << 8,
    kFill = 1u << 9,    // a drum fill in the last bar
    kRoll = 1u << 10,   // a snare roll building through the section
    kRiser = 1u << 11,  // a noise sweep into the next section
    kWash = 1u << 12,   // a falling wash on the first beat
};

struct Section {
    int bars = 8;         // a multiple of four
    int progression = 0;  // index into Piece::progressions, one chord (scale degree) per bar
    uint32_t layers = 0;
    int intensity = 1;  // 0 sparse, 1 normal, 2 full
    // Themes: 0 none, 1 A, 2 B, 3 the counter line's own (always calm), 4 C.
    int theme = 0;                   // the lead's
    int counterTheme = 0;            // the counter line's
    int pass = 0;                    // how many times this music was heard before: later passes vary it
    std::optional<DrumStyle> drums;  // the piece's own style unless set
};

// Instrument numbers (1-based into Piece::instruments; 0: the piece has none).
struct Roles {
    int kick = 0, snare = 0, hat = 0, perc = 0, bass = 0, chords = 0, arp = 0, lead = 0, counter = 0;
    int riser = 0, wash = 0;
};

struct Piece {
    std::string title;
    uint64_t seed = 1;
    int tempo = 120;
    int tonic = 0;  // pitch class, 0 = C
    std::array<int, 7> scale = {0, 2, 4, 5, 7, 9, 11};
    DrumStyle drums = DrumStyle::FourOnFloor;
    BassStyle bass = BassStyle::Offbeat;
    ChordStyle chords = ChordStyle::Held;
    ArpStyle arp = ArpStyle::UpDown;
    bool ninths = false;                  // chords of third, fifth and added ninth over the bass's root
    bool calmMelody = false;              // long notes and slow rhythms
    int melodyLow = 64, melodyHigh = 84;  // MIDI range of the lead
    int counterLow = 72, counterHigh = 91;
    int arpLow = 62, arpHigh = 84;
    int chordLow = 52, chordHigh = 74;
    int bassLow = 31;  // the lowest root of the bass line, which keeps within 14 semitones
    int echoRows = 3;
    std::vector<std::vector<int>> progressions;
    std::vector<Section> sections;
    Roles roles;
    std::vector<Instrument> instruments;
    std::array<double, kChannelCount> gain{};  // each channel's share, 0..1, times the note's own
    std::array<int, kChannelCount> pan{};      // 0..64
    int mixVolume = 48;                        // IT's mixing volume; XM has none
};

// A note on a channel's timeline: `length` rows until its note-off, 0 for a one-shot.
struct Note {
    int row = 0;
    int midi = 60;
    int instrument = 0;
    int volume = 64;
    int length = 0;
    Effect effect = Effect::None;
    int param = 0;
};
using Track = std::vector<Note>;

Song Compose(const Piece& piece);

// The cutting step on its own: tracks into patterns of `rowsPerPattern`, equal patterns shared,
// one order per stretch of the timeline. Notes are written in row order; a note-off goes where a
// note ends before the next begins.
void CutIntoPatterns(const std::vector<Track>& tracks, int totalRows, int rowsPerPattern, Song& song);

}  // namespace datagen::music
