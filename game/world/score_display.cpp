#include "game/world/score_display.h"

#include "engine/core/text_format.h"
#include "engine/graphics/bitmap_font.h"
#include "engine/ui/language_table.h"
#include "game/base/front_end.h"
#include "game/base/virtual_screen.h"
#include "game/world/text_names.h"

ScoreDisplay* scoreDisplay = nullptr;
AnimatedObject eyeIndicator;

namespace {

// The global must not point at a score line that the object list has deleted.
void ForgetDestroyedScoreDisplay(GameObject* object) {
    if (object == scoreDisplay) scoreDisplay = nullptr;
}

}  // namespace

ScoreDisplay::ScoreDisplay() {
    x = static_cast<float>(VirtualToScreenX(320));
    y = static_cast<float>(VirtualToScreenY(440));
    AddObjectDestroyedListener(ForgetDestroyedScoreDisplay);
}

ScoreDisplay::~ScoreDisplay() = default;

void ScoreDisplay::Draw(int32_t /*alpha*/) {
    if (PresentsPlayfieldOnly()) return;
    const int32_t font = IsLargeScreen() ? GameFont::Text : GameFont::Title;
    // On the smallest screens the outer texts would run off the edges.
    const int32_t shift = screenWidth < 240 ? ScaleToScreenX(16) : 0;
    const int32_t row = static_cast<int32_t>(y);
    char text[32];
    FormatText(text, languageTable.GetText(Text::LevelCounter), levelIndex + 1);
    DrawTextFromBottom(font, text, VirtualToScreenX(120) + shift, row, kTextCentre);
    FormatText(text, languageTable.GetText(Text::ScoreCounter), score);
    DrawTextFromBottom(font, text, static_cast<int32_t>(x), row, kTextCentre);
    FormatText(text, languageTable.GetText(Text::BricksCounter), bricksLeft);
    DrawTextFromBottom(font, text, VirtualToScreenX(520) - shift, row, kTextCentre);
}
