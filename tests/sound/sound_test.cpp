// Sound over the recording fake of the sound library.
#include "engine/sound/sound.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/system/fake/fake_sound_library.h"
#include "engine/system/service.h"

namespace {

using sys::FakeSoundLibrary;
using ::testing::ElementsAre;

// Checks the exact library calls a Sound makes for each of its three kinds: samples and modules
// loaded from bytes, and streams or modules opened from a path. A playing sample owns its channel
// just as long as the library still names it as that channel's sample. GetProgress returns a
// fraction, writes the shared soundLengthMs and soundPositionMs, and is also what notices the end
// of a stream. The expected calls contain handles such as s1, m1 and t1, numbered in the order of
// loading, so adding a load to a test shifts the ones after it.
const uint8_t kBytes[] = {'R', 'I', 'F', 'F', 1, 2, 3, 4};

class SoundTest : public ::testing::Test {
protected:
    // Loading a Sound does not start the library, so the fixture does it.
    SoundTest() { fake.Init(44100, 36, 0); }

    // Returns the sound it was given, so that a test can load and play in one expression. It uses
    // EXPECT_TRUE because ASSERT_TRUE does not compile in a function that returns a value.
    Sound& LoadedSample(Sound& sound) {
        EXPECT_TRUE(sound.LoadSample(kBytes, sizeof kBytes));
        return sound;
    }
    Sound& LoadedSong(Sound& sound) {
        EXPECT_TRUE(sound.LoadSong(kBytes, sizeof kBytes));
        return sound;
    }
    // The calls made by `action` alone.
    template <class Action>
    std::vector<std::string> CallsOf(Action action) {
        // This drops the earlier history as well, so a later look at fake.calls starts from here.
        fake.ClearCalls();
        action();
        return fake.calls;
    }

