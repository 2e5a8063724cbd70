// The real sound library on SDL's dummy audio driver, with libopenmpt and libvorbisfile. The
// device stays paused: every buffer is mixed by the test's own Render calls, so nothing depends
// on real time.
#include "engine/system/sdl/sdl_sound_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "engine/sound/sound.h"
#include "engine/system/service.h"
#include "ogg_fixture.h"
#include "tests/system/temp_folder.h"
#include "tests/support/sound_files.h"

namespace {

using sys::SdlSoundLibrary;
using sys::SoundModule;
using sys::SoundSample;
using sys::SoundStream;

constexpr int kRate = 44100;
constexpr uint32_t kSampleMode = 0x8131;
constexpr uint32_t kSongMode = 0x8002;

// Peak magnitudes of a stretch of stereo output. Silent() asks for exact zeros with no tolerance,
// so a single stray sample of 1 on either side fails a silence check.
struct Levels {
    int left = 0;
    int right = 0;
    bool Silent() const { return left == 0 && right == 0; }
};

// Walks interleaved left/right pairs from the given frame to the end of the buffer; the i + 1
// bound keeps an odd trailing sample from being read as half a pair. Magnitudes are held as int,
// so -32768 counts as 32768. A fromFrame past the end yields zero peaks, which looks like silence,
// so callers must keep it inside the buffer.
Levels Peak(const std::vector<int16_t>& buffer, size_t fromFrame = 0) {
    Levels peak;
    for (size_t i = fromFrame * 2; i + 1 < buffer.size(); i += 2) {
        peak.left = std::max(peak.left, std::abs(static_cast<int>(buffer[i])));
        peak.right = std::max(peak.right, std::abs(static_cast<int>(buffer[i + 1])));
    }
    return peak;
}

// The tone written to a file of its own, for streaming.
std::string WriteToneFile(const TempFolder& folder) {
    const std::string path = folder.Path() + "tone.ogg";
    // The unnamed ofstream is destroyed at the end of this statement, which flushes and closes the
    // file before the path is handed to anyone who opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(kToneOgg), sizeof kToneOgg);
    return path;
}

// Keeps the optimiser from dropping an allocation whose memory is never read.
void KeepAlive(void* pointer) { asm volatile("" : : "g"(pointer) : "memory"); }

// A quarter second (5512 frames) of a square wave at 22050 Hz.
std::vector<uint8_t> TestWav() { return soundfiles::MakeWav(22050, 1, soundfiles::SquareWave(5512, 50, 12000)); }

// Each test gets its own opened library with 36 channels at 44100 Hz. Playback advances by exactly
// the number of frames a test renders, so positions and end points can be worked out in advance.
class RealSoundLibrary : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(library.Init(kRate, 36, 0)) << "the dummy audio driver did not open"; }

    std::vector<int16_t> Render(int frames) {
        // Two samples a frame, filled with a non-zero pattern first: a mixer that left part of the
        // buffer unwritten would show up as sound in the silence checks.
        std::vector<int16_t> buffer(static_cast<size_t>(frames) * 2, 0x5555);
        library.Render(buffer.data(), frames);
        return buffer;
    }
    // Ten milliseconds are exactly 441 frames, so the multiples of ten used in these tests convert
    // without rounding. The product is an int and would overflow from about 48 seconds on; the
    // longest use here is 2500 ms.
    static int Frames(int milliseconds) { return kRate * milliseconds / 1000; }

    // Loads from a copy of the bytes and clobbers the copy at once: the library must have taken
    // its own.
    SoundSample* LoadSample(std::vector<uint8_t> bytes) {
        SoundSample* sample = library.SampleLoad(-1, bytes.data(), kSampleMode, 0, static_cast<int>(bytes.size()));
        std::fill(bytes.begin(), bytes.end(), 0xA5);
        return sample;
    }
    // The same clobbering as for samples: the module's bytes are overwritten right after loading,
    // so a library that still read the caller's buffer would play or report garbage.
    SoundModule* LoadModule(std::vector<uint8_t> bytes) {
        SoundModule* module = library.MusicLoadSong(bytes.data(), 0, static_cast<int>(bytes.size()), kSongMode);
        std::fill(bytes.begin(), bytes.end(), 0xA5);
        return module;
    }

    // The false keeps the device paused, which leaves Render as the only thing that mixes; the
    // running-device test uses the default constructor instead.
    SdlSoundLibrary library{false};
};

