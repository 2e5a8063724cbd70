// The four pieces: their sounds, keys, progressions and section plans. Each plays two minutes
// or more before it starts over (a track of the playlist loops until the player moves on), and
// each loop comes back through a quiet intro, so that an hour of play breathes.
#include <array>
#include <cstdint>
#include <vector>

#include "tools/datagen/music_tracks.h"
#include "tools/datagen/music_synth.h"

namespace datagen::music {

namespace {

// Semitones above the tonic for each scale degree, counted from 0. The chord numbers of a
// progression are such degrees: in D major degree 4 is 7 semitones up, and 2 + 7 = 9 is A.
constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};
// Differs from kMinor only at index 5, with 9 instead of 8. On E that is C# rather than C, which
// makes the chord on degree 3 A major and the one on degree 1 F# minor.
constexpr std::array<int, 7> kDorian = {0, 2, 3, 5, 7, 9, 10};

// Layer bits that often enter a section together. Sections that leave out the snare or the
// percussion list their layers one by one instead.
constexpr uint32_t kGroove = kKick | kSnare | kHats | kPerc | kBass;
constexpr uint32_t kHarmony = kChords | kArp;

// A tracker tick lasts 2.5 / tempo seconds, 0.0198 s at tempo 126. The four-beat bar of BarSeconds
// is therefore 96 ticks long at any tempo, while an envelope time given in seconds takes more
// ticks as the tempo rises.
Clock ClockAt(int tempo) { return Clock{2.5 / tempo}; }
double BarSeconds(int tempo) { return 60.0 * 4 / tempo; }

// Returns the size after the push, so instrument numbers start at 1 and follow the order of the
// Add calls. The roles keep these numbers rather than pointers, which growth of the vector would
// leave dangling.
int Add(Piece& piece, Instrument instrument) {
    piece.instruments.push_back(std::move(instrument));
    return static_cast<int>(piece.instruments.size());
}

// This and the two helpers below take the instrument by value and hand back the changed one, so
// that the calls can be nested around a Synth function. Each sets fields the others leave alone,
// so the nesting order makes no difference.
Instrument WithEnvelope(Instrument instrument, const Envelope& envelope) {
    instrument.envelope = envelope;
    return instrument;
}

// Says what becomes of a sounding note when the next one starts on its channel. New-note actions
// belong to the IT format; the two pieces written as XM do not call this.
Instrument WithAction(Instrument instrument, NewNoteAction action) {
    instrument.newNoteAction = action;
    return instrument;
}

Instrument WithVibrato(Instrument instrument, int depth, int rate, int sweep) {
    instrument.vibratoDepth = depth;
    instrument.vibratoRate = rate;
    instrument.vibratoSweep = sweep;
    return instrument;
}

// A section of the plan: Make(bars, progression, layers, intensity, lead theme, counter theme, pass).
Section Make(int bars, int progression, uint32_t layers, int intensity, int theme = 0, int counterTheme = 0,
             int pass = 0) {
    // The drum style is not set here, so a section keeps the default of Section unless it is
    // wrapped in HalfTime. In the plans below `theme` is nonzero exactly where kLead is on, and
    // `counterTheme` exactly where kCounter is. Among sections with a lead, `pass` counts the
    // earlier appearances of the same theme: 0 the first time, then 1, then 2.
    Section section;
    section.bars = bars;
    section.progression = progression;
    section.layers = layers;
    section.intensity = intensity;
    section.theme = theme;
    section.counterTheme = counterTheme;
    section.pass = pass;
    return section;
}

// Replaces the drum style for this one section; the piece's own style stays in force for the
// others.
Section HalfTime(Section section) {
    section.drums = DrumStyle::HalfTime;
    return section;
}

// Assigns both tables whole, one entry per channel, so it must run before a piece adjusts single
// gains; called afterwards it would wipe them out. In the pan table 32 is the centre: the chord
// voices sit at 10, 32 and 54, 22 steps to either side, and the lead at 26 with its echo at 48.
void StandardMix(Piece& piece) {
    piece.gain = {1.0, 1.0, 1.0, 0.7, 0.9, 0.6, 0.6, 0.6, 0.55, 0.85, 0.8, 0.7, 0.55};
    // The groove in the middle, the chords spread wide, the lead a little left with its echo
    // answering from the right.
    piece.pan = {32, 32, 42, 20, 32, 10, 32, 54, 46, 26, 48, 16, 32};
}

}  // namespace

