/*
 * Plays the game's effects and music and steps through a playlist. Effects come by name from one
 * cache; music comes from a second cache or, without a package path, straight from a file into
 * directMusic. On both routes the Sound is started first and given its volume afterwards. The
 * playlist builds on PlayMusic: Update polls the current piece and asks for the next track once it
 * has ended. Init must succeed before effects or packaged music can load, and Shutdown releases
 * the sounds before it closes the library.
 */
#include "engine/sound/sound_manager.h"

#include <new>

// The sound loader is constructed before the manager, whose caches free their sounds through it.
SoundLoader soundLoader;
SoundManager soundManager;

SoundManager::SoundManager(ResourceLoader<Sound>* loader) : effects(loader, 32), music(loader, 32) {
    trackFiles.SetGrowBy(1);
    trackPackages.SetGrowBy(1);
}

SoundManager::~SoundManager() { Shutdown(); }

// ---- the system ----

Result SoundManager::Init(bool hardware, int mixRate, bool keepMixer) {
    if (!SoundSystem::Init(hardware, mixRate, keepMixer)) return kFail;
    initialised = 1;
    return kOk;
}

Result SoundManager::Shutdown() {
    // The destructor calls this too, so after an explicit Shutdown it ends here and the library is
    // not closed twice.
    if (!initialised) return 1;
    initialised = 0;
    playlistActive = 0;
    currentTrack = 0;
    paused = 0;
    trackFinished = 0;
    // Sounds are freed through the library, so they must go before SoundSystem::Close. The track
    // lists and both volumes are kept for a later Init.
    DropDirectMusic();
    currentMusic = "";
    effects.ReleaseAll();
    music.ReleaseAll();
    SoundSystem::Close();
    return kOk;
}

void SoundManager::DropDirectMusic() {
    if (directMusic == nullptr) return;
    directMusic->Unload();
    delete directMusic;
    directMusic = nullptr;
    currentMusic = "";
}

// ---- effects ----

Result SoundManager::LoadEffect(const String& name, const char* packagePath) {
    if (!initialised) return kFail;
    return effects.Get(name, nullptr, packagePath);
}

Result SoundManager::PlayEffect(const String& name, const char* packagePath, bool loop, int pan, int volume) {
    if (name.IsEmpty()) return kInvalidArgument;
    if (!initialised) return kFail;
    Sound* effect = nullptr;
    const Result result = effects.Get(name, &effect, packagePath);
    if (Failed(result)) return result;
    // Play comes first because volume and pan act on the channel it starts. With effectVolume at
    // 40, a volume of 100 plays at 40 percent and one of 70 at 70.
    effect->Play(loop);
    effect->SetVolume(volume == 100 ? effectVolume : volume);
    effect->SetPan(pan);
    return result;
}

Result SoundManager::StopEffect(const String& name) {
    if (name.IsEmpty()) return kInvalidArgument;
    if (Sound* effect = effects.Find(name)) effect->Stop();
    return kOk;
}

Result SoundManager::StopAllEffects() {
    for (int i = 0; i < effects.GetCount(); ++i) {
        if (Sound* effect = effects.GetAt(i)) effect->Stop();
    }
    return kOk;
}

// ---- music ----

Result SoundManager::PlayMusic(const char* name, const char* packagePath, bool loop, bool restart) {
    if (name != nullptr && currentMusic.Equals(name) && !restart) return 1;
    // From here on the old piece is released on every path, and with it its name: a failure below
    // must not leave the name standing for a piece that no longer plays, or asking for that piece
    // again would answer "already playing" for ever.
    DropDirectMusic();
    Sound* piece = nullptr;
    if (packagePath != nullptr) {
        // Emptying the cache first puts the new piece at index 0, where Update and IsMusicStopped
        // look for it.
        if (music.GetCount() > 0) {
            music.ReleaseAll();
            currentMusic = "";
        }
        if (name == nullptr) return kInvalidArgument;
        if (!initialised) return kFail;
        const Result fetched = music.Get(name, &piece, packagePath);
        if (Failed(fetched)) return fetched;
        piece->Play(loop);
    } else {
        if (name == nullptr) return kInvalidArgument;
        piece = new (std::nothrow) Sound;
        if (piece == nullptr) return kOutOfMemory;
        if (!piece->Load(name)) {
            delete piece;
            return kFail;
        }
        piece->Play(loop);
        directMusic = piece;
    }
    piece->SetVolume(musicVolume);
    currentMusic = name;
    return kOk;
}

Result SoundManager::StopMusic(const char* name) {
    if (name == nullptr) return kInvalidArgument;
    if (Sound* piece = music.Find(name)) {
        piece->Stop();
        // The piece stays cached, but with its name cleared PlayMusic starts it again instead of
        // answering 1.
        currentMusic = "";
    }
    DropDirectMusic();
    return kOk;
}