TEST_F(RealSoundLibrary, OpensTheDummyDeviceAndMixesSilenceWhenNothingPlays) {
    EXPECT_EQ(library.GetOutputRate(), kRate);
    EXPECT_EQ(library.GetMaxChannels(), 36);
    EXPECT_STREQ(library.GetDriverName(library.GetDriver()), "dummy");
    EXPECT_GE(library.GetVersion(), 3.72f);
    EXPECT_TRUE(Peak(Render(1000)).Silent()) << "every output sample is written, as silence";

    // Both refused starts are made on a library that SetUp has already opened, so they also show
    // that a failed Init gives up the earlier, working session.
    EXPECT_FALSE(library.Init(1000, 36, 0)) << "mix rate out of range";
    EXPECT_FALSE(library.Init(kRate, 0, 0)) << "no channels";
    EXPECT_EQ(library.GetOutputRate(), 0) << "a failed start leaves the library closed";
    EXPECT_TRUE(library.Init(22050, 8, 0)) << "and it can be started again";
    EXPECT_EQ(library.GetOutputRate(), 22050);
}

// The sample lasts 5512 / 22050 s, about 250 ms. The first 100 ms are rendered while it sounds and
// the next 200 ms carry it past its end.
TEST_F(RealSoundLibrary, WavSamplePlaysToItsEndAndTheChannelRemembersIt) {
    SoundSample* sample = LoadSample(TestWav());
    ASSERT_NE(sample, nullptr);
    int frequency = 0, volume = 0, pan = 0, priority = 0;
    ASSERT_TRUE(library.SampleGetDefaults(sample, &frequency, &volume, &pan, &priority));
    EXPECT_EQ(frequency, 22050);
    EXPECT_EQ(volume, 255);
    EXPECT_EQ(pan, 128);
    EXPECT_EQ(library.SampleGetLength(sample), 5512u);

    const int channel = library.PlaySound(sys::kSoundFree, sample);
    EXPECT_EQ(channel, 0) << "the lowest free channel";
    Levels playing = Peak(Render(Frames(100)));
    EXPECT_GT(playing.left, 5000);
    EXPECT_EQ(playing.left, playing.right) << "centred";
    // 100 ms is 4410 output frames; at half the output rate that moves the sample on by 2205 of
    // its own frames. The position is counted in sample frames, not output frames.
    EXPECT_NEAR(static_cast<int>(library.GetCurrentPosition(channel)), 2205, 2) << "22050 Hz played at 44100 Hz";
    EXPECT_TRUE(library.IsPlaying(channel));

    std::vector<int16_t> end = Render(Frames(200));
    EXPECT_FALSE(library.IsPlaying(channel));
    EXPECT_EQ(library.GetCurrentSample(channel), sample) << "kept after the end";
    // This buffer begins at 100 ms, so its frame at 160 ms is 260 ms into playback, some 10 ms
    // after the sample ran out.
    EXPECT_TRUE(Peak(end, static_cast<size_t>(Frames(160))).Silent());

    // The ended channel is the lowest free one again: another sample takes it over.
    SoundSample* other = LoadSample(TestWav());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(library.PlaySound(sys::kSoundFree, other), channel);
    EXPECT_EQ(library.GetCurrentSample(channel), other);
}

