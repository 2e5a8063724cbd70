#pragma once

#include "engine/core/result.h"
#include "engine/core/string.h"

// Knows how to turn a file of the data package into an object of type T and how to free one.
// One loader of each kind lives for the whole run: the image loader behind imageCache, the text
// loader for callers that want a file as text, and the sound loader that the sound manager puts
// into its two caches (it comes with Sound, in engine/sound: it derives from
// ResourceLoader<Sound>, and the caches are ResourceCache<Sound> objects constructed without a
// loader and given it with SetLoader).
template <typename T>
class ResourceLoader {
public:
    // On success (0 or positive) *out is a new object that Free will take back.
    virtual Result Load(const String& name, T** out, const char* packagePath) = 0;
    // Frees an object that Load made; a null object is ignored. Always 0.
    virtual Result Free(const String& name, T* object) = 0;

protected:
    // Loaders are never deleted through this interface.
    ~ResourceLoader() = default;
};