// The slowest piece, written as IT. Its sections add up to 44 bars of 2.86 s, about 126 s, so
// dropping even one four-bar section would bring it down to 114 s, under the two minutes each
// piece is meant to last.
Piece ZararuVoVizez() {
    Piece piece;
    piece.title = "Zararu VO Vizez";
    piece.seed = 0x5A52'5655'0001ull;
    piece.tempo = 84;
    // The tonic is counted in semitones from C, so 2 is D.
    piece.tonic = 2;  // D
    piece.scale = kMajor;
    piece.drums = DrumStyle::Gentle;
    piece.bass = BassStyle::Held;
    piece.chords = ChordStyle::Held;
    piece.arp = ArpStyle::Broken;
    piece.ninths = true;
    piece.calmMelody = true;
    // The ranges from here to bassLow are MIDI note numbers. The lead sample is rendered at 72,
    // inside the melody's 66 to 83, so it is never played far from its own rate.
    piece.melodyLow = 66, piece.melodyHigh = 83;
    piece.counterLow = 74, piece.counterHigh = 90;
    piece.arpLow = 66, piece.arpHigh = 86;
    piece.chordLow = 53, piece.chordHigh = 77;
    piece.bassLow = 33;
    piece.echoRows = 3;
    // Needs the tempo set above. A tempo changed after this line would leave the envelopes with
    // tick counts of the old one.
    const Clock clock = ClockAt(piece.tempo);
    // Each Add below puts the sound into piece.instruments and its number into the role that will
    // play it.
    Roles& r = piece.roles;
    // With a drive of 1.1 the clipping stays mild. The pitch drops from 120 Hz towards 44 Hz and
    // has reached about 72 Hz after the 50 ms of sweepSeconds.
    r.kick = Add(piece, SynthKick({.name = "soft kick",
                                   .startHz = 120.0,
                                   .endHz = 44.0,
                                   .sweepSeconds = 0.05,
                                   .decaySeconds = 0.38,
                                   .drive = 1.1,
                                   .click = 0.08,
                                   .seed = 11}));
    // The noise level of 0.5 keeps three quarters of the tone, so the short 420 Hz knock stands
    // out. The noise decays more slowly and sets the length, 5 * 0.07 = 0.35 s.
    r.snare = Add(piece, SynthSnare({.name = "rim",
                                     .toneHz = 420.0,
                                     .toneDecay = 0.025,
                                     .noiseDecay = 0.07,
                                     .noiseLevel = 0.5,
                                     .lowCutHz = 1500.0,
                                     .highCutHz = 8000.0,
                                     .clap = false,
                                     .seed = 12}));
    // The 15 ms swell works against the 30 ms decay, so the level peaks at about 0.61. ToPcm16
    // scales that up again, so a slower attack softens the onset without making the sample
    // quieter.
    r.hat = Add(piece, SynthHat({.name = "shaker",
                                 .seconds = 0.09,
                                 .decaySeconds = 0.03,
                                 .lowCutHz = 5000.0,
                                 .metal = 0.1,
                                 .attackSeconds = 0.015,
                                 .seed = 13}));
    // A cymbal made by the hat function: a longer decay is the main difference. After 0.6 s some
    // 9% of the level is left, and MakeDrum's fade brings it to zero.
    r.perc = Add(piece, SynthHat({.name = "soft cymbal",
                                  .seconds = 0.6,
                                  .decaySeconds = 0.25,
                                  .lowCutHz = 6000.0,
                                  .metal = 0.6,
                                  .attackSeconds = 0.0,
                                  .seed = 14}));
    // At root 36, 65.4 Hz, the 0.12 s sweep takes 7.85 cycles, rounded up to 8, so the loop starts
    // at sample 8 * 256 = 2048. The envelope points fall at ticks 0, 1, 18 and 31, and a held note
    // rests at 46 of 64.
    r.bass = Add(piece, WithEnvelope(SynthBass({.name = "round bass",
                                                .rootMidi = 36.0,
                                                .cutoffStartHz = 700.0,
                                                .cutoffEndHz = 320.0,
                                                .sweepSeconds = 0.12,
                                                .squareness = 0.0,
                                                .sub = 1.0}),
                                     Adsr(clock, 0.02, 0.5, 46, 0.4)));
    // A detune step is 1/256 of the pitch, so the outer voices beat against the middle one about
    // once a second at middle C. The octave voice takes the last detune entry and runs at 2 * 256
    // + 1 = 513 steps. NewNoteAction::Off lets the old chord go through its 1.6 s release
    // underneath the new one.
    r.chords = Add(piece, WithAction(WithEnvelope(SynthPad({.name = "warm pad",
                                                            .rootMidi = 60.0,
                                                            .detune = {-1, 0, 1},
                                                            .cutoffHz = 1300.0,
                                                            .squareness = 0.0,
                                                            .octaveAbove = 0.25,
                                                            .seed = 15}),
                                                  Adsr(clock, 0.9, 1.0, 50, 1.6)),
                                     NewNoteAction::Off));
    // The ratio of 3.5 repeats only every second cycle, so SynthFm rounds the 157 settling cycles
    // up to 158 and loops over 128. Decay counts its second time on from the first: 17 + 67 = 84
    // ticks, about 2.5 s to silence. With Continue the notes of the broken chord ring on over each
    // other.
    r.arp = Add(piece, WithAction(WithEnvelope(SynthFm({.name = "glass bell",
                                                        .rootMidi = 72.0,
                                                        .ratio = 3.5,
                                                        .indexStart = 1.8,
                                                        .indexEnd = 0.3,
                                                        .settleSeconds = 0.3,
                                                        .tine = 0.1}),
                                               Decay(clock, 0.5, 22, 2.0)),
                                  NewNoteAction::Continue));
    // A squareness of 0.9 leaves the even partials a tenth of their level, which gives the hollow
    // tone. The voices {0, 1} beat about twice a second at the root, since a lead's loop of 256
    // cycles lasts 0.49 s at 523 Hz.
    r.lead = Add(piece, WithAction(WithVibrato(WithEnvelope(SynthLead({.name = "soft flute",
                                                                       .rootMidi = 72.0,
                                                                       .detune = {0, 1},
                                                                       .cutoffHz = 1700.0,
                                                                       .squareness = 0.9,
                                                                       .seed = 16}),
                                                            Adsr(clock, 0.09, 0.4, 50, 0.45)),
                                               6, 18, 40),
                                   NewNoteAction::Off));
    // A whole-number ratio repeats every cycle, so the loop needs only 64. The tine sounds for the
    // first 0.08 s, well before the loop begins, and so is not repeated with it.
    r.counter = Add(piece, WithAction(WithEnvelope(SynthFm({.name = "electric piano",
                                                            .rootMidi = 72.0,
                                                            .ratio = 1.0,
                                                            .indexStart = 2.0,
                                                            .indexEnd = 0.5,
                                                            .settleSeconds = 0.4,
                                                            .tine = 0.25}),
                                                   Decay(clock, 0.9, 26, 2.2)),
                                      NewNoteAction::Off));
    // Needs no envelope, because the sweep carries its own fall in loudness. This piece adds no
    // riser, and none of its sections sets kRiser; a section that did would need the instrument
    // added first.
    r.wash =
        Add(piece,
            SynthSweep({.name = "wash", .seconds = 3.0, .fromHz = 700.0, .toHz = 5000.0, .rising = false, .seed = 17}));
    StandardMix(piece);
    // The overrides must come after StandardMix. They hold back the sub-heavy bass and the ringing
    // bells.
    piece.gain[kBassChannel] = 0.6;
    piece.gain[kArpChannel] = 0.35;
    piece.mixVolume = 56;

    // A section names its progression by its index here, so a new one belongs at the end; put in
    // front, it would shift the chords of every section that follows by number. Degrees start at 0
    // and must stay below 7, the size of the scale.
    piece.progressions = {
        {0, 4, 5, 3},  // D A Bm G, with added ninths
        {3, 0, 3, 4},  // G D G A
        {5, 3, 0, 4},  // Bm G D A
        {1, 4, 0, 0},  // Em A D D
    };
    // The last section keeps only chords and arpeggio at intensity 0, the same layers that open
    // the piece apart from the wash, so the loop joins two quiet stretches. Progression 3 ends on
    // the tonic chord, which is also where progression 0 starts.
    piece.sections = {
        Make(4, 0, kChords | kArp | kWash, 0),
        Make(8, 0, kChords | kArp | kBass | kLead, 0, 1),
        Make(8, 1, kHarmony | kBass | kKick | kHats | kSnare | kLead, 1, 2),
        Make(8, 0, kHarmony | kGroove | kLead | kCounter | kFill, 1, 1, 3, 1),
        Make(4, 2, kChords | kCounter | kWash, 0, 0, 2),
        Make(8, 2, kHarmony | kGroove | kLead, 2, 2, 0, 1),
        Make(4, 3, kChords | kArp, 0),
    };
    return piece;
}

