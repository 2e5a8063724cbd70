// The music of the data package, judged as the game will meet it: four modules under the names
// it asks for, read by libopenmpt as the formats their names promise, long enough not to tire,
// sounding all the way through without clipping, and built from sound material: melodies on
// their chords, loops that join without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tests/datagen/openmpt_module.h"
#include "tools/datagen/music_compose.h"
#include "tools/datagen/music_harmony.h"
#include "tools/datagen/music_tracks.h"
#include "tools/datagen/package.h"

namespace {

using datagen::music::Piece;
using datagen::music::Song;
using generated::OpenmptModule;
using generated::Rms;

struct ExpectedPiece {
    const char* name;  // as stored in the zip
    const char* type;  // as libopenmpt names the format it found
    const char* title;
};

const ExpectedPiece kExpectedPieces[] = {
    {"music/Zararu VO Vizez.it", "it", "Zararu VO Vizez"},
    {"music/Vori do Reza.oxm", "xm", "Vori do Reza"},
    {"music/Duravuv.oxm", "xm", "Duravuv"},
    {"music/Veziziri.it", "it", "Veziziri"},
};

class GeneratedMusic : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        package_ = new datagen::Package;
        datagen::GenerateMusic(*package_);
    }
    static void TearDownTestSuite() {
        delete package_;
        package_ = nullptr;
    }
    static const std::vector<uint8_t>* Find(const std::string& name) {
        for (const datagen::Package::Entry& entry : package_->Entries()) {
            if (entry.name == name) return &entry.bytes;
        }
        return nullptr;
    }
    static datagen::Package* package_;
};

datagen::Package* GeneratedMusic::package_ = nullptr;

