#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/language_table.h"
#include "game/effects/particle_pools.h"
#include "game/play/banner.h"
#include "game/play/game_state.h"
#include "game/play/scoring.h"
#include "game/world/score_display.h"
#include "game/world/tank.h"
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
        languageTable.strings.Free();
        for (int n = 0; n < LanguageTable::kExpectedCount; ++n)
            languageTable.strings.Add(String(n == 360 ? "%d" : ("T" + std::to_string(n)).c_str()));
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
        gameState.scoreMultiplier = 1;
        gameState.safetyFloor = 0;
        std::fill(std::begin(gameState.ammo), std::end(gameState.ammo), 0);
        std::fill(std::begin(gameState.xpSkills), std::end(gameState.xpSkills), 0);
        bannerText[0] = '\0';
        bannerTimer = 0.0f;
    }

    // An item of the kind on the paddle, caught the way play catches it.
    AnimatedObject* Catch(PowerItemKind kind) {
        AnimatedObject* item = AddItem(pad->x, pad->y, 0.0f, kind);
        pad->Collide(false);
        EXPECT_EQ(item->dead, 1u);
        return item;
    }

    uint32_t Score() const { return scoreDisplay->score; }
    int Sounds(const std::string& name) const { return frontEnd.Count("PlaySound " + name); }

    Array<String> savedTexts_;
};

}  // namespace item_test