Result SoundManager::SetMusicOrder(float position, int index) {
    if (directMusic != nullptr) directMusic->SetOrder(position);
    Sound* piece = music.GetAt(index);
    // The 1 says only that the cache has no piece at this index; directMusic may still have been
    // moved.
    if (piece == nullptr) return 1;
    piece->SetOrder(position);
    return kOk;
}

Result SoundManager::PauseAll() {
    for (int i = 0; i < effects.GetCount(); ++i) {
        if (Sound* effect = effects.GetAt(i)) effect->Pause();
    }
    for (int i = 0; i < music.GetCount(); ++i) {
        if (Sound* piece = music.GetAt(i)) piece->Pause();
    }
    if (directMusic != nullptr) directMusic->Pause();
    // Update does nothing while this is set, so the playlist cannot move on during a pause.
    paused = 1;
    return kOk;
}

Result SoundManager::ResumeAll() {
    for (int i = 0; i < effects.GetCount(); ++i) {
        if (Sound* effect = effects.GetAt(i)) effect->Resume();
    }
    for (int i = 0; i < music.GetCount(); ++i) {
        if (Sound* piece = music.GetAt(i)) piece->Resume();
    }
    if (directMusic != nullptr) directMusic->Resume();
    paused = 0;
    return kOk;
}

Result SoundManager::SetEffectVolume(int percent) {
    for (int i = 0; i < effects.GetCount(); ++i) {
        if (Sound* effect = effects.GetAt(i)) effect->SetVolume(percent);
    }
    // Kept for effects started later. The loop above reaches those already playing and replaces a
    // volume that PlayEffect was given for one of them.
    effectVolume = percent;
    return kOk;
}

Result SoundManager::SetMusicVolume(int percent) {
    if (directMusic != nullptr) directMusic->SetVolume(percent);
    for (int i = 0; i < music.GetCount(); ++i) {
        if (Sound* piece = music.GetAt(i)) piece->SetVolume(percent);
    }
    musicVolume = percent;
    return kOk;
}

bool SoundManager::IsMusicStopped() {
    if (directMusic != nullptr && directMusic->IsPlaying()) return false;
    Sound* piece = music.GetAt(0);
    if (piece == nullptr) return true;
    piece->GetProgress();
    return !piece->IsPlaying();
}

// ---- playlist ----

Result SoundManager::AddTrack(const char* file, const char* packagePath, bool hold) {
    trackFiles.Add(file);
    trackPackages.Add(packagePath);
    // One flag serves the whole playlist, so the latest call decides for every track.
    holdTrack = hold ? 1 : 0;
    return kOk;
}

Result SoundManager::PlayTrack(int index) {
    currentTrack = index;
    playlistActive = 1;
    // An index outside the list goes to the first track, which is how NextTrack wraps: with three
    // tracks, 2 + 1 becomes 0.
    if (currentTrack < 0 || currentTrack >= trackFiles.Count()) currentTrack = 0;
    // The two lists run in parallel, one package entry per file; differing counts mean the pairing
    // is lost.
    if (trackFiles.Count() == 0 || trackPackages.Count() != trackFiles.Count()) return kFail;
    const String& package = trackPackages[currentTrack];
    return PlayMusic(trackFiles[currentTrack].c_str(), package.IsEmpty() ? nullptr : package.c_str(), holdTrack != 0,
                     false);
}

Result SoundManager::StopTrack() {
    // Cleared before the range check, so Update stops advancing the playlist even when this call
    // returns kFail.
    playlistActive = 0;
    if (currentTrack < 0 || currentTrack >= trackFiles.Count()) return kFail;
    return StopMusic(trackFiles[currentTrack].c_str());
}

Result SoundManager::NextTrack() {
    trackFinished = 0;
    return PlayTrack(currentTrack + 1);
}

Result SoundManager::Update(bool force) {
    if (paused || !playlistActive) return 1;
    Sound* piece = directMusic != nullptr ? directMusic : music.GetAt(0);
    if (piece == nullptr) return 1;
    // The progress query also refreshes what the music information shows and notices the end of
    // a stream.
    piece->GetProgress();
    if (piece->IsPlaying()) return 1;
    trackFinished = 1;
    // A held track waits here with trackFinished at 1 until a forced Update or NextTrack clears
    // it.
    if (holdTrack && !force) return 1;
    trackFinished = 0;
    return PlayTrack(currentTrack + 1);
}

Result SoundManager::GetTrackIndex(int* out) {
    if (out == nullptr) return kNullPointer;
    *out = currentTrack;
    return kOk;
}

Result SoundManager::GetTrackCount(int* out) {
    if (out == nullptr) return kNullPointer;
    *out = trackFiles.Count();
    return kOk;
}

Result SoundManager::GetTrackName(const char** out) {
    if (out == nullptr) return kNullPointer;
    // The text belongs to trackFiles, so the caller must not free it.
    const String* name = trackFiles.At(currentTrack);
    *out = name != nullptr ? name->c_str() : "";
    return kOk;
}
