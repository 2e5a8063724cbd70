// Showing the current menu page and moving through it with the keys and the stylus. The layout
// follows the screen, the fonts and the page's item count on every call; nothing is cached.
#include <algorithm>

#include "app/app.h"
#include "engine/system/keys.h"
#include "engine/ui/key_bindings.h"
#include "engine/ui/language_table.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/effects/arc_effect.h"
#include "game/play/control_actions.h"
#include "game/world/text_names.h"

uint8_t arcSoundPlaying = 0;

namespace {

constexpr const char* kArcHitSound = "arc_weld2.wav";
// The HUD's message strip stands this far (virtual pixels) above the bottom edge.
constexpr int32_t kHudStripFromBottom = 4;

struct MenuLayout {
    const BitmapFont* itemFont = nullptr;
    int32_t lineHeight = 0;  // L: the item font's line height
    int32_t h1 = 0;          // font 1's line height
    int32_t count = 0;       // items on the current page
    int32_t top = 0;         // y of the first row
    int32_t bottomLine = 0;  // y of the help and status line
};

MenuLayout ComputeLayout(const App& self) {
    MenuLayout layout;
    // The second font reads better on a large screen for the longer words of other languages.
    const bool english = languageTable.name == "English";
    layout.itemFont = largeScreen && !english ? &self.fonts[App::kTextFont] : &self.fonts[App::kTitleFont];
    layout.lineHeight = layout.itemFont->GetLineHeight();
    layout.h1 = self.fonts[App::kTextFont].GetLineHeight();
    layout.count = self.menu.GetItemCount(self.menu.currentPage);
    layout.top = 2 * layout.lineHeight - (layout.count * layout.lineHeight) / 2 + self.height / 2 + self.menuTopOffset;
    layout.bottomLine =
        self.mode == AppMode::TitleMenu ? self.height - layout.h1 / 2 - layout.h1 : self.height - layout.h1;
    // In our item font, pages of six items and more ran their last row (BACK) onto the help line:
    // the rows rise until they end, with the pause menu's panel around them, half a row above it.
    layout.top = std::min(layout.top, layout.bottomLine - layout.lineHeight / 2 - layout.count * layout.lineHeight);
    return layout;
}

int32_t PrimaryKey(int32_t action) {
    const int32_t* key = controls.primaryKeys.At(action);
    return key != nullptr ? *key : KeyBindings::kNoKey;
}

}  // namespace

void App::DrawMenu(bool titleMenu) {
    WriteSettingsOnPageChange();
    // The messages switch stands for a wider option that the settings may have changed.
    if (messagesSwitch != (gameState.messagesEnabled != 0 ? 1 : 0)) {
        SyncMessagesSwitch(true);
        for (int i = 0; i < menu.GetItemCount(menu.currentPage); ++i) menu.UpdateItemText(menu.currentPage, i);
    }

    const MenuLayout layout = ComputeLayout(*this);
    const int32_t L = layout.lineHeight;
    const BitmapFont& font1 = fonts[kTextFont];

    if (titleMenu) {
        if (!gameState.zoomActive) PreloadStep();
        DrawBackground();
        // The arcs over the title artwork; every arc end that jumped to the stylus counts.
        int32_t hits = 0;
        const int32_t radius = static_cast<int32_t>(static_cast<float>(width + height) * 0.035714287f);
        titleArcsA.Update(frameTime, stylusX, stylusY, radius, &hits);
        titleArcsB.Update(frameTime, stylusX, stylusY, radius, &hits);
        titleArcsA.Draw(&backBuffer);
        titleArcsB.Draw(&backBuffer);
        if (hits > 0 && !arcSoundPlaying) {
            PlaySound(kArcHitSound, false, 0, true, (std::min(hits, 5) + 1) * 10);
            arcSoundPlaying = 1;
        } else if (hits == 0 && arcSoundPlaying) {
            StopSoundByName(kArcHitSound);
            arcSoundPlaying = 0;
        }
        Image* logo = nullptr;
        if (GetImage("gui\\tolmar.bmp", &logo) && logo != nullptr)
            backBuffer.BlitBlend(*logo, width - logo->width - layout.h1 / 2, height - layout.h1 / 2 - logo->height,
                                 BlendMode::Add);
        font1.DrawTextTo(&backBuffer, width / 2, layout.h1 / 2, kTextCentre,
                         languageTable.GetText(Text::ReadyWhenYouAre));
        font1.DrawTextTo(&backBuffer, layout.h1 / 2, layout.bottomLine, 0, "v3.1");
        if (menu.selection < 0)
            font1.DrawTextTo(&backBuffer, width / 2, layout.bottomLine, kTextCentre,
                             languageTable.GetText(Text::MenuFooter));
    } else {
        const int32_t left = menuMargin - L / 2, right = width - menuMargin + L / 2;
        const int32_t top = layout.top - L / 2, bottom = layout.top + layout.count * L + L / 2;
        backBuffer.FillRect(left, top, right, bottom, 0x0000, 128);
        backBuffer.FrameRect(left, top, right, bottom, 0xFFFF, 128);
    }

    const int32_t page = menu.currentPage;
    const int32_t arrowWidth = layout.itemFont->GetTextWidth(" < ");
    for (int32_t i = 0; i < layout.count; ++i) {
        const int32_t y = layout.top + i * L;
        const char* label = menu.GetItemLabel(page, i);
        const char* value = menu.GetItemValueText(page, i);
        if (i == menu.selection) {
            const char* help = menu.GetItemHelp(page, i);
            if (help != nullptr) {
                // Over a game the help takes the message strip's line (the HUD leaves it out), so
                // that the tanks' percentages and the HUD's bottom row stay in sight: a black band
                // across the bottom line hid them.
                if (titleMenu) font1.DrawTextTo(&backBuffer, width / 2, layout.bottomLine, kTextCentre, help);
                else
                    font1.DrawTextTo(&backBuffer, VirtualToScreenX(320),
                                     height - layout.h1 - VirtualToScreenY(kHudStripFromBottom), kTextCentre, help);
            }
            const int32_t s = font1.GetLineSpacing();
            backBuffer.FillRect(menuMargin - L / 2 + 1, y + s / 2, width - menuMargin + L / 2 - s / 2 - 1, y + L,
                                0xFFFF, 128);
        }
        if (label != nullptr) {
            if (menu.IsValueItem(page, i))
                layout.itemFont->DrawTextTo(&backBuffer, menuMargin + arrowWidth, y, 0, label);
            else layout.itemFont->DrawTextTo(&backBuffer, width / 2, y, kTextCentre, label);
        }
        if (value != nullptr)
            layout.itemFont->PrintfTo(&backBuffer, width - arrowWidth - menuMargin, y, kTextRight, "%s", value);
        const OptionItem* item = menu.GetItem(page, i);
        if (item != nullptr && (item->type == OptionItemType::Int || item->type == OptionItemType::Float ||
                                item->type == OptionItemType::Choice)) {
            layout.itemFont->DrawTextTo(&backBuffer, menuMargin, y, 0, " <");
            layout.itemFont->DrawTextTo(&backBuffer, width - menuMargin, y, kTextRight, "> ");
        }
    }
}

