// SoundManager and its playlist over the recording fake of the sound library.
#include "engine/sound/sound_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/system/fake/fake_clock.h"
#include "engine/system/fake/fake_sound_library.h"
#include "engine/system/memory_registry.h"
#include "engine/system/service.h"

namespace {

using sys::FakeSoundLibrary;

// Drives a SoundManager against the recording fake, with a loader that makes sounds from four
// fixed bytes so that no file is needed. The tests call the manager, then compare its results and
// fields with the state of the fake's channels, modules and streams. Start has to succeed before
// anything loads. Music named with a package comes through the loader and sits in the music cache,
// while music with a null package is opened from its path and held in directMusic. The playlist is
// built on top of this and moves on when Update notices that a track has ended.
const char* const kPackage = "demo.zip";
const uint8_t kBytes[] = {1, 2, 3, 4};

// Makes sounds without files: names ending in "wav" become samples, the rest modules.
class TestLoader final : public ResourceLoader<Sound> {
public:
    std::set<std::string> missing;
    // The names asked for, in order and including those that failed. A name answered by a cache
    // does not show up here, which is how the tests tell a cache hit from a load.
    std::vector<std::string> loads;

    // The name is recorded before anything can fail. On success the caller gets the new Sound and
    // gives it back through Free; on failure *out is not written and a Sound the library refused
    // is deleted here.
    Result Load(const String& name, Sound** out, const char*) override {
        loads.push_back(name.c_str());
        if (missing.count(name.c_str())) return kNotInPackage;
        Sound* sound = new Sound;
        const bool ok =
            IsSampleName(name) ? sound->LoadSample(kBytes, sizeof kBytes) : sound->LoadSong(kBytes, sizeof kBytes);
        if (!ok) {
            delete sound;
            return kFail;
        }
        *out = sound;
        return kOk;
    }
    Result Free(const String&, Sound* sound) override {
        delete sound;
        return kOk;
    }
};

class SoundManagerTest : public ::testing::Test {
protected:
    // ASSERT_EQ returns from this helper alone, so a test runs on after a failed start and its
    // later checks fail too.
    void Start() { ASSERT_EQ(manager.Init(false, 22050, true), kOk); }

    // Looks at the first entry of the music cache, which holds one piece at a time, and returns
    // null if there is none. Music opened from a path is reached through manager.directMusic
    // instead.
    FakeSoundLibrary::Module* Playing() {
        Sound* piece = manager.music.GetAt(0);
        return piece != nullptr ? fake.ModuleOf(piece->module) : nullptr;
    }
    int Plays(const std::string& what) const { return fake.CountCalls(what); }
    void AddThreeTracks(bool hold) {
        manager.AddTrack("music\\one.oxm", kPackage, hold);
        manager.AddTrack("music\\two.oxm", kPackage, hold);
        manager.AddTrack("music\\three.it", kPackage, hold);
    }
    // Needs a current track, because a std::string must not be made from null. The copy stays
    // valid whatever happens to the manager's pointer afterwards.
    std::string CurrentTrackName() {
        const char* name = nullptr;
        manager.GetTrackName(&name);
        return name;
    }

