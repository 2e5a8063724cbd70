#pragma once

#include <array>
#include <vector>

#include "tools/datagen/music_compose.h"
#include "tools/datagen/music_harmony.h"
#include "tools/datagen/music_random.h"

// The accompanying parts, written one bar at a time: drums, bass, chords, arpeggio and the noise
// effects. Chords are voice-led from bar to bar and tones common to two chords are held over, so
// the part keeps the state of the last voicing.
namespace datagen::music {

struct Bar {
    int row = 0;         // first row on the timeline
    int index = 0;       // bar within its section
    int count = 1;       // bars in the section
    int degree = 0;      // this bar's chord
    int nextDegree = 0;  // the next bar's chord (the first of the song after the last bar)
    const Section* section = nullptr;
    bool Last() const { return index == count - 1; }
};

class Parts {
public:
    Parts(const Piece& piece, const Key& key, std::vector<Track>& tracks, uint64_t seed);

    void Drums(const Bar& bar);
    void Bass(const Bar& bar);
    void Chords(const Bar& bar);
    void Arp(const Bar& bar);
    void Effects(const Bar& bar);

private:
    void Hit(int channel, int row, int instrument, int volume, int delayTicks = 0);
    void Play(int channel, int row, int midi, int instrument, int volume, int length);
    std::array<int, 3> Voicing(int degree);
    int BassRoot(int degree, int previous) const;
    void FourOnFloor(const Bar& bar);
    void Breakbeat(const Bar& bar);
    void HalfTime(const Bar& bar);
    void Gentle(const Bar& bar);
    void Fill(const Bar& bar);
    void Roll(const Bar& bar);

    const Piece& piece_;
    const Key& key_;
    std::vector<Track>& tracks_;
    Random random_;
    std::array<int, 3> voicing_;
    int bassRoot_ = -1;  // the last bar's bass root, -1 before the first
    // The held chord notes: their index in their track, or -1, and the row where they end.
    std::array<int, 3> heldNote_ = {-1, -1, -1};
    int heldUntil_ = -1;
};

}  // namespace datagen::music
