// The sound services of the application: effects by file name with a per-name replay throttle,
// music by file name, the menu click, the sound options applied to the sound system, and the
// preloading of images and sounds spread over the title menu's frames.
#include "app/sound_front_end.h"

#include <cstdio>

#include "app/app.h"
#include "engine/core/log.h"
#include "engine/sound/sound_manager.h"
#include "engine/system/sound_library.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"

// Each entry point first checks the player's options, then passes a folder-prefixed path and the
// data package's path to the sound manager. PlaySound is the common route for effects: menu clicks
// and preloads go through it too, and only real plays are throttled by AllowSoundNow. PreloadStep
// is meant to be called repeatedly; it resumes from preloadProgress, finishing the images before
// it turns to the sounds. ApplySoundSettings brings the sound manager in line with the options, so
// it has to run again after they change.
PreloadProgress preloadProgress;

namespace {

// The frame number is appended to the prefix as two digits, so zeros already in the prefix stay:
// "powerups\\ppu00" with frame 7 gives "powerups\\ppu0007.bmp".
struct ImageSet {
    const char* prefix;
    int32_t frames;
};

constexpr ImageSet kPreloadImages[kPreloadImageSetCount] = {
    {"objects\\saucer00", 16},     {"powerups\\ppu00", 30},    {"powerups\\ppd00", 30},   {"powerups\\pbup00", 30},
    {"powerups\\pbdown00", 30},    {"powerups\\pred00", 30},   {"powerups\\pblue00", 30}, {"powerups\\ppbigger00", 30},
    {"powerups\\ppsmaller00", 30}, {"powerups\\pmball00", 30}, {"powerups\\prb00", 30},   {"powerups\\pauto00", 30},
    {"powerups\\pgonc00", 30},     {"powerups\\pgonb00", 30},  {"powerups\\pgona00", 30}, {"balls\\ball00", 30},
    {"effects\\elec", 6},          {"effects\\aspark5", 7},    {"effects\\aspark", 7},    {"effects\\abrspark", 5},
};

// Names are relative to "sounds\\", which PlaySound adds. The order is the loading order, and
// preloadProgress.nextSound is an index into it.
constexpr const char* kPreloadSounds[] = {
    "zumbo explode.wav",
    "zumbo tehe.wav",
    "zumbo.wav",
    "arc_weld.wav",
    "ball_block.wav",
    "ball_crack.wav",
    "ball_electro.wav",
    "ball_glass.wav",
    "ball_glow.wav",
    "ball_light.wav",
    "ball_liquid.wav",
    "ball_metal.wav",
    "ball_metal2.wav",
    "ball_pad.wav",
    "ball_wall.wav",
    "ball_wall2.wav",
    "ball_wall_electro2_3_06.wav",
    "ball_wall_electro_3_05.wav",
    "bellpickup3.wav",
    "blowup.wav",
    "brick blaster.wav",
    "digitald.wav",
    "electricity.wav",
    "flyingsaucersample.wav",
    "gameover.wav",
    "leveldone.wav",
    "levelon.wav",
    "liquidflow.wav",
    "loseball.wav",
    "majoropening.wav",
    "menu.wav",
    "menu2.wav",
    "menu3.wav",
    "merging.wav",
    "metalstep1.wav",
    "metalstep1b.wav",
    "pacdot5.wav",
    "panel3.wav",
    "power1.wav",
    "power2.wav",
    "powerup1.wav",
    "powerup2.wav",
    "powerup3.wav",
    "rubberwall.wav",
    "slapthunder1.wav",
    "slapthunder2.wav",
    "squarepickup1.wav",
    "squarepickup2.wav",
    "squarepickup3.wav",
    "squarepickup4.wav",
    "squarepickup5.wav",
    "squarepickup6.wav",
    "squarepickup7.wav",
    "squarepickup8.wav",
    "switch1.wav",
    "vap.wav",
    "whitelaser3.wav",
    "xp_off_broken_m.wav",
    "xurincoming.wav",
    "ziren.wav",
    "brick popup\\mousetick1.wav",
    "brick popup\\mousetick2.wav",
    "brick popup\\tingsine.wav",
    "brick popup\\click1.wav",
    "brick popup\\footpad1.wav",
};
// The array takes its length from the list while the header publishes a constant, so adding or
// removing a sound means changing both; PreloadSoundName checks its index against the constant.
static_assert(sizeof kPreloadSounds / sizeof kPreloadSounds[0] == kPreloadSoundCount);

// Each frame of the title menu spends about this much on preloading.
constexpr float kPreloadSliceSeconds = 0.05f;
// An effect is not started again sooner than this after its last start.
constexpr float kReplayIntervalMs = 60.0f;
constexpr int32_t kSoundOutOfMemoryCode = 4934;

String PackagePath() {
    String path;
    GetDataPackagePath(&path);
    return path;
}

// The pause menu counts as play, so options changed there act on the level's music track and not
// on the title theme.
bool InPlay(AppMode mode) { return mode == AppMode::Playing || mode == AppMode::PauseMenu; }

}  // namespace