    // The services are installed before the manager is built and removed after it is destroyed, so
    // its destructor still finds the fake library. The loader also has to outlive the manager,
    // which keeps using it.
    FakeSoundLibrary fake;
    sys::ScopedService<sys::SoundLibrary> useLibrary{fake};
    sys::MemoryRegistry registry;  // no sound settings
    sys::ScopedService<sys::Registry> useRegistry{registry};
    sys::ManualClock clock;
    sys::ScopedService<sys::Clock> useClock{clock};
    TestLoader loader;
    SoundManager manager{&loader};
};

TEST_F(SoundManagerTest, InitAndShutdownFollowTheSoundSystem) {
    // With every rate refused, Init runs through all its tries before it fails. The pauses between
    // them go to the manual clock.
    fake.initAnswer = [](int, int) { return false; };
    EXPECT_EQ(manager.Init(false, 22050, true), kFail);
    EXPECT_EQ(manager.initialised, 0);
    EXPECT_EQ(manager.Shutdown(), 1);

    fake.initAnswer = nullptr;
    Start();
    AddThreeTracks(true);
    manager.PlayTrack(1);
    manager.PlayEffect("sounds\\a.wav", kPackage, false, 0, 100);
    manager.PauseAll();
    EXPECT_EQ(manager.Shutdown(), kOk);
    EXPECT_EQ(manager.Shutdown(), 1) << "only once";
    EXPECT_EQ(manager.effects.GetCount(), 0);
    EXPECT_EQ(manager.music.GetCount(), 0);
    // One effect and one piece were played. The other two tracks were merely listed, and listing a
    // track loads nothing, so one sample and one song are freed.
    EXPECT_EQ(fake.CountCalls("SampleFree"), 1);
    EXPECT_EQ(fake.CountCalls("MusicFreeSong"), 1);
    // Close has to be the last call: the sounds are freed while the library still runs.
    EXPECT_EQ(fake.calls.back(), "Close");
    EXPECT_EQ(manager.playlistActive, 0u);
    EXPECT_EQ(manager.currentTrack, 0);
    EXPECT_EQ(manager.paused, 0u);
    EXPECT_TRUE(manager.currentMusic.IsEmpty());
    EXPECT_EQ(manager.trackFiles.Count(), 3) << "the playlist stays";
    EXPECT_EQ(manager.holdTrack, 1);
}

TEST_F(SoundManagerTest, EffectsPlayAtTheEffectVolumeUnlessAskedOtherwise) {
    Start();
    manager.SetEffectVolume(40);
    // A volume of 100 leaves the effect volume in force: 40 percent of 255 is 102. Pan -100
    // becomes the library's 0.
    EXPECT_EQ(manager.PlayEffect("sounds\\hit.wav", kPackage, false, -100, 100), kOk);
    EXPECT_EQ(fake.channels[0].volume, 102);
    EXPECT_EQ(fake.channels[0].pan, 0);
    EXPECT_EQ(fake.channels[0].loopMode, sys::kLoopOff);
    // The first play still holds channel 0, so this one gets channel 1. Its own volume of 50
    // percent gives 127.5, cut to 127, and the result 1 tells that the sample was loaded already.
    EXPECT_EQ(manager.PlayEffect("sounds\\hit.wav", kPackage, true, 0, 50), 1) << "cached";
    EXPECT_EQ(fake.channels[1].volume, 127) << "50 percent whatever the effect volume";
    EXPECT_EQ(fake.channels[1].loopMode, sys::kLoopNormal);
    EXPECT_EQ(loader.loads.size(), 1u);

    EXPECT_EQ(manager.PlayEffect("", kPackage, false, 0, 100), kInvalidArgument);
    loader.missing.insert("sounds\\gone.wav");
    EXPECT_EQ(manager.PlayEffect("sounds\\gone.wav", kPackage, false, 0, 100), kNotInPackage);
    // The first miss passes on the loader's kNotInPackage. The second is answered from the
    // remembered failure, hence the different result.
    EXPECT_EQ(manager.PlayEffect("sounds\\gone.wav", kPackage, false, 0, 100), kFail) << "remembered";
    EXPECT_EQ(manager.LoadEffect("sounds\\other.wav", kPackage), kOk);
    EXPECT_EQ(manager.LoadEffect("sounds\\other.wav", kPackage), 1);
    EXPECT_EQ(fake.CountCalls("PlaySound"), 2) << "loading does not play";
}

TEST_F(SoundManagerTest, EffectsStopPauseAndTurnDownTogether) {
    Start();
    manager.PlayEffect("sounds\\a.wav", kPackage, true, 0, 100);
    manager.PlayEffect("sounds\\b.wav", kPackage, true, 0, 100);
    manager.PlayMusic("music\\song.it", kPackage, true, false);

    manager.PauseAll();
    EXPECT_TRUE(fake.channels[0].paused && fake.channels[1].paused);
    EXPECT_TRUE(Playing()->paused);
    EXPECT_EQ(manager.paused, 1u);
    manager.ResumeAll();
    EXPECT_FALSE(fake.channels[0].paused || fake.channels[1].paused || Playing()->paused);

    // The new volume also reaches effects that are playing already: 20 percent of 255 is 51 on
    // both channels.
    manager.SetEffectVolume(20);
    EXPECT_EQ(fake.channels[0].volume, 51);
    EXPECT_EQ(fake.channels[1].volume, 51);
    EXPECT_EQ(Playing()->volume, 255) << "music keeps its own volume";
    manager.SetMusicVolume(60);
    EXPECT_EQ(Playing()->volume, 153);

    EXPECT_EQ(manager.StopEffect(""), kInvalidArgument);
    // Stopping an effect that was never loaded is no error; an empty name is.
    EXPECT_EQ(manager.StopEffect("sounds\\never.wav"), kOk);
    manager.StopEffect("sounds\\a.wav");
    EXPECT_FALSE(fake.channels[0].playing);
    EXPECT_TRUE(fake.channels[1].playing);
    manager.StopAllEffects();
    EXPECT_FALSE(fake.channels[1].playing);
    EXPECT_TRUE(Playing()->playing);
}

TEST_F(SoundManagerTest, NothingLoadsBeforeTheSystemRunsAndNoNameIsWrittenOff) {
    EXPECT_EQ(manager.LoadEffect("sounds\\menu.wav", kPackage), kFail);
    EXPECT_EQ(manager.PlayEffect("sounds\\menu.wav", kPackage, false, 0, 100), kFail);
    EXPECT_EQ(manager.PlayMusic("music\\theme.it", kPackage, true, false), kFail);
    EXPECT_TRUE(loader.loads.empty()) << "refused before the caches";

    Start();
    // Had the refused calls above reached the caches, these names would be remembered as failures,
    // like gone.wav in the effects test, and would still fail here.
    EXPECT_EQ(manager.PlayEffect("sounds\\menu.wav", kPackage, false, 0, 100), kOk);
    EXPECT_EQ(manager.PlayMusic("music\\theme.it", kPackage, true, false), kOk);
    EXPECT_TRUE(Playing()->playing);

    // The same after a shutdown.
    manager.Shutdown();
    EXPECT_EQ(manager.LoadEffect("sounds\\late.wav", kPackage), kFail);
    Start();
    EXPECT_EQ(manager.LoadEffect("sounds\\late.wav", kPackage), kOk);
}

TEST_F(SoundManagerTest, TheCurrentPieceIsNotRestartedUnlessAsked) {
    Start();
    manager.SetMusicVolume(50);
    EXPECT_EQ(manager.PlayMusic("music\\a.it", kPackage, true, false), kOk);
    EXPECT_EQ(Playing()->volume, 127);
    EXPECT_TRUE(Playing()->looping);
    // Moving the time forward makes a restart visible, since a fresh start has time 0.
    Playing()->timeMs = 5000;
    EXPECT_EQ(manager.PlayMusic("music\\a.it", kPackage, true, false), 1);
    EXPECT_EQ(Playing()->timeMs, 5000) << "left alone";
    // Asking for a restart also brings in the new loop setting, which the call with result 1 had
    // no chance to change.
    EXPECT_EQ(manager.PlayMusic("music\\a.it", kPackage, false, true), kOk);
    EXPECT_EQ(Playing()->timeMs, 0) << "started again";
    EXPECT_FALSE(Playing()->looping);

    EXPECT_EQ(manager.PlayMusic("music\\b.it", kPackage, true, false), kOk);
    EXPECT_EQ(manager.music.GetCount(), 1) << "one piece at a time";
    // One free comes from the forced restart and one from the change to b.it. A restart thus
    // releases the piece and loads it again instead of rewinding it.
    EXPECT_EQ(fake.CountCalls("MusicFreeSong"), 2);
    EXPECT_STREQ(manager.currentMusic.c_str(), "music\\b.it");
}

TEST_F(SoundManagerTest, AFailedStartDoesNotLeaveTheOldPieceUnplayable) {
    Start();
    ASSERT_EQ(manager.PlayMusic("music\\a.it", kPackage, true, false), kOk);
    loader.missing.insert("music\\gone.it");
    // The old piece is released before the new one is loaded, so a failure leaves no music at all.
    // currentMusic must be cleared with it, or the next request for a.it would get 1 as if it were
    // still playing.
    EXPECT_EQ(manager.PlayMusic("music\\gone.it", kPackage, true, false), kNotInPackage);
    EXPECT_EQ(manager.music.GetCount(), 0) << "the old piece was released";
    EXPECT_TRUE(manager.currentMusic.IsEmpty());
    EXPECT_EQ(manager.PlayMusic("music\\a.it", kPackage, true, false), kOk) << "so it can start again";
    EXPECT_TRUE(Playing()->playing);

    // The call with a null name fails but still ends the current piece: a.it then starts with kOk,
    // not with the 1 given for a piece that plays already.
    EXPECT_EQ(manager.PlayMusic(nullptr, kPackage, true, false), kInvalidArgument);
    EXPECT_EQ(manager.PlayMusic("music\\a.it", kPackage, true, false), kOk);

    // The same for music opened from a file path.
    ASSERT_EQ(manager.PlayMusic("/music/x.it", nullptr, true, false), kOk);
    ASSERT_NE(manager.directMusic, nullptr);
    // Music from a path does not go through TestLoader, so the failure has to come from the
    // library and not from the missing set.
    fake.failLoads = true;
    EXPECT_EQ(manager.PlayMusic("/music/y.it", nullptr, true, false), kFail);
    EXPECT_EQ(manager.directMusic, nullptr);
    fake.failLoads = false;
    EXPECT_EQ(manager.PlayMusic("/music/x.it", nullptr, true, false), kOk);
    EXPECT_NE(manager.directMusic, nullptr);
}

TEST_F(SoundManagerTest, StopMusicLetsThePieceStartAgain) {
    Start();
    EXPECT_EQ(manager.StopMusic(nullptr), kInvalidArgument);
    manager.PlayMusic("music\\a.it", kPackage, true, false);
    EXPECT_FALSE(manager.IsMusicStopped());
    EXPECT_EQ(manager.StopMusic("music\\a.it"), kOk);
    // A stopped piece from a package stays in the cache, so Playing still finds it. The name is
    // forgotten all the same, which is why the next PlayMusic gives kOk.
    EXPECT_FALSE(Playing()->playing);
    EXPECT_TRUE(manager.IsMusicStopped());
    EXPECT_EQ(manager.PlayMusic("music\\a.it", kPackage, true, false), kOk);
    EXPECT_TRUE(Playing()->playing);

    manager.PlayMusic("/music/x.it", nullptr, true, false);
    EXPECT_EQ(manager.StopMusic("/music/x.it"), kOk);
    // Music from a path is closed by the stop, unlike a cached piece.
    EXPECT_EQ(manager.directMusic, nullptr);
    EXPECT_TRUE(manager.currentMusic.IsEmpty());
    EXPECT_EQ(manager.PlayMusic("/music/x.it", nullptr, true, false), kOk) << "not taken for the current piece";
    ASSERT_NE(manager.directMusic, nullptr);
    EXPECT_FALSE(manager.IsMusicStopped());
}

TEST_F(SoundManagerTest, IsMusicStoppedAndSetMusicOrderWatchTheCurrentPiece) {
    Start();
    EXPECT_TRUE(manager.IsMusicStopped()) << "no music";
    EXPECT_EQ(manager.SetMusicOrder(0.5f, 0), 1);
    manager.PlayMusic("music\\a.it", kPackage, false, false);
    // Four orders, so position 0.5 leads to order 2. The second argument picks the entry in the
    // music cache, where entry 0 is the sole one.
    Playing()->patternRows = {64, 64, 64, 64};
    EXPECT_EQ(manager.SetMusicOrder(0.5f, 0), kOk);
    EXPECT_EQ(Playing()->order, 2);
    EXPECT_EQ(manager.SetMusicOrder(0.5f, 1), 1) << "no such entry";
    Playing()->playing = false;  // the song reached its end
    EXPECT_TRUE(manager.IsMusicStopped());
}

TEST_F(SoundManagerTest, PlayTrackWrapsAndStopTrackEndsThePlaylist) {
    Start();
    EXPECT_EQ(manager.PlayTrack(0), kFail) << "empty playlist";
    // The playlist counts as active even though there was no track to play.
    EXPECT_EQ(manager.playlistActive, 1u);
    AddThreeTracks(true);
    int count = 0, index = -1;
    EXPECT_EQ(manager.GetTrackCount(&count), kOk);
    EXPECT_EQ(count, 3);

    // An index outside the list leads to the first track, for negative ones as well: -1 gives 0,
    // not the last track. As track 0 is playing by then, it is not restarted and the result is 1.
    struct Case {
        int asked;
        int played;
        Result result;
    } cases[] = {{1, 1, kOk}, {3, 0, kOk}, {-1, 0, 1 /* that track plays already */}, {2, 2, kOk}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(manager.PlayTrack(c.asked), c.result);
        manager.GetTrackIndex(&index);
        EXPECT_EQ(index, c.played);
        EXPECT_EQ(manager.currentMusic, manager.trackFiles[c.played]);
    }
    EXPECT_TRUE(Playing()->looping) << "held tracks loop";
    EXPECT_EQ(CurrentTrackName(), "music\\three.it");
    EXPECT_EQ(manager.NextTrack(), kOk);
    EXPECT_EQ(CurrentTrackName(), "music\\one.oxm") << "after the last comes the first";

    EXPECT_EQ(manager.StopTrack(), kOk);
    EXPECT_EQ(manager.playlistActive, 0u);
    // StopTrack stops the piece without releasing it, so Playing still has a module to look at.
    EXPECT_FALSE(Playing()->playing);

    EXPECT_EQ(manager.GetTrackIndex(nullptr), kNullPointer);
    EXPECT_EQ(manager.GetTrackCount(nullptr), kNullPointer);
    EXPECT_EQ(manager.GetTrackName(nullptr), kNullPointer);
}

TEST_F(SoundManagerTest, UpdateHoldsAnEndedHeldTrackUntilForced) {
    Start();
    AddThreeTracks(true);
    // Update gives kOk when it moves on to another track and 1 when it leaves things as they are.
    EXPECT_EQ(manager.Update(false), 1) << "the playlist is not active";
    manager.PlayTrack(0);
    EXPECT_EQ(manager.Update(false), 1) << "still playing";

    Playing()->playing = false;  // the track ended
    manager.PauseAll();
    // A pause comes before everything else in Update. Even a forced call neither changes the track
    // nor notes that it has ended.
    EXPECT_EQ(manager.Update(true), 1) << "paused";
    EXPECT_EQ(manager.trackFinished, 0);
    manager.ResumeAll();

    // For a held track the end is merely noted in trackFinished. The forced call below moves from
    // track 0 to track 1 and clears the note.
    EXPECT_EQ(manager.Update(false), 1);
    EXPECT_EQ(manager.trackFinished, 1);
    EXPECT_EQ(CurrentTrackName(), "music\\one.oxm");
    EXPECT_EQ(manager.Update(true), kOk);
    EXPECT_EQ(manager.trackFinished, 0);
    EXPECT_EQ(CurrentTrackName(), "music\\two.oxm");
    EXPECT_TRUE(Playing()->playing);
}

TEST_F(SoundManagerTest, WithoutHoldUpdateMovesOnAndWraps) {
    Start();
    AddThreeTracks(false);
    manager.PlayTrack(2);
    // Tracks that are not held play once, so they can reach an end that Update notices.
    EXPECT_FALSE(Playing()->looping);
    Playing()->playing = false;
    // Track 2 is the last of three, so the next one is track 0.
    EXPECT_EQ(manager.Update(false), kOk);
    EXPECT_EQ(CurrentTrackName(), "music\\one.oxm");

    // A streamed track ends when its time goes backwards.
    manager.AddTrack("/music/four.ogg", nullptr, false);
    // The track added with a null package has index 3 and plays from its path, so it is found in
    // directMusic.
    manager.PlayTrack(3);
    ASSERT_NE(manager.directMusic, nullptr);
    FakeSoundLibrary::Stream* stream = fake.StreamOf(manager.directMusic->stream);
    stream->timeMs = 4000;
    // This call must come between the two times: it stores 4000, and the next Update takes the
    // fall to 0 as the end of the stream.
    EXPECT_EQ(manager.Update(false), 1);
    EXPECT_FLOAT_EQ(soundPositionMs, 4000.0f) << "the music information is refreshed";
    stream->timeMs = 0;
    EXPECT_EQ(manager.Update(false), kOk);
    EXPECT_EQ(CurrentTrackName(), "music\\one.oxm");
    EXPECT_EQ(manager.directMusic, nullptr);
}

}  // namespace
