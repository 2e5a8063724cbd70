/*
 * Sets up a world in which a test can catch a power item and read what it did to the score, sounds
 * and game state. SetUp builds on the paddle fixture, swaps in its own language texts, adds the
 * score line and two tanks to the object list and gives the options known values. A test then
 * calls Catch and checks the outcome through Score, Sounds or the globals. Game state, banner and
 * language table are shared by the whole program, so TearDown restores or zeroes them for the next
 * test.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/language_table.h"
#include "game/base/game_state.h"
#include "game/effects/particle_pools.h"
#include "game/play/banner.h"
#include "game/play/scoring.h"
#include "game/world/score_display.h"
#include "game/world/tank.h"
#include "game/world/text_names.h"
#include "tests/game/paddle_fixture.h"
#include "tests/game/recording_front_end.h"

namespace item_test {

// The paddle's world with a score line, both tanks, every language text n reading "T<n>" (text
// 360, a format, "%d"), score multiplier 2, empty streaks, XP skills and ammunition, the particle
// pools ready and the hints off.
class ItemFixture : public paddle_test::PaddleFixture, public gameplay_test::WithRecordingFrontEnd {
protected:
    void SetUp() override {
        PaddleFixture::SetUp();
        savedTexts_ = languageTable.strings;
        // Emptied first so that the nth Add lands at index n: text 12 reads "T12".
        languageTable.strings.Free();
        for (int n = 0; n < Text::kCount; ++n)
            languageTable.strings.Add(String(n == 360 ? "%d" : ("T" + std::to_string(n)).c_str()));
        // Filled by position, so the order must match SavedOptions; two swapped neighbours of one
        // type would still compile. Must run before the assignments below, or TearDown would
        // restore the test's values.
        saved_ = {gameState.scoreMultiplier, gameState.tankRefill,       gameState.messagesEnabled,
                  gameState.hintsEnabled,    gameState.particlesEnabled, gameState.shatterEnabled,
                  gameState.metalHitSounds,  gameState.itemBadges};
        scoreDisplay = new ScoreDisplay;
        objectList.Insert(scoreDisplay);
        leftTank = new Tank;
        rightTank = new Tank;
        objectList.Insert(leftTank);
        objectList.Insert(rightTank);
        gameState.scoreMultiplier = 2;
        gameState.tankRefill = 25;
        gameState.messagesEnabled = 0;
        gameState.hintsEnabled = 0;
        gameState.particlesEnabled = 1;
        gameState.shatterEnabled = 1;
        gameState.pointItemStreak = gameState.otherItemStreak = 0;
        std::fill(std::begin(gameState.xpSkills), std::end(gameState.xpSkills), 0);
        std::fill(std::begin(gameState.ammo), std::end(gameState.ammo), 0);
        bannerText[0] = '\0';
        bannerTimer = 0.0f;
        SetEffectLimits(true);
        ResetParticlePools(false);
    }
    void TearDown() override {
        PaddleFixture::TearDown();
        languageTable.strings = savedTexts_;
        effectParticles.Clear();
        liquidParticles.Clear();
        // Back as the other tests found them (a multiplier of 0 keeps their scores as they set them).
        gameState.scoreMultiplier = saved_.scoreMultiplier;
        gameState.tankRefill = saved_.tankRefill;
        gameState.messagesEnabled = saved_.messagesEnabled;
        gameState.hintsEnabled = saved_.hintsEnabled;
        gameState.particlesEnabled = saved_.particlesEnabled;
        gameState.shatterEnabled = saved_.shatterEnabled;
        gameState.metalHitSounds = saved_.metalHitSounds;
        gameState.itemBadges = saved_.itemBadges;
        // Zeroed, not restored: these have no place in saved_, so each test leaves them at 0
        // whatever they held before.
        gameState.safetyFloor = 0;
        std::fill(std::begin(gameState.ammo), std::end(gameState.ammo), 0);
        std::fill(std::begin(gameState.xpSkills), std::end(gameState.xpSkills), 0);
        bannerText[0] = '\0';
        bannerTimer = 0.0f;
    }

    // An item of the kind on the paddle, caught the way play catches it.
    AnimatedObject* Catch(PowerItemKind kind) {
        // Put at the paddle's own position, so a single Collide is enough to catch it.
        AnimatedObject* item = AddItem(pad->x, pad->y, 0.0f, kind);
        pad->Collide(false);
        // EXPECT, since ASSERT returns without a value and cannot be used in a method that returns
        // the item.
        EXPECT_EQ(item->dead, 1u);
        return item;
    }

    uint32_t Score() const { return scoreDisplay->score; }
    // The name includes the extension: "levelon.wav" looks for "PlaySound levelon.wav".
    int Sounds(const std::string& name) const { return frontEnd.Count("PlaySound " + name); }

    struct SavedOptions {
        int32_t scoreMultiplier, tankRefill;
        uint32_t messagesEnabled;
        uint8_t hintsEnabled;
        uint32_t particlesEnabled;
        uint8_t shatterEnabled, metalHitSounds, itemBadges;
    };
    SavedOptions saved_{};
    Array<String> savedTexts_;
};

}  // namespace item_test
