#include "app/settings.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "app/app.h"
#include "app/failure_notice.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/sound/sound_manager.h"
#include "engine/system/clock.h"
#include "engine/system/message_box.h"
#include "engine/ui/language_table.h"
#include "game/base/game_state.h"
#include "game/base/level_package.h"
#include "game/play/save_notices.h"
#include "game/world/text_names.h"

namespace {

// One pass over the record. Reading stops at the first value the file does not hold whole: the
// values after it keep what they had, instead of being read from the wrong bytes.
class SettingsTransfer {
public:
    explicit SettingsTransfer(Archive& archive) : archive_(archive) {}

    template <typename T>
    void Value(T& value) {
        if (stopped_) return;
        if (archive_.TransferValue(value) < 0 && archive_.isLoading) stopped_ = true;
    }
    void Text(String& value) {
        if (stopped_) return;
        if (!archive_.isLoading) {
            archive_.TransferString(value);
            return;
        }
        String read;
        if (archive_.TransferString(read) < 0) {
            stopped_ = true;
            return;
        }
        value = read;
    }

private:
    Archive& archive_;
    bool stopped_ = false;
};

void ClampFlag(uint8_t& value) {
    if (value > 1) value = 1;
}
template <typename T>
void ClampRange(T& value, T low, T high) {
    if (value < low) value = low;
    if (value > high) value = high;
}
// A NaN from a file would pass both comparisons and then disable or break the frame-rate cap.
void ClampRange(float& value, float low, float high) {
    if (std::isnan(value) || value < low) value = low;
    if (value > high) value = high;
}

void ApplyRanges(App& a, GameState& g) {
    ClampFlag(g.windowRestored);
    ClampFlag(g.showFrameRate);
    ClampFlag(g.showLevelStats);
    ClampRange(g.backgroundsEnabled, 0, 1);
    ClampRange(g.messagesEnabled, 0u, 1u);
    ClampFlag(a.soundOn);
    ClampFlag(a.musicOn);
    ClampRange(g.effectsVolume, 0, 100);
    ClampRange(g.musicVolume, 0, 100);
    ClampRange(a.musicTrack, 0, 6);
    ClampRange(g.frameRateCap, 0.0f, 100.0f);
    ClampRange(g.percentSettingA, 0, 100);
    ClampRange(g.percentSettingB, 50, 200);
    ClampRange(g.wheelSetting, 0, 1);
    ClampFlag(g.itemBadges);
    ClampFlag(g.starField);
    ClampFlag(g.spaceGas);
    ClampFlag(g.itemMorph);
    ClampFlag(g.newBallAtPaddle);
    ClampFlag(g.ballCollisions);
    ClampFlag(g.secondButtonFires);
    ClampFlag(g.onlineStatsEnabled);
    ClampFlag(g.shatterEnabled);
    ClampRange(g.displayModeActive, 0, 3);
    ClampFlag(g.playfieldUpdateOnly);
    ClampRange(g.fullFrameInterval, 0, 10);
    ClampFlag(g.compareFrames);
    ClampRange(g.sampleRateIndex, 0, 5);
    ClampFlag(g.stereo);
    ClampFlag(g.ballOutline);
    ClampRange(g.displayMode, 0, 3);
}

}  // namespace

bool IsPlainPlayerName(const char* name) { return name == nullptr || name[0] == '\0' || IsPlainName(name); }

void SetDefaultSettings() {
    GameState& g = gameState;
    g.windowRestored = 1;
    g.showFrameRate = 0;
    g.showLevelStats = 1;
    g.backgroundsEnabled = 1;
    g.messagesEnabled = 1;
    g.effectsVolume = 100;
    g.musicVolume = 70;
    g.showMusicInfo = 0;
    g.frameRateCap = 0.0f;
    g.percentSettingA = 10;
    g.percentSettingB = 130;
    g.wheelSetting = 1;
    g.reservedSetting = 0;
    g.itemBadges = 1;
    g.starField = 1;
    g.spaceGas = 1;
    g.itemMorph = 1;
    g.newBallAtPaddle = 0;
    g.ballCollisions = 0;
    g.savedGameName = "";
    g.secondButtonFires = 0;
    g.onlineStatsEnabled = 0;
    g.shatterEnabled = 1;
    g.playfieldUpdateOnly = 1;
    g.fullFrameInterval = 10;
    g.compareFrames = 1;
    g.sampleRateIndex = 5;
    g.stereo = 0;
    g.ballOutline = 0;
    g.hintsEnabled = 1;
    g.language = 0;
    g.zoomPlayArea = 0;

    g.safetyFloor = 0;
    g.autoPlay = 0;
    g.consoleOpen = 0;
    g.debugOverlay = 0;
    g.levelResultsStored = 0;
    g.levelOutcome = 0;
    g.cheatUsed = 0;
    g.paused = 0;
    g.ballPathFlag = 0;
    g.resumeCountdown = 0.0f;
    g.backgroundStyle = 0;
    g.levelAge = 0.0f;
    for (uint8_t& ammo : g.ammo) ammo = 0;
    g.gameSpeedPercent = 100;
    g.scoreMultiplier = 1;
    g.frameTimeLimit = 0.005f;
    g.chosenLevel = -1;
    g.ballCost = 20;
    g.ballSpeed = 260.0f;
    g.tankRefill = 5;
    g.itemFallSpeed = -110;
    g.saucerSpeed = -100;
    g.metalHitSounds = 1;
    g.keySteerSpeed = 1.0f;
    g.keySteerRampSeconds = 0.15f;
    g.particlesEnabled = 1;
    g.zoomActive = 0;
}

