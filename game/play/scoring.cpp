#include "game/play/scoring.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "engine/core/fixed64.h"
#include "engine/core/text_format.h"
#include "engine/graphics/bitmap_font.h"
#include "engine/graphics/blend565.h"
#include "engine/graphics/image.h"
#include "engine/ui/language_table.h"
#include "game/base/front_end.h"
#include "game/base/game_state.h"
#include "game/base/saved_game.h"
#include "game/base/virtual_screen.h"
#include "game/effects/particle_pools.h"
#include "game/effects/pixel_particles.h"
#include "game/play/banner.h"
#include "game/play/game_setup.h"
#include "game/play/hints.h"
#include "game/play/hud.h"
#include "game/world/ball_draw_queue.h"
#include "game/world/score_display.h"
#include "game/world/text_names.h"

Array<FloatingMessage> floatingMessages;
float floatingMessageTimer = 0.0f;

FloatingMessage::FloatingMessage(int32_t points, const char* message, float wait, const char* soundName)
    : value(points),
      delay(wait),
      text(message != nullptr ? message : ""),
      sound(soundName != nullptr ? soundName : "") {}

namespace {

void QueueMessage(int32_t value, const char* text, float delay, const char* sound) {
    floatingMessages.Add(FloatingMessage(value, text, delay, sound));
}

void AddRecordEvent(int index) {
    gameState.levelRecord.events[index] = static_cast<uint16_t>(gameState.levelRecord.events[index] + 1);
}

int32_t WholePart(Fixed64 value) { return static_cast<int32_t>(value.value >> Fixed64::kFractionBits); }

// Draws text into the message line's top-left w by h, cleared first, and shatters that part from the
// screen's centre, offset by raise rows (up for a positive raise).
void ShatterLine(BitmapFont& font, const char* text, int32_t raise, int32_t scaleHeight) {
    const int32_t h = messageLineImage.height;
    int32_t w = font.GetTextWidth(text);
    if (w > messageLineImage.width) w = messageLineImage.width;
    if (w <= 0 || h <= 0) return;
    // The image is shared by every message: a shatter must carry none of the last one's pixels.
    messageLineImage.FillRect(0, 0, w, h, 0, 255);
    font.DrawTextTo(&messageLineImage, 0, 0, 0, text);
    const float scale = 1.0f / std::sqrt(static_cast<float>(w) / 2.0f + static_cast<float>(scaleHeight) / 2.0f);
    ShatterImage(bonusParticles, messageLineImage, VirtualToScreenX(640) / 2, VirtualToScreenY(480) / 2 - raise, 0,
                 14.0f, 15.0f, 5.0f, 0, 0.0f, 0.0f, 0, 0, w, h, 0, 0, scale, true);
}

}  // namespace

void AddScore(int32_t points) {
    if (scoreDisplay == nullptr) return;
    const uint32_t added = static_cast<uint32_t>(points * gameState.scoreMultiplier);
    scoreDisplay->levelScore += added;
    scoreDisplay->score += added;
}

void AwardPoints(const char* text, int32_t points, float delay, const char* sound, bool showInBanner, int32_t factor) {
    AddScore(points * factor);
    const int32_t m = gameState.scoreMultiplier * factor;
    const int32_t total = points * m;
    if (!gameState.messagesEnabled) return;
    while (floatingMessages.Count() > kMaxWaitingMessages) floatingMessages.RemoveAt(0);
    QueueMessage(total, text, delay, sound);
    if (total > 0 && m > 1) {
        char line[16];
        std::snprintf(line, sizeof line, "x %d", static_cast<int>(m));
        QueueMessage(0, line, 0.5f, "merging.wav");
    }
    if (showInBanner) {
        char line[kBannerTextSize];
        if (total > 0) std::snprintf(line, sizeof line, "%s %d", text != nullptr ? text : "", static_cast<int>(total));
        else std::snprintf(line, sizeof line, "%s", text != nullptr ? text : "");
        SetBanner(line, 15.0f);
    }
}

void ResetFloatingMessages() {
    floatingMessages.Free();
    floatingMessages.SetGrowBy(16);
    floatingMessageTimer = 0.0f;
}

