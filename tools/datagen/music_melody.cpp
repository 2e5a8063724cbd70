/*
 * Builds a random melodic theme and writes it out as notes over a chord progression. MakeTheme
 * does all the drawing of chance, picking rhythms from fixed tables and filling them with scale
 * steps. RealiseMelody uses no randomness: it walks the bars in groups of four and drives one
 * Realiser, which turns scale indexes into notes appended to the track. The Realiser remembers the
 * last index it emitted, so bars must be realised in time order for answers and cadences to
 * continue from the notes before them.
 */
#include <algorithm>
#include <numeric>
#include <vector>

#include "tools/datagen/music_melody.h"

namespace datagen::music {

namespace {

const std::vector<Rhythm>& DrivingRhythms() {
    static const std::vector<Rhythm> rhythms = {
        {{0, 3}, {3, 3}, {6, 2}, {8, 4}, {12, 4}},  {{0, 2}, {2, 2}, {4, 4}, {8, 2}, {10, 2}, {12, 4}},
        {{0, 4}, {4, 2}, {6, 4}, {10, 2}, {12, 4}}, {{0, 6}, {6, 6}, {12, 4}},
        {{0, 3}, {3, 3}, {6, 4}, {10, 6}},          {{2, 2}, {4, 2}, {6, 2}, {8, 8}},
        {{0, 2}, {2, 4}, {6, 2}, {8, 2}, {10, 6}},
    };
    return rhythms;
}

const std::vector<Rhythm>& DrivingCadences() {
    static const std::vector<Rhythm> rhythms = {
        {{0, 4}, {4, 4}, {8, 8}}, {{0, 2}, {2, 2}, {4, 12}},         {{0, 3}, {3, 3}, {6, 10}},
        {{0, 6}, {6, 10}},        {{0, 2}, {2, 2}, {4, 2}, {6, 10}},
    };
    return rhythms;
}

const std::vector<Rhythm>& CalmRhythms() {
    static const std::vector<Rhythm> rhythms = {
        {{0, 6}, {6, 2}, {8, 8}},  {{0, 4}, {4, 4}, {8, 4}, {12, 4}},
        {{0, 8}, {8, 4}, {12, 4}}, {{0, 6}, {6, 6}, {12, 4}},
        {{4, 4}, {8, 8}},          {{0, 4}, {4, 2}, {6, 10}},
    };
    return rhythms;
}

const std::vector<Rhythm>& CalmCadences() {
    static const std::vector<Rhythm> rhythms = {
        {{0, 16}},
        {{0, 4}, {4, 12}},
        {{0, 8}, {8, 8}},
        {{0, 6}, {6, 10}},
    };
    return rhythms;
}

// Mostly steps, some skips, the odd leap or repeated note: the shape of a singable line.
int RandomStep(Random& random) {
    // Repeated entries act as weights: six of the fourteen are single steps, four are double
    // steps, one repeats the note and three leap by 3 or 4.
    static const std::vector<int> steps = {1, 1, 1, -1, -1, -1, 2, 2, -2, -2, 0, 3, -3, 4};
    return random.Pick(steps);
}

Motif MakeMotif(Random& random, const Rhythm& rhythm, int direction) {
    Motif motif;
    motif.rhythm = rhythm;
    // Keeps steps parallel to the rhythm; State applies no step to the first note.
    motif.steps.push_back(0);
    for (size_t i = 1; i < rhythm.size(); ++i) motif.steps.push_back(RandomStep(random));
    const int sum = std::accumulate(motif.steps.begin(), motif.steps.end(), 0);
    // The contour is mirrored when its net movement opposes the wanted direction: 0, 2, -1, 1 sums
    // to 2, so direction -1 gives 0, -2, 1, -1. A sum of zero stays as drawn.
    if (sum * direction < 0) {
        for (int& step : motif.steps) step = -step;
    }
    return motif;
}

// Three different entries of a list, in a random order.
std::vector<size_t> ThreeOf(Random& random, size_t count) {
    // Needs a count of at least 3 for the entries to differ; the shortest rhythm table has four.
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    for (size_t i = count - 1; i > 0; --i)
        std::swap(order[i], order[static_cast<size_t>(random.Range(0, static_cast<int>(i)))]);
    order.resize(3);
    return order;
}

// Works in scale indexes, where 7 makes an octave. It keeps references to the key, the placement
// and the track, so all three must outlive it.
class Realiser {
public:
    Realiser(const Key& key, const MelodyPlacement& placement, Track& out)
        : key_(key),
          placement_(placement),
          out_(out),
          lowIndex_(key.IndexNear(placement.low)),
          highIndex_(key.IndexNear(placement.high)) {
        // The nearest scale note can lie just outside the MIDI range, so each bound may move one
        // index inwards.
        if (key_.Midi(lowIndex_) < placement.low) ++lowIndex_;
        if (key_.Midi(highIndex_) > placement.high) --highIndex_;
        previous_ = (lowIndex_ + highIndex_) / 2;
    }

    // Three fifths of the way up the range: bounds 10 and 20 give 16.
    int Home() const { return (lowIndex_ * 2 + highIndex_ * 3) / 5; }

