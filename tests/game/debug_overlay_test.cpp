// The developer's overlay: the pool column, the console's line in play only, and the two drawing
// operations in the virtual layout.
#include "game/play/debug_overlay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/effects/particle_pools.h"
#include "game/effects/space_gas.h"
#include "game/play/level_editor.h"
#include "tests/game/game_loop_fixture.h"

namespace {

using game_loop_test::GameLoopTest;

// Checks what DrawDebugOverlay and DrawVirtualRect produce by reading the texts recorded in
// frontEnd.drawnTexts and the pixels left in backBuffer. The tests fill the global particle pools
// and set global game state, so TearDown frees the pools and switches the overlay off before the
// base fixture does its own clean-up. One test reaches the overlay through RunGameFrame in the
// level editor; the others call the drawing functions directly.
class DebugOverlayTest : public GameLoopTest {
protected:
    void TearDown() override {
        // The cast makes every entry a FixedParticleSystem*, because the braced list needs one
        // common element type.
        for (FixedParticleSystem* pool :
             {&bonusParticles, &effectParticles, &liquidParticles, static_cast<FixedParticleSystem*>(&starField)})
            pool->particles.Free();
        morphParticles.particles.Free();
        spaceGas.particles.Free();
        gameState.debugOverlay = 0;
        GameLoopTest::TearDown();
    }
    static void AddParticles(FixedParticleSystem& pool, int n) {
        for (int i = 0; i < n; ++i) pool.particles.Add(FixedParticle{});
    }
    // Only pixels of exactly 0xF800 count, so for a solid bar crossing column x the result is the
    // bar's height in rows.
    static int RedInColumn(int x) {
        int red = 0;
        for (int y = 0; y < backBuffer.height; ++y) red += backBuffer.GetPixel(x, y) == 0xF800 ? 1 : 0;
        return red;
    }
};

TEST_F(DebugOverlayTest, TheColumnCountsEveryPoolAndTheOverlaysOwnTime) {
    AddParticles(bonusParticles, 3);
    AddParticles(effectParticles, 1);
    AddParticles(liquidParticles, 4);
    AddParticles(starField, 2);
    // These two pools hold Particle, not FixedParticle, so AddParticles cannot fill them. All six
    // counts differ, so a label printed with another pool's number fails the comparison.
    for (int i = 0; i < 5; ++i) morphParticles.particles.Add(Particle{});
    for (int i = 0; i < 6; ++i) spaceGas.particles.Add(Particle{});
    gameState.debugOverlay = 1;
    DrawDebugOverlay();
    // An ASSERT, because the iterator range and the index 6 below need seven entries to exist.
    ASSERT_EQ(frontEnd.drawnTexts.size(), 7u);
    const std::vector<std::string> pools(frontEnd.drawnTexts.begin(), frontEnd.drawnTexts.begin() + 6);
    EXPECT_EQ(pools, (std::vector<std::string>{"bonus 3", "effects 1", "liquid 4", "stars 2", "gas 6", "morph 5"}));
    // The rest of this line is a measured time that changes from run to run, so only the prefix is
    // compared.
    EXPECT_EQ(frontEnd.drawnTexts[6].rfind("dbg drw ", 0), 0u) << frontEnd.drawnTexts[6];

    frontEnd.drawnTexts.clear();
    gameState.debugOverlay = 0;
    DrawDebugOverlay();
    EXPECT_TRUE(frontEnd.drawnTexts.empty());
}

TEST_F(DebugOverlayTest, TheConsoleLineShowsInPlayOnly) {
    const struct {
        GameMode mode;
        bool shown;
    } cases[] = {{GameMode::Playing, true}, {GameMode::LevelEditor, false}, {GameMode::Ending, false}};
    gameState.consoleOpen = 1;
    frontEnd.fontHeight = 16;
    consoleLine[0] = '\0';  // an empty line still shows its bar
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        backBuffer.Fill(0);
        frontEnd.drawnTexts.clear();
        gameMode = c.mode;
        DrawDebugOverlay();
        // The pool column is off here, which leaves the console line as the only possible text.
        EXPECT_EQ(frontEnd.drawnTexts.size(), c.shown ? 1u : 0u);
        EXPECT_EQ(RedInColumn(VirtualToScreenX(4)), c.shown ? 16 : 0) << "a bar as tall as the font";
    }
}

TEST_F(DebugOverlayTest, TheEditorsFrameEndsWithTheColumnToo) {
    EnterLevelEditor();
    gameState.debugOverlay = 1;
    frontEnd.drawnTexts.clear();
    RunGameFrame();
    ASSERT_GE(frontEnd.drawnTexts.size(), 7u);
    // Counted from the end, because the editor may draw texts of its own first: the column's seven
    // lines come last, and the first of them is the bonus pool.
    EXPECT_EQ(frontEnd.drawnTexts[frontEnd.drawnTexts.size() - 7], "bonus 0");
}

TEST_F(DebugOverlayTest, ARectangleIsTheSameWhicheverCornersComeFirst) {
    // The same rectangle, x 100 to 200 and y 50 to 150, given by each of its four corners as the
    // first point.
    const struct {
        int x1, y1, x2, y2;
    } corners[] = {{100, 50, 200, 150}, {200, 150, 100, 50}, {100, 150, 200, 50}, {200, 50, 100, 150}};
    std::vector<uint16_t> first;
    for (const auto& c : corners) {
        backBuffer.Fill(0);
        DrawVirtualRect(c.x1, c.y1, c.x2, c.y2, 0xFFFF);
        // A copy, since the next pass clears the back buffer.
        std::vector<uint16_t> pixels(backBuffer.pixels, backBuffer.pixels + 640 * 480);
        if (first.empty()) first = pixels;
        else EXPECT_EQ(pixels, first);
    }
    // Its top left lies at virtual (100, 150): screen row 480 - 150; the right and bottom edges
    // lie inside [left, right) x [top, bottom).
    EXPECT_EQ(first[static_cast<size_t>(330 * 640 + 100)], 0xFFFF);
    // The last pixel inside: virtual y 50 is screen row 480 - 50 = 430, which is already outside,
    // so the bottom row is 429 and the right column 199.
    EXPECT_EQ(first[static_cast<size_t>(429 * 640 + 199)], 0xFFFF);
    EXPECT_EQ(first[static_cast<size_t>(430 * 640 + 200)], 0);
}

}  // namespace