void TextToParticles(int32_t value, const char* text) {
    // The small font: the message line is one of its lines high (game set-up), so no glyph is cut.
    BitmapFont* font = TheFrontEnd().Font(GameFont::Small);
    if (font == nullptr || messageLineImage.IsEmpty() || text == nullptr) return;
    const int32_t h = messageLineImage.height;
    if (value == 0) {
        ShatterLine(*font, text, 0, h);
        return;
    }
    ShatterLine(*font, text, h / 3, 2 * h);
    char number[16];
    std::snprintf(number, sizeof number, "%d", static_cast<int>(value));
    ShatterLine(*font, number, -(h / 3), 2 * h);
}

void UpdateFloatingMessages(float dt) {
    floatingMessageTimer -= dt;
    if (floatingMessages.Count() > 0 && floatingMessageTimer < 0.0f) {
        const FloatingMessage message = floatingMessages[0];
        floatingMessages.RemoveAt(0);
        floatingMessageTimer = message.delay;
        if (!message.text.IsEmpty()) TextToParticles(message.value, message.text.c_str());
        if (!message.sound.IsEmpty()) PlaySound(message.sound.c_str(), 0, 0, false, 100);
    }

    const int32_t stirLimit = UseReducedEffects() ? 1 : 4;
    const int32_t stirring = queuedBalls.Count() < stirLimit ? queuedBalls.Count() : stirLimit;
    const Fixed64 step = Fixed64::FromFloat(dt);
    FixedParticleSystem& pool = bonusParticles;
    for (int32_t i = 0; i < pool.particles.Count(); ++i) {
        FixedParticle& p = pool.particles[i];
        p.x.Add(Fixed64::Mul(p.vx, step));
        p.y.Add(Fixed64::Mul(p.vy, step));
        p.age.Add(step);
        const int32_t px = WholePart(p.x);
        const int32_t py = WholePart(p.y);
        if (px < pool.clipLeft || px >= pool.clipRight || py < pool.clipTop || py >= pool.clipBottom ||
            p.age.value > p.life.value || p.life.value <= 0) {
            pool.RemoveAt(i);
            continue;
        }
        const int32_t fade = static_cast<int32_t>(p.age.value * 255 / p.life.value);
        const uint8_t alpha = static_cast<uint8_t>(255 - fade);
        if (px >= 0 && px < backBuffer.width && py >= 0 && py < backBuffer.height) {
            uint16_t& d = backBuffer.pixels[py * backBuffer.width + px];
            d = Blend565(d, p.colour, AlphaWeight(alpha));
        }
        for (int32_t b = 0; b < stirring; ++b) {
            const QueuedBall& ball = queuedBalls[b];
            const int32_t dx = px - ball.x;
            const int32_t dy = py - ball.yTop;
            if (dx * dx + dy * dy < ball.reach) {
                p.vx.Add(Fixed64::FromFloat(ball.trailX));
                p.vy.Add(Fixed64::FromFloat(ball.trailY));
            }
        }
    }
}

void RaiseXpSkill(XpSkill skill, const char* skillName) {
    const int index = static_cast<int>(skill);
    if (gameState.xpSkills[index] >= kXpSkillMax[index]) return;
    gameState.xpSkills[index] += 1;
    if (gameState.xpSkills[index] == kXpSkillMax[index]) AnnounceSkillUp(skillName);
}

namespace {

// One of the two brick counters of CountBrickMilestones and what its every tenth brick pays.
struct BrickMilestone {
    int32_t pointsPerBrick;
    int bigText, text;  // language texts from the 100th brick on, and before
    const char* sound;
    XpSkill skill;
    int skillText;
    int event;      // of the level record, which also picks the event's hint
    int32_t hintX;  // virtual
};

void CountMilestone(int32_t n, const BrickMilestone& m) {
    if (n <= 0 || n % 10 != 0) return;
    const bool big = n >= 100;
    AwardPoints(languageTable.GetText(big ? m.bigText : m.text), n * m.pointsPerBrick, 0.7f, m.sound, true,
                big ? 2 : 1);
    RaiseXpSkill(m.skill, languageTable.GetText(m.skillText));
    AddRecordEvent(m.event);
    ShowHint(HintCategory::Event, m.event, VirtualToScreenX(m.hintX), VirtualToScreenY(60), true);
}

}  // namespace