// Written as XM, so no sound gets a new-note action. The ranges for counter, arpeggio and chords
// are not set here and keep the defaults of Piece. The plan has 76 bars of 1.90 s, about 145 s.
Piece VoriDoReza() {
    Piece piece;
    piece.title = "Vori do Reza";
    piece.seed = 0x564F'5249'0002ull;
    piece.tempo = 126;
    piece.tonic = 9;  // A
    piece.scale = kMinor;
    piece.drums = DrumStyle::FourOnFloor;
    piece.bass = BassStyle::Offbeat;
    piece.chords = ChordStyle::Held;
    piece.arp = ArpStyle::UpDown;
    piece.melodyLow = 64, piece.melodyHigh = 84;
    piece.bassLow = 31;
    piece.echoRows = 3;
    const Clock clock = ClockAt(piece.tempo);
    Roles& r = piece.roles;
    // A drive of 2.0 lifts the quieter part of the decay: a body of 0.5 comes out as tanh(1.0) /
    // tanh(2.0), about 0.79, so the kick sounds fuller without a higher peak.
    r.kick = Add(piece, SynthKick({.name = "kick",
                                   .startHz = 170.0,
                                   .endHz = 48.0,
                                   .sweepSeconds = 0.04,
                                   .decaySeconds = 0.3,
                                   .drive = 2.0,
                                   .click = 0.3,
                                   .seed = 21}));
    // With `clap` set the noise comes in three bursts over the first 33 ms. A noise level of 1.0
    // halves the tone, which also dies within hundredths of a second, so it adds only a snap.
    r.snare = Add(piece, SynthSnare({.name = "clap",
                                     .toneHz = 1100.0,
                                     .toneDecay = 0.01,
                                     .noiseDecay = 0.12,
                                     .noiseLevel = 1.0,
                                     .lowCutHz = 800.0,
                                     .highCutHz = 5000.0,
                                     .clap = true,
                                     .seed = 22}));
    r.hat = Add(piece, SynthHat({.name = "closed hat",
                                 .seconds = 0.07,
                                 .decaySeconds = 0.028,
                                 .lowCutHz = 6500.0,
                                 .metal = 0.5,
                                 .attackSeconds = 0.0,
                                 .seed = 23}));
    // Same recipe as the closed hat above; the decay of 0.1 s instead of 0.028 s is what makes it
    // sound open. The length grows with it, or the tail would be cut off early.
    r.perc = Add(piece, SynthHat({.name = "open hat",
                                  .seconds = 0.3,
                                  .decaySeconds = 0.1,
                                  .lowCutHz = 7000.0,
                                  .metal = 0.5,
                                  .attackSeconds = 0.0,
                                  .seed = 24}));
    // An attack of 0.003 s is 0.15 of a tick and rounds to 0; Clock::Ticks raises it to 1, so the
    // points fall at ticks 0, 1, 9 and 13. The short release keeps the offbeat notes apart.
    r.bass = Add(piece, WithEnvelope(SynthBass({.name = "offbeat bass",
                                                .rootMidi = 36.0,
                                                .cutoffStartHz = 1800.0,
                                                .cutoffEndHz = 320.0,
                                                .sweepSeconds = 0.12,
                                                .squareness = 0.0,
                                                .sub = 0.5}),
                                     Adsr(clock, 0.003, 0.15, 40, 0.08)));
    // Five voices up to two steps off, about 13.5 cents, make it wider than a three-voice pad. The
    // octave voice takes the last entry, 2, so the order of the detune list matters.
    r.chords = Add(piece, WithEnvelope(SynthPad({.name = "wide pad",
                                                 .rootMidi = 60.0,
                                                 .detune = {-2, -1, 0, 1, 2},
                                                 .cutoffHz = 2800.0,
                                                 .squareness = 0.0,
                                                 .octaveAbove = 0.3,
                                                 .seed = 25}),
                                       Adsr(clock, 0.25, 0.6, 50, 0.7)));
    // Has no envelope and no loop: the string dies away inside the sample. At root 72 the period
    // is 30 samples and the rate 523.25 * 30.5, about 15959 Hz. The sample outlasts the 0.5 s
    // decay to -60 dB, so its end is already faint.
    r.arp = Add(piece, SynthPluck({.name = "pluck",
                                   .rootMidi = 72.0,
                                   .seconds = 0.7,
                                   .decaySeconds = 0.5,
                                   .brightness = 0.7,
                                   .sub = 0.0,
                                   .seed = 26}));
    r.lead = Add(piece, WithVibrato(WithEnvelope(SynthLead({.name = "saw lead",
                                                            .rootMidi = 72.0,
                                                            .detune = {0, 1},
                                                            .cutoffHz = 3500.0,
                                                            .squareness = 0.2,
                                                            .seed = 27}),
                                                 Adsr(clock, 0.01, 0.3, 52, 0.25)),
                                    7, 20, 30));
    // The envelope reaches 24 at tick 30 and silence at tick 30 + 91 = 121. The sample itself
    // loops, so it is the envelope that ends the note.
    r.counter = Add(piece, WithEnvelope(SynthFm({.name = "bell",
                                                 .rootMidi = 72.0,
                                                 .ratio = 3.5,
                                                 .indexStart = 2.5,
                                                 .indexEnd = 0.5,
                                                 .settleSeconds = 0.3,
                                                 .tine = 0.2}),
                                        Decay(clock, 0.6, 24, 1.8)));
    // Exactly one bar long, and loudest at its end, so a riser started on a bar line peaks on the
    // next one. Taking the length from the tempo keeps that true when the tempo changes.
    r.riser = Add(piece, SynthSweep({.name = "riser",
                                     .seconds = BarSeconds(piece.tempo),
                                     .fromHz = 300.0,
                                     .toHz = 6000.0,
                                     .rising = true,
                                     .seed = 28}));
    r.wash =
        Add(piece,
            SynthSweep({.name = "wash", .seconds = 2.5, .fromHz = 800.0, .toHz = 6000.0, .rising = false, .seed = 29}));
    StandardMix(piece);
    piece.mixVolume = 48;

    // Entries may hold four or eight chords. The four-chord ones serve both the four-bar and the
    // eight-bar sections; the eight-chord ones are used in eight-bar sections only.
    piece.progressions = {
        {0, 5, 2, 6},              // Am F C G
        {3, 5, 0, 6, 3, 5, 6, 6},  // Dm F Am G, Dm F G G
        {5, 6, 0, 0, 5, 6, 2, 2},  // F G Am Am F G C C
        {5, 5, 6, 6},              // F F G G
        {2, 6, 5, 5, 2, 6, 3, 6},  // C G F F C G Dm G
    };
    // Each section with kRiser is followed by one with kWash, so the swell lands on a crash of
    // noise; keep the two together when moving sections. The four-bar build-up with kRoll leaves
    // out kPerc and kLead ahead of the fuller section at intensity 2.
    piece.sections = {
        Make(4, 0, kHarmony | kWash, 0),
        Make(4, 0, kHarmony | kHats | kKick | kRiser, 1),
        Make(8, 0, kHarmony | kGroove | kLead | kWash | kFill, 1, 1),
        Make(8, 1, kHarmony | kGroove | kLead | kFill, 2, 2),
        Make(8, 2, kHarmony | kCounter | kWash, 0, 0, 1, 1),
        Make(4, 3, kHarmony | kKick | kSnare | kHats | kBass | kRoll | kRiser, 1),
        Make(8, 0, kHarmony | kGroove | kLead | kCounter | kWash | kFill, 2, 1, 3, 1),
        Make(8, 1, kHarmony | kGroove | kLead | kFill, 2, 2, 0, 1),
        Make(8, 4, kHarmony | kGroove | kLead | kCounter | kRiser, 2, 4, 3),
        Make(8, 0, kHarmony | kGroove | kLead | kWash | kFill, 2, 1, 0, 2),
        Make(4, 0, kHarmony | kKick | kHats | kBass | kWash, 1),
        Make(4, 0, kHarmony, 0),
    };
    return piece;
}

