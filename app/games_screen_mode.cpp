// The GAMES screen as a mode of the application: entering it, its frame with the first-visit tour,
// and its keys.
#include "app/app.h"
#include "app/saved_games.h"
#include "engine/system/keys.h"
#include "engine/system/message_box.h"
#include "engine/ui/language_table.h"
#include "engine/ui/popup_queue.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/play/control_actions.h"
#include "game/play/current_saved_game.h"
#include "game/world/text_names.h"

namespace {

constexpr uint32_t kTourQuestionId = 1;
// The saved game's hint byte that says the tour was declined: general hint 7.
constexpr int kTourDeclinedFlag = 7;

}  // namespace

bool App::EnterGamesScreen() {
    if (currentSavedGame.currentPackage < 0) {
        sys::ShowMessageBox(mainWindow, languageTable.GetText(Text::NoLevelPackage),
                            languageTable.GetText(Text::GameName), msgStyleError);
        quitPending = 1;
        PrepareToQuit();
        return false;
    }
    popups.Clear();
    if (currentSavedGame.hintShown[kTourDeclinedFlag] == 0)
        popups.AddYesNo(&backBuffer, languageTable.GetText(Text::GamesTourQuestion), kTourQuestionId, -1, -1);
    SetBackground("panels\\player.jpg");
    const PackageProgress* entry = GetCurrentPackageProgress();
    selectedLevel = entry != nullptr ? entry->levelIndex : 0;
    nameEditing = 0;
    return true;
}

void App::RunGamesScreenFrame() {
    RunGamesScreen(false);
    const uint32_t answer = popups.PopResult(kTourQuestionId);
    if (answer == kPopupAnswerYes) {
        static const struct {
            int32_t text, x, y;  // virtual position; -1, -1 centres the box
        } kTour[] = {{228, -1, -1},  {229, 160, 90},  {231, 87, 170}, {232, 457, 170},
                     {233, 92, 330}, {235, 460, 380}, {236, 460, 335}};
        for (const auto& step : kTour) {
            const int32_t x = step.x < 0 ? -1 : VirtualToScreenX(step.x);
            const int32_t y = step.y < 0 ? -1 : VirtualToScreenY(step.y);
            popups.Add(&backBuffer, languageTable.GetText(step.text), x, y, 1, 0, -1, -1);
        }
    } else if (answer == kPopupAnswerNo) {
        currentSavedGame.hintShown[kTourDeclinedFlag] = 1;
        SaveCurrentGame();
    }
    UpdateMainPopups(frameTime);
}

void App::HandleGamesScreenKey(int16_t key) {
    if (IsActionKey(ControlAction::Back, key)) {
        CloseGamesScreen();
        return;
    }
    // Return (and keypad Enter) ends a typed name and keeps it, as in any text field. Its press is
    // spent on that: neither it nor its repeats, held on after the name is done, start the game.
    if (key == nameEndingKey) return;
    if (nameEditing) {
        if (key == sys::key::Enter || key == sys::key::ActionButton) {
            nameEndingKey = key;
            SetNameEditing(false);
            PlayMenuSound(1);
        }
        // Every other key is typing: the blank comes with the key that also starts the game, and a
        // name must not start it halfway through.
        return;
    }
    // Each choice plays its click; the start plays its own sound.
    if (IsActionKey(ControlAction::Left, key)) {
        if (keypadDevice) PreviousPackage();
        else PreviousSavedGame();
    } else if (IsActionKey(ControlAction::Right, key)) {
        if (keypadDevice) NextPackage();
        else NextSavedGame();
    } else if (IsActionKey(ControlAction::Down, key)) {
        LevelDown(1);
    } else if (IsActionKey(ControlAction::Up, key)) {
        LevelUp(1);
    } else if (keypadDevice && key == '1') {
        PreviousDifficulty();
    } else if (keypadDevice && key == '2') {
        NextDifficulty();
    } else if (IsActionKey(ControlAction::Action, key) || key == sys::key::Enter) {
        // Return starts as it answers in the menus and on the popups.
        StartGame();
    }
}
