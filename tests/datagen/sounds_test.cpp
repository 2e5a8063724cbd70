// The sound effects of the data package, judged as the game will meet them: under the names it
// asks for, as files SDL's WAV loader reads, as long as the moments they accompany, level and
// clean, and the looping ones joining end to start without a click.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/datagen/package.h"

namespace {

// Every sound the game names, with the length it may have where it plays. The game stores them
// under "sounds/" (the effect service's folder); the brick pop-up ticks in a sub-folder.
struct ExpectedSound {
    const char* name;
    double minSeconds;
    double maxSeconds;
    bool loops;
};

constexpr double kTick = 0.08;  // one per brick popping up, dozens at once
constexpr double kClick = 0.1;  // menu moves and typing
constexpr double kHit = 0.4;    // every contact of a ball
constexpr double kShot = 0.5;   // guns and breaking bricks, in quick succession

const ExpectedSound kExpectedSounds[] = {
    // The gameplay table.
    {"ball_block.wav", 0.02, kHit, false},
    {"ball_crack.wav", 0.02, kHit, false},
    {"ball_glass.wav", 0.02, kHit, false},
    {"ball_glow.wav", 0.02, kHit, false},
    {"ball_light.wav", 0.02, kHit, false},
    {"ball_liquid.wav", 0.02, kHit, false},
    {"ball_metal.wav", 0.02, kHit, false},
    {"ball_metal2.wav", 0.02, kHit, false},
    {"metalstep1.wav", 0.02, kHit, false},
    {"metalstep1b.wav", 0.02, kHit, false},
    {"ball_pad.wav", 0.02, kHit, false},
    {"ball_wall.wav", 0.02, kHit, false},
    {"ball_wall2.wav", 0.02, kHit, false},
    {"ball_electro.wav", 0.02, kHit, false},
    {"switch1.wav", 0.02, kHit, false},
    {"rubberwall.wav", 0.02, kHit, false},
    {"blowup.wav", 0.05, kShot, false},
    {"electricity.wav", 1.5, 3.0, false},  // heard through the whole charge, then stopped
    {"leveldone.wav", 1.0, 3.0, false},
    {"gameover.wav", 1.0, 3.0, false},
    {"liquidflow.wav", 0.2, 1.5, false},
    {"loseball.wav", 1.0, 3.0, false},
    {"power1.wav", 0.1, 1.0, false},
    {"powerup1.wav", 0.1, 1.0, false},
    {"powerup2.wav", 0.1, 1.0, false},
    {"powerup3.wav", 0.1, 1.2, false},
    {"power2.wav", 0.1, 1.2, false},
    {"flyingsaucersample.wav", 0.5, 4.0, true},
    {"menu.wav", 0.02, kClick, false},
    {"menu2.wav", 0.02, kClick, false},
    {"menu3.wav", 0.02, kClick, false},
    {"levelon.wav", 2.8, 4.0, false},  // the paddle takes 3.2 s to assemble
    {"panel3.wav", 0.05, 0.5, false},
    {"squarepickup1.wav", 0.1, 1.2, false},
    {"squarepickup2.wav", 0.1, 1.2, false},
    {"squarepickup3.wav", 0.1, 1.2, false},
    {"squarepickup4.wav", 0.1, 1.2, false},
    {"squarepickup5.wav", 0.1, 1.2, false},
    {"squarepickup6.wav", 0.1, 1.2, false},
    {"squarepickup7.wav", 0.1, 1.2, false},
    {"squarepickup8.wav", 0.1, 1.2, false},
    {"xp_off_broken_m.wav", 0.05, 1.0, false},
    {"majoropening.wav", 0.5, 3.0, false},
    {"merging.wav", 0.1, 0.8, false},
    {"ziren.wav", 0.3, 1.5, false},
    {"arc_weld.wav", 0.5, 4.0, true},
    {"bellpickup3.wav", 0.1, 1.5, false},
    {"vap.wav", 0.02, kShot, false},
    {"whitelaser3.wav", 0.02, kShot, false},
    {"xurincoming.wav", 0.02, kShot, false},
    {"zumbo.wav", 0.1, 1.0, false},
    {"zumbo explode.wav", 0.1, 1.2, false},
    {"zumbo tehe.wav", 0.1, 1.0, false},
    // The rest of the preload list.
    {"ball_wall_electro_3_05.wav", 0.02, kHit, false},
    {"ball_wall_electro2_3_06.wav", 0.02, kHit, false},
    {"brick blaster.wav", 0.1, 1.0, false},
    {"digitald.wav", 0.05, 1.0, false},
    {"pacdot5.wav", 0.02, 0.15, false},  // each popup as it opens
    {"slapthunder1.wav", 0.3, 2.0, false},
    {"slapthunder2.wav", 0.3, 2.0, false},
    {"brick popup/mousetick1.wav", 0.005, kTick, false},
    {"brick popup/mousetick2.wav", 0.005, kTick, false},
    {"brick popup/tingsine.wav", 0.005, kTick, false},
    {"brick popup/click1.wav", 0.005, kTick, false},
    {"brick popup/footpad1.wav", 0.005, kTick, false},
    // Preloaded at start and looping under the stylus on the title arcs.
    {"arc_weld2.wav", 0.5, 4.0, true},
};

constexpr size_t kSoundCount = sizeof(kExpectedSounds) / sizeof(kExpectedSounds[0]);

uint32_t Read16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) { return Read16(b, at) | (Read16(b, at + 2) << 16); }

