#pragma once

#include <string>

#include "tools/datagen/art_canvas.h"

// The game's logo: the word "Glimmerball" in chrome capitals, and the emblem above it (the glimmer
// ball breaking a row of bricks apart). The title screen, the splash and the icon all draw them,
// and the title's arc masks are made from the very same coverage, so arcs and letters line up.
namespace datagen::art {

constexpr const char* kGameName = "GLIMMERBALL";

// The letters' coverage at the largest size that fits width x height, centred.
bool WordmarkLetters(int width, int height, Field* letters, std::string* error);

struct WordmarkStyle {
    float outline = 2.5f;  // pixels of dark outline around the letters
    float bevel = 4.0f;    // pixels of slope inside the letters
    float glow = 1.0f;     // strength of the halo
    float glowRadius = 7.0f;
    Rgb glowColour = {0.25f, 0.55f, 1.0f};
};

// The letters with their outline: everything the wordmark covers but its glow.
Field WordmarkSilhouette(const Field& letters, float outline);
// Glow, outline and chrome letters, the letters field's top-left corner at (left, top).
void PaintWordmark(Canvas& canvas, const Field& letters, int left, int top, const WordmarkStyle& style);

// The emblem's design size; it scales to any size.
constexpr int kEmblemWidth = 292;
constexpr int kEmblemHeight = 50;

// The emblem with its top-left corner at (left, top), `scale` times the design size; glow 0 paints
// the solid parts only.
void PaintEmblem(Canvas& canvas, float left, float top, float scale, float glow);
// Coverage of the emblem's solid parts (the ball and the bricks) at design size.
Field EmblemSilhouette();

}  // namespace datagen::art