// One looping channel is carried through all the settings in turn. Without the loop the 250 ms
// sample would run out partway, and the later silence checks would pass for the wrong reason.
TEST_F(RealSoundLibrary, ChannelVolumePanPauseLoopAndStop) {
    SoundSample* sample = LoadSample(TestWav());
    ASSERT_NE(sample, nullptr);
    const int channel = library.PlaySound(sys::kSoundFree, sample);
    ASSERT_GE(channel, 0);
    // Looping is switched on after the start, as the game does.
    ASSERT_TRUE(library.SetLoopMode(channel, sys::kLoopNormal));

    library.SetPan(channel, 0);
    Levels left = Peak(Render(Frames(50)));
    EXPECT_GT(left.left, 5000);
    EXPECT_EQ(left.right, 0);
    library.SetPan(channel, 255);
    Levels right = Peak(Render(Frames(50)));
    EXPECT_EQ(right.left, 0);
    EXPECT_GT(right.right, 5000);
    library.SetPan(channel, 128);

    library.SetVolume(channel, 0);
    EXPECT_TRUE(Peak(Render(Frames(50))).Silent());
    library.SetVolume(channel, 128);
    const int half = Peak(Render(Frames(50))).left;
    library.SetVolume(channel, 255);
    const int full = Peak(Render(Frames(50))).left;
    // 128 is slightly more than half of 255, so the doubled level comes out a little high. With a
    // full peak of 6000, half is about 3012 and doubles to 6024, well inside the allowance of 6000
    // / 50 + 2 = 122.
    EXPECT_NEAR(half * 2, full, full / 50 + 2);

    library.SetPaused(channel, true);
    const uint32_t pausedAt = library.GetCurrentPosition(channel);
    EXPECT_TRUE(Peak(Render(Frames(50))).Silent());
    // The position is compared after 50 ms of rendering, so it shows that a pause freezes the
    // sample rather than merely muting it.
    EXPECT_EQ(library.GetCurrentPosition(channel), pausedAt);
    EXPECT_TRUE(library.IsPlaying(channel)) << "a paused channel is still taken";
    library.SetPaused(channel, false);

    Render(Frames(1000));  // four times the sample's length
    EXPECT_TRUE(library.IsPlaying(channel)) << "looping";
    EXPECT_FALSE(Peak(Render(Frames(50))).Silent());

    library.SetLoopMode(channel, sys::kLoopOff);
    // Wherever the loop stands when it is switched off, at most one pass of 250 ms is left, so 300
    // ms is enough to reach the end.
    Render(Frames(300));
    EXPECT_FALSE(library.IsPlaying(channel)) << "looping switched off while playing";

    library.PlaySound(channel, sample);
    library.StopSound(channel);
    EXPECT_FALSE(library.IsPlaying(channel));
    EXPECT_TRUE(Peak(Render(Frames(50))).Silent());
}

TEST_F(RealSoundLibrary, ChannelsRunOutAndAFreedSampleLeavesNoTrace) {
    SoundSample* sample = LoadSample(TestWav());
    ASSERT_NE(sample, nullptr);
    // Free channels are handed out from the lowest number up, and none ends in between because
    // nothing is rendered inside the loop.
    for (int i = 0; i < 36; ++i) ASSERT_EQ(library.PlaySound(sys::kSoundFree, sample), i);
    EXPECT_EQ(library.PlaySound(sys::kSoundFree, sample), -1) << "all 36 channels are busy";
    EXPECT_EQ(library.PlaySound(40, sample), -1) << "no such channel";

    uint32_t current = 0, highest = 0;
    library.GetMemoryStats(&current, &highest);
    // Two bytes for each of the 5512 frames, counted once although 36 channels are playing the
    // same sample.
    EXPECT_EQ(current, 5512u * 2);

    library.SampleFree(sample);
    // Freeing a sample also detaches it from the channels that play it. Otherwise the next Render
    // would read memory that has been given back.
    EXPECT_EQ(library.GetCurrentSample(0), nullptr);
    EXPECT_FALSE(library.IsPlaying(0));
    EXPECT_TRUE(Peak(Render(Frames(50))).Silent());
    // A freed handle is refused, not followed.
    EXPECT_EQ(library.SampleGetLength(sample), 0u);
    // Channel 0 was just seen to be idle, so the -1 comes from the refused handle and not from a
    // lack of channels.
    EXPECT_EQ(library.PlaySound(sys::kSoundFree, sample), -1);
    library.GetMemoryStats(&current, &highest);
    EXPECT_EQ(current, 0u);
    // The highest figure is a high-water mark: it keeps 11024 bytes after the current figure has
    // dropped to 0.
    EXPECT_EQ(highest, 5512u * 2);
}

