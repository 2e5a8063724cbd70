// The table of the game's menus. Value items point straight at the option fields of gameState,
// which outlive the menu; the settings file saves those fields.
#include "app/menu_pages.h"

#include "app/app.h"
#include "app/menu_page.h"
#include "engine/ui/language_table.h"
#include "game/base/game_state.h"
#include "game/world/text_names.h"

namespace {

using T = OptionItemType;
using C = MenuItemCondition;

// S makes a text that follows the language, F one that reads the same in every language. The
// number -1 is what sends MenuTextOf to the fixed text.
constexpr MenuText S(int32_t number) { return MenuText{number, ""}; }
constexpr MenuText F(const char* fixed) { return MenuText{-1, fixed}; }
constexpr int32_t P(MenuPage page) { return static_cast<int32_t>(page); }

// Sets no type, field or link, so those keep the defaults of MenuItemSpec. What the item does is
// decided by FindMenuCommand from its label, so a new command also needs a row in the table there.
MenuItemSpec Command(int32_t label, MenuText help) {
    MenuItemSpec item;
    item.label = S(label);
    item.help = help;
    return item;
}
// The target is stored as the page's position in the menu, so it relies on kPages having the order
// of MenuPage.
MenuItemSpec Link(int32_t label, int32_t help, MenuPage page, C condition = C::Always) {
    MenuItemSpec item;
    item.type = T::Link;
    item.label = S(label);
    item.help = S(help);
    item.linkPage = P(page);
    item.condition = condition;
    return item;
}
// Edits a single byte, so an option stored in a wider field must not be passed through a cast.
MenuItemSpec Switch(MenuText label, MenuText help, uint8_t* field, C condition = C::Always) {
    MenuItemSpec item;
    item.type = T::Bool;
    item.label = label;
    item.help = help;
    item.value = field;
    item.condition = condition;
    return item;
}
// The limits and the step are floats even for a whole number, because all value items share the
// same members. The format must suit an int.
MenuItemSpec Whole(int32_t label, int32_t help, int32_t* field, float min, float max, float step, const char* format) {
    MenuItemSpec item;
    item.type = T::Int;
    item.label = S(label);
    item.help = S(help);
    item.value = field;
    item.min = min;
    item.max = max;
    item.step = step;
    item.format = format;
    return item;
}
MenuItemSpec Real(int32_t label, int32_t help, float* field, float min, float max, float step, const char* format) {
    // Whole fills in the shared members, then the type and the field are replaced. Both must
    // change together: the type is what tells the menu how to read the field, and the format must
    // suit a floating-point value.
    MenuItemSpec item = Whole(label, help, nullptr, min, max, step, format);
    item.type = T::Float;
    item.value = field;
    return item;
}
// The field holds the index of the choice, from 0 to count - 1. The count is passed by hand and
// must equal the length of the array: six sample rates give a max of 5, and a larger count would
// let the index run past the last text.
MenuItemSpec Pick(MenuText label, MenuText help, int32_t* field, int32_t count, const char* const* choices) {
    MenuItemSpec item;
    item.type = T::Choice;
    item.label = label;
    item.help = help;
    item.value = field;
    item.max = static_cast<float>(count - 1);
    item.step = 1.0f;
    item.format = "";
    item.choices = choices;
    return item;
}

// The position of each text is the value stored in the option, so reordering a list or inserting
// into it changes the meaning of settings already saved.
const char* const kRotations[] = {"Landscape1", "Landscape2", "Portrait", "Inverted"};
const char* const kSampleRates[] = {"8000 Hz", "11025 Hz", "16000 Hz", "22050 Hz", "32000 Hz", "44100 Hz"};
const char* const kLanguages[] = {"System", "English", "German", "Dutch", "Spanish", "Italian", "French", "Portuguese"};
const char* const kRestart = "*** Requires Restart ***";

// The help of Exit is a marker rather than a text number to look up; BuildMenus replaces it with
// one of the farewells.
const MenuItemSpec kTitle[] = {
    Command(Text::Play, S(Text::PlayHelp)),
    Link(Text::Options, Text::OptionsHelp, MenuPage::Options),
    Link(Text::Extras, Text::ExtrasHelp, MenuPage::Extras),
    Command(Text::Info, S(Text::InfoHelp)),
    Command(Text::Exit, S(kRandomFarewellHelp)),
};
// With the Stats row left out on a keypad device, no link leads to the Misc page, though the page
// is still built.
const MenuItemSpec kOptions[] = {
    Link(Text::Controls, Text::ControlsHelp, MenuPage::Controls),
    Link(Text::Display, Text::DisplayHelp, MenuPage::Display),
    Link(Text::Sound, Text::SoundHelp, MenuPage::Sound),
    Link(Text::Gameplay, Text::GameplayHelp, MenuPage::Gameplay),
    Link(Text::Stats, Text::StatsHelp, MenuPage::Misc, C::NotOnKeypad),
    Command(Text::Back, S(Text::BackHelp)),  // Back is a command here: it leads to the pause menu or the title
};
// The first two rows have fixed English labels and show the restart notice as their help.
const MenuItemSpec kDisplay[] = {
    Pick(F("Screen Rotation"), F(kRestart), &gameState.displayMode, 4, kRotations),
    Switch(F("Zoom Play Area"), F(kRestart), &gameState.zoomPlayArea, C::NarrowScreen),
    Switch(S(Text::BallOutline), S(Text::BallOutlineHelp), &gameState.ballOutline),
    Link(Text::Effects, Text::EffectsHelp, MenuPage::Effects),
    Link(Text::Performance, Text::PerformanceHelp, MenuPage::Performance),
    Link(Text::Back, Text::GoBackOneMenu, MenuPage::Options),
};
// Both volumes, Stereo and Sample Rate also have rows in the command table, so a change is applied
// at once; the other switches here only change their field. The format's doubled percent sign
// prints one: 70 shows as "70%".
const MenuItemSpec kSound[] = {
    Switch(S(Text::MetalSounds), S(Text::MetalSoundsHelp), &gameState.metalHitSounds),
    Switch(S(Text::MusicCaption), S(Text::MusicCaptionHelp), &gameState.showMusicInfo, C::NotOnKeypad),
    Whole(Text::EffectsVolume, Text::EffectsVolumeHelp, &gameState.effectsVolume, 0, 100, 10, "%d%%"),
    Whole(Text::MusicVolume, Text::MusicVolumeHelp, &gameState.musicVolume, 0, 100, 10, "%d%%"),
    Switch(S(Text::Stereo), S(Text::StereoHelp), &gameState.stereo),
    Pick(S(Text::SampleRate), S(Text::SampleRateHelp), &gameState.sampleRateIndex, 6, kSampleRates),
    Link(Text::Back, Text::GoBackOneMenu, MenuPage::Options),
};
// Send Again acts through the command table; the two switches above it only set their options.
const MenuItemSpec kMisc[] = {
    Switch(S(Text::LevelStats), S(Text::LevelStatsHelp), &gameState.showLevelStats),
    Switch(S(Text::OnlineStats), S(Text::OnlineStatsHelp), &gameState.onlineStatsEnabled),
    Command(Text::SendAgain, S(Text::SendAgainHelp)),
    Link(Text::Back, Text::GoBackOneMenu, MenuPage::Options),
};
// There is no link on this page. Options is a command here and a link on the title page, and both
// lead to page 1.
const MenuItemSpec kPause[] = {
    Command(Text::Resume, S(Text::ResumeHelp)),
    Command(Text::Minimise, S(Text::MinimiseHelp)),
    Command(Text::Options, S(Text::PauseOptionsHelp)),
    Command(Text::EndGame, S(Text::EndGameHelp)),
};
// Back leads to the title because only the title page links here.
const MenuItemSpec kExtras[] = {
    Command(Text::LevelEditor, S(Text::LevelEditorHelp)),
    Link(Text::Back, Text::GoBackOneMenu, MenuPage::Title),
};
// The formats carry as many decimals as the steps need: the ramp moves by 0.05, and with one
// decimal neighbouring values could read the same.
const MenuItemSpec kControls[] = {
    Command(Text::RedefineKeys, S(Text::RedefineKeysHelp)),
    Real(Text::SteerSpeed, Text::SteerSpeedHelp, &gameState.keySteerSpeed, 0.1f, 2.0f, 0.1f, "%.1f X"),
    Real(Text::SteerRamp, Text::SteerRampHelp, &gameState.keySteerRampSeconds, 0.0f, 0.5f, 0.05f, "%.2f s"),
    Link(Text::Back, Text::GoBackOneMenu, MenuPage::Options),
};
// This page hangs below Display, so Back returns there and not to Options.
const MenuItemSpec kEffects[] = {
    Switch(S(Text::StarField), S(Text::StarFieldHelp), &gameState.starField),
    Switch(S(Text::SpaceGas), S(Text::SpaceGasHelp), &gameState.spaceGas),
    Switch(S(Text::ItemMorph), S(Text::ItemMorphHelp), &gameState.itemMorph),
    Switch(S(Text::Shatter), S(Text::ShatterHelp), &gameState.shatterEnabled),
    Switch(S(Text::ItemBadges), S(Text::ItemBadgesHelp), &gameState.itemBadges),
    // The option is 32 bits wide and a switch edits one byte: the switch edits the App's byte,
    // which App::SyncMessagesSwitch copies into the whole option.
    Switch(S(Text::BonusMessages), S(Text::BonusMessagesHelp), &app.messagesSwitch),
    Link(Text::Back, Text::BackToDisplay, MenuPage::Display),
};
// "Language" is fixed text because the command table looks for exactly this word; a translated
// label would no longer match, and the new language would not be loaded.
const MenuItemSpec kGameplay[] = {
    Switch(S(Text::BallAtPaddle), S(Text::BallAtPaddleHelp), &gameState.newBallAtPaddle),
    Switch(S(Text::BallCollisions), S(Text::BallCollisionsHelp), &gameState.ballCollisions),
    Switch(S(Text::Hints), S(Text::HintsHelp), &gameState.hintsEnabled),
    Pick(F("Language"), F("Change the language the game is played in."), &gameState.language, 8, kLanguages),
    Command(Text::ResetHints, S(Text::ResetHintsHelp)),
    Link(Text::Back, Text::GoBackOneMenu, MenuPage::Options),
};
// Compare Frames is a switch whose label also has a row in the command table, so activating it
// changes the option and runs UpdateScreenCache as well.
const MenuItemSpec kPerformance[] = {
    Switch(S(Text::CompareFrames), S(Text::CompareFramesHelp), &gameState.compareFrames),
    Switch(S(Text::PlayfieldOnly), S(Text::PlayfieldOnlyHelp), &gameState.playfieldUpdateOnly),
    Whole(Text::FullRedraw, Text::FullRedrawHelp, &gameState.fullFrameInterval, 0, 10, 1, "%d"),
    Switch(S(Text::ShowFrameRate), S(Text::ShowFrameRateHelp), &gameState.showFrameRate),
    Real(Text::FrameRateCap, Text::FrameRateCapHelp, &gameState.frameRateCap, 0.0f, 100.0f, 10.0f, "%.0f"),
    Link(Text::Back, Text::BackToDisplay, MenuPage::Display),
};

// The item count is taken from the array's type, so adding a row to a page needs no other change.
// The page keeps a pointer to the array, which must therefore outlive it, as the tables above do.
template <size_t N>
MenuPageSpec Page(MenuText name, MenuText title, const MenuItemSpec (&items)[N]) {
    return MenuPageSpec{name, title, items, static_cast<int32_t>(N)};
}

}  // namespace

