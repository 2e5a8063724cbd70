// The real game with one addition for the end-to-end tests: as soon as the title menu is on the
// screen, a saved game with the "Demo" package current is made and the loading screen sets up the
// package's current level, as the GAMES screen's start does. Everything after that is the game's
// own: the scripted input plays the level.
//
//   demo_play_app [--layers on|off] [run options]
//
// --layers switches the three background layers (the drifting pictures, which the display set-up
// otherwise always turns off, the space gas and the star field) on or off together for the run.
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/core/log.h"
#include "engine/platform/program_start.h"
#include "engine/system/clock.h"
#include "engine/system/service.h"
#include "game/base/game_state.h"
#include "game/play/current_saved_game.h"

namespace {

constexpr const char* kPackage = "Demo";

// -1: the layers as the settings have them; 0 off; 1 on.
int layersWanted = -1;

void ApplyLayers() {
    if (layersWanted < 0) return;
    gameState.backgroundsEnabled = layersWanted;
    gameState.spaceGas = static_cast<uint8_t>(layersWanted);
    gameState.starField = static_cast<uint8_t>(layersWanted);
}

// Makes "Demo" the current package of the current saved game (a new player's game when none is
// loaded) and saves it. False when the package cannot be read.
bool MakeDemoCurrent() {
    SavedGame& game = currentSavedGame;
    if (gameState.savedGameName.IsEmpty()) gameState.savedGameName = "Player";
    if (game.FindEntry(kPackage) == nullptr && !AddPackage(kPackage)) return false;
    for (int32_t i = 0; i < game.entries.Count(); ++i) {
        if (game.entries[i]->name == kPackage) game.currentPackage = i;
    }
    if (!RefreshCurrentPackageInfo()) return false;
    return Succeeded(SaveCurrentGame());
}

// Watches the presented frames for the title menu; the frame after it starts loading the level.
class StartOnTitleClock final : public sys::Clock {
public:
    explicit StartOnTitleClock(sys::Clock& inner) : inner_(inner) {}

    bool QueryPerformanceFrequency(int64_t& out) override { return inner_.QueryPerformanceFrequency(out); }
    bool QueryPerformanceCounter(int64_t& out) override { return inner_.QueryPerformanceCounter(out); }
    uint32_t GetTickCount() override { return inner_.GetTickCount(); }
    void Sleep(uint32_t milliseconds) override { inner_.Sleep(milliseconds); }
    sys::TimeRecord GetLocalTime() override { return inner_.GetLocalTime(); }
    sys::TimeRecord GetSystemTime() override { return inner_.GetSystemTime(); }
    void OnFramePresented() override {
        inner_.OnFramePresented();
        if (started_ || app.mode != AppMode::TitleMenu) return;
        started_ = true;
        ApplyLayers();
        if (!MakeDemoCurrent()) {
            Log("The %s package could not be made current.\n", kPackage);
            app.quitPending = 1;
            return;
        }
        const PackageProgress* progress = GetCurrentPackageProgress();
        app.selectedLevel = progress != nullptr ? progress->levelIndex : 0;
        gameState.chosenLevel = -1;
        app.SetMode(AppMode::Loading);
    }

private:
    sys::Clock& inner_;
    bool started_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--layers") == 0 && i + 1 < argc) {
            layersWanted = std::strcmp(argv[++i], "on") == 0 ? 1 : 0;
            continue;
        }
        rest.push_back(argv[i]);
    }
    std::string commandLine;
    if (!TakeRunOptions(static_cast<int>(rest.size()), rest.data(), commandLine)) return 2;
    StartOnTitleClock clock(sys::Clocks());
    sys::Service<sys::Clock>::Install(&clock);
    const int status = RunGame(commandLine.c_str());
    sys::Service<sys::Clock>::Install(nullptr);
    return status;
}