// The expected times follow from the module's tempo. At 125 BPM a tick is 2500 / 125 = 20 ms, and
// six ticks make a row of 120 ms, so two orders of 64 rows last 15360 ms.
TEST_F(RealSoundLibrary, XmModuleReportsOrderRowAndProgressThroughSound) {
    SoundModule* module = LoadModule(soundfiles::MakeXm());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(library.MusicGetNumOrders(module), 2);
    EXPECT_EQ(library.MusicGetPatternLength(module, 0), 64);
    EXPECT_EQ(library.MusicGetPatternLength(module, 1), 64);
    EXPECT_EQ(library.MusicGetPatternLength(module, 2), 0);
    EXPECT_EQ(library.MusicGetBPM(module), 125);
    EXPECT_EQ(library.MusicGetSpeed(module), 6);
    EXPECT_TRUE(library.MusicIsFinished(module)) << "not started yet";
    EXPECT_TRUE(Peak(Render(Frames(100))).Silent());

    // Sound is given no library of its own, so this one is installed as the service first. Being
    // declared before the Sound, it is still installed when the Sound is destroyed.
    sys::ScopedService<sys::SoundLibrary> installed(library);
    Sound sound;
    sound.module = module;  // the Sound layer over the real module
    sound.Play(true);
    // 3.5 rows of 120 ms.
    EXPECT_FALSE(Peak(Render(Frames(420))).Silent());
    EXPECT_EQ(library.MusicGetOrder(module), 0);
    EXPECT_EQ(library.MusicGetRow(module), 3);
    EXPECT_NEAR(library.MusicGetTime(module), 420, 2);
    EXPECT_NEAR(sound.GetProgress(), 420.0f / 15360.0f, 0.001f);
    EXPECT_FLOAT_EQ(soundLengthMs, 15360.0f);
    EXPECT_TRUE(sound.IsPlaying());

    // Half of two orders is order 1, which begins at 64 x 120 = 7680 ms. The 130 ms rendered next
    // pass one row of 120 ms and reach 10 ms into row 1.
    sound.SetOrder(0.5f);
    Render(Frames(130));
    EXPECT_EQ(library.MusicGetOrder(module), 1);
    EXPECT_EQ(library.MusicGetRow(module), 1);
    EXPECT_NEAR(library.MusicGetTime(module), 7680 + 130, 2) << "the position follows the jump";

    sound.Pause();
    const int pausedAt = library.MusicGetTime(module);
    EXPECT_TRUE(Peak(Render(Frames(200))).Silent());
    EXPECT_EQ(library.MusicGetTime(module), pausedAt);
    sound.Resume();
    EXPECT_FALSE(Peak(Render(Frames(200))).Silent());

    sound.SetVolume(0);
    EXPECT_TRUE(Peak(Render(Frames(100))).Silent()) << "master volume 0";
    sound.SetVolume(100);

    sound.Stop();
    EXPECT_TRUE(Peak(Render(Frames(200))).Silent());
    EXPECT_FALSE(sound.IsPlaying());
    // Unload frees the module through the Sound, so the test must not free it again; the old
    // handle is used below only to see it refused.
    sound.Unload();
    EXPECT_EQ(library.MusicGetNumOrders(module), 0) << "freed";
}

