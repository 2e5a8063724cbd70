// The sound front end: the per-name replay throttle, the gates of the options, the menu click,
// the sound settings applied to the sound system, and the preloading slice, all on a manual clock.
#include "app/sound_front_end.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/app/front_end_fixture.h"
#include "tests/support/scratch_folder.h"

namespace {

using front_end_test::FrontEndTest;
using SoundFrontEndTest = FrontEndTest;

TEST_F(SoundFrontEndTest, AnEffectIsNotStartedAgainWithin60Milliseconds) {
    app.PlaySound("ball_pad.wav", false, 0, false, 100);
    clock.Advance(30);
    app.PlaySound("ball_pad.wav", false, 0, false, 100);
    EXPECT_EQ(PlayCount("sounds\\ball_pad.wav"), 1);

    // Had the refused request at 30 ms restarted the timer, only 40 ms would have passed and this
    // one would be refused as well.
    clock.Advance(40);  // 70 ms after the first start
    app.PlaySound("ball_pad.wav", false, 0, false, 100);
    EXPECT_EQ(PlayCount("sounds\\ball_pad.wav"), 2);

    // The refused request did not restart the timer, the allowed one did.
    clock.Advance(59);
    app.PlaySound("ball_pad.wav", false, 0, false, 100);
    EXPECT_EQ(PlayCount("sounds\\ball_pad.wav"), 2);
    // 61 ms after the start at 70 ms. The request refused 2 ms ago does not count, otherwise a
    // sound asked for in every frame would be heard once and then stay silent.
    clock.Advance(2);
    app.PlaySound("ball_pad.wav", false, 0, false, 100);
    EXPECT_EQ(PlayCount("sounds\\ball_pad.wav"), 3);
}

// The clock stands still, so the second "ball_pad.wav" is refused while "ball_wall.wav" passes: a
// start blocks its own name only.
TEST_F(SoundFrontEndTest, TheThrottleIsPerName) {
    app.PlaySound("ball_pad.wav", false, 0, false, 100);
    app.PlaySound("ball_wall.wav", false, 0, false, 100);
    app.PlaySound("ball_pad.wav", false, 0, false, 100);
    EXPECT_EQ(Played(), (std::vector<std::string>{"sounds\\ball_pad.wav", "sounds\\ball_wall.wav"}));
    // Names and timers are two lists that must grow together. The repeated request finds its name
    // and adds nothing, which leaves two entries in both for three calls.
    EXPECT_EQ(app.soundThrottleNames.Count(), 2);
    EXPECT_EQ(app.soundThrottleTimers.Count(), 2);
}

// The clock is not moved in this test. That the last "menu.wav" is still heard shows that requests
// stopped by an option leave no throttle entry behind.
TEST_F(SoundFrontEndTest, OptionsGateEveryEffect) {
    gameState.effectsVolume = 0;
    app.PlaySound("menu.wav", false, 0, false, 100);
    app.PlaySound("menu.wav", true, 0, false, 100);
    EXPECT_TRUE(sounds.loads.empty()) << "nothing is played or even loaded";
    // With effects off the preloading reports that there was nothing to do and keeps its position,
    // so it can begin at the first sound once the volume is raised.
    EXPECT_FALSE(app.PreloadSounds(true));
    EXPECT_EQ(preloadProgress.nextSound, 0);

    gameState.effectsVolume = 100;
    app.soundOn = 0;
    app.PlaySound("menu.wav", false, 0, false, 100);
    EXPECT_TRUE(sounds.loads.empty());

    app.soundOn = 1;
    gameState.musicVolume = 0;
    app.PlaySound("menu.wav", false, 0, false, 100);
    EXPECT_EQ(PlayCount("sounds\\menu.wav"), 1) << "music off leaves the effects";

    // A null name is ignored: the count of played sounds stays at one.
    app.PlaySound(nullptr, false, 0, false, 100);
    EXPECT_EQ(Played().size(), 1u);
}

TEST_F(SoundFrontEndTest, PreloadingLoadsWithoutPlayingOrThrottling) {
    // The second argument asks for loading only. Such a request must leave the throttle alone, or
    // the first real start of the sound shortly after it would be swallowed.
    app.PlaySound("menu.wav", true, 0, false, 100);
    EXPECT_EQ(sounds.loads, std::vector<std::string>{"sounds\\menu.wav"});
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(app.soundThrottleNames.Count(), 0);
}

// Only running out of memory is fatal. It sets the message and the pending quit and returns to the
// caller, so the program can leave through its normal way out.
TEST_F(SoundFrontEndTest, RunningOutOfMemoryEndsTheProgramInOrder) {
    sounds.failWith = kOutOfMemory;
    app.PlaySound("blowup.wav", false, 0, false, 100);
    EXPECT_EQ(app.quitPending, 1);
    EXPECT_STREQ(app.fatalError.c_str(), "Out of memory.\r\nError code 0x04934.");

    // Both fields are cleared so that the second half sees only what the missing file causes.
    app.quitPending = 0;
    app.fatalError = "";
    sounds.failWith = kNotInPackage;
    app.PlaySound("gone.wav", false, 0, false, 100);
    EXPECT_EQ(app.quitPending, 0) << "a missing effect is only logged";
    EXPECT_TRUE(app.fatalError.IsEmpty());
}

// A missing effect is worth a line in the log; a game without a sound device is told once when
// the sound system fails to start, and its effects are then skipped without a line each (which
// would read like files missing from the package).
TEST_F(SoundFrontEndTest, TheLogNamesAMissingEffectButNotEveryEffectOfASilentGame) {
    ScratchFolder folder;
    const std::string log = folder.File("log.txt");
    logFile.SetPath(log.c_str());
    sounds.missing.insert("sounds\\gone.wav");
    app.PlaySound("gone.wav", false, 0, false, 100);
    EXPECT_NE(ScratchFolder::Read(log).find("Failed to load sound gone.wav\n"), std::string::npos);

    // Removes the log of the first half, which holds the very line that must be absent from now
    // on.
    std::remove(log.c_str());
    // The system has to be shut down before the settings are applied, because a running one is not
    // started again and the missing device would go unnoticed.
    soundManager.Shutdown();
    fake.noDevice = true;
    app.ApplySoundSettings();
    ASSERT_EQ(soundManager.initialised, 0);
    sounds.loads.clear();
    app.PlaySound("arc_weld.wav", false, 0, true, 100);
    app.PlaySound("gone.wav", false, 0, false, 100);
    app.PlayMenuSound(0);
    // Without a device the preloading still reports success, although nothing was asked of the
    // package.
    EXPECT_TRUE(app.PreloadSounds(false));
    const std::string silent = ScratchFolder::Read(log);
    // The log is detached before the scratch folder goes away, and after its text has been read
    // for the checks below.
    logFile.SetPath(nullptr);
    EXPECT_EQ(silent.find("Failed to load sound"), std::string::npos) << silent;
    EXPECT_NE(silent.find("Sound init failed."), std::string::npos) << "the one line of the failed start stays";
    EXPECT_TRUE(sounds.loads.empty());
}

TEST_F(SoundFrontEndTest, TheMenuClickIsSilentOnceAQuitIsPending) {
    app.PlayMenuSound(1);
    app.PlayMenuSound(0);
    app.PlayMenuSound(2);
    EXPECT_EQ(Played(), (std::vector<std::string>{"sounds\\menu3.wav", "sounds\\menu.wav"}));
    // Moves past the 60 ms throttle, so the silence that follows can only come from the pending
    // quit.
    clock.Advance(100);
    app.quitPending = 1;
    app.PlayMenuSound(0);
    EXPECT_EQ(Played().size(), 2u);
}

TEST_F(SoundFrontEndTest, SampleRatesByOption) {
    const int32_t expected[] = {8000, 11025, 16000, 22050, 32000, 44100};
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(SampleRateForIndex(i), expected[i]);
    // An index outside 0 to 5 gives 16000, the same rate as index 2, instead of reading beyond the
    // table.
    EXPECT_EQ(SampleRateForIndex(6), 16000);
    EXPECT_EQ(SampleRateForIndex(-1), 16000);
}

// The sound system runs as long as one of the two volumes is above zero. The sample rate is read
// when it starts, so a rate chosen while it is off takes effect with the next start: index 5 gives
// 44100.
TEST_F(SoundFrontEndTest, BothVolumesOffShutTheSoundDownAndOneBackOnStartsItAtTheCurrentRate) {
    gameState.effectsVolume = 0;
    gameState.musicVolume = 0;
    app.ApplySoundSettings();
    EXPECT_EQ(soundManager.initialised, 0);
    EXPECT_EQ(fake.CountCalls("Close"), 1);

    gameState.sampleRateIndex = 5;
    gameState.effectsVolume = 40;
    fake.ClearCalls();
    app.ApplySoundSettings();
    EXPECT_EQ(soundManager.initialised, 1);
    EXPECT_EQ(fake.outputRate, 44100);
    EXPECT_EQ(soundManager.effectVolume, 40);
    EXPECT_EQ(soundManager.musicVolume, 0);

    // A running system is not restarted for a new rate.
    gameState.sampleRateIndex = 0;
    // Clears the recorded calls so that the count below covers this one call of ApplySoundSettings
    // and not the start before it.
    fake.ClearCalls();
    app.ApplySoundSettings();
    EXPECT_EQ(fake.CountCalls("Init"), 0);
}

TEST_F(SoundFrontEndTest, TheTitleThemeFollowsTheMusicVolumeOutsidePlay) {
    app.mode = AppMode::TitleMenu;
    app.ApplySoundSettings();
    EXPECT_STREQ(soundManager.currentMusic.c_str(), "music\\Zararu VO Vizez.it");
    EXPECT_EQ(fake.CountCalls("MusicPlaySong"), 1);

    gameState.musicVolume = 0;
    app.ApplySoundSettings();
    EXPECT_TRUE(soundManager.currentMusic.IsEmpty()) << "the theme stops";

    gameState.musicVolume = 80;
    // Without this the start of the theme from the beginning of the test would be counted as well,
    // giving 2 instead of 1.
    fake.ClearCalls();
    app.ApplySoundSettings();
    EXPECT_EQ(fake.CountCalls("MusicPlaySong"), 1) << "and starts from its beginning";
    EXPECT_EQ(soundManager.musicVolume, 80);
}

TEST_F(SoundFrontEndTest, InPlayTheMusicVolumeDrivesThePlaylist) {
    soundManager.AddTrack("music\\one.oxm", "demo.zip", true);
    soundManager.AddTrack("music\\two.oxm", "demo.zip", true);
    // Tracks count from 0, so this is "two.oxm". Coming back to it rather than to the first track
    // is what shows that the position survived the silence.
    soundManager.PlayTrack(1);
    app.mode = AppMode::PauseMenu;
    gameState.musicVolume = 0;
    app.ApplySoundSettings();
    EXPECT_EQ(soundManager.playlistActive, 0u);

    gameState.musicVolume = 50;
    app.ApplySoundSettings();
    // The track number is kept in app.musicTrack while the playlist is off, and raising the volume
    // starts that track again.
    EXPECT_EQ(app.musicTrack, 1);
    EXPECT_EQ(soundManager.playlistActive, 1u);
    EXPECT_STREQ(soundManager.currentMusic.c_str(), "music\\two.oxm");
}

TEST_F(SoundFrontEndTest, ApplyingTheSettingsStopsTheTitleArc) {
    app.PlaySound("arc_weld.wav", false, 0, true, 10);
    fake.ClearCalls();
    app.ApplySoundSettings();
    // A lower bound, as applying the settings may make further stop calls that do not matter here.
    EXPECT_GE(fake.CountCalls("StopSound"), 1);
}

// The switch and the volume are separate gates and both must be open. The first three calls are
// refused before anything is loaded, so the single load at the end belongs to the last call.
TEST_F(SoundFrontEndTest, MusicNeedsTheMusicSwitchAndAVolume) {
    app.musicOn = 0;
    app.PlayMusic("Duravuv.oxm", true);
    gameState.musicVolume = 0;
    app.musicOn = 1;
    app.PlayMusic("Duravuv.oxm", true);
    app.PlayMusic(nullptr, true);
    EXPECT_TRUE(sounds.loads.empty());
    gameState.musicVolume = 10;
    app.PlayMusic("Duravuv.oxm", true);
    EXPECT_EQ(sounds.loads, std::vector<std::string>{"music\\Duravuv.oxm"});
}

// ---- preloading ------------------------------------------------------------------------------------

TEST_F(SoundFrontEndTest, TheSoundListIsLoadedOneByOneAndThenNoMore) {
    // With true a call loads one sound and returns true; once the list is used up, the next call
    // returns false, which is the caller's sign to stop.
    for (int32_t i = 0; i < kPreloadSoundCount; ++i) ASSERT_TRUE(app.PreloadSounds(true)) << i;
    EXPECT_FALSE(app.PreloadSounds(true));
    ASSERT_EQ(sounds.loads.size(), 65u);
    EXPECT_EQ(sounds.loads.front(), "sounds\\zumbo explode.wav");
    EXPECT_EQ(sounds.loads[46], "sounds\\squarepickup1.wav");
    EXPECT_EQ(sounds.loads.back(), "sounds\\brick popup\\footpad1.wav");
    EXPECT_TRUE(Played().empty());

    sounds.loads.clear();
    // With false the whole list is gone through again, even though the step-by-step position is
    // already at the end. Sounds loaded before are found in the cache, so the package is not asked
    // again.
    EXPECT_TRUE(app.PreloadSounds(false)) << "all at once still loads the whole list";
    EXPECT_TRUE(sounds.loads.empty()) << "from the cache";
}

TEST_F(SoundFrontEndTest, APreloadSliceStopsAfter50Milliseconds) {
    // The fake loader moves the manual clock by 12 ms per image. Without the clock, time would
    // stand still during the step and its limit would not be reached.
    images.clock = &clock;
    images.msPerLoad = 12;
    app.PreloadStep();
    // 0, 12, 24, 36 and 48 ms are below the limit: five frames, then no time is left for sounds.
    EXPECT_EQ(images.loads,
              (std::vector<std::string>{"objects\\saucer0000.bmp", "objects\\saucer0001.bmp", "objects\\saucer0002.bmp",
                                        "objects\\saucer0003.bmp", "objects\\saucer0004.bmp"}));
    EXPECT_TRUE(sounds.loads.empty());

    images.loads.clear();
    app.PreloadStep();
    EXPECT_EQ(images.loads.front(), "objects\\saucer0005.bmp") << "the next slice goes on where this one stopped";
}

// One missing frame ends its set, so the step does not ask for the remaining saucer frames. The
// failed load costs time too: loads begin at 0, 20 and 40 ms, and at 60 ms the step is over.
TEST_F(SoundFrontEndTest, AMissingFrameSkipsTheRestOfItsSet) {
    images.missingPrefix = "objects\\saucer00";
    images.clock = &clock;
    images.msPerLoad = 20;
    app.PreloadStep();
    EXPECT_EQ(images.loads,
              (std::vector<std::string>{"objects\\saucer0000.bmp", "powerups\\ppu0000.bmp", "powerups\\ppu0001.bmp"}));
    EXPECT_EQ(preloadProgress.imageSet, 1);
    // The position names the frame to load next: frames 0 and 1 of set 1 are done.
    EXPECT_EQ(preloadProgress.imageFrame, 2);
}

TEST_F(SoundFrontEndTest, AfterTheImagesTheSliceLoadsSounds) {
    images.clock = &clock;
    images.msPerLoad = 1;
    // Starts two frames before the end of the last image set, so that a single slice crosses from
    // images to sounds. The time limit covers both kinds together and does not start anew for the
    // sounds.
    preloadProgress.imageSet = 19;
    preloadProgress.imageFrame = 3;  // "effects\abrspark" has 5 frames
    sounds.clock = &clock;
    sounds.msPerLoad = 20;
    app.PreloadStep();
    EXPECT_EQ(images.loads, (std::vector<std::string>{"effects\\abrspark03.bmp", "effects\\abrspark04.bmp"}));
    // 2 ms, 22 ms and 42 ms are below the limit.
    EXPECT_EQ(sounds.loads,
              (std::vector<std::string>{"sounds\\zumbo explode.wav", "sounds\\zumbo tehe.wav", "sounds\\zumbo.wav"}));
    EXPECT_EQ(preloadProgress.imageSet, 20);

    // Once everything is in, a slice does nothing.
    preloadProgress.nextSound = kPreloadSoundCount;
    images.loads.clear();
    sounds.loads.clear();
    app.PreloadStep();
    EXPECT_TRUE(images.loads.empty());
    EXPECT_TRUE(sounds.loads.empty());
}

}  // namespace
