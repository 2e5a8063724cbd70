// Bass, chords, arpeggio and effects, one bar at a time.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "tools/datagen/music_parts.h"

namespace datagen::music {

namespace {

constexpr int kPadChannels[3] = {kPadChannel1, kPadChannel2, kPadChannel3};
constexpr int kBassRange = 14;  // semitones above Piece::bassLow that the roots may take

}  // namespace

Parts::Parts(const Piece& piece, const Key& key, std::vector<Track>& tracks, uint64_t seed)
    : piece_(piece), key_(key), tracks_(tracks), random_(seed) {
    const int centre = (piece.chordLow + piece.chordHigh) / 2;
    // A made-up previous chord around the middle of the range, so the first call to Voicing has
    // something to measure distance from.
    voicing_ = {centre - 4, centre, centre + 4};
}

void Parts::Play(int channel, int row, int midi, int instrument, int volume, int length) {
    // Instrument 0 means the part has no sound in this piece, so nothing is written.
    if (instrument == 0) return;
    Note note;
    note.row = row;
    note.midi = midi;
    note.instrument = instrument;
    note.volume = std::clamp(volume, 0, 64);
    note.length = length;
    tracks_[channel].push_back(note);
}

// The chord's root in the bass range, in the octave nearest the last root, so that the line
// steps from chord to chord instead of leaping a seventh.
int Parts::BassRoot(int degree, int previous) const {
    const int pitchClass = key_.ChordPitchClass(degree, 0);
    if (previous < 0) return InOctaveFrom(pitchClass, piece_.bassLow);
    int best = -1;
    // The range spans 15 semitones, so only the lowest three pitch classes occur twice and offer a
    // choice. With bassLow 36 and pitch class 1 the candidates are 37 and 49; after a root of 45
    // the nearer one, 49, wins. A tie goes to the lower note.
    for (int midi = piece_.bassLow; midi <= piece_.bassLow + kBassRange; ++midi) {
        if (Mod(midi, 12) == pitchClass && (best < 0 || std::abs(midi - previous) < std::abs(best - previous)))
            best = midi;
    }
    return best;
}

void Parts::Bass(const Bar& bar) {
    // Returning here leaves bassRoot_ alone, so when the bass comes back it moves from the last
    // root it played.
    if (!(bar.section->layers & kBass)) return;
    const int instrument = piece_.roles.bass;
    const int root = BassRoot(bar.degree, bassRoot_);
    bassRoot_ = root;
    // A fifth too high for the range is taken an octave lower. With bassLow 36 the limit is 52:
    // root 45 gives 52, but root 46 would give 53 and gives 41 instead.
    const int fifth = root + 7 > piece_.bassLow + kBassRange + 2 ? root - 5 : root + 7;
    const int octave = root + 12;
    int approach = root;
    // The approach note is one scale step below the next bar's root. Passing this bar's root as
    // the previous one repeats the choice BassRoot will make in the next bar, so the step leads to
    // the octave actually played.
    if (bar.nextDegree != bar.degree) approach = key_.Midi(key_.IndexNear(BassRoot(bar.nextDegree, root)) - 1);
    if (bar.section->intensity == 0) {
        Play(kBassChannel, bar.row, root, instrument, 54, 15);
        return;
    }
    struct Step {
        int row, length, which;  // which: 0 root, 1 octave, 2 fifth, 3 approach
    };
    // Notes that do not start on a beat are 4 quieter, so the offbeat and rolling styles, which
    // have none on the beat, play at that lower level throughout.
    auto play = [&](const std::vector<Step>& steps, int volume) {
        for (const Step& step : steps) {
            const int midi = step.which == 1 ? octave : step.which == 2 ? fifth : step.which == 3 ? approach : root;
            Play(kBassChannel, bar.row + step.row, midi, instrument, volume - (step.row % 4 == 0 ? 0 : 4), step.length);
        }
    };
    switch (piece_.bass) {
        case BassStyle::Offbeat: {
            const bool turn = bar.index % 4 == 3;
            play({{2, 2, 0}, {6, 2, 0}, {10, 2, 0}, {14, 2, turn ? 1 : 0}}, 60);
            break;
        }
        // The first row of each beat stays empty, which is where FourOnFloor puts its kick. Odd
        // bars end on the octave.
        case BassStyle::Rolling: {
            std::vector<Step> steps;
            for (int beat = 0; beat < 4; ++beat) {
                steps.push_back({beat * 4 + 1, 1, 0});
                steps.push_back({beat * 4 + 2, 1, 0});
                steps.push_back({beat * 4 + 3, 1, beat == 3 && bar.index % 2 == 1 ? 1 : 0});
            }
            play(steps, 54);
            break;
        }
        case BassStyle::Syncopated:
            if (bar.index % 2 == 0) {
                play({{0, 3, 0}, {3, 2, 1}, {6, 2, 0}, {8, 2, 2}, {10, 1, 0}, {11, 3, 1}, {14, 2, 3}}, 60);
            } else {
                play({{0, 4, 0}, {4, 2, 0}, {7, 1, 1}, {8, 3, 0}, {11, 2, 2}, {14, 2, 3}}, 60);
            }
            break;
        case BassStyle::Held: play({{0, 12, 0}, {12, 2, 2}, {14, 2, 3}}, 56); break;
    }
}

// The chord's three tones placed within the chord range as close as they can be to the last
// voicing, so that the chords move smoothly; with added ninths the root is left to the bass.
// Minor chords keep their root: a ninth would sit a semitone from their third.
std::array<int, 3> Parts::Voicing(int degree) {
    int classes[3] = {key_.ChordPitchClass(degree, 0), key_.ChordPitchClass(degree, 1),
                      key_.ChordPitchClass(degree, 2)};
    // The ninth takes the root's place rather than adding a fourth voice, because there are only
    // three pad channels.
    if (piece_.ninths && key_.IsMajorChord(degree)) classes[0] = key_.NinthPitchClass(degree);
    std::vector<int> candidates[3];
    for (int i = 0; i < 3; ++i) {
        for (int midi = piece_.chordLow; midi <= piece_.chordHigh; ++midi) {
            if (Mod(midi, 12) == classes[i]) candidates[i].push_back(midi);
        }
    }
    // If some chord tone has no place in the range, the loops below find nothing and the last
    // voicing is kept.
    std::array<int, 3> best = voicing_;
    int bestCost = INT_MAX;
    for (int a : candidates[0]) {
        for (int b : candidates[1]) {
            for (int c : candidates[2]) {
                std::array<int, 3> v = {a, b, c};
                std::sort(v.begin(), v.end());
                // The cost is the total movement in semitones plus penalties for wide or rubbing
                // chords. From 60, 64, 67 to 60, 65, 69 it is 0 + 1 + 2 = 3, while 65, 69, 72
                // costs 15, so the first is preferred.
                int cost = 0;
                for (int i = 0; i < 3; ++i) cost += std::abs(v[i] - voicing_[i]);
                const int spread = v[2] - v[0];
                if (spread > 12) cost += (spread - 12) * 2;
                // Seconds rub; a minor second (or a unison) between neighbours grates.
                for (int i = 0; i < 2; ++i) {
                    const int gap = v[i + 1] - v[i];
                    cost += gap <= 1 ? 20 : gap == 2 ? 2 : 0;
                }
                if (cost < bestCost) bestCost = cost, best = v;
            }
        }
    }
    // Each call moves the reference for the next one, so Voicing should run once per bar and in
    // order.
    voicing_ = best;
    return best;
}

void Parts::Chords(const Bar& bar) {
    const Section& section = *bar.section;
    if (!(section.layers & kChords)) {
        // Forgetting the held notes makes the chords strike afresh when the layer returns; the
        // voicing itself is kept, so they return close to where they left off.
        heldNote_ = {-1, -1, -1};
        return;
    }
    const std::array<int, 3> voicing = Voicing(bar.degree);
    const int instrument = piece_.roles.chords;
    // At intensity 0 even a piece with stabs gets the sustained chords below.
    if (piece_.chords == ChordStyle::Stabs && section.intensity > 0) {
        heldNote_ = {-1, -1, -1};
        static const std::pair<int, int> evenBar[] = {{0, 3}, {6, 2}, {10, 3}};
        static const std::pair<int, int> oddBar[] = {{0, 2}, {3, 2}, {8, 3}, {14, 2}};
        auto stab = [&](int row, int length) {
            for (int i = 0; i < 3; ++i) Play(kPadChannels[i], bar.row + row, voicing[i], instrument, 46, length);
        };
        if (bar.index % 2 == 0) {
            for (auto [row, length] : evenBar) stab(row, length);
        } else {
            for (auto [row, length] : oddBar) stab(row, length);
        }
        return;
    }
    const int volume = section.intensity == 0 ? 38 : 42;
    for (int i = 0; i < 3; ++i) {
        Track& track = tracks_[kPadChannels[i]];
        const int held = heldNote_[i];
        // A note is extended only if it ended exactly where this bar starts and the same voice
        // keeps its pitch. Going from 60, 64, 67 to 60, 65, 69 lengthens the lowest note and
        // strikes the other two again.
        if (held >= 0 && heldUntil_ == bar.row && track[held].midi == voicing[i]) {
            track[held].length += kRowsPerBar;  // a common tone rings on
            continue;
        }
        heldNote_[i] = static_cast<int>(track.size());
        Play(kPadChannels[i], bar.row, voicing[i], instrument, volume, kRowsPerBar);
    }
    heldUntil_ = bar.row + kRowsPerBar;
}

void Parts::Arp(const Bar& bar) {
    const Section& section = *bar.section;
    if (!(section.layers & kArp)) return;
    std::vector<int> tones;
    for (int midi = piece_.arpLow; midi <= piece_.arpHigh; ++midi) {
        const int pitchClass = Mod(midi, 12);
        // Unlike Voicing, the arpeggio adds the ninth and still keeps the root.
        bool member = piece_.ninths && key_.IsMajorChord(bar.degree) && pitchClass == key_.NinthPitchClass(bar.degree);
        for (int tone = 0; tone < 3; ++tone) member = member || pitchClass == key_.ChordPitchClass(bar.degree, tone);
        if (member) tones.push_back(midi);
    }
    // The figures address four neighbouring tones, 0 to 3, so fewer cannot be played.
    if (tones.size() < 4) return;
    // Starts about a third of the way up: a range of 60 to 84 aims at 68.
    const int aim = piece_.arpLow + (piece_.arpHigh - piece_.arpLow) / 3;
    size_t start = 0;
    for (size_t i = 0; i < tones.size(); ++i) {
        if (std::abs(tones[i] - aim) < std::abs(tones[start] - aim)) start = i;
    }
    // Leaves room for three more tones above the start, so that start + 3 stays inside the list.
    start = std::min(start, tones.size() - 4);
    static const std::vector<int> upDown = {0, 1, 2, 3, 2, 1};
    static const std::vector<int> broken = {0, 2, 1, 3, 1, 2};
    static const std::vector<int> cascade = {3, 2, 1, 0, 2, 1, 0, 1};
    const std::vector<int>& figure = piece_.arp == ArpStyle::UpDown   ? upDown
                                     : piece_.arp == ArpStyle::Broken ? broken
                                                                      : cascade;
    const int step = section.intensity == 0 ? 2 : 1;
    // The figure restarts with each bar, so a six-note figure is cut short at the bar line and its
    // accents shift against the beats within the bar.
    for (int i = 0; i * step < kRowsPerBar; ++i) {
        const int row = i * step;
        const int volume = (row % 4 == 0 ? 46 : 36) - (section.intensity == 0 ? 6 : 0);
        Play(kArpChannel, bar.row + row, tones[start + figure[i % figure.size()]], piece_.roles.arp, volume, 0);
    }
}

void Parts::Effects(const Bar& bar) {
    const uint32_t layers = bar.section->layers;
    // The wash marks the first bar of a section and the riser its last, leading into what follows.
    if ((layers & kWash) && bar.index == 0) Hit(kFxChannel, bar.row, piece_.roles.wash, 40);
    if ((layers & kRiser) && bar.Last()) Hit(kFxChannel, bar.row, piece_.roles.riser, 40);
}

}  // namespace datagen::music