TEST_F(RealSoundLibrary, ModuleLoopsOrEndsAsToldWhilePlaying) {
    SoundModule* module = LoadModule(soundfiles::MakeXm({.orders = 2, .rows = 8}));  // 1.92 s
    ASSERT_NE(module, nullptr);
    library.MusicPlaySong(module);
    library.MusicSetLooping(module, true);
    // 2500 ms is one full pass of 1920 ms plus 580 ms. Order 0 lasts 960 ms, so a looping song is
    // in its first order again.
    Render(Frames(2500));
    EXPECT_FALSE(library.MusicIsFinished(module));
    EXPECT_EQ(library.MusicGetOrder(module), 0) << "back at the start";
    EXPECT_FALSE(Peak(Render(Frames(100))).Silent());

    library.MusicSetLooping(module, false);
    // The song is about 680 ms in when looping is switched off, so it ends some 1240 ms into this
    // buffer. The silence check starts at 2000 ms, well after that.
    std::vector<int16_t> end = Render(Frames(2500));
    EXPECT_TRUE(library.MusicIsFinished(module));
    EXPECT_TRUE(Peak(end, static_cast<size_t>(Frames(2000))).Silent());

    library.MusicPlaySong(module);
    EXPECT_FALSE(library.MusicIsFinished(module)) << "an ended song starts again from the top";
    EXPECT_FALSE(Peak(Render(Frames(100))).Silent());
}

TEST_F(RealSoundLibrary, OggStreamPlaysOnceOrLoopsAndItsTimeGoesBackAtTheEnd) {
    TempFolder folder;
    const std::string path = WriteToneFile(folder);
    SoundStream* stream = library.StreamOpen(path.c_str(), 0, 0, 0);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(library.StreamGetLengthMs(stream), 249);

    sys::ScopedService<sys::SoundLibrary> installed(library);
    Sound once;
    once.stream = stream;
    once.Play(false);
    EXPECT_FALSE(Peak(Render(Frames(100))).Silent());
    EXPECT_NEAR(library.StreamGetTime(stream), 100, 2);
    once.GetProgress();
    EXPECT_TRUE(once.IsPlaying());
    // The 249 ms stream has already played 100 ms, so it ends about 149 ms into this buffer and
    // the check from 160 ms on sees only what follows.
    std::vector<int16_t> end = Render(Frames(300));
    EXPECT_EQ(library.StreamGetTime(stream), 0) << "an ended stream reads 0 again";
    EXPECT_TRUE(Peak(end, static_cast<size_t>(Frames(160))).Silent());
    // IsPlaying turns false only after GetProgress has been called again: the call made at 100 ms
    // left a position to compare with, and the 0 read now lies before it.
    once.GetProgress();
    EXPECT_FALSE(once.IsPlaying()) << "the position went backwards";

    once.Play(true);
    Render(Frames(300));
    // 300 ms less one pass of 249 ms leaves 51 ms, within the tolerance of 2.
    EXPECT_NEAR(library.StreamGetTime(stream), 50, 2) << "started over";
    EXPECT_FALSE(Peak(Render(Frames(100))).Silent());

    once.Stop();
    EXPECT_TRUE(Peak(Render(Frames(100))).Silent());
    // The test owns the stream and closes it itself, so the Sound lets go of the handle first and
    // is not left holding a closed one when it is destroyed.
    once.stream = nullptr;
    library.StreamClose(stream);
}

