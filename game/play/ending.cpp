/*
 * Runs the ending as a small state machine on two countdowns, one for fireworks and one for text
 * pages. StartEnding must come first, as it sets the page state and switches the mode; after that
 * each RunEnding call paints a whole frame from back to front: background, particles, victory
 * picture, text. Once the page number reaches the closing page, the frame hands over to the menu
 * and restores the page state.
 */
#include "game/play/ending.h"

#include <iterator>

#include "engine/core/random.h"
#include "engine/graphics/image.h"
#include "engine/ui/language_table.h"
#include "game/base/front_end.h"
#include "game/base/virtual_screen.h"
#include "game/effects/particle_pools.h"
#include "game/effects/pixel_particles.h"
#include "game/play/game_mode.h"
#include "game/play/level_flow.h"
#include "game/play/scoring.h"
#include "game/world/game_object.h"

float endingBurstTimer = 0.0f;
float endingPageTimer = 8.0f;
int32_t endingPage = 0;

namespace {

constexpr float kFirstPageSeconds = 8.0f;
constexpr float kPageSeconds = 7.0f;
// Equals the number of entries in kPages, so a page added there must raise this too, or it is
// never shown.
constexpr int32_t kClosingPage = 10;
constexpr uint32_t kCentred = 1;

const char* const kBurstImages[] = {
    "bursts\\circle.bmp",  "bursts\\delta.bmp", "bursts\\pentagon.bmp", "bursts\\hexagon.bmp",
    "bursts\\octagon.bmp", "bursts\\star1.bmp", "bursts\\star2.bmp",    "bursts\\ring.bmp",
};
// The thunder as the package stores it (in lower case: its names are looked up exactly).
const char* const kThunder[] = {"slapthunder1.wav", "slapthunder2.wav"};

// A page's lines: the language text and its distance below the first line, in screen pixels.
struct PageLine {
    int32_t text;
    int32_t offset;
};
struct Page {
    const PageLine* lines;
    // Must match the length of the array behind lines, because DrawPage relies on it alone to
    // stop.
    int32_t count;
};
constexpr PageLine kPage0[] = {{467, 0}, {468, 20}};
constexpr PageLine kPage1[] = {{469, 0}, {250, 40}, {470, 60}, {471, 80}, {472, 100}};
constexpr PageLine kPage2[] = {{473, 0}, {474, 20}, {475, 40}, {476, 60}};
constexpr PageLine kPage3[] = {{477, 0}, {478, 20}, {476, 40}};
constexpr PageLine kPage4[] = {{479, 0}, {476, 20}};
constexpr PageLine kPage5[] = {{480, 0}};
constexpr PageLine kPage6[] = {{481, 0}, {482, 20}, {483, 40}};
constexpr PageLine kPage7[] = {{484, 0}, {485, 20}};
// Pages 8 and 9 repeat page 0 before the ending closes.
constexpr Page kPages[] = {{kPage0, 2}, {kPage1, 5}, {kPage2, 4}, {kPage3, 3}, {kPage4, 2},
                           {kPage5, 1}, {kPage6, 3}, {kPage7, 2}, {kPage0, 2}, {kPage0, 2}};

void LaunchFirework() {
    // Set before the image is looked up, so a missing picture costs one wait of 0.5 to 2 seconds
    // instead of a new try in every frame.
    endingBurstTimer = 0.5f + 1.5f * RandomUnit();
    Image* burst = nullptr;
    if (!GetImage(kBurstImages[Random() % 8], &burst) || burst == nullptr) return;
    // The size checks avoid a division by zero in the remainder.
    const int32_t x = screenWidth > 0 ? Random() % screenWidth : 0;
    const int32_t y = screenHeight > 0 ? Random() % screenHeight : 0;
    ShatterImage(bonusParticles, *burst, x, y, 1, 0.0f, 20.0f, 1.5f, 2, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0, 0.0f, false);
    PlayWorldSound(kThunder[Random() % 2], static_cast<float>(x));
}

void DrawPage(int32_t page) {
    // Guards the table, since endingPage is a global that other code can set.
    if (page < 0 || page >= static_cast<int32_t>(std::size(kPages))) return;
    const int32_t x = VirtualToScreenX(320);
    const int32_t y0 = VirtualToScreenY(300);
    for (int32_t i = 0; i < kPages[page].count; ++i) {
        const PageLine& line = kPages[page].lines[i];
        // Text heights count from the bottom, so subtracting the offset moves a line down: offset
        // 20 puts it at y0 - 20.
        DrawTextFromBottom(GameFont::Text, languageTable.GetText(line.text), x, y0 - line.offset, kCentred);
    }
}

}  // namespace

void StartEnding() {
    endingPage = 0;
    endingPageTimer = kFirstPageSeconds;
    gameMode = GameMode::Ending;
    ClearGameObjects();
}

void RunEnding(float dt) {
    Image* back = nullptr;
    if (GetImage("panels\\end_back.jpg", &back) && back != nullptr) backBuffer.Blit(*back, 0, 0);

    // Strictly below zero: with the timer at its initial 0, the first frame only counts down and
    // the next one launches.
    if (endingBurstTimer < 0.0f) {
        LaunchFirework();
    } else {
        endingBurstTimer -= dt;
    }

    endingPageTimer -= dt;
    if (endingPageTimer <= 0.0f) {
        // Time overshot by a slow frame is dropped, and a frame turns at most one page however
        // long it was.
        endingPageTimer = kPageSeconds;
        endingPage += 1;
    }

    // The pool's gravity is raised for this update only (the floating messages move the particles
    // themselves and do not read it).
    bonusParticles.gravity = 50.0f;
    UpdateFloatingMessages(dt);
    bonusParticles.gravity = 0.0f;

    Image* victory = nullptr;
    if (GetImage("gui\\you_win.bmp", &victory) && victory != nullptr)
        backBuffer.BlitKeyed(*victory, 50, (backBuffer.height - victory->height) / 2, 0);

    // Checked before DrawPage, so the closing frame shows the background and picture without text.
    if (endingPage >= kClosingPage) {
        ExitToMenu();
        endingPageTimer = kFirstPageSeconds;
        endingPage = 0;
        return;
    }
    DrawPage(endingPage);
}
