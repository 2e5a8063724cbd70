#pragma once

#include "tools/datagen/art_canvas.h"

// Operations on whole fields: blurs for glows and soft heights, distance transforms for bevels of
// shapes that come as coverage only (text), and the lighting of a bevel.
namespace datagen::art {

// Three box blurs of the given radius, close to a Gaussian of sigma ~ radius.
Field Blur(const Field& field, int radius);
// A field grown by `margin` on every side (for glows that reach beyond the shape).
Field Pad(const Field& field, int margin);
// For every pixel, the distance to the nearest pixel outside the shape (coverage < 0.5), refined by
// the edge pixels' coverage; 0 outside. With borderIsOutside, the world beyond the field's edges
// counts as outside (a shape touching the edge still gets a rim there).
Field InsideDistance(const Field& coverage, bool borderIsOutside = true);
// Light on a raised surface: the height field's slope lit from the direction (lx, ly) (screen
// axes, y down, pointing towards the light), from -1 (facing away) to 1 (facing the light); flat
// parts give 0.
Field Relief(const Field& height, float lx, float ly, float strength);

}  // namespace datagen::art
