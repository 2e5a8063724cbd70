#pragma once

#include <array>
#include <cstdlib>

// Keys, scale steps and chords as the composer's parts see them. A position in the key is a
// scale index: 0 is the tonic just above middle C, 7 the tonic an octave higher, -7 an octave
// lower; chords are named by the scale degree of their root (0 = the tonic's chord).
namespace datagen::music {

inline int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
inline int Mod(int a, int b) { return a - FloorDiv(a, b) * b; }

struct Key {
    int tonic = 0;
    std::array<int, 7> scale = {0, 2, 4, 5, 7, 9, 11};

    int Midi(int index) const { return 60 + tonic + 12 * FloorDiv(index, 7) + scale[Mod(index, 7)]; }
    // The scale index whose pitch is nearest `midi` (the lower one on a tie).
    int IndexNear(int midi) const {
        int best = 0, bestDistance = 1000;
        for (int index = -42; index <= 42; ++index) {
            const int distance = std::abs(Midi(index) - midi);
            if (distance < bestDistance) best = index, bestDistance = distance;
        }
        return best;
    }
    // The pitch class of a chord's root, third or fifth (tone 0..2).
    int ChordPitchClass(int degree, int tone) const { return Mod(Midi(degree + 2 * tone), 12); }
    // The pitch class of the ninth above the chord's root, its added colour.
    int NinthPitchClass(int degree) const { return Mod(Midi(degree + 1), 12); }
    bool IsMajorChord(int degree) const { return Mod(Midi(degree + 2) - Midi(degree), 12) == 4; }
    bool IsChordTone(int index, int degree) const {
        const int step = Mod(index - degree, 7);
        return step == 0 || step == 2 || step == 4;
    }
    // The chord tone nearest `index`, searching outwards, upwards first.
    int NearestChordTone(int index, int degree) const {
        for (int distance = 0; distance < 7; ++distance) {
            if (IsChordTone(index + distance, degree)) return index + distance;
            if (IsChordTone(index - distance, degree)) return index - distance;
        }
        return index;
    }
};

// The MIDI note of pitch class `pitchClass` in the octave starting at `low`.
inline int InOctaveFrom(int pitchClass, int low) { return low + Mod(pitchClass - low, 12); }

}  // namespace datagen::music
