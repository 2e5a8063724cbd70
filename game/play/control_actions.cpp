#include "game/play/control_actions.h"

#include "engine/system/keys.h"
#include "engine/ui/key_bindings.h"
#include "engine/ui/language_table.h"

bool IsActionKey(int32_t action, int32_t key) {
    if (key < 0) return false;
    const int32_t* bound = controls.primaryKeys.At(action);
    return bound != nullptr && *bound == key;
}

namespace {

struct DefaultAction {
    int32_t nameText;   // language text of the action's display name
    int32_t key;        // default key, -1 unbound
    int32_t keypadKey;  // on a device without a touch screen
};

constexpr int32_t kNone = KeyBindings::kNoKey;

constexpr DefaultAction kDefaultActions[ControlAction::Count] = {
    {7, sys::key::PrimaryButton, sys::key::Enter},  // action
    {8, sys::key::Left, sys::key::Left},            // left
    {506, sys::key::Up, sys::key::Up},              // up
    {9, sys::key::Right, sys::key::Right},          // right
    {10, sys::key::Down, sys::key::Down},           // down
    {11, sys::key::JumpLeftButton, sys::key::JumpLeftButton},
    {12, sys::key::JumpRightButton, sys::key::JumpRightButton},
    {13, sys::key::FastButton, sys::key::FastButton},
    {14, sys::key::BackButton, sys::key::F1},  // back, pause
    {15, kNone, kNone},
    {16, kNone, kNone},  // minimise
    // The screenshots get two free function keys on a desktop keyboard (F7 and F12 are the game's).
    {17, sys::key::F1 + 7, sys::key::F1 + 7},  // screenshot as JPEG: F8
    {18, sys::key::F1 + 8, sys::key::F1 + 8},  // screenshot as BMP: F9
    {19, kNone, kNone},
    // Help on F1 as desktop programs have it; the keypad device's F1 is its back key.
    {20, sys::key::F1, kNone},  // help
    {21, kNone, kNone},         // music on or off
    {22, kNone, kNone},         // no function
    {23, kNone, kNone},         // next music track
};

}  // namespace

void BindDefaultControls(bool keypadDevice) {
    controls.Reset();
    for (const DefaultAction& action : kDefaultActions) {
        controls.AddAction(languageTable.GetText(action.nameText), keypadDevice ? action.keypadKey : action.key, 0);
    }
}
