#pragma once

#include "engine/core/array.h"
#include "engine/core/result.h"
#include "engine/core/string.h"
#include "engine/resources/resource_cache.h"
#include "engine/sound/sound.h"

// The sound manager's cache of sounds by file name: a ResourceCache<Sound> that also lets the
// manager walk its sounds in the order they were loaded (to stop, pause or turn down all of them,
// or to pick the one music piece). It keeps the names it holds beside the cache, in the cache's
// own order.
class SoundCache {
public:
    explicit SoundCache(ResourceLoader<Sound>* loader = nullptr, int growBy = ResourceCache<Sound>::kDefaultGrowBy);
    void SetLoader(ResourceLoader<Sound>* loader) { cache_.SetLoader(loader); }

    // As ResourceCache<Sound>::Get.
    Result Get(const String& name, Sound** out, const char* packagePath);
    Sound* Find(const String& name) { return cache_.Find(name); }
    int GetCount() { return cache_.GetCount(); }
    // The index-th sound in load order, or null.
    Sound* GetAt(int index);
    Result Release(const String& name, Sound* sound);
    Result ReleaseAll();
    // Tests: empties the cache and forgets the failed names.
    void ResetForTesting();

private:
    ResourceCache<Sound> cache_;
    Array<String> names_;
};
