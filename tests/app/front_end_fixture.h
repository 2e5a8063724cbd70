#pragma once

// A fixture for the application object's front-end services: the sound library, registry, clock
// and window system are fakes; the sound manager runs over a loader that makes sounds without
// files, and the image cache over one that makes small pictures. Both loaders can make the clock
// move per load, so that time-sliced work can be watched. Every test starts from a quiet App in
// the title menu's state fields, with the menus' eleven pages.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/sound_front_end.h"
#include "engine/resources/image_cache.h"
#include "engine/resources/image_loader.h"
#include "engine/sound/sound_manager.h"
#include "engine/system/fake_clock.h"
#include "engine/system/fake_sound_library.h"
#include "engine/system/fake_window.h"
#include "engine/system/memory_registry.h"
#include "engine/system/service.h"
#include "engine/ui/key_bindings.h"
#include "engine/ui/popup_queue.h"
#include "game/play/game_state.h"
#include "game/play/virtual_screen.h"

namespace front_end_test {

// Sounds without files: names ending in ".wav" become samples, the rest modules. Remembers which
// library handle belongs to which name.
class FakeSoundLoader final : public ResourceLoader<Sound> {
public:
    std::vector<std::string> loads;
    std::set<std::string> missing;
    std::map<std::string, std::string> nameOfHandle;  // "s1" -> "sounds\menu.wav"
    Result failWith = kOk;                             // every load fails with this when set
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

class FrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        imageCache.ResetForTesting();
        imageCache.SetLoader(&images);
        soundManager.effects.ResetForTesting();
        soundManager.music.ResetForTesting();
        soundManager.effects.SetLoader(&sounds);
        soundManager.music.SetLoader(&sounds);
        ASSERT_EQ(soundManager.Init(false, 22050, true), kOk);

        gameState.effectsVolume = 100;
        gameState.musicVolume = 100;
        gameState.sampleRateIndex = 3;
        gameState.stereo = 1;
        gameState.zoomActive = 0;
        gameState.compareFrames = 0;
        gameState.showFrameRate = 0;
        gameState.showMusicInfo = 0;

        app.soundOn = 1;
        app.musicOn = 1;
        app.useHardwareSound = 1;
        app.quitPending = 0;
        app.quitRequested = 0;
        app.suspendRequested = 0;
        app.controlsScreenShown = 0;
        app.redefineIndex = -1;
        app.loadingStep = 0;
        app.musicInfoTime = 0.0f;
        app.musicTrack = 0;
        app.fatalError = "";
        app.mode = AppMode::Startup;
        app.pointer = PointerState{};
        app.soundThrottleNames.Free();
        app.soundThrottleTimers.Free();
        preloadProgress = PreloadProgress{};

        app.menu.Clear();
        for (int page = 0; page < 11; ++page) app.menu.AddPage(String("page"), String("title"));
        app.menu.GoToPage(0);

        app.SetDefaultControls();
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
        app.background = nullptr;
        app.splashImage = nullptr;
        app.buttonPanel.images.Free();
        app.buttonPanel.buttons.Free();
        imageCache.ResetForTesting();
        imageCache.SetLoader(&imageLoader);
        app.mode = AppMode::Startup;
        app.quitPending = 0;
        app.quitRequested = 0;
        app.suspendRequested = 0;
        app.fatalError = "";
        app.menu.Clear();
        app.soundThrottleNames.Free();
        app.soundThrottleTimers.Free();
        preloadProgress = PreloadProgress{};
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

}  // namespace front_end_test