int32_t App::SerializeSettings(Archive& archive, uint32_t /*size*/) {
    const uint32_t startCount = archive.count;
    GameState& g = gameState;

    uint32_t version = kSettingsVersion;
    uint32_t magic = kSettingsMagic;
    archive.TransferValue(version);
    archive.TransferValue(magic);
    if (archive.isLoading && magic != kSettingsMagic) return 0;

    if (version > 0) {
        SettingsTransfer t(archive);
        t.Value(g.windowRestored);
        t.Value(g.showFrameRate);
        t.Value(g.showLevelStats);
        t.Value(g.backgroundsEnabled);
        t.Value(g.messagesEnabled);
        t.Value(soundOn);
        t.Value(musicOn);
        t.Value(g.effectsVolume);
        t.Value(g.musicVolume);
        if (!archive.isLoading) {
            // Save the track being played, not the one remembered when play was last left.
            int track = 0;
            if (Succeeded(soundManager.GetTrackIndex(&track))) musicTrack = track;
        }
        t.Value(musicTrack);
        t.Value(g.showMusicInfo);
        t.Value(g.frameRateCap);
        t.Value(useHardwareSound);
        t.Value(g.percentSettingA);
        t.Value(g.percentSettingB);
        t.Value(g.wheelSetting);
        t.Value(g.reservedSetting);
        t.Value(g.itemBadges);
        t.Value(g.starField);
        t.Value(g.spaceGas);
        t.Value(g.itemMorph);
        t.Value(g.newBallAtPaddle);
        t.Value(g.ballCollisions);
        t.Text(g.savedGameName);
        t.Value(g.secondButtonFires);
        t.Value(g.onlineStatsEnabled);
        t.Value(g.shatterEnabled);
        t.Value(g.displayModeActive);
        t.Value(g.playfieldUpdateOnly);
        t.Value(g.fullFrameInterval);
        t.Value(g.compareFrames);
        t.Value(g.sampleRateIndex);
        t.Value(g.stereo);
        t.Value(g.ballOutline);
        t.Value(g.hintsEnabled);
        t.Value(g.language);
        t.Value(g.zoomPlayArea);
        t.Value(g.displayMode);
        // The rotation chosen in the menu takes effect now, at the start after it was chosen.
        ClampRange(g.displayMode, 0, 3);
        g.displayModeActive = g.displayMode;
        if (g.zoomPlayArea) g.zoomActive = 1;
    }

    ApplyRanges(*this, g);
    // The name becomes a file name in the save folder: one that could leave it, or that no file
    // system would take, is not used (the player picks a saved game again).
    if (!IsPlainPlayerName(g.savedGameName.c_str())) g.savedGameName = "";
    return static_cast<int32_t>(archive.count - startCount);
}

String App::GetSettingsPath() {
    String path;
    GetSaveFolder(&path);
    if (path.IsEmpty()) return path;
    path += "settings.dat";
    return path;
}

bool App::LoadSettings() {
    const sys::TimeRecord now = sys::Clocks().GetLocalTime();
    const uint32_t seed = (now.minute + 1u) * (now.second + 1u) * (now.milliseconds + 1u);
    SeedRandom(seed);
    SetDefaultSettings();
    usageStats.LoadOrCreate();
    const String path = GetSettingsPath();
    const int32_t result = path.IsEmpty() ? kArchiveCannotOpen : LoadFromFile(path.c_str());
    Log(result < 1 ? "Using default settings.\n" : "Loaded settings.\n");
    logFile.Printf("Using seed %u.\n", seed);
    return true;
}

bool App::SaveSettingsFile(String* reason) {
    const String path = GetSettingsPath();
    String ignored;
    String& why = reason != nullptr ? *reason : ignored;
    if (path.IsEmpty()) {
        why = "there is no save folder";
        return false;
    }
    const int32_t result = SaveToFile(path.c_str());
    if (result >= 1) return true;
    why = result == kArchiveCannotOpen ? "no file can be created in the save folder" : "writing the file failed";
    return false;
}

bool App::WriteSettings() {
    return NoteSaveOutcome("settings.dat", SaveSettingsFile(), "The settings could not be saved.");
}

std::vector<uint8_t> App::SettingsRecord() {
    const int32_t size = GetSerializedSize();
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    if (size > 0 && SerializeBuffer(bytes.data(), static_cast<uint32_t>(size), false) != size) bytes.clear();
    return bytes;
}

void App::WriteSettingsOnPageChange() {
    // An option changed in the menus would otherwise live in memory until a clean exit, and a
    // crash would lose it: the settings are written as soon as the player leaves the page where
    // the change was made. Each page change compares the record with the one last seen.
    const int32_t page = menu.currentPage;
    if (page == settingsTrackedPage) return;
    std::vector<uint8_t> now = SettingsRecord();
    if (settingsTrackedPage >= 0 && now != settingsSeen) WriteSettings();
    settingsTrackedPage = page;
    settingsSeen = std::move(now);
}

void App::SaveSettings() {
    // The end of the run: what a failure here loses is every option changed since the last good
    // save, so the player hears it in a box before the window closes, also when an earlier failure
    // was already told.
    String reason;
    if (SaveSettingsFile(&reason)) {
        Log("Saved settings.\n");
    } else {
        const bool logged = Log("Error saving settings: %s.\n", reason.c_str());
        const String notice =
            FailureNotice(logged, Text::SettingsLostAtExit, Text::SettingsLostAtExitBecause, reason.c_str());
        sys::ShowMessageBox(mainWindow, notice.c_str(), kAppTitle, msgStyleError);
    }
    Log("Done.\n");
}
