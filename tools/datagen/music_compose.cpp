/*
 * Turns the plan of a piece into a Song. Compose draws the themes from the piece's seed, walks the
 * sections bar by bar while the parts add notes to one track per channel, and lays the melodies
 * over each section as a whole. Once the full timeline is known it derives the echo, applies the
 * channel gains and picks each sample's pan. CutIntoPatterns comes last, since it freezes the
 * notes into cells.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/datagen/music_compose.h"
#include "tools/datagen/music_harmony.h"
#include "tools/datagen/music_melody.h"
#include "tools/datagen/music_parts.h"
#include "tools/datagen/music_random.h"

namespace datagen::music {

namespace {

// The echo of the lead: the same line a little later, softer, from the other side.
Track Echo(const Track& lead, int delayRows, int totalRows) {
    Track echo;
    for (const Note& note : lead) {
        // An echo past the end is dropped, not wrapped: with 64 rows and a delay of 3, a note on
        // row 60 echoes on 63, one on row 61 not at all.
        if (note.row + delayRows >= totalRows) continue;
        Note copy = note;
        copy.row += delayRows;
        copy.volume = note.volume / 2;
        echo.push_back(copy);
    }
    return echo;
}

std::vector<int> BarChords(const Piece& piece, const Section& section) {
    const std::vector<int>& progression = piece.progressions[section.progression];
    std::vector<int> chords(section.bars);
    // The progression repeats to fill the section: 8 bars over 4 chords play it twice. It must not
    // be empty, or the remainder divides by zero.
    for (int bar = 0; bar < section.bars; ++bar) chords[bar] = progression[bar % progression.size()];
    return chords;
}

}  // namespace

void CutIntoPatterns(const std::vector<Track>& tracks, int totalRows, int rowsPerPattern, Song& song) {
    const int channels = static_cast<int>(tracks.size());
    std::vector<Cell> grid(static_cast<size_t>(totalRows) * channels);
    for (int channel = 0; channel < channels; ++channel) {
        Track track = tracks[channel];
        // Each note needs its successor to find where it ends, so a copy is sorted by row. The
        // sort is stable: of two notes on one row, the later added overwrites the cell.
        std::stable_sort(track.begin(), track.end(), [](const Note& a, const Note& b) { return a.row < b.row; });
        for (size_t i = 0; i < track.size(); ++i) {
            const Note& note = track[i];
            if (note.row < 0 || note.row >= totalRows) continue;
            Cell& cell = grid[static_cast<size_t>(note.row) * channels + channel];
            cell.event = NoteEvent::Play;
            cell.note = note.midi;
            cell.instrument = note.instrument;
            cell.volume = std::clamp(note.volume, 0, 64);
            cell.effect = note.effect;
            cell.param = note.param;
            if (note.length <= 0) continue;
            const int next = i + 1 < track.size() ? track[i + 1].row : totalRows;
            // A note still sounding when the song starts over is let go on the last row.
            const int end = std::min(note.row + note.length, totalRows - 1);
            // A note on row 8 with length 4 ends on 12. If the next starts on 14, the note-off
            // goes on 12; if it starts on 12 or sooner, that note cuts this one off by itself.
            if (end < next && end > note.row) {
                Cell& off = grid[static_cast<size_t>(end) * channels + channel];
                if (off.event == NoteEvent::None) off.event = NoteEvent::Off;
            }
        }
    }
    song.patterns.clear();
    song.orders.clear();
    for (int start = 0; start < totalRows; start += rowsPerPattern) {
        Pattern pattern;
        pattern.rows = std::min(rowsPerPattern, totalRows - start);
        pattern.cells.assign(grid.begin() + static_cast<ptrdiff_t>(start) * channels,
                             grid.begin() + static_cast<ptrdiff_t>(start + pattern.rows) * channels);
        auto same = std::find(song.patterns.begin(), song.patterns.end(), pattern);
        if (same == song.patterns.end()) {
            song.orders.push_back(static_cast<int>(song.patterns.size()));
            song.patterns.push_back(std::move(pattern));
        } else {
            song.orders.push_back(static_cast<int>(same - song.patterns.begin()));
        }
    }
}

Song Compose(const Piece& piece) {
    const Key key{piece.tonic, piece.scale};
    Random random(piece.seed);
    // Braces evaluate left to right, so the themes draw from random in a fixed order. An extra
    // draw or a swap here can change what a given seed produces.
    const Theme themes[4] = {MakeTheme(random, piece.calmMelody), MakeTheme(random, piece.calmMelody),
                             MakeTheme(random, true), MakeTheme(random, piece.calmMelody)};
    std::vector<Track> tracks(kChannelCount);
    Parts parts(piece, key, tracks, random.Next());

    int row = 0;
    for (size_t s = 0; s < piece.sections.size(); ++s) {
        const Section& section = piece.sections[s];
        const std::vector<int> chords = BarChords(piece, section);
        // The last section is followed by the first, because the song loops; its last bar thus
        // leads towards the opening chord.
        const Section& following = piece.sections[(s + 1) % piece.sections.size()];
        const int nextChord = piece.progressions[following.progression].front();
        for (int b = 0; b < section.bars; ++b) {
            Bar bar;
            bar.row = row + b * kRowsPerBar;
            bar.index = b;
            bar.count = section.bars;
            bar.degree = chords[b];
            bar.nextDegree = b + 1 < section.bars ? chords[b + 1] : nextChord;
            bar.section = &section;
            parts.Drums(bar);
            parts.Bass(bar);
            parts.Chords(bar);
            parts.Arp(bar);
            parts.Effects(bar);
        }
        if (section.theme > 0 && (section.layers & kLead)) {
            MelodyPlacement lead{row, piece.melodyLow, piece.melodyHigh, piece.roles.lead, 56, section.pass};
            RealiseMelody(themes[section.theme - 1], key, chords, lead, tracks[kLeadChannel]);
        }
        if (section.counterTheme > 0 && (section.layers & kCounter)) {
            MelodyPlacement counter{row, piece.counterLow, piece.counterHigh, piece.roles.counter, 50, section.pass};
            RealiseMelody(themes[section.counterTheme - 1], key, chords, counter, tracks[kCounterChannel]);
        }
        row += section.bars * kRowsPerBar;
    }
    // The echo is taken before the gains below, so it gets half the lead's written volume times
    // its own channel's gain, not the lead's gain as well.
    tracks[kEchoChannel] = Echo(tracks[kLeadChannel], piece.echoRows, row);
    for (int channel = 0; channel < kChannelCount; ++channel) {
        for (Note& note : tracks[channel]) {
            // A one-shot sample rings out on its own; the formats disagree on what a note-off
            // does to a sample without an envelope, so it never gets one.
            const Instrument& instrument = piece.instruments[note.instrument - 1];
            if (!instrument.loop && instrument.envelope.points.empty()) note.length = 0;
            note.volume = std::clamp(static_cast<int>(std::lround(note.volume * piece.gain[channel])), 0, 64);
        }
    }

    Song song;
    song.title = piece.title;
    song.channels = kChannelCount;
    song.channelPan.assign(piece.pan.begin(), piece.pan.end());
    // Six ticks a row and four rows a beat make 24 ticks a beat. At tempo 120 a tick lasts 2.5 /
    // 120 s, so a beat takes half a second.
    song.speed = 6;
    song.tempo = piece.tempo;
    song.mixVolume = piece.mixVolume;
    song.instruments = piece.instruments;
    // Each sample sits where it is played most, so that XM needs a pan command only elsewhere.
    for (size_t i = 0; i < song.instruments.size(); ++i) {
        int bestChannel = -1;
        size_t bestCount = 0;
        for (int channel = 0; channel < kChannelCount; ++channel) {
            const size_t count = std::count_if(tracks[channel].begin(), tracks[channel].end(), [&](const Note& note) {
                return note.instrument == static_cast<int>(i) + 1;
            });
            // Only a higher count wins, so a tie goes to the lower channel number. An instrument
            // that no note uses leaves bestChannel at -1 and keeps its own pan.
            if (count > bestCount) bestCount = count, bestChannel = channel;
        }
        if (bestChannel >= 0) song.instruments[i].pan = piece.pan[bestChannel];
    }
    CutIntoPatterns(tracks, row, kBarsPerPattern * kRowsPerBar, song);
    return song;
}

}  // namespace datagen::music