const char* App::MenuHelpLine() const {
    if (menu.selection < 0) return nullptr;
    return menu.GetItemHelp(menu.currentPage, menu.selection);
}

void App::NavigateMenuByKey(int key) {
    // A desktop player reaches for Return to take a menu row, as in any other program's menus.
    // (Unless the player has bound Return to a move of its own.)
    const bool enterMoves = key == PrimaryKey(ControlAction::Up) || key == PrimaryKey(ControlAction::Down) ||
                            key == PrimaryKey(ControlAction::Left) || key == PrimaryKey(ControlAction::Right);
    if (key == sys::key::Enter && !enterMoves && PrimaryKey(ControlAction::Action) != KeyBindings::kNoKey)
        key = PrimaryKey(ControlAction::Action);
    if (key == PrimaryKey(ControlAction::Up)) {
        menu.SelectPrevious();
        PlayMenuSound(1);
        return;
    }
    if (key == PrimaryKey(ControlAction::Down)) {
        menu.SelectNext();
        PlayMenuSound(1);
        return;
    }
    if (key != PrimaryKey(ControlAction::Left) && key != PrimaryKey(ControlAction::Right) &&
        key != PrimaryKey(ControlAction::Action))
        return;
    if (key == KeyBindings::kNoKey) return;
    if (menu.selection < 0) {
        menu.SetSelection(0);
        return;
    }
    if (menu.IsValueItem(menu.currentPage, menu.selection)) PlayMenuSound(1);
    else if (!quitPending) PlaySound("menu.wav", false, 0, false, 100);
    ActivateMenuItem(key, PrimaryKey(ControlAction::Left));
}

bool App::OnMenuTap(int x, int y, bool click) {
    menu.SetSelection(-1);
    const MenuLayout layout = ComputeLayout(*this);
    const Rect rows{menuMargin, layout.top, width - menuMargin, layout.top + layout.count * layout.lineHeight};
    if (!rows.Contains(Point{x, y}) || layout.lineHeight <= 0) return false;
    menu.SetSelection((y - layout.top) / layout.lineHeight);
    if (!click) return false;
    // The sound follows the item as it was: the activation may move to another page.
    const bool valueItem = menu.IsValueItem(menu.currentPage, menu.selection);
    ActivateMenuItem(1, x >= width / 2 ? -1 : 1);
    if (valueItem) PlayMenuSound(1);
    else if (!quitPending) PlaySound("menu.wav", false, 0, false, 100);
    return true;
}