TEST_F(GeneratedMusic, TheFourPiecesAreThereUnderTheirNamesAndNothingElse) {
    EXPECT_TRUE(package_->Failures().empty()) << package_->Failures().front();
    std::vector<std::string> names;
    for (const datagen::Package::Entry& entry : package_->Entries()) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected;
    for (const ExpectedPiece& piece : kExpectedPieces) expected.push_back(piece.name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(package_->LooseFiles().empty());

    size_t total = 0;
    for (const datagen::Package::Entry& entry : package_->Entries()) total += entry.bytes.size();
    EXPECT_LT(total, 2u * 1024 * 1024) << "the music should keep the package small";
}

// The caption of the playing track works the length out as the pattern rows of every order
// times the row time at the current tempo and speed; that only tells the truth for a song that
// keeps one tempo and plays every order once, which is what these must do.
TEST_F(GeneratedMusic, LoadInTheirFormatPlayOverAMinuteAndTheCaptionTellsTheTrueLength) {
    for (const ExpectedPiece& expected : kExpectedPieces) {
        SCOPED_TRACE(expected.name);
        const std::vector<uint8_t>* bytes = Find(expected.name);
        ASSERT_NE(bytes, nullptr);
        OpenmptModule module(*bytes);
        ASSERT_TRUE(module.Loaded());
        EXPECT_EQ(module.Metadata("type"), expected.type);
        EXPECT_EQ(module.Metadata("title"), expected.title);
        const int orders = openmpt_module_get_num_orders(module.Get());
        EXPECT_GT(orders, 1);

        const double duration = openmpt_module_get_duration_seconds(module.Get());
        EXPECT_GE(duration, 60.0);
        EXPECT_LE(duration, 180.0);
        const double rowSeconds =
            2.5 / openmpt_module_get_current_tempo(module.Get()) * openmpt_module_get_current_speed(module.Get());
        int rows = 0;
        for (int order = 0; order < orders; ++order) {
            rows += openmpt_module_get_pattern_num_rows(module.Get(),
                                                        openmpt_module_get_order_pattern(module.Get(), order));
        }
        // The player rounds each tick to whole samples; the caption counts whole seconds.
        EXPECT_NEAR(rows * rowSeconds, duration, 0.25);
    }
}

TEST_F(GeneratedMusic, SoundAllTheWayThroughWithBassAndHighsAndNoClipping) {
    constexpr int kRate = 22050;
    for (const ExpectedPiece& expected : kExpectedPieces) {
        SCOPED_TRACE(expected.name);
        const std::vector<uint8_t>* bytes = Find(expected.name);
        ASSERT_NE(bytes, nullptr);
        OpenmptModule module(*bytes);
        ASSERT_TRUE(module.Loaded());
        const std::vector<float> audio = module.Render(kRate, 200.0);
        ASSERT_GT(audio.size(), static_cast<size_t>(2 * kRate * 60));

        float peak = 0.0f;
        for (float sample : audio) peak = std::max(peak, std::fabs(sample));
        EXPECT_LT(peak, 0.95f);
        const double overall = Rms(audio, 0, audio.size());
        EXPECT_GT(overall, 0.04);

        // No stretch of four seconds falls quiet, the quiet intros included.
        const size_t window = 2 * 4 * kRate;
        for (size_t start = 0; start + window <= audio.size(); start += window) {
            EXPECT_GT(Rms(audio, start, start + window), 0.01) << "quiet from " << start / 2 / kRate << " s";
        }

        // One-pole splits of the mono mix: a bass line and kick below 200 Hz, cymbals and the
        // sparkle of the synths above 4 kHz.
        const double low = 1.0 - std::exp(-2.0 * 3.14159265 * 200.0 / kRate);
        const double high = std::exp(-2.0 * 3.14159265 * 4000.0 / kRate);
        double lowState = 0.0, highState = 0.0, previous = 0.0, lowSum = 0.0, highSum = 0.0, sum = 0.0;
        for (size_t i = 0; i + 1 < audio.size(); i += 2) {
            const double mono = 0.5 * (audio[i] + audio[i + 1]);
            lowState += low * (mono - lowState);
            highState = high * (highState + mono - previous);
            previous = mono;
            lowSum += lowState * lowState;
            highSum += highState * highState;
            sum += mono * mono;
        }
        EXPECT_GT(std::sqrt(lowSum / sum), 0.2);
        EXPECT_GT(std::sqrt(highSum / sum), 0.03);
    }
}

TEST_F(GeneratedMusic, AreTheSameBytesOnEveryRun) {
    datagen::Package again;
    datagen::GenerateMusic(again);
    ASSERT_EQ(again.Entries().size(), package_->Entries().size());
    for (const datagen::Package::Entry& entry : again.Entries()) {
        const std::vector<uint8_t>* first = Find(entry.name);
        ASSERT_NE(first, nullptr) << entry.name;
        EXPECT_TRUE(*first == entry.bytes) << entry.name;
    }
}

// The chord of every bar of a piece, as its sections lay the progressions out.
std::vector<int> BarChords(const Piece& piece) {
    std::vector<int> chords;
    for (const datagen::music::Section& section : piece.sections) {
        const std::vector<int>& progression = piece.progressions[section.progression];
        for (int bar = 0; bar < section.bars; ++bar) chords.push_back(progression[bar % progression.size()]);
    }
    return chords;
}

struct HeardNote {
    int row, midi, rows;
};

// The notes of one channel of a song as played: each lasts until the channel's next event.
std::vector<HeardNote> NotesOf(const Song& song, int channel) {
    std::vector<HeardNote> notes;
    int row = 0;
    for (int order : song.orders) {
        const datagen::music::Pattern& pattern = song.patterns[order];
        for (int r = 0; r < pattern.rows; ++r, ++row) {
            const datagen::music::Cell& cell = pattern.At(r, channel, song.channels);
            if (cell.event == datagen::music::NoteEvent::None) continue;
            if (!notes.empty() && notes.back().rows == 0) notes.back().rows = row - notes.back().row;
            if (cell.event == datagen::music::NoteEvent::Play) notes.push_back({row, cell.note, 0});
        }
    }
    if (!notes.empty() && notes.back().rows == 0) notes.back().rows = row - notes.back().row;
    return notes;
}

// A held melody note off the chord is a wrong note, not a passing one.
TEST(ComposedMusic, MelodiesStayInTheirRangeAndHoldOnlyNotesOfTheChord) {
    for (const datagen::music::PieceFile& file : datagen::music::GamePieces()) {
        SCOPED_TRACE(file.dataName);
        const Piece& piece = file.piece;
        const datagen::music::Key key{piece.tonic, piece.scale};
        const Song song = datagen::music::Compose(piece);
        const std::vector<int> chords = BarChords(piece);
        struct Line {
            int channel, low, high;
        };
        const Line lines[] = {{datagen::music::kLeadChannel, piece.melodyLow, piece.melodyHigh},
                              {datagen::music::kCounterChannel, piece.counterLow, piece.counterHigh}};
        for (const Line& line : lines) {
            const std::vector<HeardNote> notes = NotesOf(song, line.channel);
            EXPECT_GT(notes.size(), 20u) << "channel " << line.channel;
            for (const HeardNote& note : notes) {
                EXPECT_GE(note.midi, line.low);
                EXPECT_LE(note.midi, line.high);
                if (note.rows < 4) continue;
                const int chord = chords[note.row / datagen::music::kRowsPerBar];
                bool member = false;
                for (int tone = 0; tone < 3; ++tone) member |= note.midi % 12 == key.ChordPitchClass(chord, tone);
                EXPECT_TRUE(member) << "note " << note.midi << " at row " << note.row << " over degree " << chord;
            }
        }
    }
}

// A looped sample that does not repeat exactly clicks on every pass of a held note.
TEST(ComposedMusic, LoopedInstrumentsRepeatSeamlessly) {
    for (const datagen::music::PieceFile& file : datagen::music::GamePieces()) {
        for (const datagen::music::Instrument& instrument : file.piece.instruments) {
            if (!instrument.loop) continue;
            SCOPED_TRACE(file.dataName + " " + instrument.name);
            const std::vector<int16_t>& pcm = instrument.pcm;
            ASSERT_LE(instrument.loopEnd, static_cast<int>(pcm.size()));
            int largestStep = 0;
            for (int i = instrument.loopStart + 1; i < instrument.loopEnd; ++i) {
                largestStep = std::max(largestStep, std::abs(pcm[i] - pcm[i - 1]));
            }
            EXPECT_LE(std::abs(pcm[instrument.loopStart] - pcm[instrument.loopEnd - 1]), largestStep);
            // Where the loop starts after an attack, the sample before it is the loop's last.
            if (instrument.loopStart > 0) {
                EXPECT_NEAR(pcm[instrument.loopStart - 1], pcm[instrument.loopEnd - 1], 2);
            }
        }
    }
}

}  // namespace