// Also written as XM and without new-note actions. The plan has 68 bars of 2.03 s, about 138 s.
// The Dorian scale is what the chord names of its progressions rest on.
Piece Duravuv() {
    Piece piece;
    piece.title = "Duravuv";
    piece.seed = 0x4455'5241'0003ull;
    piece.tempo = 118;
    piece.tonic = 4;  // E
    piece.scale = kDorian;
    piece.drums = DrumStyle::Breakbeat;
    piece.bass = BassStyle::Syncopated;
    piece.chords = ChordStyle::Stabs;
    piece.arp = ArpStyle::Cascade;
    piece.melodyLow = 64, piece.melodyHigh = 83;
    piece.bassLow = 33;
    piece.echoRows = 3;
    const Clock clock = ClockAt(piece.tempo);
    Roles& r = piece.roles;
    r.kick = Add(piece, SynthKick({.name = "tight kick",
                                   .startHz = 150.0,
                                   .endHz = 50.0,
                                   .sweepSeconds = 0.035,
                                   .decaySeconds = 0.25,
                                   .drive = 1.8,
                                   .click = 0.35,
                                   .seed = 31}));
    r.snare = Add(piece, SynthSnare({.name = "snare",
                                     .toneHz = 200.0,
                                     .toneDecay = 0.05,
                                     .noiseDecay = 0.12,
                                     .noiseLevel = 0.8,
                                     .lowCutHz = 1000.0,
                                     .highCutHz = 8000.0,
                                     .clap = false,
                                     .seed = 32}));
    r.hat = Add(piece, SynthHat({.name = "closed hat",
                                 .seconds = 0.06,
                                 .decaySeconds = 0.025,
                                 .lowCutHz = 7000.0,
                                 .metal = 0.4,
                                 .attackSeconds = 0.0,
                                 .seed = 33}));
    // The percussion role holds a shaker here, not an open hat: almost all noise, with a 12 ms
    // swell instead of a sharp strike.
    r.perc = Add(piece, SynthHat({.name = "shaker",
                                  .seconds = 0.08,
                                  .decaySeconds = 0.025,
                                  .lowCutHz = 5000.0,
                                  .metal = 0.1,
                                  .attackSeconds = 0.012,
                                  .seed = 34}));
    // A squareness of 0.6 leaves the even partials 40% of their level. The 0.2 s sweep takes 13.08
    // cycles at the root, rounded up to 14, so the loop starts at sample 3584.
    r.bass = Add(piece, WithEnvelope(SynthBass({.name = "square bass",
                                                .rootMidi = 36.0,
                                                .cutoffStartHz = 1400.0,
                                                .cutoffEndHz = 380.0,
                                                .sweepSeconds = 0.2,
                                                .squareness = 0.6,
                                                .sub = 0.6}),
                                     Adsr(clock, 0.003, 0.25, 44, 0.06)));
    // The one Adsr sound with a fadeout of its own, 200. Together with a sustain of 34 and a
    // release of 8 ticks it keeps the stabs short.
    r.chords = Add(piece, WithEnvelope(SynthFm({.name = "keys",
                                                .rootMidi = 60.0,
                                                .ratio = 1.0,
                                                .indexStart = 2.2,
                                                .indexEnd = 0.5,
                                                .settleSeconds = 0.4,
                                                .tine = 0.35}),
                                       Adsr(clock, 0.003, 0.6, 34, 0.18, 200)));
    // The lower brightness smooths the noise burst more: each new value enters with a weight of
    // 0.405, against 0.63 for the pluck of brightness 0.7.
    r.arp = Add(piece, SynthPluck({.name = "soft pluck",
                                   .rootMidi = 72.0,
                                   .seconds = 0.7,
                                   .decaySeconds = 0.6,
                                   .brightness = 0.45,
                                   .sub = 0.0,
                                   .seed = 35}));
    // No voice sits on the pitch itself; the pair lies one step to either side, so the average
    // stays in tune. Being two steps apart, the voices beat about four times a second at the root,
    // twice as fast as {0, 1}.
    r.lead = Add(piece, WithVibrato(WithEnvelope(SynthLead({.name = "square lead",
                                                            .rootMidi = 72.0,
                                                            .detune = {-1, 1},
                                                            .cutoffHz = 2500.0,
                                                            .squareness = 0.85,
                                                            .seed = 36}),
                                                 Adsr(clock, 0.01, 0.3, 50, 0.2)),
                                    7, 22, 25));
    r.counter = Add(piece, WithEnvelope(SynthFm({.name = "bell",
                                                 .rootMidi = 72.0,
                                                 .ratio = 3.5,
                                                 .indexStart = 2.0,
                                                 .indexEnd = 0.4,
                                                 .settleSeconds = 0.3,
                                                 .tine = 0.15}),
                                        Decay(clock, 0.6, 22, 1.6)));
    // One bar at this tempo is 2.03 s, so the swell again fills the bar before a change.
    r.riser = Add(piece, SynthSweep({.name = "riser",
                                     .seconds = BarSeconds(piece.tempo),
                                     .fromHz = 400.0,
                                     .toHz = 5000.0,
                                     .rising = true,
                                     .seed = 37}));
    r.wash =
        Add(piece,
            SynthSweep({.name = "wash", .seconds = 2.0, .fromHz = 900.0, .toHz = 5000.0, .rising = false, .seed = 38}));
    StandardMix(piece);
    piece.gain[kBassChannel] = 0.65;
    piece.gain[kArpChannel] = 0.45;
    piece.mixVolume = 48;

    // The A major chords on degree 3 need the C# of the Dorian scale; with kMinor the same numbers
    // would give A minor.
    piece.progressions = {
        {0, 3, 0, 3, 0, 3, 6, 6},  // Em A Em A Em A D D
        {2, 6, 3, 3, 2, 6, 4, 4},  // G D A A G D Bm Bm
        {0, 1, 2, 3},              // Em F#m G A
        {3, 2, 1, 0, 3, 2, 6, 6},  // A G F#m Em A G D D
    };
    // The first three sections and the last use kChords alone, so the arpeggio is held back until
    // the fourth and gone again before the loop. Here too each section with kRiser leads into one
    // with kWash.
    piece.sections = {
        Make(4, 0, kChords | kHats | kPerc | kWash, 0),
        Make(4, 0, kChords | kGroove | kRiser, 1),
        Make(8, 0, kChords | kGroove | kLead | kWash | kFill, 1, 1),
        Make(8, 0, kHarmony | kGroove | kLead | kCounter, 2, 1, 3, 1),
        Make(8, 1, kHarmony | kGroove | kLead | kFill | kRiser, 2, 2),
        Make(8, 2, kHarmony | kCounter | kWash, 0, 0, 2),
        Make(8, 0, kHarmony | kGroove | kLead | kWash | kFill, 2, 1, 0, 2),
        Make(8, 1, kHarmony | kGroove | kLead | kCounter | kFill, 2, 2, 3, 1),
        Make(8, 3, kHarmony | kGroove | kLead | kRiser, 1, 4),
        Make(4, 0, kChords | kKick | kHats | kPerc | kBass | kWash, 1),
    };
    return piece;
}

