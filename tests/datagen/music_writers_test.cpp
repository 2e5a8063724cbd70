// The module writers and the composer's last step, each checked by what a player makes of the
// result: notes at their pitch in both formats, envelopes that hold and let go, songs the
// formats cannot carry refused, and a timeline cut into shared patterns with its note-offs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "tests/datagen/openmpt_module.h"
#include "tools/datagen/music_compose.h"
#include "tools/datagen/music_writers.h"

namespace {

using namespace datagen::music;
using generated::OpenmptModule;
using generated::Rms;

using Writer = std::string (*)(const Song&, std::vector<uint8_t>&);

struct Format {
    const char* name;
    Writer write;
};

const Format kFormats[] = {{"xm", WriteXm}, {"it", WriteIt}};

constexpr int kRate = 48000;

// A sine of 50 samples a cycle at an odd rate, so that neither format's default tuning would
// happen to be right: the writers must work the pitch out from the rate and the root.
Instrument Sine() {
    Instrument sine;
    sine.name = "sine";
    sine.rate = 13000.0;
    sine.rootMidi = 69.0 + 12.0 * std::log2(13000.0 / 50.0 / 440.0);
    for (int i = 0; i < 5000; ++i)
        sine.pcm.push_back(static_cast<int16_t>(std::lround(20000.0 * std::sin(2.0 * std::numbers::pi * i / 50.0))));
    sine.loop = true;
    sine.loopStart = 0;
    sine.loopEnd = 5000;
    // Up at once, held, then half a second to silence after the note-off (ticks of 20 ms).
    sine.envelope.points = {{0, 64}, {1, 64}, {26, 0}};
    sine.envelope.sustainPoint = 1;
    return sine;
}

// One note, released at row 32 (3.84 s at six ticks a row and tempo 125).
Song OneNote(int midi) {
    Song song;
    song.title = "one note";
    song.channels = 2;
    song.channelPan = {32, 32};
    song.instruments = {Sine()};
    Pattern pattern;
    pattern.rows = 64;
    pattern.cells.resize(128);
    pattern.cells[0] = Cell{NoteEvent::Play, midi, 1, 64};
    pattern.cells[32 * 2].event = NoteEvent::Off;
    song.patterns = {pattern};
    song.orders = {0, 0};
    return song;
}

// The strongest period between 80% and 125% of the expected one, by autocorrelation.
double MeasuredHz(const std::vector<float>& stereo, double expectedHz) {
    std::vector<double> mono;
    for (size_t i = static_cast<size_t>(0.5 * kRate); i < static_cast<size_t>(1.5 * kRate); ++i) {
        mono.push_back(stereo[2 * i]);
    }
    const int centre = static_cast<int>(kRate / expectedHz);
    const int n = static_cast<int>(mono.size()) - centre * 2;
    auto correlation = [&](int lag) {
        double c = 0.0;
        for (int i = 0; i < n; ++i) c += mono[i] * mono[i + lag];
        return c;
    };
    int bestLag = 0;
    double best = -1.0;
    for (int lag = centre * 4 / 5; lag <= centre * 5 / 4; ++lag) {
        const double c = correlation(lag);
        if (c > best) best = c, bestLag = lag;
    }
    // Between whole lags: the top of the parabola through the peak and its neighbours.
    const double before = correlation(bestLag - 1), after = correlation(bestLag + 1);
    const double shift = 0.5 * (before - after) / (before - 2.0 * best + after);
    return kRate / (bestLag + shift);
}

TEST(MusicWriters, NotesSoundAtTheirPitchHoldAndFadeAfterTheirNoteOff) {
    for (const Format& format : kFormats) {
        for (int midi : {45, 69, 88}) {
            SCOPED_TRACE(std::string(format.name) + " note " + std::to_string(midi));
            std::vector<uint8_t> bytes;
            ASSERT_EQ(format.write(OneNote(midi), bytes), "");
            OpenmptModule module(bytes);
            ASSERT_TRUE(module.Loaded());
            EXPECT_EQ(module.Metadata("type"), format.name);
            EXPECT_EQ(module.Metadata("title"), "one note");
            EXPECT_EQ(openmpt_module_get_num_orders(module.Get()), 2);
            EXPECT_NEAR(openmpt_module_get_duration_seconds(module.Get()), 15.36, 0.01);

            const std::vector<float> audio = module.Render(kRate, 6.0);
            ASSERT_EQ(audio.size(), static_cast<size_t>(2 * 6 * kRate));
            const double expected = 440.0 * std::exp2((midi - 69) / 12.0);
            EXPECT_NEAR(MeasuredHz(audio, expected), expected, expected * 0.01);
            const double held = Rms(audio, 2 * 3 * kRate, 2 * 3.8 * kRate);
            EXPECT_GT(held, 0.02);
            EXPECT_LT(Rms(audio, 2 * 5 * kRate, 2 * 6 * kRate), held * 0.01);
        }
    }
}

// XM resets the pan with every struck note, so its writer must restore each channel's place;
// a swung note's delay takes the effect column that a pan command would otherwise use.
TEST(MusicWriters, NotesSoundOnTheirChannelsSideAndTheirDelayedTick) {
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        Song song = OneNote(69);
        song.channelPan = {0, 64};
        song.instruments[0].pan = 0;
        song.patterns[0].cells[0].effect = Effect::NoteDelay;
        song.patterns[0].cells[0].param = 3;  // 60 ms at tempo 125
        song.patterns[0].cells[32 * 2] = Cell{};
        song.patterns[0].cells[16 * 2 + 1] = Cell{NoteEvent::Play, 69, 1, 64};  // the right, at 1.92 s
        std::vector<uint8_t> bytes;
        ASSERT_EQ(format.write(song, bytes), "");
        OpenmptModule module(bytes);
        ASSERT_TRUE(module.Loaded());
        const std::vector<float> audio = module.Render(kRate, 3.0);
        size_t onset = 0;
        while (onset < audio.size() && std::fabs(audio[onset]) < 0.01f) onset += 2;
        EXPECT_NEAR(onset / 2.0 / kRate, 0.06, 0.01);

        auto side = [&](int offset, double from, double to) {
            double sum = 0.0;
            const size_t first = static_cast<size_t>(from * kRate), last = static_cast<size_t>(to * kRate);
            for (size_t i = first; i < last; ++i) sum += audio[2 * i + offset] * audio[2 * i + offset];
            return std::sqrt(sum / static_cast<double>(last - first));
        };
        EXPECT_GT(side(0, 0.2, 1.8), 0.02);
        EXPECT_LT(side(1, 0.2, 1.8), side(0, 0.2, 1.8) * 0.05);
        EXPECT_GT(side(1, 2.1, 2.9), side(0, 2.1, 2.9) * 0.5);
    }
}