// The order must be that of MenuPage, since an entry's position is its page number: Stats stands
// at 4, where MenuPage::Misc points, and the pause page at 5. A new page belongs at the end of
// both. The array is static, so the pointer stays valid after the call.
const MenuPageSpec* GetMenuPageSpecs(int32_t* count) {
    static const MenuPageSpec kPages[] = {
        Page(S(Text::TitlePage), S(Text::TitlePageTitle), kTitle),
        Page(S(Text::Options), S(Text::OptionsPageTitle), kOptions),
        Page(S(Text::Display), F(""), kDisplay),
        Page(S(Text::Sound), F(""), kSound),
        Page(S(Text::Stats), F(""), kMisc),
        Page(S(Text::PausePage), S(Text::PausePageTitle), kPause),
        Page(S(Text::Extras), S(Text::ExtrasHelp), kExtras),
        Page(S(Text::Controls), F(""), kControls),
        Page(S(Text::Effects), F(""), kEffects),
        Page(S(Text::Gameplay), F(""), kGameplay),
        Page(S(Text::Performance), F(""), kPerformance),
    };
    *count = static_cast<int32_t>(sizeof kPages / sizeof kPages[0]);
    return kPages;
}

// The text is looked up at the time of the call, so a label built earlier keeps its old language
// until BuildMenus runs again. Number 0 is a valid language text; only negative numbers select the
// fixed one.
const char* MenuTextOf(const MenuText& text) {
    return text.number >= 0 ? languageTable.GetText(text.number) : text.fixed;
}
