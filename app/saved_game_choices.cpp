// What the GAMES screen's buttons choose: the saved game, its package, the level and the difficulty,
// the player's typed name, starting and closing.
#include "app/app.h"
#include "app/saved_games.h"
#include "engine/system/message_box.h"
#include "engine/ui/language_table.h"
#include "game/base/game_state.h"
#include "game/play/current_saved_game.h"
#include "game/world/text_names.h"

namespace {

// Both limits are inclusive and apply to the name once disallowed characters are dropped: 4 to 16
// characters pass, 3 or 17 do not.
constexpr uint32_t kMinNameLength = 4;
constexpr uint32_t kMaxNameLength = 16;

// Compares by text and gives -1 when the current name is not in the list, a result SwitchSavedGame
// steps from like an index.
int32_t IndexOfCurrentName() {
    const Array<String>& names = gameState.savedGameNames;
    for (int i = 0; i < names.Count(); ++i) {
        if (names[i] == gameState.savedGameName) return i;
    }
    return -1;
}

void ShowStopBox(int32_t text, int32_t caption) {
    sys::ShowMessageBox(mainWindow, languageTable.GetText(text), languageTable.GetText(caption), msgStyleError);
}

}  // namespace

// Switching saves the game being left first, so nothing played since its last save is lost.
static void SwitchSavedGame(App& self, int32_t step) {
    // Ending the edit can rename the current game, in the list too, so it has to come before the
    // index is looked up.
    self.SetNameEditing(false);
    const int32_t count = gameState.savedGameNames.Count();
    const int32_t i = IndexOfCurrentName();
    // With three games, stepping back from 0 gives -1 and wraps to 2, and stepping on from 2 gives
    // 3 and wraps to 0. An unlisted current game (-1) goes to the last or the first.
    int32_t next = i + step;
    if (next < 0) next = count - 1;
    if (next >= count) next = 0;
    if (count > 0 && next != i) {
        SaveCurrentGameIfAny();
        // The listed name itself, not a copy: a copy that memory refused would be empty, and an
        // empty name chooses the first listed game.
        LoadSavedGame(gameState.savedGameNames[next].c_str());
    }
    // Read only after the load, which may have put another game in place of the one chosen.
    self.selectedLevel = CurrentPackageLevelIndex();
    self.typedName = gameState.savedGameName;
    self.PlayMenuSound(1);
}

void App::PreviousSavedGame() { SwitchSavedGame(*this, -1); }

void App::NextSavedGame() { SwitchSavedGame(*this, 1); }

static void SwitchPackage(App& self, int32_t step) {
    SavedGame& game = currentSavedGame;
    const int32_t count = game.entries.Count();
    // Without entries there is nothing to wrap around, and currentPackage keeps its value.
    if (count > 0) {
        int32_t next = game.currentPackage + step;
        if (next < 0) next = count - 1;
        if (next >= count) next = 0;
        game.currentPackage = next;
    }
    self.selectedLevel = CurrentPackageLevelIndex();
    RefreshCurrentPackageInfo();
    self.PlayMenuSound(1);
}

void App::PreviousPackage() { SwitchPackage(*this, -1); }

void App::NextPackage() { SwitchPackage(*this, 1); }

void App::LevelDown(int32_t n) {
    selectedLevel -= n;
    // The current entry's levelIndex is the highest level that can be chosen. An overshoot lands
    // on the end, without carrying the remainder: from 2, a step of 10 gives -8 and selects
    // levelIndex.
    if (selectedLevel < 0) selectedLevel = CurrentPackageLevelIndex();
    PlayMenuSound(1);
}

void App::LevelUp(int32_t n) {
    selectedLevel += n;
    if (selectedLevel > CurrentPackageLevelIndex()) selectedLevel = 0;
    PlayMenuSound(1);
}

void App::PreviousDifficulty() {
    uint32_t& difficulty = currentSavedGame.difficulty;
    // The value is unsigned, so 0 is caught before the subtraction could wrap. The order is 3, 2,
    // 1, 0, 3, and a value above 3 comes back into range as 3.
    difficulty = difficulty == 0 || difficulty > 3 ? 3 : difficulty - 1;
    PlayMenuSound(1);
}

void App::NextDifficulty() {
    uint32_t& difficulty = currentSavedGame.difficulty;
    difficulty = difficulty >= 3 ? 0 : difficulty + 1;
    PlayMenuSound(1);
}

void App::StartGame() {
    const PackageProgress* entry = GetCurrentPackageProgress();
    if (entry != nullptr && entry->available) {
        SetMode(AppMode::Loading);
        if (!quitPending) PlaySound("menu.wav", false, 0, false, 100);
    } else {
        ShowStopBox(Text::PackageNotAvailable, Text::PackageNotAvailableCaption);
    }
}

void App::CloseGamesScreen() {
    SetNameEditing(false);
    selectedLevel = CurrentPackageLevelIndex();
    SaveCurrentGameIfAny();
    ShowTitleMenu();
    if (!quitPending) PlaySound("menu.wav", false, 0, false, 100);
}

void App::SetNameEditing(bool on) {
    // Callers may end an edit that never began: nothing is then renamed and no box appears.
    if ((nameEditing != 0) == on) return;
    if (on) {
        nameEditing = 1;
        typedName = gameState.savedGameName;
        return;
    }
    // Cleared first, so OnNameChar ignores characters while the box below is up.
    nameEditing = 0;
    String kept;
    for (uint32_t i = 0; i < typedName.Length(); ++i) {
        const char c = typedName.c_str()[i];
        if (IsPlayerNameCharacter(static_cast<unsigned char>(c))) kept.Append(c);
    }
    if (kept.Length() >= kMinNameLength && kept.Length() <= kMaxNameLength) {
        // A name equal to the current one changes nothing, and one another listed game has is
        // refused, leaving the old name.
        RenameCurrentSavedGame(kept);
    } else {
        ShowStopBox(Text::PlayerNameRule, Text::PlayerNameCaption);
    }
}

void App::OnNameChar(int32_t ch) {
    if (mode != AppMode::GamesScreen || !nameEditing) return;
    // 8 is the backspace character.
    if (ch == 8) {
        if (typedName.Length() > 0) {
            typedName.SetLength(typedName.Length() - 1);
            PlayMenuSound(1);
        }
        return;
    }
    // Only the upper limit is held while typing; a name still too short is judged when editing
    // ends.
    if (IsPlayerNameCharacter(ch) && typedName.Length() < kMaxNameLength) {
        typedName.Append(static_cast<char>(ch));
        PlayMenuSound(1);
    }
}