    void State(const Motif& motif, int barRow, int degree, int target) {
        int index = Fold(key_.NearestChordTone(target, degree));
        for (size_t i = 0; i < motif.rhythm.size(); ++i) {
            const auto [row, length] = motif.rhythm[i];
            if (i > 0) {
                int next = index + motif.steps[i];
                // A step that would leave the range is taken the other way, which keeps its size;
                // Fold below catches the case where that leaves the range too.
                if (next < lowIndex_ || next > highIndex_) next = index - motif.steps[i];
                index = Fold(next);
            }
            // The snapped index becomes the base for the next step, so the line can drift from the
            // motif's exact contour to follow the chord.
            if (row % 8 == 0 || length >= 4) index = Fold(key_.NearestChordTone(index, degree));
            Emit(barRow + row, index, length, row);
        }
    }

    // A run of steps into the chord's root (closed) or its third or fifth (open).
    void Cadence(const Rhythm& rhythm, int barRow, int degree, bool closed) {
        int goal = key_.NearestChordTone(previous_, degree);
        if (closed) {
            // Picks the root nearest the last note: with degree 0, a previous index of 10 gives 7
            // and 11 gives 14.
            goal = degree + 7 * FloorDiv(previous_ - degree + 3, 7);
        } else if (Mod(goal - degree, 7) == 0) {
            // An open ending must avoid the root: two steps up is the chord's third, three steps
            // down its fifth.
            goal += previous_ >= goal ? 2 : -3;
        }
        goal = Fold(goal);
        const int from = previous_ >= goal ? 1 : -1;
        const int count = static_cast<int>(rhythm.size());
        for (int i = 0; i < count; ++i) {
            const auto [row, length] = rhythm[i];
            // Counts down to the goal one scale step per note, from the side the line is already
            // on: three notes from above are goal + 2, goal + 1, goal.
            int index = Fold(goal + from * (count - 1 - i));
            // Passing notes are fine when quick; a long one must belong to the chord.
            if (length >= 4) index = Fold(key_.NearestChordTone(index, degree));
            const bool last = i == count - 1;
            // The phrase breathes before the next one starts.
            Emit(barRow + row, index, last && length >= 6 ? length - 2 : length, row);
        }
    }

    int Previous() const { return previous_; }

private:
    int Fold(int index) const {
        while (index > highIndex_) index -= 7;
        while (index < lowIndex_) index += 7;
        // Octave shifts keep the scale degree, but in a range narrower than an octave they can
        // overshoot the top, so the result is capped there.
        return std::min(index, highIndex_);
    }

    void Emit(int row, int index, int length, int rowInBar) {
        Note note;
        note.row = row;
        note.midi = key_.Midi(index);
        note.instrument = placement_.instrument;
        note.volume = placement_.volume - (rowInBar % 4 == 0 ? 0 : 6);
        note.length = length;
        out_.push_back(note);
        previous_ = index;
    }

    const Key& key_;
    const MelodyPlacement& placement_;
    Track& out_;
    int lowIndex_, highIndex_;
    int previous_;
};

}  // namespace

Theme MakeTheme(Random& random, bool calm) {
    const std::vector<Rhythm>& rhythms = calm ? CalmRhythms() : DrivingRhythms();
    const std::vector<Rhythm>& cadences = calm ? CalmCadences() : DrivingCadences();
    // The order of the draws here is part of the result: moving or adding one changes the theme a
    // given seed produces.
    const std::vector<size_t> pick = ThreeOf(random, rhythms.size());
    const std::vector<size_t> close = ThreeOf(random, cadences.size());
    Theme theme;
    theme.statement = MakeMotif(random, rhythms[pick[0]], +1);
    theme.answer = MakeMotif(random, rhythms[pick[1]], -1);
    theme.answerVariant = MakeMotif(random, rhythms[pick[2]], -1);
    theme.openCadence = cadences[close[0]];
    theme.closedCadence = cadences[close[1]];
    theme.cadenceVariant = cadences[close[2]];
    theme.lift = random.Chance(0.5) ? 2 : 1;
    return theme;
}

void RealiseMelody(const Theme& theme, const Key& key, const std::vector<int>& barChords,
                   const MelodyPlacement& placement, Track& out) {
    Realiser line(key, placement, out);
    const int phrases = static_cast<int>(barChords.size()) / 4;
    for (int phrase = 0; phrase < phrases; ++phrase) {
        const int bar = phrase * 4;
        const int row = placement.startRow + bar * kRowsPerBar;
        const int* chords = &barChords[bar];
        const int lift = placement.pass > 0 ? theme.lift : 0;
        line.State(theme.statement, row, chords[0], line.Home());
        // Neighbouring phrases alternate answers, and the next pass swaps them: pass 0 starts with
        // the answer, pass 1 with the variant.
        const bool variant = (placement.pass + phrase) % 2 == 1;
        line.State(variant ? theme.answerVariant : theme.answer, row + kRowsPerBar, chords[1], line.Previous());
        line.State(theme.statement, row + 2 * kRowsPerBar, chords[2], line.Home() + lift);
        const bool closed = phrase == phrases - 1;
        const Rhythm& cadence =
            !closed ? theme.openCadence : (placement.pass % 2 == 1 ? theme.cadenceVariant : theme.closedCadence);
        line.Cadence(cadence, row + 3 * kRowsPerBar, chords[3], closed);
    }
}

}  // namespace datagen::music