// The fastest piece, written as IT. The plan has 72 bars of 1.82 s, about 131 s; dropping an
// eight-bar section would take it below two minutes.
Piece Veziziri() {
    Piece piece;
    piece.title = "Veziziri";
    piece.seed = 0x5645'5A49'0004ull;
    piece.tempo = 132;
    piece.tonic = 7;  // G
    piece.scale = kMinor;
    piece.drums = DrumStyle::FourOnFloor;
    piece.bass = BassStyle::Rolling;
    piece.chords = ChordStyle::Held;
    piece.arp = ArpStyle::Broken;
    piece.melodyLow = 67, piece.melodyHigh = 86;
    piece.bassLow = 31;
    piece.echoRows = 3;
    const Clock clock = ClockAt(piece.tempo);
    Roles& r = piece.roles;
    r.kick = Add(piece, SynthKick({.name = "deep kick",
                                   .startHz = 140.0,
                                   .endHz = 42.0,
                                   .sweepSeconds = 0.05,
                                   .decaySeconds = 0.33,
                                   .drive = 1.5,
                                   .click = 0.25,
                                   .seed = 41}));
    r.snare = Add(piece, SynthSnare({.name = "snare",
                                     .toneHz = 185.0,
                                     .toneDecay = 0.06,
                                     .noiseDecay = 0.15,
                                     .noiseLevel = 0.75,
                                     .lowCutHz = 900.0,
                                     .highCutHz = 7500.0,
                                     .clap = false,
                                     .seed = 42}));
    r.hat = Add(piece, SynthHat({.name = "closed hat",
                                 .seconds = 0.06,
                                 .decaySeconds = 0.026,
                                 .lowCutHz = 6500.0,
                                 .metal = 0.55,
                                 .attackSeconds = 0.0,
                                 .seed = 43}));
    r.perc = Add(piece, SynthHat({.name = "open hat",
                                  .seconds = 0.28,
                                  .decaySeconds = 0.09,
                                  .lowCutHz = 7000.0,
                                  .metal = 0.55,
                                  .attackSeconds = 0.0,
                                  .seed = 44}));
    // A plucked string serves as bass here, with a decaying sine at the fundamental for weight. It
    // does not loop, so a note lasts 0.5 s at root 36 however long it is held, and less when
    // played higher.
    r.bass = Add(piece, SynthPluck({.name = "rolling bass",
                                    .rootMidi = 36.0,
                                    .seconds = 0.5,
                                    .decaySeconds = 0.45,
                                    .brightness = 0.35,
                                    .sub = 0.7,
                                    .seed = 45}));
    // Half-level even partials and a strong octave voice give the hollow colour. The envelope
    // points fall at ticks 0, 16, 48 and 90, and with Off the old chord fades for 0.8 s beneath
    // the new one.
    r.chords = Add(piece, WithAction(WithEnvelope(SynthPad({.name = "hollow pad",
                                                            .rootMidi = 60.0,
                                                            .detune = {-1, 0, 1},
                                                            .cutoffHz = 1600.0,
                                                            .squareness = 0.5,
                                                            .octaveAbove = 0.5,
                                                            .seed = 46}),
                                                  Adsr(clock, 0.3, 0.6, 48, 0.8)),
                                     NewNoteAction::Off));
    // Drops to 16 by tick 13 and to silence at tick 55, about one second. That short ring keeps
    // the notes left sounding by Continue from piling up.
    r.arp = Add(piece, WithAction(WithEnvelope(SynthFm({.name = "glass keys",
                                                        .rootMidi = 72.0,
                                                        .ratio = 1.0,
                                                        .indexStart = 3.0,
                                                        .indexEnd = 1.0,
                                                        .settleSeconds = 0.25,
                                                        .tine = 0.3}),
                                               Decay(clock, 0.25, 16, 0.8)),
                                  NewNoteAction::Continue));
    r.lead = Add(piece, WithAction(WithVibrato(WithEnvelope(SynthLead({.name = "bright lead",
                                                                       .rootMidi = 72.0,
                                                                       .detune = {-1, 1},
                                                                       .cutoffHz = 4000.0,
                                                                       .squareness = 0.1,
                                                                       .seed = 47}),
                                                            Adsr(clock, 0.01, 0.3, 52, 0.25)),
                                               7, 20, 30),
                                   NewNoteAction::Off));
    // At root 84 the computed period would be 15 samples, so the minimum of 16 in SynthPluck
    // applies and the rate becomes 1046.5 * 16.5, about 17267 Hz. The pitch stays right because
    // the rate is derived from the period.
    r.counter = Add(piece, WithAction(SynthPluck({.name = "high pluck",
                                                  .rootMidi = 84.0,
                                                  .seconds = 0.7,
                                                  .decaySeconds = 0.6,
                                                  .brightness = 0.6,
                                                  .sub = 0.0,
                                                  .seed = 48}),
                                      NewNoteAction::Continue));
    r.riser = Add(piece, SynthSweep({.name = "riser",
                                     .seconds = BarSeconds(piece.tempo),
                                     .fromHz = 300.0,
                                     .toHz = 6000.0,
                                     .rising = true,
                                     .seed = 49}));
    r.wash =
        Add(piece,
            SynthSweep({.name = "wash", .seconds = 2.5, .fromHz = 800.0, .toHz = 6000.0, .rising = false, .seed = 50}));
    StandardMix(piece);
    piece.gain[kArpChannel] = 0.45;
    piece.mixVolume = 48;

    // In G minor degree 5 is 8 semitones up, 7 + 8 = 15, which is Eb an octave higher. The names
    // beside the rows follow from the tonic and the scale, and change with either.
    piece.progressions = {
        {0, 6, 5, 6},              // Gm F Eb F
        {5, 2, 6, 0},              // Eb Bb F Gm
        {3, 3, 0, 0, 5, 5, 6, 6},  // Cm Cm Gm Gm Eb Eb F F
        {5, 5, 6, 6},              // Eb Eb F F
        {2, 6, 3, 5, 2, 6, 5, 6},  // Bb F Cm Eb Bb F Eb F
    };
    // The two HalfTime sections share progression 1 and theme 2, so the slower drums mark that
    // theme wherever it returns. Theme 1 comes three times, with passes 0, 1 and 2.
    piece.sections = {
        Make(4, 0, kHarmony | kWash, 0),
        Make(4, 0, kHarmony | kKick | kHats | kBass | kRiser, 1),
        Make(8, 0, kHarmony | kGroove | kLead | kWash | kFill, 1, 1),
        HalfTime(Make(8, 1, kHarmony | kGroove | kLead | kCounter | kRiser, 1, 2, 3)),
        Make(8, 0, kHarmony | kGroove | kLead | kWash | kFill, 2, 1, 0, 1),
        Make(8, 2, kHarmony | kCounter | kWash, 0, 0, 1, 1),
        Make(4, 3, kHarmony | kKick | kSnare | kHats | kBass | kRoll | kRiser, 1),
        HalfTime(Make(8, 1, kHarmony | kGroove | kLead | kWash, 2, 2, 0, 1)),
        Make(8, 0, kHarmony | kGroove | kLead | kCounter | kFill | kRiser, 2, 1, 3, 2),
        Make(8, 4, kHarmony | kGroove | kLead | kWash | kFill, 2, 4, 0),
        Make(4, 0, kHarmony | kKick | kHats | kWash, 1),
    };
    return piece;
}

// Pairs each piece with the format it was written for: the two whose sounds set new-note actions
// go out as IT, the others as XM. The file extension has to agree with the format beside it. Each
// call synthesises all the instruments anew.
std::vector<PieceFile> GamePieces() {
    return {
        {"music\\Zararu VO Vizez.it", ModuleFormat::It, ZararuVoVizez()},
        {"music\\Vori do Reza.oxm", ModuleFormat::Xm, VoriDoReza()},
        {"music\\Duravuv.oxm", ModuleFormat::Xm, Duravuv()},
        {"music\\Veziziri.it", ModuleFormat::It, Veziziri()},
    };
}

}  // namespace datagen::music