// The canonical 44-byte header checked field by field; the samples after it.
::testing::AssertionResult ReadPcm(const std::vector<uint8_t>& file, std::vector<int16_t>* samples) {
    if (file.size() < 46) return ::testing::AssertionFailure() << "too short: " << file.size();
    if (std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVEfmt ", 8) != 0 ||
        std::memcmp(file.data() + 36, "data", 4) != 0) {
        return ::testing::AssertionFailure() << "not a RIFF/WAVE file with fmt and data chunks";
    }
    const uint32_t dataBytes = Read32(file, 40);
    if (Read32(file, 4) != file.size() - 8 || dataBytes != file.size() - 44 || dataBytes % 2 != 0) {
        return ::testing::AssertionFailure() << "chunk sizes disagree with the file size";
    }
    if (Read32(file, 16) != 16 || Read16(file, 20) != 1 || Read16(file, 22) != 1 || Read32(file, 24) != 22050 ||
        Read32(file, 28) != 44100 || Read16(file, 32) != 2 || Read16(file, 34) != 16) {
        return ::testing::AssertionFailure() << "not 16-bit mono PCM at 22050 Hz";
    }
    samples->resize(dataBytes / 2);
    for (size_t i = 0; i < samples->size(); ++i) (*samples)[i] = static_cast<int16_t>(Read16(file, 44 + 2 * i));
    return ::testing::AssertionSuccess();
}

double Seconds(const std::vector<int16_t>& samples) { return static_cast<double>(samples.size()) / 22050.0; }

int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t x : samples) peak = std::max(peak, std::abs(static_cast<int>(x)));
    return peak;
}

// The loudest 50 ms, as the ear judges a sound's loudness.
double LoudestRms(const std::vector<int16_t>& samples) {
    const size_t window = std::min<size_t>(samples.size(), 1102);
    double loudest = 0.0;
    for (size_t start = 0; start + window <= samples.size(); start += 110) {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        loudest = std::max(loudest, std::sqrt(sum / static_cast<double>(window)));
    }
    return loudest;
}

// The step from the last sample to the first, against the steps inside the sound: a cut loop
// jumps further than nearly any pair of neighbours; a seamless one steps like them.
::testing::AssertionResult JoinsSmoothly(const std::vector<int16_t>& samples) {
    std::vector<int> steps;
    for (size_t i = 1; i < samples.size(); ++i) steps.push_back(std::abs(samples[i] - samples[i - 1]));
    std::sort(steps.begin(), steps.end());
    const int usual = steps[steps.size() * 99 / 100];
    const int seam = std::abs(samples.front() - samples.back());
    if (seam <= usual) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the seam steps " << seam << ", 99% of steps inside stay within " << usual;
}

class GeneratedSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        package_ = new datagen::Package;
        datagen::GenerateSounds(*package_);
    }
    static void TearDownTestSuite() {
        delete package_;
        package_ = nullptr;
    }

    static const std::vector<uint8_t>* Find(const std::string& name) {
        for (const auto& entry : package_->Entries()) {
            if (entry.name == "sounds/" + name) return &entry.bytes;
        }
        return nullptr;
    }

    // Every expected sound, decoded; a failure for each one that is missing or malformed.
    static std::vector<std::pair<ExpectedSound, std::vector<int16_t>>> Decoded() {
        std::vector<std::pair<ExpectedSound, std::vector<int16_t>>> decoded;
        for (const ExpectedSound& expected : kExpectedSounds) {
            const std::vector<uint8_t>* file = Find(expected.name);
            std::vector<int16_t> samples;
            if (file == nullptr || !ReadPcm(*file, &samples)) {
                ADD_FAILURE() << expected.name << " is missing or malformed";
                continue;
            }
            decoded.emplace_back(expected, std::move(samples));
        }
        return decoded;
    }

    static datagen::Package* package_;
};

