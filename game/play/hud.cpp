#include "game/play/hud.h"

#include <cstdio>

#include "engine/core/text_format.h"
#include "engine/graphics/image.h"
#include "engine/ui/language_table.h"
#include "engine/ui/popup_queue.h"
#include "game/base/front_end.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/play/banner.h"
#include "game/play/game_frame.h"
#include "game/play/game_mode.h"
#include "game/play/hints.h"
#include "game/play/new_ball.h"
#include "game/play/results.h"
#include "game/world/ball.h"
#include "game/world/game_object.h"
#include "game/world/guns.h"
#include "game/world/paddle.h"
#include "game/world/score_display.h"
#include "game/world/tank.h"
#include "game/world/text_names.h"

float hudPulseTime = 0.0f;
uint8_t hudPulseAlpha = 0;

namespace {

// The bottom row, in the virtual layout: the tanks' percentages stand kEdge in from the sides, and
// the message strip runs between kStripMargin from either side; both kBottom above the bottom.
constexpr int32_t kBottom = 4;
constexpr int32_t kEdge = 4;
constexpr int32_t kStripMargin = 60;
constexpr int32_t kStripGap = 12;  // virtual pixels between the banner and the statistics

// Gauge geometry in the virtual layout: three columns in the gem tank.
constexpr int32_t kGemTankX = 607;
constexpr int32_t kGemTankY = 375;
constexpr int32_t kGaugeStep = 11;  // 8 wide and 3 between
constexpr int32_t kGaugeHeight = 80;
constexpr uint16_t kGaugeColours[3] = {0x0640, 0x0659, 0xC819};  // emeralds, topazes, rubies

// A keyed HUD picture from the image cache at a virtual position; nothing when it is missing.
void BlitKeyedAt(const char* name, int32_t vx, int32_t vy) {
    Image* picture = nullptr;
    if (GetImage(name, &picture) && picture != nullptr)
        backBuffer.BlitKeyed(*picture, VirtualToScreenX(vx), VirtualToScreenY(vy), 0);
}

void DrawLamp(bool on, int32_t vx, int32_t vy) { BlitKeyedAt(on ? "gui\\led on.bmp" : "gui\\led off.bmp", vx, vy); }

void DrawAutoWall() {
    if (paddle == nullptr || paddle->autoTimer <= 0.0f) return;
    Image* wall = nullptr;
    if (!GetImage("gui\\border bottom.jpg", &wall) || wall == nullptr) return;
    const float timer = paddle->autoTimer;
    const uint8_t alpha = timer < 2.0f ? static_cast<uint8_t>(timer * 127.5f) : 255;
    const int32_t x = VirtualToScreenX(35) + (screenWidth == 320 ? 1 : 0);
    backBuffer.BlitAlpha(*wall, x, VirtualToScreenY(446), alpha);
}

void DrawTankTexts() {
    if (leftTank == nullptr || rightTank == nullptr) return;
    char text[32];
    std::snprintf(text, sizeof text, "%.0f%%", static_cast<double>(leftTank->shownLevel));
    DrawTextFromBottom(GameFont::Small, text, VirtualToScreenX(kEdge), VirtualToScreenY(kBottom), 0);
    std::snprintf(text, sizeof text, "%.0f%%", static_cast<double>(rightTank->shownLevel));
    DrawTextFromBottom(GameFont::Small, text, screenWidth - VirtualToScreenX(kEdge), VirtualToScreenY(kBottom),
                       kTextRight);
    if (static_cast<int32_t>(playAreaWidth) != screenWidth) {
        std::snprintf(text, sizeof text, "Red %.0f%%", static_cast<double>(leftTank->shownLevel));
        DrawTextFromBottom(GameFont::Small, text, VirtualToScreenX(68), VirtualToScreenY(22), 0);
        std::snprintf(text, sizeof text, "Blue %.0f%%", static_cast<double>(rightTank->shownLevel));
        DrawTextFromBottom(GameFont::Small, text, VirtualToScreenX(570), VirtualToScreenY(22), kTextRight);
    }
}

void DrawMessageStrip() {
    const int32_t stripY = VirtualToScreenY(kBottom);
    const int32_t left = VirtualToScreenX(kStripMargin);
    // In the pause menu the strip holds one centred line: the highlighted item's help, which the
    // menu draws there, or else the way back to the game.
    if (IsPauseMenuShown() && IsPauseMenuHelpShown()) return;
    if (IsPauseMenuShown() && hintPopups.GetCount() == 0) {
        DrawTextFromBottom(GameFont::Text, languageTable.GetText(Text::PausedHelpStrip), VirtualToScreenX(320), stripY,
                           kTextCentre);
        return;
    }
    const bool stats = gameState.showLevelStats != 0 && gameMode == GameMode::Playing;
    const bool wide = screenWidth >= 640;
    const bool bannerShown = bannerTimer > 0.0f && bannerText[0] != '\0';
    const LevelRecord& live = gameState.levelRecord;
    if (stats) {
        char line[256];
        if (wide) {
            FormatText(line, languageTable.GetText(Text::HudStats), static_cast<float>(live.timeTenths) * 0.1f,
                       static_cast<int32_t>(live.levelPoints), multiBallTime);
            // Side by side with the banner, unless the banner is too long to end before the centred
            // line begins: then the statistics give way to it, as they always do on narrow screens.
            bool fits = true;
            if (bannerShown) {
                const int32_t statsLeft =
                    screenWidth / 2 - DrawTextFromBottom(GameFont::Small, line, 0, stripY, kTextMeasureOnly) / 2;
                const int32_t bannerRight =
                    left + DrawTextFromBottom(GameFont::Small, bannerText, 0, stripY, kTextMeasureOnly);
                fits = bannerRight + VirtualToScreenX(kStripGap) <= statsLeft;
            }
            if (fits) DrawTextFromBottom(GameFont::Small, line, screenWidth / 2, stripY, kTextCentre);
        } else if (!bannerShown) {
            FormatText(line, languageTable.GetText(Text::HudStatsShort), static_cast<int32_t>(live.timeTenths / 10),
                       static_cast<int32_t>(live.levelPoints), static_cast<int32_t>(multiBallTime));
            DrawTextFromBottom(GameFont::Small, line, left, stripY, 0);
        }
    }
    if (bannerShown) {
        DrawTextFromBottom(GameFont::Small, bannerText, left, stripY, 0);
    } else {
        if (bannerTimer <= 0.0f) {
            bannerTimer = 0.0f;
            bannerText[0] = '\0';
        }
        if (!(stats && !wide)) DrawTextFromBottom(GameFont::Small, kHudCaption, left, stripY, 0);
    }
    DrawTextFromBottom(GameFont::Small, gameState.levelTitle.c_str(), screenWidth - VirtualToScreenX(kStripMargin),
                       stripY, kTextRight);
}

void DrawGemTank() {
    Image* tank = nullptr;
    if (!GetImage("gui\\gem tank.bmp", &tank) || tank == nullptr) return;
    // Opaque: the wells are black in the picture, and the gauges are added onto that black.
    backBuffer.Blit(*tank, VirtualToScreenX(kGemTankX), VirtualToScreenY(kGemTankY));
    const int32_t bottom = VirtualToScreenY(kGemTankY + kGaugeHeight);
    for (int g = 0; g < 3; ++g) {
        const int32_t vx = kGemTankX + g * kGaugeStep;
        const int32_t ammo = gameState.ammo[g] > 100 ? 100 : gameState.ammo[g];
        const int32_t fill = kGaugeHeight * ammo / 100;
        const int32_t top = VirtualToScreenY(kGemTankY + kGaugeHeight - fill);
        if (fill > 0)
            backBuffer.FillRectBlend(VirtualToScreenX(vx + 1), top + 1, VirtualToScreenX(vx + 8), bottom,
                                     kGaugeColours[g], BlendMode::Add);
        // A tick at every shot's worth below the top, so the player sees how many shots are left.
        // Counted in whole ammunition: summing a fractional shot height (1.6 rows for the zapper)
        // drifts, misplacing ticks and adding one at the very top.
        for (int32_t ammoBelow = ammoCost[g]; ammoBelow < 100; ammoBelow += ammoCost[g]) {
            const int32_t h = ammoBelow * kGaugeHeight / 100;
            const int32_t y = VirtualToScreenY(kGemTankY + kGaugeHeight - h);
            backBuffer.BlendPixel(VirtualToScreenX(vx + 1), y, 0, 128);
        }
    }
}

void DrawMedal() { BlitKeyedAt(GetSmallTrophyName(GetLevelMedal(gameState.levelRecord)), 10, 410); }

}  // namespace