void CountBrickMilestones() {
    static constexpr BrickMilestone kRun = {15, 343, 344, "squarepickup2.wav", XpSkill::Bricks, 345, kEventBrickRun,
                                            90};
    static constexpr BrickMilestone kCombo = {
        10, 346, 347, "squarepickup3.wav", XpSkill::BrickCombo, 348, kEventBrickCombo, 546};
    gameState.bricksSincePaddle += 1;
    gameState.bricksSinceWall += 1;
    CountMilestone(gameState.bricksSinceWall, kRun);
    CountMilestone(gameState.bricksSincePaddle, kCombo);
}

void AnnounceSkillUp(const char* skillName) {
    bool rankReached = false;
    if (gameState.xpRank == 0) {
        bool all = true;
        for (int i = 0; i < 5; ++i) all = all && gameState.xpSkills[i] >= kXpSkillMax[i];
        if (all) {
            gameState.xpRank = 3;
            for (uint8_t& a : gameState.ammo) a = 100;
            rankReached = true;
        }
    }
    if (!gameState.messagesEnabled) return;
    ShowHint(HintCategory::General, GeneralHint::SkillMastered, -1, -1, true);
    QueueMessage(0, skillName, 0.7f, "majoropening.wav");
    // The word rises letter by letter, each at its place in a letter-spaced line.
    const char* word = languageTable.GetText(Text::Mastered);
    const int n = static_cast<int>(std::strlen(word));
    for (int i = 0; i < n; ++i) {
        char piece[256];
        const int before = i == 0 ? 0 : 2 * i - 1;
        const int after = i == n - 1 ? 0 : 2 * (n - i - 1) - 1;
        int k = 0;
        for (int s = 0; s < before && k < 250; ++s) piece[k++] = ' ';
        if (k < 250) piece[k++] = word[i];
        for (int s = 0; s < after && k < 250; ++s) piece[k++] = ' ';
        piece[k] = '\0';
        QueueMessage(0, piece, i == n - 1 ? 0.4f : 0.1f, "");
    }
    QueueMessage(0, languageTable.GetText(Text::SkillComplete), 0.7f, "");
    char banner[kBannerTextSize];
    FormatText(banner, sizeof banner, languageTable.GetText(Text::SkillCompleteNamed), skillName);
    SetBanner(banner, 15.0f);
    if (rankReached) {
        const float delays[4] = {0.1f, 0.1f, 0.1f, 0.7f};
        for (float d : delays) QueueMessage(0, languageTable.GetText(Text::DoublePoints), d, "");
    }
}

