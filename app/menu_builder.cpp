// Building App::menu from the page table in the current language, and the key names of the key
// map. Runs at start-up and again after the player changes the language.
#include "app/app.h"
#include "app/menu_pages.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/system/keys.h"
#include "engine/ui/key_bindings.h"
#include "engine/ui/language_table.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/world/text_names.h"

namespace {

struct KeyName {
    int32_t code;
    int32_t text;  // language text; -1 for the fixed function-key names
};

// In this order: the hardware buttons, the action button, the arrows and the named keys; the
// function keys follow, then "no key".
constexpr KeyName kKeyNames[] = {
    {sys::key::PrimaryButton, Text::PrimaryButtonKey},
    {sys::key::JumpLeftButton, Text::JumpLeftButtonKey},
    {sys::key::JumpRightButton, Text::JumpRightButtonKey},
    {sys::key::BackButton, Text::BackButtonKey},
    {sys::key::FastButton, Text::FastButtonKey},
    {sys::key::ActionButton, Text::ActionButtonKey},
    {sys::key::Left, Text::LeftKey},
    {sys::key::Up, Text::UpKey},
    {sys::key::Right, Text::RightKey},
    {sys::key::Down, Text::DownKey},
    {sys::key::Delete, Text::DeleteKey},
    {sys::key::PageDown, Text::PageDownKey},
    {sys::key::Space, Text::SpaceKey},
    {sys::key::Enter, Text::EnterKey},
    {sys::key::Escape, Text::EscapeKey},
    {sys::key::Backspace, Text::BackspaceKey},
    {sys::key::Tab, Text::TabKey},
    {sys::key::CapsLock, Text::CapsLockKey},
    {sys::key::Shift, Text::ShiftKey},
    {sys::key::Control, Text::ControlKey},
};

// A condition that fails keeps the item out of the menu altogether, so an item's index in the menu
// can be lower than its index in the page table.
bool ItemShown(MenuItemCondition condition) {
    switch (condition) {
        case MenuItemCondition::NotOnKeypad: return !keypadDevice;
        case MenuItemCondition::NarrowScreen: return screenWidth < 480;
        default: return true;
    }
}

// One of the ten farewell texts, each as likely as the others.
int32_t RandomFarewellText() {
    // The last draw stands for the first text: 0 to 8 give Farewells + 1 to Farewells + 9, and 9
    // gives Farewells itself.
    const int32_t r = Random() % 10;
    return r <= 8 ? Text::Farewells + 1 + r : Text::Farewells;
}

}  // namespace

// The context must be the App whose menu reports the event, since it is cast back without a check;
// a null context is ignored. The result is 0 in either case.
uint32_t ForwardMenuEvent(OptionMenu* menu, void* context, int inputCode, const String* pageName,
                          const String* pageTitle, OptionItem* item) {
    if (context != nullptr) static_cast<App*>(context)->OnMenuCommand(menu, inputCode, pageName, pageTitle, item);
    return 0;
}

// Copies in one of two directions: true takes the option into the menu's byte, false writes the
// byte back to the option. Both reduce the value to 0 or 1, so an option of 256, whose lowest byte
// is 0, still shows as on.
void App::SyncMessagesSwitch(bool fromOption) {
    if (fromOption) messagesSwitch = gameState.messagesEnabled != 0 ? 1 : 0;
    else gameState.messagesEnabled = messagesSwitch != 0 ? 1u : 0u;
}

// Pages are added in table order, because links and GoToPage address them by position. If the skin
// fails to load the result is false, with the menu already rebuilt but the key names still the old
// ones.
bool App::BuildMenus() {
    menu.Clear();
    // Comes before the items are added, so that the messages item starts from the option's present
    // value.
    SyncMessagesSwitch(true);
    int32_t pageCount = 0;
    const MenuPageSpec* pages = GetMenuPageSpecs(&pageCount);
    for (int32_t p = 0; p < pageCount; ++p) {
        const MenuPageSpec& page = pages[p];
        menu.AddPage(String(MenuTextOf(page.name)), String(MenuTextOf(page.title)));
        for (int32_t i = 0; i < page.itemCount; ++i) {
            const MenuItemSpec& spec = page.items[i];
            // Only the item is left out; its page is added regardless, so page numbers are the
            // same on every device.
            if (!ItemShown(spec.condition)) continue;
            OptionItemDesc desc;
            desc.type = spec.type;
            desc.label = MenuTextOf(spec.label);
            // The farewell is drawn while building, so it stays the same until the next rebuild.
            desc.helpText = spec.help.number == kRandomFarewellHelp ? languageTable.GetText(RandomFarewellText())
                                                                    : MenuTextOf(spec.help);
            desc.linkPage = static_cast<uint8_t>(spec.linkPage);
            desc.value = spec.value;
            desc.min = spec.min;
            desc.max = spec.max;
            desc.step = spec.step;
            desc.format = spec.format;
            desc.choices = spec.choices;
            menu.AddItem(desc);
        }
    }
    menu.SetOnOffTexts(languageTable.GetText(Text::SwitchOn), languageTable.GetText(Text::SwitchOff));
    Log("Initialized menu system.\n");

    if (!LoadGuiSkin()) return false;
    Log("Init guis.\n");

    // The names are in the language of the last build, so the old set goes before the new one is
    // added.
    controls.ClearKeyNames();
    for (const KeyName& key : kKeyNames) controls.AddKeyName(key.code, languageTable.GetText(key.text));
    static const char* const kFunctionKeys[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                "F7", "F8", "F9", "F10", "F11", "F12"};
    // Counts on the twelve function key codes following one another from F1.
    for (int32_t i = 0; i < 12; ++i) controls.AddKeyName(sys::key::F1 + i, kFunctionKeys[i]);
    // Gives actions without a key a readable name on the controls screen.
    controls.AddKeyName(KeyBindings::kNoKey, languageTable.GetText(Text::NoKey));
    Log("Setup button map.\n");
    return true;
}
