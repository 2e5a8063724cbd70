// The real game with one addition for the end-to-end tests: as soon as the title menu is on the
// screen, a saved game with the "Demo" package current is made and the loading screen sets up the
// package's current level, as the GAMES screen's start does. Everything after that is the game's
// own: the scripted input plays the level.
//
//   demo_play_app [run options]
#include <string>

#include "app/app.h"
#include "engine/core/log.h"
#include "engine/platform/program_start.h"
#include "engine/system/clock.h"
#include "engine/system/service.h"
#include "game/play/current_saved_game.h"
#include "game/play/game_state.h"

namespace {

constexpr const char* kPackage = "Demo";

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
    std::string commandLine;
    if (!TakeRunOptions(argc, argv, commandLine)) return 2;
    StartOnTitleClock clock(sys::Clocks());
    sys::Service<sys::Clock>::Install(&clock);
    const int status = RunGame(commandLine.c_str());
    sys::Service<sys::Clock>::Install(nullptr);
    return status;
}
