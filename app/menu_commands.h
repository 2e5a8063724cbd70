#pragma once

#include <cstdint>

#include "app/app.h"

// What an activated menu item does besides changing its value. The menu reports items by their
// label, so the commands are recognised by label text: the language file gives every label below
// a text of its own (a test of the language files holds it to that).
enum class MenuCommand : int32_t {
    None = 0,
    Quit,
    ExitGame,
    Resume,
    Suspend,
    OpenOptions,
    GamesScreen,
    InfoScreen,
    ScreenCache,
    LevelEditor,
    Language,
    ResetHints,
    ResendResults,
    EffectsVolume,
    RestartSound,
    RedefineKeys,
    MusicVolume,
    OptionsBack,
};

// One row of the command table: the label (language text `text`, or `fixed` when text < 0), the
// page it must be on (-1 any page) and the command.
struct MenuCommandRow {
    int32_t text;
    const char* fixed;
    int32_t page;
    MenuCommand command;
};

const MenuCommandRow* GetMenuCommandRows(int32_t* count);

// The command of the rows whose label equals `label` (in the current language) and whose page
// condition holds on `page`; None when no row does, or when such rows name different commands.
MenuCommand FindMenuCommand(const char* label, int32_t page);
