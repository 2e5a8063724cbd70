#pragma once

#include <cstdint>

#include "engine/ui/option_menu.h"

// The game's menus as data: every page of App::menu in page order (MenuPage), every item in
// display order, with the language texts and the option fields the items edit in place.

// Which devices show an item.
enum class MenuItemCondition : int32_t {
    Always = 0,
    NotOnKeypad = 1,   // left out when keypadDevice is set
    NarrowScreen = 2,  // left out on screens 480 or more pixels wide
};

// A text of the table: language text `number`, or `fixed` (not translated) when number < 0.
struct MenuText {
    int32_t number = -1;
    const char* fixed = "";
};

// The help text number that stands for "one of the farewell texts, chosen at each build".
inline constexpr int32_t kRandomFarewellHelp = -2;

struct MenuItemSpec {
    OptionItemType type = OptionItemType::Label;
    MenuText label;
    MenuText help;
    int32_t linkPage = 0;
    void* value = nullptr;  // the bound option field
    float min = 0.0f, max = 0.0f, step = 0.0f;
    const char* format = "%d";
    const char* const* choices = nullptr;
    MenuItemCondition condition = MenuItemCondition::Always;
};

struct MenuPageSpec {
    MenuText name;
    MenuText title;
    const MenuItemSpec* items = nullptr;
    int32_t itemCount = 0;
};

// The eleven pages, Title to Performance.
const MenuPageSpec* GetMenuPageSpecs(int32_t* count);

// The language text of a table entry as the builder reads it (the fixed text when it has none).
const char* MenuTextOf(const MenuText& text);
