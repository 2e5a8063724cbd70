#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/result.h"
#include "engine/core/string.h"
#include "engine/resources/resource_loader.h"
#include "engine/sound/sound.h"
#include "engine/sound/sound_cache.h"
#include "engine/sound/sound_loader.h"

// The one place through which the game plays sound: the sound system's running state, a cache
// of effects and a cache of music (which holds at most the current piece), the two volumes, and a
// playlist that moves on by itself when a track ends.
//
// While the sound system is not running nothing is loaded: such a load is refused (kFail) before
// it reaches a cache, so the name is not written off as failed for the rest of the run.
class SoundManager {
public:
    explicit SoundManager(ResourceLoader<Sound>* loader = &soundLoader);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // ---- the system ----
    Result Init(bool hardware, int mixRate, bool keepMixer);
    Result Shutdown();

    // ---- effects (names are full data-package paths, "sounds\..." ) ----
    Result LoadEffect(const String& name, const char* packagePath);
    // Volume 100 means the effect volume; any other value is used as it stands. The cache's
    // result (1 cached before, 0 loaded now) or its failure.
    Result PlayEffect(const String& name, const char* packagePath, bool loop, int pan, int volume);
    Result StopEffect(const String& name);
    Result StopAllEffects();

    // ---- music ----
    // A package path fetches the piece through the music cache (replacing the previous piece);
    // none opens the name as a file path. 1 when the piece is already the current one and restart
    // is not set.
    Result PlayMusic(const char* name, const char* packagePath, bool loop, bool restart);
    Result StopMusic(const char* name);
    Result SetMusicOrder(float position, int index);
    Result PauseAll();
    Result ResumeAll();
    Result SetEffectVolume(int percent);
    Result SetMusicVolume(int percent);
    bool IsMusicStopped();

    // ---- playlist ----
    Result AddTrack(const char* file, const char* packagePath, bool hold);
    Result PlayTrack(int index);
    Result StopTrack();
    Result NextTrack();
    // Once per frame (force false), and with force when a game is set up, so that a held track
    // that has ended gives way to the next. 0 exactly when it started the next track.
    Result Update(bool force);
    Result GetTrackIndex(int* out);
    Result GetTrackCount(int* out);
    Result GetTrackName(const char** out);

    SoundCache effects;
    SoundCache music;
    Array<String> trackFiles;
    Array<String> trackPackages;  // empty: the track is a file path
    uint32_t playlistActive = 0;
    int32_t currentTrack = 0;
    uint8_t initialised = 0;
    int32_t effectVolume = 100;
    int32_t musicVolume = 100;
    String currentMusic;
    uint32_t paused = 0;
    Sound* directMusic = nullptr;
    uint8_t trackFinished = 0;
    uint8_t holdTrack = 0;

private:
    // Unloads and deletes directMusic. The piece is gone, so its name no longer stands for a
    // playing piece either.
    void DropDirectMusic();
};

// The game's sound manager.
extern SoundManager soundManager;
