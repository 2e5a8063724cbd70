#pragma once

// A fixture for code that runs over the engine's services: the sound library, registry, clock and
// window system are fakes; the sound manager runs over a loader that makes sounds without files,
// and the image cache over one that makes small pictures. Both loaders can make the clock move per
// load, so that time-sliced work can be watched. The popup queues start empty.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/resources/image_cache.h"
#include "engine/resources/image_loader.h"
#include "engine/sound/sound_manager.h"
#include "engine/system/fake/fake_clock.h"
#include "engine/system/fake/fake_sound_library.h"
#include "engine/system/fake/fake_window.h"
#include "engine/system/memory_registry.h"
#include "engine/system/service.h"
#include "engine/ui/popup_queue.h"

namespace engine_services_test {

// Sounds without files: names ending in ".wav" become samples, the rest modules. Remembers which
// library handle belongs to which name.
class FakeSoundLoader final : public ResourceLoader<Sound> {
public:
    std::vector<std::string> loads;
    std::set<std::string> missing;
    std::map<std::string, std::string> nameOfHandle;  // "s1" -> "sounds\menu.wav"
    Result failWith = kOk;                            // every load fails with this when set
    sys::ManualClock* clock = nullptr;
    uint32_t msPerLoad = 0;

    Result Load(const String& name, Sound** out, const char*) override {
        loads.push_back(name.c_str());
        if (clock != nullptr) clock->Advance(msPerLoad);
        if (Failed(failWith)) return failWith;
        if (missing.count(name.c_str())) return kNotInPackage;
        static const uint8_t kBytes[] = {1, 2, 3, 4};
        Sound* sound = new Sound;
        const std::string text = name.c_str();
        const bool sample = text.size() >= 4 && text.compare(text.size() - 4, 4, ".wav") == 0;
        const bool ok = sample ? sound->LoadSample(kBytes, sizeof kBytes) : sound->LoadSong(kBytes, sizeof kBytes);
        if (!ok) {
            delete sound;
            return kFail;
        }
        nameOfHandle[sample ? sys::FakeSoundLibrary::Name(sound->sample) : sys::FakeSoundLibrary::Name(sound->module)] =
            text;
        *out = sound;
        return kOk;
    }
    Result Free(const String&, Sound* sound) override {
        delete sound;
        return kOk;
    }
};

// Pictures of 8 by 8 pixels; names in `missing` fail.
class FakeImageLoader final : public ResourceLoader<Image> {
public:
    std::vector<std::string> loads;
    std::set<std::string> missing;
    std::string missingPrefix;  // every name starting with it fails too
    sys::ManualClock* clock = nullptr;
    uint32_t msPerLoad = 0;

    Result Load(const String& name, Image** out, const char*) override {
        const std::string text = name.c_str();
        loads.push_back(text);
        if (clock != nullptr) clock->Advance(msPerLoad);
        if (missing.count(text) || (!missingPrefix.empty() && text.rfind(missingPrefix, 0) == 0)) return kNotInPackage;
        Image* image = new Image;
        image->Create(8, 8);
        image->Fill(0x1234);
        *out = image;
        return kOk;
    }
    Result Free(const String&, Image* image) override {
        delete image;
        return kOk;
    }
};

class EngineServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        imageCache.ResetForTesting();
        imageCache.SetLoader(&images);
        soundManager.effects.ResetForTesting();
        soundManager.music.ResetForTesting();
        soundManager.effects.SetLoader(&sounds);
        soundManager.music.SetLoader(&sounds);
        ASSERT_EQ(soundManager.Init(false, 22050, true), kOk);

        popups.Clear();
        hintPopups.Clear();
        fake.ClearCalls();
    }

    void TearDown() override {
        soundManager.Shutdown();
        soundManager.trackFiles.Free();
        soundManager.trackPackages.Free();
        soundManager.effects.ResetForTesting();
        soundManager.music.ResetForTesting();
        soundManager.effects.SetLoader(&soundLoader);
        soundManager.music.SetLoader(&soundLoader);
        imageCache.ResetForTesting();
        imageCache.SetLoader(&imageLoader);
        popups.Clear();
        hintPopups.Clear();
    }

    // The effects started on the library since the last ClearCalls, by file name.
    std::vector<std::string> Played() const {
        std::vector<std::string> names;
        for (const std::string& call : fake.calls) {
            if (call.rfind("PlaySound ", 0) != 0) continue;
            const std::string handle = call.substr(call.rfind(' ') + 1);
            auto found = sounds.nameOfHandle.find(handle);
            names.push_back(found != sounds.nameOfHandle.end() ? found->second : handle);
        }
        return names;
    }
    int PlayCount(const std::string& name) const {
        int count = 0;
        for (const std::string& played : Played()) count += played == name ? 1 : 0;
        return count;
    }

    sys::FakeSoundLibrary fake;
    sys::ScopedService<sys::SoundLibrary> useLibrary{fake};
    sys::MemoryRegistry registry;
    sys::ScopedService<sys::Registry> useRegistry{registry};
    sys::ManualClock clock;
    sys::ScopedService<sys::Clock> useClock{clock};
    sys::FakeWindowSystem windows;
    sys::ScopedService<sys::WindowSystem> useWindows{windows};
    FakeSoundLoader sounds;
    FakeImageLoader images;
};

}  // namespace engine_services_test
