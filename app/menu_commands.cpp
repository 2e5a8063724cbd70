// The commands of the menus and the immediate reactions to option changes.
#include "app/menu_commands.h"

#include <cstring>

#include "app/menu_page.h"
#include "engine/sound/sound_manager.h"
#include "engine/ui/key_bindings.h"
#include "engine/ui/language_table.h"
#include "game/base/game_state.h"
#include "game/play/control_actions.h"
#include "game/play/hints.h"
#include "game/play/level_editor.h"
#include "game/play/level_flow.h"
#include "game/world/text_names.h"

namespace {

constexpr int32_t kAnyPage = -1;
constexpr int32_t kTitlePage = static_cast<int32_t>(MenuPage::Title);
constexpr int32_t kOptionsPage = static_cast<int32_t>(MenuPage::Options);

// When two rows with different commands read the same on a page, that label acts as neither.
constexpr MenuCommandRow kRows[] = {
    {Text::Exit, "", kTitlePage, MenuCommand::Quit},
    {Text::EndGame, "", kAnyPage, MenuCommand::ExitGame},
    {Text::Resume, "", kAnyPage, MenuCommand::Resume},
    {Text::Minimise, "", kAnyPage, MenuCommand::Suspend},
    {Text::Options, "", kAnyPage, MenuCommand::OpenOptions},
    {Text::Play, "", kAnyPage, MenuCommand::GamesScreen},
    {Text::Info, "", kAnyPage, MenuCommand::InfoScreen},
    {Text::CompareFrames, "", kAnyPage, MenuCommand::ScreenCache},
    {Text::LevelEditor, "", kAnyPage, MenuCommand::LevelEditor},
    {-1, "Language", kAnyPage, MenuCommand::Language},
    {Text::ResetHints, "", kAnyPage, MenuCommand::ResetHints},
    {Text::SendAgain, "", kAnyPage, MenuCommand::ResendResults},
    {Text::EffectsVolume, "", kAnyPage, MenuCommand::EffectsVolume},
    {Text::Stereo, "", kAnyPage, MenuCommand::RestartSound},
    {Text::SampleRate, "", kAnyPage, MenuCommand::RestartSound},
    {Text::RedefineKeys, "", kAnyPage, MenuCommand::RedefineKeys},
    {Text::MusicVolume, "", kAnyPage, MenuCommand::MusicVolume},
    {Text::Back, "", kOptionsPage, MenuCommand::OptionsBack},
};

// Only a tap or the Left, Right and Action keys may trigger a command; an event with another code
// is turned away by OnMenuCommand.
bool IsMenuInputCode(int inputCode) {
    if (inputCode == 1) return true;  // a stylus tap
    for (int32_t action : {ControlAction::Left, ControlAction::Right, ControlAction::Action})
        if (IsActionKey(action, inputCode)) return true;
    return false;
}

}  // namespace

// The table is static, so the returned pointer stays valid and the caller must not free it.
const MenuCommandRow* GetMenuCommandRows(int32_t* count) {
    *count = static_cast<int32_t>(sizeof kRows / sizeof kRows[0]);
    return kRows;
}

// Goes through the whole table instead of stopping at the first match, so that a clash of labels
// is noticed. Exit matches on page 0 only and Back on page 1 only; on other pages these labels
// give None.
MenuCommand FindMenuCommand(const char* label, int32_t page) {
    // strcmp must not be given a null pointer.
    if (label == nullptr) label = "";
    MenuCommand found = MenuCommand::None;
    for (const MenuCommandRow& row : kRows) {
        const char* text = row.text >= 0 ? languageTable.GetText(row.text) : row.fixed;
        if (std::strcmp(label, text) != 0) continue;
        if (row.page != kAnyPage && row.page != page) continue;
        // Two commands under one label (a damaged language file): acting on either could quit the
        // game for a player who asked for something else, so the label does nothing.
        if (found != MenuCommand::None && found != row.command) return MenuCommand::None;
        // Rows that agree on the command may share a label: if Stereo and SampleRate read the
        // same, the result would still be RestartSound.
        found = row.command;
    }
    return found;
}

// The decrease code tells the menu which input lowers a value. Keys pass the Left key here; a tap
// has input code 1 and passes 1 on the left half of the screen, where the codes match, and -1 on
// the right half, where they differ.
void App::ActivateMenuItem(int inputCode, int decreaseCode) {
    menu.Activate(inputCode, decreaseCode);
    // The rebuild deletes every item and text of the menu, the reported one too: it waits until
    // the menu has finished with the activation.
    if (menuRebuildPending) {
        menuRebuildPending = 0;
        BuildMenus();
    }
}

void App::OnMenuCommand(OptionMenu* reportingMenu, int inputCode, const String* /*pageName*/,
                        const String* /*pageTitle*/, OptionItem* item) {
    if (item == nullptr || reportingMenu == nullptr) return;
    // Done before the input code is looked at, so the option follows its switch whatever input
    // changed it. The item is recognised by the address it edits, not by its label.
    if (item->value == &messagesSwitch) SyncMessagesSwitch(false);
    if (!IsMenuInputCode(inputCode)) return;

    switch (FindMenuCommand(item->label.c_str(), reportingMenu->currentPage)) {
        case MenuCommand::Quit:
            // OnMenuTap reads this flag after the activation and leaves out the menu sound once
            // quitting has begun.
            quitPending = 1;
            PrepareToQuit();
            break;
        case MenuCommand::ExitGame: ExitGameToMenu(); break;
        case MenuCommand::Resume: SetMode(AppMode::Playing); break;
        case MenuCommand::Suspend: RequestMinimize(); break;
        case MenuCommand::OpenOptions: reportingMenu->GoToPage(static_cast<int>(MenuPage::Options)); break;
        case MenuCommand::GamesScreen: SetMode(AppMode::GamesScreen); break;
        case MenuCommand::InfoScreen: SetMode(AppMode::InfoScreen); break;
        case MenuCommand::ScreenCache: UpdateScreenCache(); break;
        case MenuCommand::LevelEditor:
            EnterLevelEditor();
            SetMode(AppMode::Playing);
            break;
        case MenuCommand::Language:
            // The choice item has already put the new index into gameState.language. Rebuilding
            // here would delete the item being reported, so only the flag is set and
            // ActivateMenuItem rebuilds afterwards. A negative result leaves the menu as it is.
            if (LoadLanguage("", gameState.language, Text::kCount, mainWindow) >= 0) menuRebuildPending = 1;
            break;
        case MenuCommand::ResetHints: ResetHints(); break;
        case MenuCommand::ResendResults: ClearSubmittedResults(); break;
        case MenuCommand::EffectsVolume: ApplySoundSettings(); break;
        case MenuCommand::RestartSound:
            // Stereo and sample rate need the sound manager shut down before the settings are
            // applied; the volume commands apply them while it keeps running.
            soundManager.Shutdown();
            ApplySoundSettings();
            break;
        case MenuCommand::RedefineKeys:
            controlsScreenShown = 1;
            // The screen opens with no rebinding running, even if an earlier one was left
            // unfinished.
            redefineIndex = -1;
            break;
        case MenuCommand::MusicVolume:
            ApplySoundSettings();
            soundManager.SetMusicVolume(gameState.musicVolume);
            break;
        case MenuCommand::OptionsBack:
            // The options page is reached from two menus, so the way back depends on the mode:
            // page 0 in the title menu, page 5 in any other mode.
            reportingMenu->GoToPage(static_cast<int>(mode != AppMode::TitleMenu ? MenuPage::Pause : MenuPage::Title));
            break;
        case MenuCommand::None: break;
    }
}