namespace {

// The box of a caption's inked pixels in the small font, relative to its line's left end and top;
// without the font's pixels, the line's width and height. A glyph cell holds blank rows above and
// below its letters: placed by its cell, the letters sat low and ran past the bar's bottom edge.
struct CaptionBox {
    int32_t left = 0, top = 0, width = 0, height = 0;
};

// Measures by drawing the caption; without the font's pixels, by the line's width and height.
bool MeasureXpCaptionInk(BitmapFont* font, const char* caption, CaptionBox& box) {
    const int32_t lineWidth = DrawTextFromBottom(GameFont::Small, caption, 0, 0, kTextMeasureOnly);
    const int32_t lineHeight = GetFontHeight(GameFont::Small);
    box = {0, 0, lineWidth, lineHeight};
    if (font != nullptr && lineWidth > 0 && lineHeight > 0) {
        // Drawn onto a colour no glyph has, every pixel that changed is ink (the shadow's included).
        constexpr uint16_t kUnused = 0xF81F;
        constexpr int32_t kMargin = 4;  // room for a shadow's offset
        Image probe;
        if (probe.Create(lineWidth + 2 * kMargin, lineHeight + 2 * kMargin)) {
            probe.Fill(kUnused);
            font->DrawTextTo(&probe, kMargin, kMargin, 0, caption);
            int32_t left = probe.width, top = probe.height, right = 0, bottom = 0;
            for (int32_t y = 0; y < probe.height; ++y)
                for (int32_t x = 0; x < probe.width; ++x) {
                    if (probe.pixels[y * probe.width + x] == kUnused) continue;
                    left = std::min(left, x), right = std::max(right, x + 1);
                    top = std::min(top, y), bottom = std::max(bottom, y + 1);
                }
            if (right <= left) return false;
            box = {left - kMargin, top - kMargin, right - left, bottom - top};
        }
    }
    return box.width > 0 && box.height > 0;
}

// The ink of each caption measured with the font of a build: the paused screen asks for the same
// few every frame, and each measure draws the line.
struct MeasuredCaptions {
    uint32_t fontBuild = 0;
    std::map<std::string, std::pair<bool, CaptionBox>> boxes;
};

bool MeasureXpCaption(const char* caption, CaptionBox& box) {
    BitmapFont* font = TheFrontEnd().Font(GameFont::Small);
    if (font == nullptr) return MeasureXpCaptionInk(font, caption, box);
    static MeasuredCaptions measured;
    if (measured.fontBuild != font->GetBuildStamp()) {
        measured.fontBuild = font->GetBuildStamp();
        measured.boxes.clear();
    }
    const auto found = measured.boxes.find(caption);
    if (found != measured.boxes.end()) {
        box = found->second.second;
        return found->second.first;
    }
    const bool inked = MeasureXpCaptionInk(font, caption, box);
    measured.boxes.emplace(caption, std::make_pair(inked, box));
    return inked;
}

// Whether a caption's glyphs fit across the inside of a bar frame w + 1 wide (the frame's edges
// are one pixel wide each side).
bool XpCaptionFits(const char* caption, int32_t w) {
    CaptionBox box;
    return MeasureXpCaption(caption, box) && box.width <= w - 1;
}

// The caption, measured, inside the bar frame of (w + 1) by (h + 1) at (x, y): its glyphs centred
// between the frame's edges, so that neither the light top edge nor the sides cross a letter.
// Glyphs one row taller than the inside keep clear of the light top edge and reach down over the
// dark bottom one; a bar meant to hold taller ones is grown first (GrowXpBarFor).
void DrawXpCaption(int32_t x, int32_t y, int32_t w, int32_t h, const char* caption, const CaptionBox& box) {
    // An odd row to spare goes above the letters, away from the light edge.
    const int32_t slack = h - 1 > box.height ? (h - box.height) / 2 : 0;
    const int32_t lineLeft = x + 1 + (w - 1 - box.width) / 2 - box.left;
    const int32_t lineTop = y + 1 + slack - box.top;
    DrawTextFromBottom(GameFont::Small, caption, lineLeft, screenHeight - GetFontHeight(GameFont::Small) - lineTop, 0);
}

// On the small screens the small font's letters stand taller than the whole bar (seven rows and a
// shadow beside a bar of six): placed in it they ran out below its bottom edge. Such a bar grows
// about its middle until its inside holds them, a rim row above and below; y and h follow.
void GrowXpBarFor(const CaptionBox& box, int32_t& y, int32_t& h) {
    if (box.height <= h) return;
    const int32_t grown = box.height + 1;
    y -= (grown - h + 1) / 2;  // an odd row more above: the field lies below
    h = grown;
}

// The frame picture drawn h + 1 rows tall: its upper and lower halves at the two ends and one of
// its inner rows repeated between them, so that the rims stay one row wide.
void BlitXpFrame(const Image& frame, int32_t x, int32_t y, int32_t h) {
    if (h + 1 <= frame.height) {
        backBuffer.Blit(frame, x, y);
        return;
    }
    const int32_t upper = frame.height / 2, lower = frame.height - upper;
    backBuffer.BlitRect(frame, 0, 0, frame.width, upper, x, y);
    const int32_t inner = (frame.height - 1) / 2;
    for (int32_t row = y + upper; row <= y + h - lower; ++row)
        backBuffer.BlitRect(frame, 0, inner, frame.width, 1, x, row);
    backBuffer.BlitRect(frame, 0, upper, frame.width, lower, x, y + h + 1 - lower);
}

}  // namespace