TEST(MusicWriters, RefuseSongsTheFormatsCannotHold) {
    struct Case {
        const char* fault;
        std::function<void(Song&)> spoil;
    };
    const Case cases[] = {
        {"no orders", [](Song& s) { s.orders.clear(); }},
        {"an order past the patterns", [](Song& s) { s.orders.push_back(1); }},
        {"33 channels",
         [](Song& s) {
             s.channels = 33;
             s.channelPan.assign(33, 32);
             s.patterns[0].cells.resize(64 * 33);
         }},
        {"a note above the formats' range", [](Song& s) { s.patterns[0].cells[0].note = 108; }},
        {"a missing instrument", [](Song& s) { s.patterns[0].cells[0].instrument = 2; }},
        {"a loop past the sample", [](Song& s) { s.instruments[0].loopEnd = 5001; }},
        {"an envelope going backwards", [](Song& s) { s.instruments[0].envelope.points[2].tick = 1; }},
        {"cells missing", [](Song& s) { s.patterns[0].cells.pop_back(); }},
        {"a delay past the row",
         [](Song& s) {
             s.patterns[0].cells[0].effect = Effect::NoteDelay;
             s.patterns[0].cells[0].param = s.speed;
         }},
    };
    for (const Format& format : kFormats) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(format.name) + ": " + c.fault);
            Song song = OneNote(69);
            c.spoil(song);
            std::vector<uint8_t> bytes = {1, 2, 3};
            EXPECT_NE(format.write(song, bytes), "");
            EXPECT_TRUE(bytes.empty());
        }
    }
}

TEST(MusicComposer, CutsTheTimelineIntoSharedPatternsWithNoteOffsWhereNotesEnd) {
    // Two stretches of 64 rows that are the same, then one that differs.
    std::vector<Track> tracks(2);
    for (int start : {0, 64, 128}) {
        tracks[0].push_back({start + 0, 60, 1, 50, 4});   // ends before the next: note-off at +4
        tracks[0].push_back({start + 8, 62, 1, 50, 8});   // runs into the next note: none
        tracks[0].push_back({start + 16, 64, 1, 50, 0});  // a one-shot: none
        tracks[1].push_back({start + 2, 36, 1, start == 128 ? 40 : 60, 0});
    }
    tracks[1].push_back({190, 40, 1, 60, 20});  // still sounding at the end: let go on the last row
    Song song;
    song.channels = 2;
    CutIntoPatterns(tracks, 192, 64, song);
    ASSERT_EQ(song.orders, (std::vector<int>{0, 0, 1}));
    ASSERT_EQ(song.patterns.size(), 2u);
    const Pattern& first = song.patterns[0];
    EXPECT_EQ(first.At(0, 0, 2), (Cell{NoteEvent::Play, 60, 1, 50}));
    EXPECT_EQ(first.At(4, 0, 2).event, NoteEvent::Off);
    EXPECT_EQ(first.At(8, 0, 2).note, 62);
    EXPECT_EQ(first.At(16, 0, 2).event, NoteEvent::Play);
    int events = 0;
    for (int row = 0; row < 64; ++row) events += first.At(row, 0, 2).event != NoteEvent::None;
    EXPECT_EQ(events, 4);
    EXPECT_EQ(song.patterns[1].At(2, 1, 2).volume, 40);
    EXPECT_EQ(song.patterns[1].At(62, 1, 2).event, NoteEvent::Play);
    EXPECT_EQ(song.patterns[1].At(63, 1, 2).event, NoteEvent::Off);
}

}  // namespace