TEST_F(RealSoundLibrary, MixingAllocatesNothing) {
    if (!ScopedAllocationCounter::Available()) GTEST_SKIP() << "allocations are not counted in this build";
    SoundSample* sample = LoadSample(TestWav());
    SoundModule* module = LoadModule(soundfiles::MakeXm());
    TempFolder folder;
    const std::string path = WriteToneFile(folder);
    SoundStream* stream = library.StreamOpen(path.c_str(), 0, 0, 0);
    ASSERT_TRUE(sample && module && stream);
    // Looping keeps all 36 sample channels busy for the whole measurement, which is about four
    // times as long as the sample.
    for (int i = 0; i < 36; ++i) library.SetLoopMode(library.PlaySound(sys::kSoundFree, sample), sys::kLoopNormal);
    library.MusicPlaySong(module);
    library.StreamPlay(sys::kSoundFree, stream);
    Render(256);  // libopenmpt sets up its resampler on the first read

    {
        // Proves that counting works in this build, since a counter that saw nothing would make
        // the zero below meaningless. It has a block of its own because counters on a thread share
        // one flag and one set of totals: the end of one would switch off another still open.
        ScopedAllocationCounter sanity;
        std::vector<int16_t> probe(16);
        KeepAlive(probe.data());
        ASSERT_GT(sanity.Count(), 0) << "the counter sees allocations";
    }
    // Allocated before counting begins. The fixture's Render helper cannot be used in the measured
    // loop, as it makes a new vector on each call.
    std::vector<int16_t> buffer(2 * 1024);
    long allocations = 0;
    {
        ScopedAllocationCounter counter;
        for (int i = 0; i < 43; ++i) library.Render(buffer.data(), 1024);  // about a second
        // Copied out while the counter lives and compared after its scope, so that allocations
        // made by the test framework are not counted.
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0);
    library.StreamClose(stream);
}

// The device running for real on the dummy driver: its thread mixes while this one loads, plays
// and frees as fast as it can. Nothing waits for time to pass; what is checked is that the two
// threads never meet halfway (run it under the thread sanitizer to see).
TEST(RunningSoundDevice, GameThreadCallsMeetTheAudioThreadOnlyUnderTheLock) {
    SdlSoundLibrary live;
    ASSERT_TRUE(live.Init(kRate, 36, 0));
    // The bytes stay unchanged for the whole loop, so each round loads the same sample and only
    // the timing against the audio thread varies.
    const std::vector<uint8_t> wav = TestWav();
    const std::vector<uint8_t> xm = soundfiles::MakeXm({.orders = 2, .rows = 8});
    SoundModule* module = live.MusicLoadSong(xm.data(), 0, static_cast<int>(xm.size()), kSongMode);
    ASSERT_NE(module, nullptr);
    live.MusicPlaySong(module);
    for (int i = 0; i < 300; ++i) {
        SoundSample* sample = live.SampleLoad(-1, wav.data(), kSampleMode, 0, static_cast<int>(wav.size()));
        ASSERT_NE(sample, nullptr);
        const int channel = live.PlaySound(sys::kSoundFree, sample);
        ASSERT_GE(channel, 0);
        live.SetLoopMode(channel, sys::kLoopNormal);
        // The remainders keep both arguments in range for all 300 rounds: volumes 0 to 255, and
        // orders 0 and 1 of a two-order song.
        live.SetVolume(channel, i % 256);
        live.MusicSetOrder(module, i % 2);
        live.MusicGetRow(module);
        // Every third round stops the channel first, so the free below meets both stopped channels
        // and ones still looping.
        if (i % 3 == 0) live.StopSound(channel);
        // The free must also release the channel: 300 looping sounds on 36 channels would
        // otherwise run out, and PlaySound would return -1.
        live.SampleFree(sample);
        EXPECT_EQ(live.GetCurrentSample(channel), nullptr);
    }
    // Closed with the module still loaded and the device running, so shutting down has to cope
    // with an audio thread that may be mixing.
    live.Close();
}

