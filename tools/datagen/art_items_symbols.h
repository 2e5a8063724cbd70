#pragma once

#include <string>

#include "tools/datagen/art_canvas.h"
#include "tools/datagen/art_shapes.h"

// The symbols on the power-item tokens, one per kind, painted on the token's face (a disc of
// radius kFaceRadius round the picture's centre) for a frame at `phase` (0..1 over the series).
// Speeds are arrows (up faster, down slower) over a paddle or a ball, sizes are a paddle with
// arrows outwards or inwards, the guns show their shot, the points their value.
namespace datagen::items {

void PaintPaddleFaster(art::Canvas& canvas, float phase);
void PaintPaddleSlower(art::Canvas& canvas, float phase);
void PaintBallFaster(art::Canvas& canvas, float phase);
void PaintBallSlower(art::Canvas& canvas, float phase);
void PaintEnergy(art::Canvas& canvas, float phase, bool red);
void PaintPaddleBigger(art::Canvas& canvas, float phase);
void PaintPaddleSmaller(art::Canvas& canvas, float phase);
void PaintMultiBall(art::Canvas& canvas, float phase);
void PaintMadBall(art::Canvas& canvas, float phase);
void PaintElectricBall(art::Canvas& canvas, float phase);
void PaintSafetyFloor(art::Canvas& canvas, float phase);

void PaintZapper(art::Canvas& canvas, float phase);
void PaintGluon(art::Canvas& canvas, float phase);
void PaintLaser(art::Canvas& canvas, float phase);
void PaintCannon(art::Canvas& canvas, float phase);
void PaintTnt(art::Canvas& canvas, float phase);
void PaintPrediction(art::Canvas& canvas, float phase);
void PaintTractor(art::Canvas& canvas, float phase);
// Text on the face, engraved into a coin (the points) or glowing in cycling colours (the random
// points): `ink` is the text's coverage, fitted to the face and centred on it.
void PaintCoinValue(art::Canvas& canvas, const art::Field& ink, art::Rgb engraving);
void PaintRandomMark(art::Canvas& canvas, const art::Field& ink, float phase);

// The face's centre, for symbols that stand on it.
constexpr art::Vec2 kFaceCentre{12.0f, 12.0f};
// An arrow head (no shaft) with its tip at `tip`, pointing along the unit vector `dir`.
float SdHead(art::Vec2 p, art::Vec2 tip, art::Vec2 dir, float halfWidth, float length, float thickness);
// The paddle as an icon: a bevelled capsule from x0 to x1 at height y.
void PaintPaddleIcon(art::Canvas& canvas, float x0, float x1, float y, art::Rgb colour);
// A distance limited to the face, so moving parts never leave it.
float OnFace(float distance, art::Vec2 p);
// Colour from hue (0..1, wrapping), full saturation, given value.
art::Rgb Hue(float hue, float value);

}  // namespace datagen::items
