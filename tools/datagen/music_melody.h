#pragma once

#include <utility>
#include <vector>

#include "tools/datagen/music_compose.h"
#include "tools/datagen/music_harmony.h"
#include "tools/datagen/music_random.h"

// Melodies: a theme is a handful of one-bar motifs (a rhythm and a contour of scale steps) that
// a four-bar phrase states, answers, restates and closes with a cadence. Realising a theme over
// chords places each note: strong beats and long notes land on chord tones, the rest follow the
// contour, and the range folds the line back when it would leave it. The same theme over the
// same chords gives the same line, so a section that returns is recognised; its later passes
// trade the answering motif and the cadence for variants.
namespace datagen::music {

using Rhythm = std::vector<std::pair<int, int>>;  // (row in the bar, length in rows)

struct Motif {
    Rhythm rhythm;
    std::vector<int> steps;  // scale steps from one note to the next (steps[0] unused)
};

struct Theme {
    Motif statement, answer, answerVariant;
    Rhythm openCadence, closedCadence, cadenceVariant;
    int lift = 2;  // scale steps the restatement (third bar) moves up on later passes
};

Theme MakeTheme(Random& random, bool calm);

struct MelodyPlacement {
    int startRow = 0;
    int low = 64, high = 84;  // MIDI range
    int instrument = 0;
    int volume = 56;
    int pass = 0;
};

// One note per rhythm entry over the bars' chords (one scale degree per bar, a multiple of four).
void RealiseMelody(const Theme& theme, const Key& key, const std::vector<int>& barChords,
                   const MelodyPlacement& placement, Track& out);

}  // namespace datagen::music
