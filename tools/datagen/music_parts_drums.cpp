// The drum parts: one bar of a style at a time, with fills, rolls and a little chance in the
// ghost notes so that no two bars of a long section are quite alike.
#include <algorithm>

#include "tools/datagen/music_parts.h"

namespace datagen::music {

// Drum hits share one fixed pitch, so the instrument alone decides the sound. Instrument 0 is a
// silent role, and a delay of 0 leaves the note without an effect.
void Parts::Hit(int channel, int row, int instrument, int volume, int delayTicks) {
    if (instrument == 0) return;
    Note note;
    note.row = row;
    note.midi = 60;
    note.instrument = instrument;
    note.volume = std::clamp(volume, 0, 64);
    if (delayTicks > 0) note.effect = Effect::NoteDelay, note.param = delayTicks;
    tracks_[channel].push_back(note);
}

void Parts::Drums(const Bar& bar) {
    const uint32_t layers = bar.section->layers;
    // A roll replaces the whole bar, including the style's pattern and any fill.
    if (layers & kRoll) {
        Roll(bar);
        return;
    }
    // The section's own drum style wins over the piece's when it has one.
    switch (bar.section->drums.value_or(piece_.drums)) {
        case DrumStyle::FourOnFloor: FourOnFloor(bar); break;
        case DrumStyle::Breakbeat: Breakbeat(bar); break;
        case DrumStyle::HalfTime: HalfTime(bar); break;
        case DrumStyle::Gentle: Gentle(bar); break;
    }
    if ((layers & kFill) && bar.Last()) Fill(bar);
}

void Parts::FourOnFloor(const Bar& bar) {
    const uint32_t layers = bar.section->layers;
    const int intensity = bar.section->intensity;
    const Roles& r = piece_.roles;
    const bool fill = (layers & kFill) && bar.Last();
    for (int row = 0; row < kRowsPerBar; ++row) {
        const int at = bar.row + row;
        // In a fill bar the kick and snare stop after row 8 to leave the end of the bar to Fill,
        // which Drums calls afterwards under the same condition.
        if ((layers & kKick) && row % 4 == 0 && !(fill && row > 8)) Hit(kKickChannel, at, r.kick, 60);
        if ((layers & kSnare) && (row == 4 || row == 12) && !(fill && row > 8)) Hit(kSnareChannel, at, r.snare, 50);
        if (layers & kHats) {
            if (row % 4 == 2) {
                // Off-beat hats are the loudest and play at every intensity; from intensity 1 the
                // other rows are filled in softly, with odd rows the quietest.
                Hit(kHatChannel, at, r.hat, 40);
            } else if (intensity >= 1) {
                Hit(kHatChannel, at, r.hat, row % 2 == 1 ? 20 : 26);
            }
        }
        // Below intensity 2 the percussion is a single hit at the end of every second bar; from 2
        // it joins every off-beat hat.
        if ((layers & kPerc) && row % 4 == 2 && (intensity >= 2 || (row == 14 && bar.index % 2 == 1))) {
            Hit(kPercChannel, at, r.perc, 28);
        }
    }
}

void Parts::Breakbeat(const Bar& bar) {
    const uint32_t layers = bar.section->layers;
    const int intensity = bar.section->intensity;
    const Roles& r = piece_.roles;
    const bool fill = (layers & kFill) && bar.Last();
    if (layers & kKick) {
        // Kick rows for a four-bar cycle chosen by the bar's index in its section; -1 pads the
        // shorter rows and is skipped.
        static const int kicks[4][4] = {{0, 10, -1, -1}, {0, 3, 10, -1}, {0, 10, 11, -1}, {0, 7, 10, 14}};
        for (int row : kicks[bar.index % 4]) {
            if (row >= 0 && !(fill && row > 8)) Hit(kKickChannel, bar.row + row, r.kick, row == 0 ? 60 : 54);
        }
    }
    if (layers & kSnare) {
        Hit(kSnareChannel, bar.row + 4, r.snare, 52);
        if (!fill) {
            Hit(kSnareChannel, bar.row + 12, r.snare, 52);
            // Soft ghost notes around the backbeats. The draws happen only with the snare layer on
            // and outside a fill, so changing either condition shifts the chance results of later
            // bars.
            if (random_.Chance(0.5)) Hit(kSnareChannel, bar.row + 7, r.snare, 14);
            if (random_.Chance(0.35)) Hit(kSnareChannel, bar.row + 15, r.snare, 16);
        }
    }
    // The off-beat sixteenths come a third of a step late: the lazy swing of a broken beat.
    constexpr int kSwingTicks = 2;
    for (int row = 0; row < kRowsPerBar; ++row) {
        const int at = bar.row + row;
        // Only hats and percussion are delayed. Kicks on rows 3, 7 and 11 and ghost snares on 7
        // and 15 stay on the grid, slightly ahead of the swung hits.
        const int swing = row % 2 == 1 ? kSwingTicks : 0;
        if (layers & kHats) {
            if (row % 2 == 0) {
                Hit(kHatChannel, at, r.hat, row % 4 == 2 ? 38 : 28);
            } else if (intensity >= 2) {
                Hit(kHatChannel, at, r.hat, 14 + (row % 4 == 3 ? 6 : 0), swing);
            }
        }
        if ((layers & kPerc) && intensity >= 1) Hit(kPercChannel, at, r.perc, row % 4 == 2 ? 26 : 16, swing);
    }
}

void Parts::HalfTime(const Bar& bar) {
    const uint32_t layers = bar.section->layers;
    const int intensity = bar.section->intensity;
    const Roles& r = piece_.roles;
    const bool fill = (layers & kFill) && bar.Last();
    if (layers & kKick) {
        Hit(kKickChannel, bar.row, r.kick, 60);
        if (bar.index % 2 == 1) Hit(kKickChannel, bar.row + 6, r.kick, 48);
        if (!fill) Hit(kKickChannel, bar.row + 10, r.kick, 54);
    }
    // The single backbeat on row 8 gives the half-time feel. A fill starts on that same row, so
    // the snare makes way for it.
    if ((layers & kSnare) && !fill) Hit(kSnareChannel, bar.row + 8, r.snare, 56);
    for (int row = 0; row < kRowsPerBar; ++row) {
        const int at = bar.row + row;
        if (layers & kHats) {
            if (row % 2 == 0) {
                Hit(kHatChannel, at, r.hat, row % 4 == 0 ? 34 : 28);
            } else if (intensity >= 1) {
                Hit(kHatChannel, at, r.hat, 14);
            }
        }
        if ((layers & kPerc) && row == 14 && (intensity >= 2 || bar.index % 2 == 1)) Hit(kPercChannel, at, r.perc, 26);
    }
}

void Parts::Gentle(const Bar& bar) {
    const uint32_t layers = bar.section->layers;
    const int intensity = bar.section->intensity;
    const Roles& r = piece_.roles;
    if (layers & kKick) {
        Hit(kKickChannel, bar.row, r.kick, 46);
        // The second kick alternates between row 8 in even bars and row 10 in odd ones.
        if (intensity >= 1) Hit(kKickChannel, bar.row + (bar.index % 2 == 1 ? 10 : 8), r.kick, 36);
    }
    if ((layers & kSnare) && intensity >= 1) Hit(kSnareChannel, bar.row + 12, r.snare, 30);
    for (int row = 0; row < kRowsPerBar; ++row) {
        const int at = bar.row + row;
        if (layers & kHats) {
            if (row % 4 == 2) {
                Hit(kHatChannel, at, r.hat, 28);
            } else if (row % 4 == 0) {
                Hit(kHatChannel, at, r.hat, 18);
            } else if (intensity >= 2) {
                Hit(kHatChannel, at, r.hat, 10);
            }
        }
        if ((layers & kPerc) && row == 14 && bar.index % 4 == 3) Hit(kPercChannel, at, r.perc, 20);
    }
}

// The second half of the last bar: snare hits gathering pace and weight.
void Parts::Fill(const Bar& bar) {
    // Without the snare layer there is no fill at all, not even its kick.
    if (!(bar.section->layers & kSnare)) return;
    const bool gentle = bar.section->drums.value_or(piece_.drums) == DrumStyle::Gentle;
    static const int rows[] = {8, 10, 12, 13, 14, 15};
    int volume = gentle ? 18 : 30;
    for (int row : rows) {
        // The gentle fill uses only the last four rows. Skipped rows do not raise the volume, so
        // it still starts at 18 and goes 18, 21, 24, 27, against 30 up to 55 for the full fill.
        if (gentle && row < 12) continue;
        Hit(kSnareChannel, bar.row + row, piece_.roles.snare, volume);
        volume += gentle ? 3 : 5;
    }
    if (bar.section->layers & kKick) Hit(kKickChannel, bar.row + 8, piece_.roles.kick, 56);
}

// A build-up: the snare doubles its pace every quarter of the section and swells throughout,
// over a steady kick that drops out for the last half bar.
void Parts::Roll(const Bar& bar) {
    const uint32_t layers = bar.section->layers;
    const Roles& r = piece_.roles;
    const int total = bar.count * kRowsPerBar;
    for (int row = 0; row < kRowsPerBar; ++row) {
        // This position counts from the start of the section, to measure progress, unlike the
        // timeline rows the other patterns keep under the same name; the hits below therefore add
        // bar.row themselves.
        const int at = bar.index * kRowsPerBar + row;
        const double progress = static_cast<double>(at) / total;
        // In a four-bar section of 16-row bars, each bar is one quarter: the snare falls every 8
        // rows in the first, then every 4, every 2 and finally on each row. A one-bar roll does
        // the same beat by beat.
        const int step = progress < 0.25 ? 8 : progress < 0.5 ? 4 : progress < 0.75 ? 2 : 1;
        const bool tail = bar.Last() && row >= 8;
        if ((layers & kKick) && row % 4 == 0 && !tail) Hit(kKickChannel, bar.row + row, r.kick, 56);
        if ((layers & kSnare) && row % step == 0) {
            // The volume climbs from 16 towards 56: halfway through it is 36, and at row 63 of 64
            // it is 55.
            Hit(kSnareChannel, bar.row + row, r.snare, 16 + static_cast<int>(40 * progress));
        }
        if ((layers & kHats) && row % 4 == 2) Hit(kHatChannel, bar.row + row, r.hat, 30);
    }
}

}  // namespace datagen::music
