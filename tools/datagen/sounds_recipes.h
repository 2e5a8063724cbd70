#pragma once

#include <vector>

#include "tools/datagen/sounds_dsp.h"

// Every sound effect of the game as a recipe: its file name inside "sounds\", how to make it and
// how it is finished. The recipes live in sounds_hits.cpp (balls on bricks, walls and the paddle,
// the bricks' pop-up ticks), sounds_rewards.cpp (items, bonuses, jingles, menus), sounds_action.cpp
// (guns, blasts, the creature, thunder) and sounds_loops.cpp (the sustained and looping sounds).
namespace datagen::sounds {

enum class Ending {
    OneShot,  // played once: trimmed and faded out
    Loop,     // played looping: the recipe returns exactly one seamless period
};

struct SoundRecipe {
    const char* name;  // as the game asks for it after "sounds\": "ball_pad.wav", "brick popup\\click1.wav"
    Signal (*make)(Random& random);
    Ending ending;
    double trimDb;  // level against the common loudness: soft hums lower, tiny ticks a little lower
};

// All of them, in name order.
const std::vector<SoundRecipe>& SoundRecipes();

// Balls, bricks, walls, paddle, pop-up ticks.
Signal MakeBallBlock(Random& random);
Signal MakeBallCrack(Random& random);
Signal MakeBallGlass(Random& random);
Signal MakeBallGlow(Random& random);
Signal MakeBallLight(Random& random);
Signal MakeBallLiquid(Random& random);
Signal MakeBallMetal(Random& random);
Signal MakeBallMetal2(Random& random);
Signal MakeMetalStep1(Random& random);
Signal MakeMetalStep1b(Random& random);
Signal MakeBallPad(Random& random);
Signal MakeBallWall(Random& random);
Signal MakeBallWall2(Random& random);
Signal MakeBallElectro(Random& random);
Signal MakeBallWallElectro(Random& random);
Signal MakeBallWallElectro2(Random& random);
Signal MakeSwitch1(Random& random);
Signal MakeRubberWall(Random& random);
Signal MakePopupMouseTick1(Random& random);
Signal MakePopupMouseTick2(Random& random);
Signal MakePopupTingSine(Random& random);
Signal MakePopupClick1(Random& random);
Signal MakePopupFootPad1(Random& random);

// Items, bonuses, jingles, menus.
Signal MakeMenu(Random& random);
Signal MakeMenu2(Random& random);
Signal MakeMenu3(Random& random);
Signal MakePacDot5(Random& random);
Signal MakePanel3(Random& random);
Signal MakePower1(Random& random);
Signal MakePower2(Random& random);
Signal MakePowerUp1(Random& random);
Signal MakePowerUp2(Random& random);
Signal MakePowerUp3(Random& random);
Signal MakeBellPickup3(Random& random);
Signal MakeSquarePickup1(Random& random);
Signal MakeSquarePickup2(Random& random);
Signal MakeSquarePickup3(Random& random);
Signal MakeSquarePickup4(Random& random);
Signal MakeSquarePickup5(Random& random);
Signal MakeSquarePickup6(Random& random);
Signal MakeSquarePickup7(Random& random);
Signal MakeSquarePickup8(Random& random);
Signal MakeMerging(Random& random);
Signal MakeMajorOpening(Random& random);
Signal MakeXpOffBroken(Random& random);
Signal MakeDigitalD(Random& random);
Signal MakeLevelDone(Random& random);
Signal MakeGameOver(Random& random);
Signal MakeLoseBall(Random& random);
Signal MakeLiquidFlow(Random& random);
Signal MakeZiren(Random& random);

// Guns, blasts, the creature, thunder.
Signal MakeVap(Random& random);
Signal MakeWhiteLaser3(Random& random);
Signal MakeXurIncoming(Random& random);
Signal MakeBlowUp(Random& random);
Signal MakeBrickBlaster(Random& random);
Signal MakeZumbo(Random& random);
Signal MakeZumboExplode(Random& random);
Signal MakeZumboTehe(Random& random);
Signal MakeSlapThunder1(Random& random);
Signal MakeSlapThunder2(Random& random);

// Sustained and looping sounds.
Signal MakeElectricity(Random& random);
Signal MakeLevelOn(Random& random);
Signal MakeArcWeld(Random& random);
Signal MakeArcWeld2(Random& random);
Signal MakeFlyingSaucer(Random& random);

}  // namespace datagen::sounds
