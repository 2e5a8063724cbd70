/*
 * Draws diagnostic text over the finished frame, straight into the back buffer. Positions come in
 * the 640 by 480 layout with y upwards, while the back buffer counts rows downwards, so shapes
 * pass through a flip that text calls do not need. The pool counts and the console line are
 * independent of each other, and both are read afresh from global state at every call.
 */
#include "game/play/debug_overlay.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/core/timer.h"
#include "engine/graphics/bitmap_font.h"
#include "engine/graphics/image.h"
#include "game/base/front_end.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/effects/particle_pools.h"
#include "game/effects/space_gas.h"
#include "game/play/game_input.h"
#include "game/play/game_mode.h"
#include "game/world/playfield.h"

namespace {

constexpr uint16_t kConsoleBarColour = 0xF800;

// Scales first, then flips: on a 480-pixel-high screen, a scaled y of 445 becomes row 35.
int32_t ToScreenRow(int32_t virtualY) { return screenHeight - VirtualToScreenY(virtualY); }

void DrawPoolLines() {
    const int32_t h = GetFontHeight(GameFont::Text);
    const int32_t x = playfieldRight;
    int32_t yb = screenHeight - playfieldTop - h;  // the first line at the top of the play field
    // The time is read before its own line is drawn, so neither that line nor the console is
    // included in it.
    Timer timer;                                   // constructed and started here: the overlay's own cost
    const std::pair<const char*, int32_t> lines[] = {
        {"bonus %d", bonusParticles.particles.Count()},   {"effects %d", effectParticles.particles.Count()},
        {"liquid %d", liquidParticles.particles.Count()}, {"stars %d", starField.particles.Count()},
        {"gas %d", spaceGas.particles.Count()},           {"morph %d", morphParticles.particles.Count()},
    };
    char text[256];
    for (const auto& [format, count] : lines) {
        std::snprintf(text, sizeof text, format, count);
        DrawTextFromBottom(GameFont::Text, text, x, yb, kTextRight);
        yb -= h;
    }
    // Together with the step at the end of the loop, this leaves one blank line above the timing.
    yb -= h;
    std::snprintf(text, sizeof text, "dbg drw %.1f", static_cast<double>(timer.GetSeconds() * 1000.0f));
    DrawTextFromBottom(GameFont::Text, text, x, yb, kTextRight);
}

}  // namespace

void DrawDebugOverlay() {
    if (gameState.debugOverlay) DrawPoolLines();
    // The console's line belongs to play: the editor and the ending show nothing of it.
    if (gameState.consoleOpen && gameMode == GameMode::Playing) {
        // On a dark field of its own: over the HUD's stripes the typed letters were hard to see.
        const int32_t h = GetFontHeight(GameFont::Small);
        const int32_t left = VirtualToScreenX(4);
        const int32_t top = screenHeight - VirtualToScreenY(445) - h;
        // Only measures the text, because the dark field must be filled before the letters go on
        // top of it.
        const int32_t width = DrawTextFromBottom(GameFont::Small, consoleLine, 0, 0, kTextMeasureOnly);
        // The width is at least one line height, so an empty input line still gets a visible
        // field.
        backBuffer.FillRect(left - 1, top - 1, left + std::max(width, h) + 3, top + h + 1, 0x0000, 192);
        DrawVirtualLine(4, 445, 4, 445 + ScreenToVirtualY(h), kConsoleBarColour);
        DrawTextFromBottom(GameFont::Small, consoleLine, left + 2, VirtualToScreenY(445), 0);
    }
}

void DrawVirtualRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour) {
    int32_t left = VirtualToScreenX(x1), right = VirtualToScreenX(x2);
    int32_t top = ToScreenRow(y1), bottom = ToScreenRow(y2);
    // The corners are sorted after conversion, since the flip turns the larger y into the smaller
    // row.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    backBuffer.FrameRect(left, top, right, bottom, colour, 255);
}

void DrawVirtualLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour) {
    backBuffer.DrawLine(VirtualToScreenX(x1), ToScreenRow(y1), VirtualToScreenX(x2), ToScreenRow(y2), colour);
}
