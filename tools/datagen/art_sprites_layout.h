#pragma once

// Where the game draws the HUD on the 640 by 480 virtual screen. The frame picture carries the
// sockets, wells and glass that these pieces sit in, so both are drawn from the same numbers.
namespace datagen::art::layout {

// The play field, blacked out inside the frame at every set-up.
constexpr int kFieldLeft = 63, kFieldRight = 577, kFieldTop = 82, kFieldBottom = 448;

// The tanks' liquid columns: top-left x, and the row their bottom rests on.
constexpr int kTankWidth = 16, kTankHeight = 180;
constexpr int kLeftTankX = 9, kRightTankX = 611, kTankBottom = 251;
constexpr int kTankTop = kTankBottom - kTankHeight;

// Lamps (top-left): left tank ready, right tank ready, new ball ready.
constexpr int kLampSize = 10;
constexpr int kLamps[3][2] = {{11, 277}, {621, 277}, {621, 308}};

// The danger eye, centred.
constexpr int kEyeX = 14, kEyeY = 311, kEyeSize = 22;

// The tank liquids (drawn by the items' art) sit centred here; the bolts leave from the roots.
constexpr int kLeftLiquidX = 30, kRightLiquidX = 609, kLiquidY = 353, kLiquidWidth = 44, kLiquidHeight = 40;
constexpr int kLeftRootX = 53, kRightRootX = 586, kRootY = 355;

// The gem tank (top-left) with its three wells, and the medal (top-left).
constexpr int kGemTankX = 607, kGemTankY = 375, kGemTankWidth = 31, kGemTankHeight = 80;
constexpr int kMedalX = 10, kMedalY = 410, kMedalWidth = 20, kMedalHeight = 30;

// The five XP bar frames (top-left x), all at one row.
constexpr int kXpBarX[5] = {59, 174, 289, 404, 516};
constexpr int kXpBarY = 58, kXpBarWidth = 62, kXpBarHeight = 12;

// The score line's texts stand on this row, centred at these x.
constexpr int kScoreRow = 40;
constexpr int kScoreX[3] = {120, 320, 520};

// The safety wall of the Auto item (top-left).
constexpr int kWallX = 35, kWallY = 446, kWallWidth = 555, kWallHeight = 10;

// The paddle's centre row, the saucer's row and the creature's top row.
constexpr int kPaddleRow = 430, kSaucerRow = 100, kCreatureTop = 405, kCreatureLeftX = 61;

}  // namespace datagen::art::layout
