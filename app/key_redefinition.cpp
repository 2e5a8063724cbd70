// The controls screen: the key map's actions with their keys, and rebinding them one after another.
#include "app/app.h"
#include "engine/core/text_format.h"
#include "engine/ui/key_bindings.h"
#include "engine/ui/language_table.h"
#include "game/base/virtual_screen.h"
#include "game/world/text_names.h"

namespace {

// LayOutControlsButtons stamps the panel with this layout id, and RunControlsScreen compares
// against it. The three button ids must stay distinct, because ActOnControlsTap tells the buttons
// apart by the id that HitTest returns.
constexpr int32_t kControlsLayout = 5;
constexpr int32_t kCloseButton = 22;
constexpr int32_t kDefaultsButton = 23;
constexpr int32_t kRebindButton = 24;

// An action for which At gives no flags entry counts as rebindable.
bool IsFixed(int32_t action) {
    const int32_t* flags = controls.actionFlags.At(action);
    return flags != nullptr && (*flags & KeyBindings::kFlagFixed) != 0;
}

}  // namespace

// Gives the key to the action at redefineIndex and moves on to the next one. An index of -1 means
// no rebinding is running; a key that arrives with an index outside the list is dropped and the
// index goes back to -1.
void App::RedefineKey(int key) {
    const int32_t count = controls.primaryKeys.Count();
    if (redefineIndex < 0 || redefineIndex >= count) {
        redefineIndex = -1;
        return;
    }
    controls.primaryKeys[redefineIndex] = key;
    // Steps at least once, then over fixed actions: with action 2 fixed, a key stored for action 1
    // moves the index on to 3.
    do {
        ++redefineIndex;
    } while (redefineIndex < count && IsFixed(redefineIndex));
    // LoadSaveControls runs once, after the last action has its key, not after each key.
    if (redefineIndex >= count) {
        LoadSaveControls(true);
        redefineIndex = -1;
    }
}

// The controls screen's measures: the margins grow with the play area, the rows with the fonts.
struct App::ControlsPage {
    int32_t margin;  // round the panel and between the buttons
    int32_t gap;     // above the panel and below it
    int32_t titleHeight;
    int32_t lineHeight;                 // a row of the panel
    int32_t buttonWidth, buttonHeight;  // the large button picture
};

// A click call only acts and returns whether the tap was used; any other call only draws and
// returns false. Taps are therefore tested against the buttons laid out by an earlier drawing
// call.
bool App::RunControlsScreen(bool click) {
    if (click) return ActOnControlsTap();
    const ControlsPage page = MeasureControlsPage();
    // The buttons are placed once and kept until another layout takes over the panel; the measures
    // are taken anew for each drawing.
    if (buttonPanel.layoutId != kControlsLayout) LayOutControlsButtons(page);
    DrawControlsScreen(page);
    return false;
}

bool App::ActOnControlsTap() {
    // This test comes before the buttons: while a rebinding runs, a tap anywhere leaves the
    // current action without a key and moves on, so no button can be pressed by it.
    if (redefineIndex >= 0) {
        RedefineKey(KeyBindings::kNoKey);
        return true;
    }
    switch (buttonPanel.HitTest(pointer.x, pointer.y)) {
        case kCloseButton: controlsScreenShown = 0; return true;
        case kDefaultsButton:
            SetDefaultControls();
            LoadSaveControls(true);
            return true;
        case kRebindButton:
            redefineIndex = 0;
            // Fixed actions are not the player's to rebind, the first one included.
            while (redefineIndex < controls.primaryKeys.Count() && IsFixed(redefineIndex)) ++redefineIndex;
            // When every action is fixed, the search runs off the end and no rebinding starts.
            if (redefineIndex >= controls.primaryKeys.Count()) redefineIndex = -1;
            return true;
        default: return false;
    }
}

// The margins scale from a play area 640 wide: at 320 the margin is 8 and the gap 6. Without the
// large button picture the button size is 0, so the panel reaches further down.
App::ControlsPage App::MeasureControlsPage() {
    const Image* large = buttonPanel.GetPicture(ButtonPanel::kLargeImage);
    return ControlsPage{static_cast<int32_t>(playAreaWidth * 16.0f / 640.0f),
                        static_cast<int32_t>(playAreaWidth * 12.0f / 640.0f),
                        fonts[kTitleFont].GetLineHeight(),
                        fonts[kSmallFont].GetLineHeight(),
                        large != nullptr ? large->width : 0,
                        large != nullptr ? large->height : 0};
}