datagen::Package* GeneratedSounds::package_ = nullptr;

TEST_F(GeneratedSounds, EveryNamedSoundIsThereOnceAndNothingElse) {
    EXPECT_TRUE(package_->Failures().empty());
    std::map<std::string, int> counts;
    for (const auto& entry : package_->Entries()) ++counts[entry.name];
    for (const ExpectedSound& expected : kExpectedSounds) {
        EXPECT_EQ(counts["sounds/" + std::string(expected.name)], 1) << expected.name;
    }
    EXPECT_EQ(package_->Entries().size(), kSoundCount);
    EXPECT_TRUE(package_->LooseFiles().empty());
    // Each event has a sound of its own: no recipe was left a copy of another.
    std::set<std::vector<uint8_t>> distinct;
    for (const auto& entry : package_->Entries()) distinct.insert(entry.bytes);
    EXPECT_EQ(distinct.size(), package_->Entries().size());
}

TEST_F(GeneratedSounds, SdlReadsEveryFileFromMemoryAsMono16BitAt22050Hz) {
    for (const auto& [expected, samples] : Decoded()) {
        const std::vector<uint8_t>& file = *Find(expected.name);
        SDL_RWops* source = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
        ASSERT_NE(source, nullptr);
        SDL_AudioSpec spec{};
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        ASSERT_NE(SDL_LoadWAV_RW(source, 1, &spec, &buffer, &length), nullptr)
            << expected.name << ": " << SDL_GetError();
        EXPECT_EQ(spec.freq, 22050) << expected.name;
        EXPECT_EQ(spec.format, AUDIO_S16LSB) << expected.name;
        EXPECT_EQ(spec.channels, 1) << expected.name;
        EXPECT_EQ(length, samples.size() * 2) << expected.name;
        SDL_FreeWAV(buffer);
    }
}

TEST_F(GeneratedSounds, LastAsLongAsTheMomentTheyAccompany) {
    for (const auto& [expected, samples] : Decoded()) {
        EXPECT_GE(Seconds(samples), expected.minSeconds) << expected.name;
        EXPECT_LE(Seconds(samples), expected.maxSeconds) << expected.name;
    }
}

TEST_F(GeneratedSounds, ShareOneLoudnessWithoutClippingOrOffset) {
    for (const auto& [expected, samples] : Decoded()) {
        const int peak = Peak(samples);
        EXPECT_LT(peak, 32767) << expected.name << " touches full scale";
        EXPECT_GT(peak, 32767 / 4) << expected.name << " is too quiet";
        // Within about 10 dB of each other, for all their different shapes.
        const double rms = LoudestRms(samples);
        EXPECT_GT(rms, 2500.0) << expected.name;
        EXPECT_LT(rms, 10000.0) << expected.name;
        double sum = 0.0;
        for (int16_t x : samples) sum += x;
        EXPECT_LT(std::fabs(sum / static_cast<double>(samples.size())), 30.0) << expected.name << " carries an offset";
    }
}

TEST_F(GeneratedSounds, OneShotsStartAndEndInSilence) {
    for (const auto& [expected, samples] : Decoded()) {
        if (expected.loops) continue;
        EXPECT_LE(std::abs(samples.front()), 64) << expected.name;
        EXPECT_LE(std::abs(samples.back()), 64) << expected.name;
    }
}

TEST_F(GeneratedSounds, LoopsJoinEndToStartWithoutAClick) {
    int loops = 0;
    for (const auto& [expected, samples] : Decoded()) {
        if (!expected.loops) continue;
        ++loops;
        EXPECT_TRUE(JoinsSmoothly(samples)) << expected.name;
        // The check itself must hear the click of the same loop cut off at its loudest sample.
        const auto loudest = std::max_element(samples.begin(), samples.end(),
                                              [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
        EXPECT_FALSE(JoinsSmoothly(std::vector<int16_t>(samples.begin(), loudest + 1)))
            << expected.name << " cut at its peak";
    }
    EXPECT_EQ(loops, 3);
}

TEST_F(GeneratedSounds, AreTheSameBytesOnEveryRun) {
    datagen::Package again;
    datagen::GenerateSounds(again);
    ASSERT_EQ(again.Entries().size(), package_->Entries().size());
    for (size_t i = 0; i < again.Entries().size(); ++i) {
        EXPECT_EQ(again.Entries()[i].name, package_->Entries()[i].name);
        EXPECT_TRUE(again.Entries()[i].bytes == package_->Entries()[i].bytes) << again.Entries()[i].name;
    }
}

}  // namespace