// The range check comes before the table access, so index 5 gives 44100 while -1 or 6 falls back
// to 16000.
int32_t SampleRateForIndex(int32_t index) {
    static constexpr int32_t kRates[] = {8000, 11025, 16000, 22050, 32000, 44100};
    if (index < 0 || index >= static_cast<int32_t>(sizeof kRates / sizeof kRates[0])) return 16000;
    return kRates[index];
}

const char* PreloadImagePrefix(int32_t set) {
    return set >= 0 && set < kPreloadImageSetCount ? kPreloadImages[set].prefix : nullptr;
}

int32_t PreloadImageFrames(int32_t set) {
    return set >= 0 && set < kPreloadImageSetCount ? kPreloadImages[set].frames : 0;
}

// The null past the end doubles as the end marker that PreloadSounds tests for.
const char* PreloadSoundName(int32_t index) {
    return index >= 0 && index < kPreloadSoundCount ? kPreloadSounds[index] : nullptr;
}

// ---- effects ---------------------------------------------------------------------------------------

bool App::AllowSoundNow(const char* name) {
    // The two lists are parallel: the timer at an index belongs to the name at that index. A name
    // enters on its first play and gets its own timer, so different effects never hold each other
    // back.
    const int index = soundThrottleNames.IndexOf(String(name));
    if (index < 0) {
        // Both lists grow together, or the name is not throttled at all this time.
        if (!soundThrottleNames.Add(String(name))) return true;
        // If the timer cannot be added, the name just added is taken out again; otherwise a later
        // lookup would find an index with no timer behind it.
        if (!soundThrottleTimers.Add(Timer())) soundThrottleNames.RemoveAt(soundThrottleNames.Count() - 1);
        return true;
    }
    Timer& timer = soundThrottleTimers[index];
    // A refused call leaves the timer running, so the interval counts from the last allowed start:
    // with requests at 0, 40 and 80 ms, the one at 40 is dropped and the one at 80 plays.
    if (timer.GetSeconds() * 1000.0f > kReplayIntervalMs) {
        timer.Reset();
        return true;
    }
    return false;
}

void App::PlaySound(const char* name, bool preloadOnly, int pan, bool loop, int volume) {
    if (name == nullptr || !soundOn || gameState.effectsVolume == 0) return;
    // Without a running sound system (no device: the game plays silent, which its start logged
    // once) there is nothing to load or play, and a line per effect would read like missing files.
    if (!soundManager.initialised) return;
    const String path = String("sounds\\") + String(name);
    const String package = PackagePath();
    Result result = kOk;
    // Preloading skips the throttle, so loading an effect does not use up its first real play.
    if (preloadOnly) {
        result = soundManager.LoadEffect(path, package.c_str());
    } else {
        if (!AllowSoundNow(name)) return;
        result = soundManager.PlayEffect(path, package.c_str(), loop, pan, volume);
    }
    // Running out of memory ends the run even during a preload, whereas other preload failures
    // pass without a log line.
    if (result == kOutOfMemory) {
        SetFatalError("Out of memory.\r\nError code 0x%05d.", kSoundOutOfMemoryCode);
        quitPending = 1;
        PrepareToQuit();
    } else if (Failed(result) && !preloadOnly) {
        Log("Failed to load sound %s\n", name);
    }
}

void App::PlayMenuSound(int alt) {
    if (quitPending) return;
    PlaySound(alt == 1 ? "menu3.wav" : "menu.wav", false, 0, false, 100);
}

// ---- music -----------------------------------------------------------------------------------------

void App::PlayMusic(const char* name, bool loop) {
    if (!musicOn || name == nullptr || gameState.musicVolume == 0) return;
    const String path = String("music\\") + String(name);
    // The temporary package path lives until the end of this statement, which covers the call.
    soundManager.PlayMusic(path.c_str(), PackagePath().c_str(), loop, false);
}