void App::LayOutControlsButtons(const ControlsPage& page) {
    const int32_t H = height, m = page.margin, bw = page.buttonWidth;
    buttonPanel.ClearLayout(16);
    buttonPanel.layoutId = kControlsLayout;
    // Places the row at 430/480 of the play area's height, measured from the middle of the screen.
    // With both heights 480 that is 0.396 * 480 + 240, about 430.
    const int32_t row = static_cast<int32_t>((430.0f / 480.0f - 0.5f) * playAreaHeight + static_cast<float>(H / 2));
    // Each button starts one margin after the one before: with a margin of 16 and a width of 100,
    // the three stand at x 32, 148 and 264.
    buttonPanel.Add(kCloseButton, 2 * m, row, ButtonPanel::kLargeImage, languageTable.GetText(Text::Back));
    buttonPanel.Add(kRebindButton, 3 * m + bw, row, ButtonPanel::kLargeImage, languageTable.GetText(Text::SetKeys));
    buttonPanel.Add(kDefaultsButton, 4 * m + 2 * bw, row, ButtonPanel::kLargeImage,
                    languageTable.GetText(Text::DefaultKeys));
}

// The y coordinate is handed down the page: the panel returns where the first row goes, and the
// rows return where the prompt goes.
void App::DrawControlsScreen(const ControlsPage& page) {
    int32_t y = DrawControlsPanel(page);
    y = DrawActionLines(page, y);
    // DrawRebindPrompt indexes actionNames without a check of its own, so the range is tested
    // here.
    if (redefineIndex >= 0 && redefineIndex < controls.actionNames.Count()) DrawRebindPrompt(page, y);
    buttonPanel.Draw(&backBuffer, &fonts[kSmallFont], pointer.x, pointer.y);
}

int32_t App::DrawControlsPanel(const ControlsPage& page) {
    const int32_t W = width, H = height, m = page.margin, g = page.gap, h = page.lineHeight;
    const BitmapFont& titleFont = fonts[kTitleFont];
    BitmapFont& textFont = fonts[kSmallFont];
    backBuffer.Fill(0x8410);
    titleFont.DrawTextTo(&backBuffer, W / 2, h, kTextCentre, languageTable.GetText(Text::RedefineKeys));

    // The panel starts below the title, which is drawn at y = h, and ends one gap above the button
    // row's space.
    const int32_t panelTop = g + h + page.titleHeight;
    backBuffer.FillRect(m, panelTop, W - m, H - 2 * m - page.buttonHeight - g, 0x0000, 145);
    backBuffer.FrameRect(m, panelTop, W - m, H - 2 * m - page.buttonHeight - g, 0x0000, 255);

    const int32_t left = m + h / 2, right = W - m - h / 2;
    int32_t y = panelTop + h / 2;
    textFont.DrawTextTo(&backBuffer, left, y, 0, languageTable.GetText(Text::ActionColumn));
    textFont.DrawTextTo(&backBuffer, right, y, kTextRight, languageTable.GetText(Text::KeyColumn));
    y += h;
    backBuffer.FillRect(left, y, right, y + 1, 0xFFFF, 255);
    // With a line height of 20 and panelTop at 60, the headings stand at 70, the rule at 90 and
    // the first action at 100.
    return y + h / 2;
}

// Draws a row for each action that can be rebound and returns the y below the last one. The
// skipped fixed actions leave no gap, because y advances only after a drawn row.
int32_t App::DrawActionLines(const ControlsPage& page, int32_t y) {
    const int32_t h = page.lineHeight;
    const int32_t left = page.margin + h / 2, right = width - page.margin - h / 2;
    BitmapFont& textFont = fonts[kSmallFont];
    for (int32_t action = 0; action < controls.actionNames.Count(); ++action) {
        if (IsFixed(action)) continue;
        const int32_t* key = controls.primaryKeys.At(action);
        // An action without a key entry is looked up as kNoKey, the same as one whose key was
        // cleared.
        const String keyName = controls.GetKeyName(key != nullptr ? *key : KeyBindings::kNoKey);
        textFont.DrawTextTo(&backBuffer, left, y, 0, controls.actionNames[action].c_str());
        if (keyName.IsEmpty()) textFont.PrintfTo(&backBuffer, right, y, kTextRight, "%d", action);
        else textFont.DrawTextTo(&backBuffer, right, y, kTextRight, keyName.c_str());
        if (action == redefineIndex) backBuffer.FrameRect(left - 2, y, right + 2, y + h, 0xFFFF, 255);
        y += h;
    }
    return y;
}

// Needs redefineIndex to be a valid index into actionNames; y is the line below the last action
// row.
void App::DrawRebindPrompt(const ControlsPage& page, int32_t y) {
    const int32_t W = width, h = page.lineHeight;
    BitmapFont& textFont = fonts[kSmallFont];
    // The prompt names the action through its "%s"; a file whose text asks for something
    // else is shown as it stands.
    char prompt[512];
    FormatText(prompt, languageTable.GetText(Text::PressKeyFor), controls.actionNames[redefineIndex]);
    y += h / 2;
    textFont.DrawTextTo(&backBuffer, W / 2, y, kTextCentre, prompt);
    textFont.DrawTextTo(&backBuffer, W / 2, y + h, kTextCentre, languageTable.GetText(Text::ReadyWhenYouAre));
}