TEST_F(RealSoundLibrary, DamagedOrMissingFilesAreRefused) {
    std::vector<uint8_t> noise(4000);
    // Noise from a fixed formula, so a failure repeats with the same bytes on the next run.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 7919 >> 3);
    std::vector<uint8_t> wav = TestWav();
    std::vector<uint8_t> truncatedWav(wav.begin(), wav.begin() + 40);
    std::vector<uint8_t> xm = soundfiles::MakeXm();
    std::vector<uint8_t> truncatedXm(xm.begin(), xm.begin() + 50);  // inside the song header
    std::vector<uint8_t> cutXm(xm.begin(), xm.begin() + 400);       // inside the first pattern
    std::vector<uint8_t> truncatedOgg(kToneOgg, kToneOgg + 200);

    EXPECT_EQ(LoadSample(noise), nullptr);
    EXPECT_EQ(LoadSample(truncatedWav), nullptr);
    EXPECT_EQ(LoadSample(truncatedOgg), nullptr);
    EXPECT_EQ(LoadModule(noise), nullptr);
    EXPECT_EQ(LoadModule(truncatedXm), nullptr);
    // libopenmpt makes what it can of a song cut short; it plays without harm.
    if (SoundModule* cut = LoadModule(cutXm)) {
        library.MusicPlaySong(cut);
        Render(Frames(500));
        library.MusicFreeSong(cut);
    }
    EXPECT_EQ(library.SampleLoad(-1, wav.data(), kSampleMode, 0, 0), nullptr) << "no bytes";
    EXPECT_EQ(library.StreamOpen("/nonexistent/tone.ogg", 0, 0, 0), nullptr);
    EXPECT_EQ(library.MusicLoadSong("/nonexistent/song.it", 0, 0, 2), nullptr);

    // An Ogg file loads as a sample too.
    std::vector<uint8_t> ogg(kToneOgg, kToneOgg + sizeof kToneOgg);
    SoundSample* sample = LoadSample(ogg);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(library.SampleGetLength(sample), kToneOggFrames);

    SdlSoundLibrary closed{false};
    EXPECT_EQ(closed.SampleLoad(-1, wav.data(), kSampleMode, 0, static_cast<int>(wav.size())), nullptr)
        << "nothing loads before Init";
    // The sample is a live handle, but it belongs to the other library; this one was never
    // initialised and has no channel to play it on.
    EXPECT_EQ(closed.PlaySound(sys::kSoundFree, sample), -1);
}

TEST_F(RealSoundLibrary, MonoMixerHearsTheSameOnBothSides) {
    // SetUp has already opened the library, and the mixer can only be chosen while it is closed.
    library.Close();
    ASSERT_TRUE(library.SetMixer(sys::kMixerMono));
    ASSERT_TRUE(library.Init(kRate, 36, 0));
    EXPECT_FALSE(library.SetMixer(0)) << "only before Init";
    SoundSample* sample = LoadSample(TestWav());
    const int channel = library.PlaySound(sys::kSoundFree, sample);
    // Hard left would leave the right side silent in stereo, as the pan test shows, so equal
    // levels here can only come from a mono mix.
    library.SetPan(channel, 0);
    Levels levels = Peak(Render(Frames(50)));
    EXPECT_GT(levels.left, 2000);
    EXPECT_EQ(levels.left, levels.right);
}

// Closes with a sample and a module both loaded and playing, then tries the old handles, which
// must be turned down without touching the freed objects behind them.
TEST_F(RealSoundLibrary, CloseFreesEverythingAndOldHandlesAreRefused) {
    SoundSample* sample = LoadSample(TestWav());
    SoundModule* module = LoadModule(soundfiles::MakeXm());
    ASSERT_TRUE(sample && module);
    library.PlaySound(sys::kSoundFree, sample);
    library.MusicPlaySong(module);
    library.Close();
    // Starts at 1 so that the 0 checked below must have been written by the call; the highest
    // figure is not wanted, and null is passed for it.
    uint32_t current = 1;
    library.GetMemoryStats(&current, nullptr);
    EXPECT_EQ(current, 0u);
    EXPECT_FALSE(library.MusicPlaySong(module));
    EXPECT_EQ(library.MusicGetNumOrders(module), 0);
    EXPECT_EQ(library.PlaySound(sys::kSoundFree, sample), -1);
    EXPECT_EQ(library.GetMaxChannels(), 0);
}

}  // namespace