void App::ApplySoundSettings() {
    StopSoundByName("arc_weld.wav");
    // Both volumes must be 0 for the shutdown; with only one at 0 the system keeps running for the
    // other.
    if (gameState.effectsVolume == 0 && gameState.musicVolume == 0) {
        soundManager.Shutdown();
        return;
    }

    if (!soundManager.initialised) {
        // A running system is not restarted: a changed rate, hardware or stereo option waits for
        // the sound to be switched off or for the next start.
        const int32_t rate = SampleRateForIndex(gameState.sampleRateIndex);
        if (Failed(soundManager.Init(useHardwareSound == 1, rate, gameState.stereo != 0))) {
            Log("Sound init failed.  UseHardware %d  Freq %d  Stereo %d\n", useHardwareSound, rate, gameState.stereo);
            return;
        }
        sys::SoundLibrary& library = sys::SoundLib();
        Log("FMOD %.2f\nDriver: %s\nFreq: %d Hz Samples: %d Channels: %d\n", static_cast<double>(library.GetVersion()),
            library.GetDriverName(library.GetDriver()), library.GetOutputRate(), library.GetMaxSamples(),
            library.GetMaxChannels());
    }

    // Volumes are set on a system that was already running as well, so a moved volume option takes
    // effect without a restart.
    soundManager.SetEffectVolume(gameState.effectsVolume);
    soundManager.SetMusicVolume(gameState.musicVolume);

    if (gameState.musicVolume > 0) {
        if (InPlay(mode)) {
            // Starts from the remembered track, which stays in force when the manager cannot
            // report a current one.
            int track = musicTrack;
            if (Succeeded(soundManager.GetTrackIndex(&track))) musicTrack = track;
            soundManager.PlayTrack(musicTrack);
        } else {
            PlayMusic(kTitleThemeName, true);
        }
    } else if (InPlay(mode)) {
        soundManager.StopTrack();
    } else {
        // This path has to match what PlayMusic builds from kTitleThemeName, "music\\" plus the
        // name, or the theme would not be found and stopped.
        soundManager.StopMusic(kTitleThemePath);
    }
}

// ---- preloading ------------------------------------------------------------------------------------

bool App::PreloadSounds(bool oneStep) {
    // True means a step was taken and more may follow; false ends the caller's loop. With effects
    // off nextSound does not move, so preloading can pick up there later.
    if (!soundOn || gameState.effectsVolume == 0) return false;
    if (oneStep) {
        const char* name = PreloadSoundName(preloadProgress.nextSound);
        if (name == nullptr) return false;
        // Advanced before the load, so a sound that fails is passed over and not tried again on
        // each call.
        ++preloadProgress.nextSound;
        PlaySound(name, true, 0, false, 100);
        return true;
    }
    for (int32_t i = 0; i < kPreloadSoundCount; ++i) PlaySound(kPreloadSounds[i], true, 0, false, 100);
    return true;
}

void App::PreloadStep() {
    Timer slice;
    PreloadProgress& progress = preloadProgress;
    // Time is checked before each image, not during it, so a slow load can overrun the slice by
    // one image. A null prefix also ends the loop.
    while (progress.imageSet < kPreloadImageSetCount && PreloadImagePrefix(progress.imageSet) != nullptr &&
           slice.GetSeconds() < kPreloadSliceSeconds) {
        char name[64];
        std::snprintf(name, sizeof name, "%s%02d.bmp", PreloadImagePrefix(progress.imageSet), progress.imageFrame);
        Image* image = nullptr;
        if (GetImage(name, &image)) {
            ++progress.imageFrame;
        } else {
            // One missing frame means the rest of its set is missing too.
            progress.imageFrame = PreloadImageFrames(progress.imageSet);
        }
        // Reached by both outcomes: after frame 29 of a 30-frame set loads, the counter is 30; a
        // missing frame sets it to 30 directly. Either way the next set starts at frame 0.
        if (progress.imageFrame >= PreloadImageFrames(progress.imageSet)) {
            ++progress.imageSet;
            progress.imageFrame = 0;
        }
    }
    // The same timer goes on, so sounds get only what the images left of the 0.05 seconds, and
    // none when the images used it all.
    while (slice.GetSeconds() < kPreloadSliceSeconds && PreloadSounds(true)) {
    }
}