    FakeSoundLibrary fake;
    sys::ScopedService<sys::SoundLibrary> installed{fake};
};

TEST_F(SoundTest, LoadsCopyTheirBytesWithTheModesTheLibraryExpects) {
    Sound sample, song;
    // The last number is the size of kBytes, 8.
    EXPECT_THAT(CallsOf([&] { LoadedSample(sample); }), ElementsAre("SampleLoad -1 0x8131 0 8"));
    EXPECT_THAT(CallsOf([&] { LoadedSong(song); }), ElementsAre("MusicLoadSong 0x8002 0 8"));
    EXPECT_EQ(fake.samples[0].bytes, std::vector<uint8_t>(kBytes, kBytes + sizeof kBytes));

    // Loading again replaces what the sound held.
    EXPECT_THAT(CallsOf([&] { LoadedSong(sample); }), ElementsAre("SampleFree s1", "MusicLoadSong 0x8002 0 8"));
    // Both fields must be reset, or later calls could still reach the freed sample or its old
    // channel.
    EXPECT_EQ(sample.sample, nullptr);
    EXPECT_EQ(sample.channel, -1);

    fake.failLoads = true;
    Sound failed;
    EXPECT_FALSE(failed.LoadSample(kBytes, sizeof kBytes));
    EXPECT_FALSE(failed.LoadSong(kBytes, sizeof kBytes));
}

TEST_F(SoundTest, PathsOpenStreamsOrModuleFilesBySubstringCaseSensitively) {
    // The stream extensions win wherever they stand, so a.mp3.it is a stream in spite of its
    // ending. The capitals in song.OGG do not match, and it is opened as a module.
    struct Case {
        const char* path;
        const char* call;
    } cases[] = {
        {"music\\song.ogg", "StreamOpen music\\song.ogg 0x0 0 0"},
        {"a.mp3.it", "StreamOpen a.mp3.it 0x0 0 0"},  // anywhere in the path
        {"b.wma", "StreamOpen b.wma 0x0 0 0"},
        {"song.it", "MusicLoadSong 0x2 0 0"},
        {"song.OGG", "MusicLoadSong 0x2 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Sound sound;
        EXPECT_THAT(CallsOf([&] { EXPECT_TRUE(sound.Load(c.path)); }), ElementsAre(c.call));
    }
    EXPECT_EQ(fake.modules.back().path, "song.OGG");
}

TEST_F(SoundTest, VolumeAndPanMapInSinglePrecision) {
    // Percent times 255 / 100 with the fraction cut off: 50 gives 127.5 and becomes 127, 1 gives
    // 2.55 and becomes 2, 99 gives 252.45 and becomes 252.
    struct Case {
        int percent;
        int volume;
    } volumes[] = {{100, 255}, {50, 127}, {0, 0}, {1, 2}, {99, 252}};
    for (const Case& c : volumes) {
        SCOPED_TRACE(c.percent);
        Sound sample, song;
        LoadedSample(sample).Play(false);
        LoadedSong(song).Play(false);
        sample.SetVolume(c.percent);
        song.SetVolume(c.percent);
        EXPECT_EQ(fake.channels[sample.channel].volume, c.volume);
        EXPECT_EQ(fake.ModuleOf(song.module)->volume, c.volume);
    }
    // The range -100 to 100 is spread over 0 to 255 and cut: -50 gives 63.75 and becomes 63, 50
    // gives 191.25 and becomes 191. The middle gives 127, one less than the 128 of a channel whose
    // pan was never set.
    struct PanCase {
        int pan;
        int libraryPan;
    } pans[] = {{-100, 0}, {0, 127}, {100, 255}, {-50, 63}, {50, 191}};
    for (const PanCase& c : pans) {
        SCOPED_TRACE(c.pan);
        Sound sample;
        LoadedSample(sample).Play(false);
        sample.SetPan(c.pan);
        EXPECT_EQ(fake.channels[sample.channel].pan, c.libraryPan);
    }
}

TEST_F(SoundTest, PlayStartsSamplesOnAFreeChannelWithTheAskedLoopMode) {
    Sound once, looped;
    LoadedSample(once);
    LoadedSample(looped);
    // SetLoopMode is recorded with the channel first and the mode second, so mode 1 plays once and
    // mode 2 loops.
    EXPECT_THAT(CallsOf([&] { once.Play(false); }), ElementsAre("PlaySound -1 s1", "SetLoopMode 0 1"));
    EXPECT_THAT(CallsOf([&] { looped.Play(true); }), ElementsAre("PlaySound -1 s2", "SetLoopMode 1 2"));

    // No channel free: the sample keeps channel -1 and every later operation does nothing.
    fake.forcedChannel = -1;
    Sound unlucky;
    LoadedSample(unlucky);
    // Without a channel there is no SetLoopMode call either.
    EXPECT_THAT(CallsOf([&] { unlucky.Play(true); }), ElementsAre("PlaySound -1 s3"));
    EXPECT_EQ(unlucky.channel, -1);
    // Not even GetCurrentSample is called: channel -1 is ruled out before the library is asked.
    EXPECT_THAT(CallsOf([&] {
                    unlucky.Stop();
                    unlucky.Pause();
                    unlucky.SetVolume(50);
                    unlucky.SetPan(10);
                    EXPECT_FALSE(unlucky.IsPlaying());
                    EXPECT_EQ(unlucky.GetProgress(), 0.0f);
                }),
                ElementsAre());
}

TEST_F(SoundTest, AChannelTakenOverByAnotherSampleIsLeftAlone) {
    Sound first, second;
    LoadedSample(first).Play(false);
    LoadedSample(second);
    // The first sound keeps the number 0 after its sample has ended. The number alone therefore
    // does not prove that the channel is still its own.
    ASSERT_EQ(first.channel, 0);
    fake.FinishChannel(0);  // the first sample ended; the channel is free again
    second.Play(false);
    ASSERT_EQ(second.channel, 0) << "the same channel, now playing the second sample";

    EXPECT_FALSE(first.IsChannelValid());
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_EQ(first.GetProgress(), 0.0f);
    const auto calls = CallsOf([&] {
        first.Stop();
        first.Pause();
        first.Resume();
        first.SetVolume(10);
        first.SetPan(-100);
    });
    // However often the sound asks who holds the channel, that is the one call allowed here; a
    // call that changes the channel would fail the check.
    for (const std::string& call : calls) EXPECT_EQ(call, "GetCurrentSample 0") << "only asks";
    EXPECT_TRUE(fake.channels[0].playing);
    EXPECT_FALSE(fake.channels[0].paused);
    // Volume 255 and pan 128 are what the second sample started with, so SetVolume(10) and
    // SetPan(-100) from the first sound had no effect.
    EXPECT_EQ(fake.channels[0].volume, 255);
    EXPECT_EQ(fake.channels[0].pan, 128);
    EXPECT_TRUE(second.IsPlaying());

    // The second one still controls it.
    second.Pause();
    EXPECT_TRUE(fake.channels[0].paused);
    second.Stop();
    EXPECT_FALSE(fake.channels[0].playing);
}

TEST_F(SoundTest, ProgressOfASampleComesFromItsFrequencyPositionAndLength) {
    // Has to be set before the load, as it describes the next sample the fake hands out. 44100
    // frames at 22050 Hz last 2000 ms, and position 11025 is 500 ms, a quarter.
    fake.nextSample.frequency = 22050;
    fake.nextSample.length = 44100;
    Sound sound;
    LoadedSample(sound).Play(false);
    fake.channels[sound.channel].position = 11025;
    EXPECT_FLOAT_EQ(sound.GetProgress(), 0.25f);
    EXPECT_FLOAT_EQ(soundLengthMs, 2000.0f);
    EXPECT_FLOAT_EQ(soundPositionMs, 500.0f);

    fake.SampleOf(sound.sample)->frequency = 0;
    // The 7 is a marker. A sample with no frequency, by which nothing could be divided, leaves the
    // shared values untouched, while a module with no tempo sets the length to 0.
    soundLengthMs = 7;
    EXPECT_EQ(sound.GetProgress(), 0.0f);
    EXPECT_EQ(soundLengthMs, 7.0f) << "nothing to report";
}

TEST_F(SoundTest, ModuleProgressUsesTheTempoAtTheTimeOfTheQuery) {
    Sound song;
    LoadedSong(song).Play(true);
    FakeSoundLibrary::Module& module = *fake.ModuleOf(song.module);
    EXPECT_TRUE(module.looping);
    // Half of the 15360 ms that 128 rows take.
    module.timeMs = 7680;
    // Speed 6 at 125 bpm: 120 ms a row, two orders of 64 rows.
    EXPECT_FLOAT_EQ(song.GetProgress(), 0.5f);
    EXPECT_FLOAT_EQ(soundLengthMs, 15360.0f);
    EXPECT_FLOAT_EQ(soundPositionMs, 7680.0f);

    // At speed 3 a row takes 60 ms and the three orders have 96 rows, the empty one adding none,
    // so the length is 5760 ms and 2880 is half. The new speed counts for the whole piece,
    // including rows already played.
    module.speed = 3;
    module.patternRows = {64, 32, 0};
    module.timeMs = 2880;
    EXPECT_FLOAT_EQ(song.GetProgress(), 0.5f);
    EXPECT_FLOAT_EQ(soundLengthMs, 96 * 60.0f);

    // A negative time clears both shared values instead of giving a negative fraction.
    module.timeMs = -1;
    EXPECT_EQ(song.GetProgress(), 0.0f);
    EXPECT_EQ(soundLengthMs, 0.0f);
    EXPECT_EQ(soundPositionMs, 0.0f);

    // A tempo of 0 reports nothing rather than an endless length.
    module.timeMs = 100;
    module.bpm = 0;
    EXPECT_EQ(song.GetProgress(), 0.0f);
    EXPECT_EQ(soundLengthMs, 0.0f);

    module.bpm = 125;
    module.speed = 6;
    module.patternRows = {64, 64};
    module.playing = false;  // finished
    // The time still stands at 100 ms, but a finished module reports its full length as its
    // position.
    EXPECT_EQ(song.GetProgress(), 1.0f);
    EXPECT_FLOAT_EQ(soundPositionMs, 15360.0f);
    EXPECT_FLOAT_EQ(soundLengthMs, 15360.0f);
    EXPECT_FALSE(song.IsPlaying());
}

TEST_F(SoundTest, SetOrderSpreadsThePositionOverTheOrdersAndStaysInside) {
    Sound song;
    LoadedSong(song);
    fake.ModuleOf(song.module)->patternRows = {64, 64, 64, 64};
    // The position times four orders, cut to a whole number and kept within 0 to 3: 0.74 gives
    // 2.96 and becomes 2, 1.0 gives 4 and is held at 3, -0.5 is raised to 0.
    struct Case {
        float position;
        int order;
    } cases[] = {{0.0f, 0}, {0.5f, 2}, {0.74f, 2}, {0.99f, 3}, {1.0f, 3}, {-0.5f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        song.SetOrder(c.position);
        EXPECT_EQ(fake.ModuleOf(song.module)->order, c.order);
    }
    fake.ModuleOf(song.module)->patternRows.clear();
    // With no orders there is nowhere to go, so the count is asked for and no order is set.
    EXPECT_THAT(CallsOf([&] { song.SetOrder(0.5f); }), ElementsAre("MusicGetNumOrders m1"));
    Sound sample;
    LoadedSample(sample);
    EXPECT_THAT(CallsOf([&] { sample.SetOrder(0.5f); }), ElementsAre()) << "modules only";
}

TEST_F(SoundTest, AStreamEndsWhenItsTimeGoesBackwards) {
    Sound stream;
    ASSERT_TRUE(stream.Load("music\\theme.ogg"));
    EXPECT_THAT(CallsOf([&] { stream.Play(false); }), ElementsAre("StreamPlay -1 t1", "StreamSetLoopCount t1 0"));
    FakeSoundLibrary::Stream& playing = *fake.StreamOf(stream.stream);
    playing.timeMs = 5000;
    // Besides returning the fraction, this call stores 5000 as the last time seen, against which
    // the next one is compared.
    EXPECT_FLOAT_EQ(stream.GetProgress(), 0.5f);
    EXPECT_TRUE(stream.IsPlaying());
    EXPECT_FLOAT_EQ(stream.lastStreamTimeMs, 5000.0f);

    playing.timeMs = 200;
    // The fall from 5000 to 200 is noticed here, not in IsPlaying, which merely reads the flag.
    // Someone has to keep calling GetProgress for a stream's end to show.
    stream.GetProgress();
    EXPECT_EQ(stream.streamEnded, 1);
    EXPECT_FALSE(stream.IsPlaying());
    // The time rises again, but the flag holds until the next Play.
    playing.timeMs = 300;
    stream.GetProgress();
    EXPECT_FALSE(stream.IsPlaying()) << "stays ended";

    EXPECT_THAT(CallsOf([&] { stream.Play(true); }), ElementsAre("StreamPlay -1 t1")) << "loops by default";
    EXPECT_EQ(stream.streamEnded, 0);
    // Play must clear the stored time together with the flag, or the low time of the new start
    // would look like another end.
    EXPECT_EQ(stream.lastStreamTimeMs, 0.0f);
    EXPECT_TRUE(stream.IsPlaying());

    // Streams are neither paused nor turned up or down.
    EXPECT_THAT(CallsOf([&] {
                    stream.Pause();
                    stream.SetVolume(20);
                    stream.SetPan(20);
                }),
                ElementsAre());
}

TEST_F(SoundTest, UnloadAndDestructionFreeEachKindOnce) {
    Sound sample, song, stream;
    LoadedSample(sample).Play(false);
    LoadedSong(song).Play(false);
    ASSERT_TRUE(stream.Load("a.ogg"));
    // A module is stopped before it is freed. The second Unload of the sample makes no call,
    // because the first one left nothing to free.
    EXPECT_THAT(CallsOf([&] {
                    sample.Unload();
                    song.Unload();
                    stream.Unload();
                    sample.Unload();
                }),
                ElementsAre("SampleFree s1", "MusicStopSong m1", "MusicFreeSong m1", "StreamClose t1"));
    EXPECT_EQ(sample.channel, -1);
    // The destructor releases the song in the same way, stopping it even though it was never
    // played.
    EXPECT_THAT(CallsOf([&] {
                    Sound temporary;
                    temporary.LoadSong(kBytes, sizeof kBytes);
                }),
                ElementsAre("MusicLoadSong 0x8002 0 8", "MusicStopSong m2", "MusicFreeSong m2"));
}

}  // namespace
