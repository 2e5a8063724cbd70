/*
 * Adds a walkable load order to a cache that is looked up by name: Get appends each newly loaded
 * name to names_, Release takes it out again, and GetAt turns an index back into a sound through
 * that name.
 */
#include "engine/sound/sound_cache.h"

SoundCache::SoundCache(ResourceLoader<Sound>* loader, int growBy) : cache_(loader, growBy) { names_.SetGrowBy(growBy); }

Result SoundCache::Get(const String& name, Sound** out, const char* packagePath) {
    const Result result = cache_.Get(name, out, packagePath);
    // Only kOk, a fresh load, appends; a sound that was cached before answers 1 and already has
    // its entry.
    if (result == kOk && !names_.Add(name)) {
        // Without its name the sound could not be walked: give it back rather than lose track.
        cache_.Release(name, nullptr);
        if (out != nullptr) *out = nullptr;
        return kOutOfMemory;
    }
    return result;
}

Sound* SoundCache::GetAt(int index) {
    const String* name = names_.At(index);
    return name != nullptr ? cache_.Find(*name) : nullptr;
}

Result SoundCache::Release(const String& name, Sound* sound) {
    int index = -1;
    if (sound != nullptr) {
        // The index is found before the release, as afterwards the cache could no longer lead from
        // a name to this sound.
        for (int i = 0; i < names_.Count() && index < 0; ++i) {
            if (cache_.Find(names_[i]) == sound) index = i;
        }
    } else {
        index = names_.IndexOf(name);
    }
    const Result result = cache_.Release(name, sound);
    if (result == kOk && index >= 0) names_.RemoveAt(index);
    return result;
}

Result SoundCache::ReleaseAll() {
    names_.Free();
    return cache_.ReleaseAll();
}

void SoundCache::ResetForTesting() {
    names_.Free();
    cache_.ResetForTesting();
}
