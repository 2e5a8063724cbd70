#pragma once

#include "engine/core/result.h"
#include "engine/core/string.h"
#include "engine/resources/resource_loader.h"
#include "engine/sound/sound.h"

// Sounds for the sound manager's caches. Names ending in "wav", "ogg" or "mp3" (any letter case)
// are read as samples, every other name as a tracker module. The file system's failure passes
// through; a name shorter than three characters or bytes the library cannot read give kFail, and
// kOutOfMemory when no Sound can be allocated.
class SoundLoader final : public ResourceLoader<Sound> {
public:
    Result Load(const String& name, Sound** out, const char* packagePath) override;
    Result Free(const String& name, Sound* sound) override;
};

// Whether a sound name is read as a sample (else as a module).
bool IsSampleName(const String& name);

// The program's one sound loader, behind both caches of the sound manager.
extern SoundLoader soundLoader;
