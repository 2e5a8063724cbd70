#include "engine/sound/sound_loader.h"

#include <new>

#include "engine/files/file_system.h"

namespace {

// The name's last three characters (its length is at least 3).
bool EndsWith(const String& name, const char* suffix) {
    return EqualsIgnoringCase(name.c_str() + (name.Length() - 3), suffix);
}

}  // namespace

bool IsSampleName(const String& name) {
    return name.Length() >= 3 && (EndsWith(name, "wav") || EndsWith(name, "ogg") || EndsWith(name, "mp3"));
}

Result SoundLoader::Load(const String& name, Sound** out, const char* packagePath) {
    if (out == nullptr) return kInvalidArgument;
    *out = nullptr;
    uint8_t* data = nullptr;
    int size = 0;
    const Result loaded = FileSystem::LoadFile(name.c_str(), packagePath, &data, &size);
    if (Failed(loaded)) return loaded;
    Sound* sound = new (std::nothrow) Sound;
    if (sound == nullptr) return kOutOfMemory;
    if (name.Length() < 3) {
        delete sound;
        return kFail;
    }
    // The bytes live in the file system's load buffer until the next load; the library copies
    // them before either load returns.
    const bool ok = IsSampleName(name) ? sound->LoadSample(data, size) : sound->LoadSong(data, size);
    if (!ok) {
        sound->Unload();
        delete sound;
        return kFail;
    }
    *out = sound;
    return kOk;
}

Result SoundLoader::Free(const String&, Sound* sound) {
    if (sound == nullptr) return kOk;
    sound->Unload();
    delete sound;
    return kOk;
}