void DrawXpBar(int32_t x, int32_t y, const char* label, int32_t value, int32_t max, int32_t progress, int32_t step,
               int32_t r, int32_t g, int32_t b, const Image& frame, bool valuesOnly) {
    const int32_t w = frame.width - 1;
    int32_t h = frame.height - 1;
    if (max <= 0 || w <= 0 || h <= 0) return;
    if (step > 0) progress %= step;
    if (value > max) value = max;
    if (progress > step) progress = step;

    // In the pause menu each bar names its skill and its progress. In the text font, two lines
    // under the bars ran past the field's edges and over its top bricks; in the small font, on one
    // line, the bar itself holds them (drawn after it).
    char caption[64] = "";
    if (IsPauseMenuShown()) {
        char text[32];
        if (step > 0 && value < max)
            std::snprintf(text, sizeof text, "%d.%d/%d", static_cast<int>(value),
                          static_cast<int>(static_cast<float>(progress) / static_cast<float>(step) * 10.0f),
                          static_cast<int>(max));
        else std::snprintf(text, sizeof text, "%d/%d", static_cast<int>(value), static_cast<int>(max));
        if (valuesOnly) std::snprintf(caption, sizeof caption, "%s", text);
        else std::snprintf(caption, sizeof caption, "%s %s", label, text);
    }

    // A caption wider than the bar's inside is not drawn; a taller one makes the bar grow.
    CaptionBox box;
    const int32_t glowY = y;
    if (caption[0] != '\0' && MeasureXpCaption(caption, box) && box.width <= w - 1) GrowXpBarFor(box, y, h);
    else caption[0] = '\0';

    uint16_t colour = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    if (value == max)
        colour = Blend565(colour, static_cast<uint16_t>(16 << 11 | 32 << 5 | 16), AlphaWeight(hudPulseAlpha));

    BlitXpFrame(frame, x, y, h);
    const int32_t fillRight = x + w * value / max;
    if (fillRight > x + 1) backBuffer.FillRectBlend(x + 1, y + 1, fillRight, y + h, colour, BlendMode::Add);

    if (step > 0) {
        const int32_t p = w * progress / step;
        if (p > 1) {
            const int32_t top = y + h / 2 + 1;
            if (IsLargeScreen()) {
                backBuffer.FillRect(x + 1, top, x + p, y + h, 0xFFFF, 128);
                backBuffer.FrameRect(x + 1, top, x + p, y + h, 0, 128);
            } else {
                backBuffer.FillRect(x + 1, top, x + p, y + h, 0xFFFF, 255);
            }
        }
    }

    if (value == max && gameState.xpRank > 0) {
        Image* glow = nullptr;
        if (GetImage("gui\\xp bar glow.bmp", &glow) && glow != nullptr)
            backBuffer.BlitBlend(*glow, x - ScaleToScreenX(7), glowY - ScaleToScreenY(6), BlendMode::Add);
    }

    if (caption[0] != '\0') DrawXpCaption(x, y, w, h, caption, box);
}

void DrawXpPanel() {
    if (xpOffImage == nullptr || xpOffImage->IsEmpty() || PresentsPlayfieldOnly()) return;
    struct Bar {
        int32_t x;
        int text;
        XpSkill skill;
        uint16_t GameState::*progress;
        int32_t step;
        int32_t r, g, b;
    };
    static constexpr Bar kBars[5] = {
        {59, 327, XpSkill::Bricks, &GameState::bricksSinceWall, 10, 53, 93, 207},
        {174, 328, XpSkill::Saucers, nullptr, 0, 64, 198, 39},
        {289, 329, XpSkill::PointStreak, &GameState::pointItemStreak, 5, 247, 243, 32},
        {404, 330, XpSkill::ItemStreak, &GameState::otherItemStreak, 10, 205, 43, 238},
        {516, 331, XpSkill::BrickCombo, &GameState::bricksSincePaddle, 10, 246, 42, 18},
    };
    const int32_t y = VirtualToScreenY(58);
    bool valuesOnly = false;
    if (IsPauseMenuShown()) {
        // A caption lies inside its bar; where a skill's name and value are wider than a bar, the
        // values alone, on every bar alike; the pointed help still names them.
        for (const Bar& bar : kBars) {
            char widest[64];
            std::snprintf(widest, sizeof widest, "%s 00.0/20", languageTable.GetText(bar.text));
            if (!XpCaptionFits(widest, xpOffImage->width - 1)) valuesOnly = true;
        }
    }
    for (const Bar& bar : kBars) {
        const int index = static_cast<int>(bar.skill);
        const int32_t progress = bar.progress != nullptr ? gameState.*bar.progress : 0;
        DrawXpBar(VirtualToScreenX(bar.x), y, languageTable.GetText(bar.text), gameState.xpSkills[index],
                  kXpSkillMax[index], progress, bar.step, bar.r, bar.g, bar.b, *xpOffImage, valuesOnly);
    }
}
