// The table of the game's menus. Value items point straight at the option fields of gameState,
// which outlive the menu; the settings file saves those fields.
#include "app/menu_pages.h"

#include "app/app.h"
#include "app/menu_page.h"
#include "engine/ui/language_table.h"
#include "game/base/game_state.h"

namespace {

using T = OptionItemType;
using C = MenuItemCondition;

constexpr MenuText S(int32_t number) { return MenuText{number, ""}; }
constexpr MenuText F(const char* fixed) { return MenuText{-1, fixed}; }
constexpr int32_t P(MenuPage page) { return static_cast<int32_t>(page); }

MenuItemSpec Command(int32_t label, MenuText help) {
    MenuItemSpec item;
    item.label = S(label);
    item.help = help;
    return item;
}
MenuItemSpec Link(int32_t label, int32_t help, MenuPage page, C condition = C::Always) {
    MenuItemSpec item;
    item.type = T::Link;
    item.label = S(label);
    item.help = S(help);
    item.linkPage = P(page);
    item.condition = condition;
    return item;
}
MenuItemSpec Switch(MenuText label, MenuText help, uint8_t* field, C condition = C::Always) {
    MenuItemSpec item;
    item.type = T::Bool;
    item.label = label;
    item.help = help;
    item.value = field;
    item.condition = condition;
    return item;
}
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
    MenuItemSpec item = Whole(label, help, nullptr, min, max, step, format);
    item.type = T::Float;
    item.value = field;
    return item;
}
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

const char* const kRotations[] = {"Landscape1", "Landscape2", "Portrait", "Inverted"};
const char* const kSampleRates[] = {"8000 Hz", "11025 Hz", "16000 Hz", "22050 Hz", "32000 Hz", "44100 Hz"};
const char* const kLanguages[] = {"System", "English", "German", "Dutch", "Spanish", "Italian", "French", "Portuguese"};
const char* const kRestart = "*** Requires Restart ***";

const MenuItemSpec kTitle[] = {
    Command(26, S(27)), Link(28, 29, MenuPage::Options),     Link(30, 31, MenuPage::Extras),
    Command(32, S(33)), Command(14, S(kRandomFarewellHelp)),
};
const MenuItemSpec kOptions[] = {
    Link(48, 49, MenuPage::Controls),
    Link(50, 51, MenuPage::Display),
    Link(54, 55, MenuPage::Sound),
    Link(52, 53, MenuPage::Gameplay),
    Link(56, 57, MenuPage::Misc, C::NotOnKeypad),
    Command(58, S(59)),  // Back is a command here: it leads to the pause menu or the title
};
const MenuItemSpec kDisplay[] = {
    Pick(F("Screen Rotation"), F(kRestart), &gameState.displayMode, 4, kRotations),
    Switch(F("Zoom Play Area"), F(kRestart), &gameState.zoomPlayArea, C::NarrowScreen),
    Switch(S(512), S(513), &gameState.ballOutline),
    Link(514, 515, MenuPage::Effects),
    Link(68, 69, MenuPage::Performance),
    Link(58, 72, MenuPage::Options),
};
const MenuItemSpec kSound[] = {
    Switch(S(73), S(74), &gameState.metalHitSounds),
    Switch(S(75), S(76), &gameState.showMusicInfo, C::NotOnKeypad),
    Whole(77, 78, &gameState.effectsVolume, 0, 100, 10, "%d%%"),
    Whole(79, 80, &gameState.musicVolume, 0, 100, 10, "%d%%"),
    Switch(S(516), S(517), &gameState.stereo),
    Pick(S(518), S(519), &gameState.sampleRateIndex, 6, kSampleRates),
    Link(58, 72, MenuPage::Options),
};
const MenuItemSpec kMisc[] = {
    Switch(S(132), S(133), &gameState.showLevelStats),
    Switch(S(134), S(135), &gameState.onlineStatsEnabled),
    Command(136, S(137)),
    Link(58, 72, MenuPage::Options),
};
const MenuItemSpec kPause[] = {
    Command(85, S(86)),
    Command(16, S(87)),
    Command(28, S(88)),
    Command(89, S(90)),
};
const MenuItemSpec kExtras[] = {
    Command(91, S(92)),
    Link(58, 72, MenuPage::Title),
};
const MenuItemSpec kControls[] = {
    Command(109, S(110)),
    Real(111, 112, &gameState.keySteerSpeed, 0.1f, 2.0f, 0.1f, "%.1f X"),
    Real(113, 100, &gameState.keySteerRampSeconds, 0.0f, 0.5f, 0.05f, "%.2f s"),
    Link(58, 72, MenuPage::Options),
};
const MenuItemSpec kEffects[] = {
    Switch(S(115), S(116), &gameState.starField),
    Switch(S(117), S(118), &gameState.spaceGas),
    Switch(S(119), S(120), &gameState.itemMorph),
    Switch(S(121), S(122), &gameState.shatterEnabled),
    Switch(S(64), S(65), &gameState.itemBadges),
    // The option is 32 bits wide and a switch edits one byte: the switch edits the App's byte,
    // which App::SyncMessagesSwitch copies into the whole option.
    Switch(S(66), S(67), &app.messagesSwitch),
    Link(58, 125, MenuPage::Display),
};
const MenuItemSpec kGameplay[] = {
    Switch(S(126), S(127), &gameState.newBallAtPaddle),
    Switch(S(128), S(129), &gameState.ballCollisions),
    Switch(S(571), S(572), &gameState.hintsEnabled),
    Pick(F("Language"), F("Change the language the game is played in."), &gameState.language, 8, kLanguages),
    Command(138, S(139)),
    Link(58, 72, MenuPage::Options),
};
const MenuItemSpec kPerformance[] = {
    Switch(S(146), S(147), &gameState.compareFrames),
    Switch(S(142), S(143), &gameState.playfieldUpdateOnly),
    Whole(144, 145, &gameState.fullFrameInterval, 0, 10, 1, "%d"),
    Switch(S(130), S(131), &gameState.showFrameRate),
    Real(123, 124, &gameState.frameRateCap, 0.0f, 100.0f, 10.0f, "%.0f"),
    Link(58, 125, MenuPage::Display),
};

template <size_t N>
MenuPageSpec Page(MenuText name, MenuText title, const MenuItemSpec (&items)[N]) {
    return MenuPageSpec{name, title, items, static_cast<int32_t>(N)};
}

}  // namespace

const MenuPageSpec* GetMenuPageSpecs(int32_t* count) {
    static const MenuPageSpec kPages[] = {
        Page(S(24), S(25), kTitle),    Page(S(28), S(47), kOptions),     Page(S(50), F(""), kDisplay),
        Page(S(54), F(""), kSound),    Page(S(56), F(""), kMisc),        Page(S(83), S(84), kPause),
        Page(S(30), S(31), kExtras),   Page(S(48), F(""), kControls),    Page(S(514), F(""), kEffects),
        Page(S(52), F(""), kGameplay), Page(S(68), F(""), kPerformance),
    };
    *count = static_cast<int32_t>(sizeof kPages / sizeof kPages[0]);
    return kPages;
}

const char* MenuTextOf(const MenuText& text) {
    return text.number >= 0 ? languageTable.GetText(text.number) : text.fixed;
}