int32_t DangerEyeFrame(bool haveBall, float y, int32_t h) {
    if (!haveBall) return 2;
    const float height = static_cast<float>(h);
    if (y > 4.0f * height / 5.0f) return 0;
    if (y > 3.0f * height / 5.0f) return 1;
    if (y > 2.0f * height / 5.0f) return 2;
    if (y > height / 5.0f) return 3;
    return 4;
}

void DrawDangerEye() {
    if (PresentsPlayfieldOnly() || paddle == nullptr || paddle->aimGuideTimer <= 0.0f) return;
    const GameObject* ball = objectList.First();
    while (ball != nullptr && ball->type != static_cast<uint32_t>(ObjectType::Ball)) ball = ball->next;
    eyeIndicator.currentFrame = DangerEyeFrame(ball != nullptr, ball != nullptr ? ball->y : 0.0f, screenHeight);
    eyeIndicator.Draw(255);
}

void DrawHud(float dt) {
    if (PresentsPlayfieldOnly()) return;
    DrawAutoWall();
    DrawDangerEye();
    // The close sign: a tap there pauses the game.
    const int32_t small = GetFontHeight(GameFont::Small);
    DrawTextFromBottom(GameFont::Small, "x", screenWidth - ScaleToScreenX(4), screenHeight - ScaleToScreenY(4) - small,
                       kTextRight);
    DrawTankTexts();
    if (CanFireBrickBlaster()) {
        ShowHint(HintCategory::General, 18, VirtualToScreenX(kStripMargin), screenHeight - VirtualToScreenY(kBottom),
                 true);
        if (bannerTimer <= 0.0f) SetBanner(languageTable.GetText(Text::BlasterReady), 5.0f);
    }
    DrawMessageStrip();

    const bool leftReady = leftTank != nullptr && leftTank->level >= static_cast<float>(gameState.ballCost);
    const bool rightReady = rightTank != nullptr && rightTank->level >= static_cast<float>(gameState.ballCost);
    DrawLamp(leftReady, 11, 277);
    DrawLamp(rightReady, 621, 277);
    DrawLamp(leftReady && rightReady && newBallHoldTime > newBallDelay, 621, 308);

    hudPulseTime += dt;
    if (hudPulseTime > 2.0f) hudPulseTime = 0.0f;
    hudPulseAlpha =
        static_cast<uint8_t>(hudPulseTime < 1.0f ? hudPulseTime * 255.0f : 255.0f - (hudPulseTime - 1.0f) * 255.0f);

    DrawGemTank();
    DrawMedal();
}
